#pragma once
// trafficController: a car going round its loop of the city on a path
// follower. The player's trigger handling pauses it (and its wheels) while
// the player stands in front of it and lets it drive on 5 s after the player
// has gone; a collision with the player blows it up.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace engine {
class WheelSpinner;
class PathFollower;
}

class trafficController : public engine::Component {
  ENGINE_COMPONENT(trafficController)
public:
  std::vector<engine::Ref<engine::WheelSpinner>> tireMovingScritp;
  engine::TemplateRef explosionParticles;

  void PauseResumeTireMovement(bool state);
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnUpdate() override;

  // Waiting for the player: the path follower holds and the wheels stop.
  // Resume() is what the player's exit asks for 5 s later; a car that has
  // been waited for again meanwhile (a newer Wait) stays put.
  void Wait();
  void ResumeAfter(float seconds);
  bool waiting() const;
  engine::PathFollower* follower() const;

private:
  engine::Routine ResumeSoon(float seconds);
  engine::RoutineHandle resume_;
  bool resumeScheduled_ = false;
  float heldAt_ = 0.0f;  // game time of the last Wait
};
