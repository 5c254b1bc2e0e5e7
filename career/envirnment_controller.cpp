#include "career/envirnment_controller.h"

#include "career/game_manager.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"

ENGINE_DEFINE_COMPONENT(EnvirnmentController)
void EnvirnmentController::Declare(engine::ComponentDecl<EnvirnmentController>& d) {
  d.Field("Envirnment", &EnvirnmentController::Envirnment);
}

void EnvirnmentController::OnEnable() { StartRoutine(RegisterSoon()); }

engine::Routine EnvirnmentController::RegisterSoon() {
  // The environment scene arrives added to the level scene; its registry may
  // only just have been made.
  co_await engine::WaitForRealSeconds(0.2f);
  if (GameManager* gm = GameManager::instance()) gm->envirnmentconroller = this;
}
