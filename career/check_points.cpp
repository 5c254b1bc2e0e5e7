/*
 * Makes a trigger volume hand its resetPosition to the current level as the new Startposition when
 * a collider tagged Player enters; without a manager, a level or a resetPosition nothing changes.
 */
#include "career/check_points.h"

#include "career/game_manager.h"
#include "career/level_controller.h"
#include "engine/core/component_decl.h"
#include "engine/physics/collider.h"

ENGINE_DEFINE_COMPONENT(checkPoints)
void checkPoints::Declare(engine::ComponentDecl<checkPoints>& d) {
  d.Field("resetPosition", &checkPoints::resetPosition);
}

void checkPoints::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || !other->gameObject()->CompareTag("Player")) return;
  GameManager* gm = GameManager::instance();
  if (gm == nullptr || !gm->currentlevel || !resetPosition) return;
  gm->currentlevel->Startposition = resetPosition;
}
