#pragma once
// The endless player car as its templates make it: a body held on the road
// plane, the player's components, and the collider on "player/ROOT". Not
// tagged and not running; fixtures add their probes and start it.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_inputs.h"

inline engine::GameObject* BuildTemplatePlayerCar(engine::Engine& e, const std::string& name,
                                                  engine::GameObject* parent) {
  engine::GameObject* o = e.CreateObject(name, parent);
  auto* body = o->AddComponent<engine::Rigidbody>();
  body->SetMass(100.0f);
  body->SetUseGravity(false);
  body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  o->AddComponent<EndlessPlayer>();
  o->AddComponent<PlayerDynamics>();
  o->AddComponent<PlayerBackwash>();
  o->AddComponent<PlayerInputs>();
  engine::GameObject* look = e.CreateObject("player", o);
  auto* collider = e.CreateObject("ROOT", look)->AddComponent<engine::BoxCollider>();
  collider->SetSize(Vector3G(1.9f, 1.45f, 4.3f));
  collider->SetCenter(Vector3G(0.0f, 0.72f, 0.0f));
  return o;
}
