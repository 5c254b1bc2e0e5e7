/*
 * Narrows trigger contacts down to the player's car and passes the first on to the current
 * StageLink, with `entered` as the latch between both handlers.
 */
#include "road/mile_stone_actuate.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "road/stage_link.h"

ENGINE_DEFINE_COMPONENT(MileStoneActuate)

void MileStoneActuate::Declare(engine::ComponentDecl<MileStoneActuate>&) {}

namespace {
bool IsPlayer(engine::Collider* other) {
  if (other == nullptr) return false;
  engine::Rigidbody* body = other->attachedRigidbody();
  // A collider with a rigidbody is judged by the body's object, so the tag belongs there, not on
  // child colliders.
  engine::GameObject* o = body != nullptr ? body->gameObject() : other->gameObject();
  return o != nullptr && o->CompareTag("Player");
}
}  // namespace

void MileStoneActuate::OnTriggerEnter(engine::Collider* other) {
  if (!IsPlayer(other) || entered) return;
  entered = true;
  StageLink::Current().OnCheckpointEnter();
}

void MileStoneActuate::OnTriggerExit(engine::Collider* other) {
  if (IsPlayer(other)) entered = false;
}
