/*
 * Opens a scene by name after an optional real-time delay and mirrors the load's progress on a bar
 * and a percentage. The routine started on enabling fills load_, and the frame update draws from
 * it once it is set.
 */
#include "menu/load_scene.h"

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

ENGINE_DEFINE_COMPONENT(LoadScene)
void LoadScene::Declare(engine::ComponentDecl<LoadScene>& d) {
  d.Field("sceneName", &LoadScene::sceneName);
  d.Field("delay", &LoadScene::delay);
  d.Field("fillbar", &LoadScene::fillbar);
  d.Field("percantagetxt", &LoadScene::percantagetxt);
}

void LoadScene::OnEnable() {
  // Drops the operation of an earlier showing, whose progress would otherwise be drawn during the
  // delay.
  load_ = nullptr;
  ShowProgress(0.0f);
  StartRoutine(OpenAfterDelay());
}

engine::Routine LoadScene::OpenAfterDelay() {
  if (delay > 0.0f) co_await engine::WaitForRealSeconds(delay);
  load_ = gameObject()->engine().scenes().LoadSceneAsync(sceneName);
}

void LoadScene::OnUpdate() {
  if (load_ != nullptr) ShowProgress(load_->progress());
}

void LoadScene::ShowProgress(float progress) {
  if (engine::Image* image = fillbar.get()) image->SetFillAmount(progress);
  if (engine::Text* t = percantagetxt.get()) {
    // Rounded down, so 0.999 reads 99% and 100% appears only at full progress.
    t->SetText(std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
  }
}
