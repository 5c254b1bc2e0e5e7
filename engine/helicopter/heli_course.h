#pragma once
// An ordered course of rings. Only the next ring counts: flying through it
// advances the course; a ring passed out of order does nothing here (it
// still logs and raises its own CheckpointActivated). Passing the last ring
// completes the course and raises onCourseComplete once.
//
// Rings: the `rings` list in order, or, when it is empty, the HeliCheckpoint
// components on this object's direct children in child order.
//
// Who counts: anything that activates the ring, or with `passTag` set only
// a collider whose object (or body's object) has that tag ("Player"), so
// traffic under a low ring cannot fly the course for the player. A ring
// activated from code (Activate with no collider) always counts.
//
// Looks: the next ring is Active (bright), the ones after it Waiting (dim,
// see-through) or Hidden with `hideFuture`, passed ones Hidden. With
// `lastIsFinish` the last ring wears the finish look (a green and white
// chequer); otherwise each ring keeps its own isFinish.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/helicopter/heli_event.h"

namespace engine {

class Collider;
class HeliCheckpoint;

class HeliCourse : public Component {
  ENGINE_COMPONENT(HeliCourse)
public:
  std::vector<Ref<HeliCheckpoint>> rings;
  bool lastIsFinish = true;
  bool hideFuture = false;
  std::string passTag;  // empty: any body counts

  // (this course, index of the ring just passed).
  HeliEvent<HeliCourse&, int> onRingPassed;
  HeliEvent<HeliCourse&> onCourseComplete;

  // Index of the ring to fly through next; ringCount() once complete.
  int currentIndex() const { return index_; }
  int ringCount() const { return static_cast<int>(rings_.size()); }
  bool isComplete() const { return !rings_.empty() && index_ >= ringCount(); }
  // The next ring, or null once complete.
  HeliCheckpoint* current() const;
  HeliCheckpoint* ring(int index) const;
  // Back to the first ring, looks refreshed (the rings are gathered again).
  void Reset();

  void OnEnable() override;
  void OnDisable() override;

private:
  void Gather();
  void Subscribe();
  void Unsubscribe();
  void OnRing(HeliCheckpoint& ring, Collider* other);
  void SkipMissing();
  void ApplyLooks();

  std::vector<Ref<HeliCheckpoint>> rings_;
  std::vector<int> subscriptions_;
  int index_ = 0;
  bool completeRaised_ = false;
};

}  // namespace engine
