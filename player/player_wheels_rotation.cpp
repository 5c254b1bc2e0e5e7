/*
 * Turns a wheel each fixed step by its car's speed, using the car looked up once on the first
 * frame; with no car or no body the wheel stays still.
 */
#include "player/player_wheels_rotation.h"

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "player/player_dynamics.h"

ENGINE_DEFINE_COMPONENT(PlayerWheelsRotation)

void PlayerWheelsRotation::Declare(engine::ComponentDecl<PlayerWheelsRotation>& /*d*/) {}

void PlayerWheelsRotation::OnFirstFrame() {
  for (engine::Transform* p = transform().parent(); p != nullptr; p = p->parent()) {
    if (PlayerDynamics* car = p->gameObject()->GetComponent<PlayerDynamics>()) {
      playerRef = car;
      return;
    }
  }
}

void PlayerWheelsRotation::OnFixedStep() {
  PlayerDynamics* car = playerRef.get();
  if (car == nullptr) return;
  engine::Rigidbody* body = car->PlayerRigidbody();
  if (body == nullptr) return;
  // Rolling angle is distance over radius, so wheelRadius must not be zero. At 20 m/s with a 0.02
  // s step and radius 1 this gives 0.4 rad, about 22.9 degrees.
  const float radians = engine::Time::fixedDeltaTime() * body->velocity().magnitude() / wheelRadius;
  transform().Rotate(Vector3G(radians * 57.29577951f, 0.0f, 0.0f));
}
