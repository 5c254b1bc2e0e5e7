/*
 * Registers itself with the game manager when enabled, then turns its transform towards the
 * target's position in each late update. Without a target it keeps its last rotation.
 */
#include "career/arrow_controller.h"

#include "career/game_manager.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(arrowController)
void arrowController::Declare(engine::ComponentDecl<arrowController>& d) {
  d.Field("target", &arrowController::target);
  engine::DeclareOperation(d, "setTarget", &arrowController::setTarget);
}

void arrowController::OnEnable() {
  if (GameManager* gm = GameManager::instance()) gm->arrowControl = this;
}

void arrowController::OnLateUpdate() {
  if (engine::GameObject* t = target.get()) transform().LookAt(t->transform().position());
}
