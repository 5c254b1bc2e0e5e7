#pragma once
// Moves its object along a Path at a steady speed: traffic going round a
// block, a passenger walking to the truck's door.
//
// - Enabling the follower starts it: the path's waypoints are read again
//   (the game moves a passenger's end point just before) and the object is
//   put at `startDistance` (or, with `continueOnEnable`, keeps the distance
//   it had unless it had finished).
// - Pause() holds it where it is for as long as it takes; Resume() goes on.
// - `loop`: Loop goes round again (a closed path wraps, an open one starts
//   over from its first point), Once stops at the end and calls onArrive
//   one time, PingPong turns round at each end.
// - Moves on game time in OnUpdate, so it stands still at time scale 0
//   and on pause panels.
// - It sets the transform; a kinematic body on the object follows it in the
//   next physics step (and keeps firing its triggers). A dynamic body is
//   placed too and its velocity cleared each move, so gravity and contacts
//   cannot build up a speed that fights the route.
// - Faces along the route (`orient`), optionally turning about the world up
//   axis only (`yawOnly`), at once or at `turnSpeed` degrees per second.

#include <array>
#include <functional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/path/path.h"

namespace engine {

template <class E>
struct EnumNames;

enum class PathLoopMode { Loop, Once, PingPong };

class PathFollower : public Component {
  ENGINE_COMPONENT(PathFollower)
public:
  Ref<Path> path;
  float speed = 3.0f;  // metres per second (negative counts as 0)
  PathLoopMode loop = PathLoopMode::Loop;
  float startDistance = 0.0f;
  bool continueOnEnable = false;
  bool orient = true;
  bool yawOnly = false;
  float turnSpeed = 0.0f;  // degrees per second; 0 faces the route at once
  // Off: the object keeps its own height (a walker on a dynamic body that
  // the ground carries), and only x and z come from the route.
  bool followHeight = true;

  // Called once when a Once route reaches its end. Capture handles
  // (Ref<T>), not raw pointers: it may run after other objects are gone.
  std::function<void()> onArrive;

  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  bool isFinished() const { return finished_; }
  // Metres along the path, and the travel direction (+1 forward, -1 back
  // on the return leg of a ping-pong).
  float distance() const { return distance_; }
  int direction() const { return direction_; }
  // Puts the object at a distance now (snaps the facing too).
  void SetDistance(float metres);

  void OnEnable() override;
  void OnUpdate() override;

private:
  void Place(bool snapRotation, float dt);
  void Arrive();

  float distance_ = 0.0f;
  int direction_ = 1;
  bool paused_ = false;
  bool finished_ = false;
  bool started_ = false;
  bool warnedNoPath_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::PathLoopMode> {
  static constexpr std::array<std::pair<engine::PathLoopMode, const char*>, 3> values{
      {{engine::PathLoopMode::Loop, "Loop"},
       {engine::PathLoopMode::Once, "Once"},
       {engine::PathLoopMode::PingPong, "PingPong"}}};
};
