/*
 * Enabling the component starts a routine that waits `delay` real seconds and then loads
 * `sceneName`; each enabling starts a new wait.
 */
#include "menu/load_scene.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"

ENGINE_DEFINE_COMPONENT(LoadScene)
void LoadScene::Declare(engine::ComponentDecl<LoadScene>& d) {
  d.Field("sceneName", &LoadScene::sceneName);
  d.Field("delay", &LoadScene::delay);
}

void LoadScene::OnEnable() { StartRoutine(OpenAfterDelay()); }

engine::Routine LoadScene::OpenAfterDelay() {
  co_await engine::WaitForRealSeconds(delay);
  gameObject()->engine().scenes().LoadScene(sceneName);
}
