#pragma once
// PlayerWheelsRotation: spins a wheel about its own x axis in step with the
// speed of the car it belongs to (the first PlayerDynamics among its
// parents), one radian per metre travelled with the fixed wheelRadius of 1.

#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerDynamics;

class PlayerWheelsRotation : public engine::Component {
  ENGINE_COMPONENT(PlayerWheelsRotation)
public:
  engine::Ref<PlayerDynamics> playerRef;
  float wheelRadius = 1.0f;

  void OnFirstFrame() override;
  void OnFixedStep() override;
};
