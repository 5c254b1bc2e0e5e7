/*
 * Runs a progress bar, or a silent timed splash, that ends in a scene load. Enabling resets the
 * state and picks the form: the splash waits in a routine, while the bar is eased forward each
 * frame until it passes its threshold. Both go through Open, which requests the scene and starts a
 * routine that watches the outcome; a load that fails ends in LoadFailed. progress_ holds the
 * load's own fraction, and fillShare is applied only when it is drawn.
 */
#include "menu/loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(Loading)
void Loading::Declare(engine::ComponentDecl<Loading>& d) {
  d.Field("SceneIndex", &Loading::SceneIndex);
  d.Field("fillbar", &Loading::fillbar);
  d.Field("is_fill", &Loading::is_fill);
  d.Field("speed", &Loading::speed);
  d.Field("percantagetxt", &Loading::percantagetxt);
  d.Field("isSplash", &Loading::isSplash);
  d.Field("showOnFailure", &Loading::showOnFailure);
  d.Field("openAtOnce", &Loading::openAtOnce);
  d.Field("tapToSkip", &Loading::tapToSkip);
  d.Field("fillShare", &Loading::fillShare);
  engine::DeclareOperation(d, "Skip", &Loading::Skip);
}

void Loading::SetFill(float amount) {
  progress_ = amount;
  // Only the image is scaled: with fillShare 0.5 a finished load keeps progress_ at 1 but draws
  // half a bar.
  if (engine::Image* image = fillbar.get()) image->SetFillAmount(amount * Share());
}

float Loading::Share() const { return std::clamp(fillShare, 0.0f, 1.0f); }

std::string Loading::Percent(float amount) const {
  // The text is scaled like the bar: amount 0.5 with a share of 0.5 gives "25%".
  return std::to_string(static_cast<int>(std::floor(amount * Share() * 100.0f))) + "%";
}

void Loading::SetText(std::string text) {
  if (engine::Text* t = percantagetxt.get()) t->SetText(std::move(text));
}

void Loading::OnCreate() { SetFill(0.0f); }

void Loading::OnEnable() {
  SetText("");
  SetFill(0.0f);
  opened_ = false;
  load_ = nullptr;
  if (isSplash) {
    // Makes OnUpdate return before the easing, so the bar stays empty; the tap test comes earlier
    // there and still works.
    is_fill = true;
    StartRoutine(OpenAfterSplash());
    return;
  }
  is_fill = false;
  engine::Time::SetTimeScale(1.0f);
  // Open sets opened_, so OnUpdate does not request the scene again when the bar passes 0.9.
  if (openAtOnce) Open();
}

void Loading::Skip() {
  if (opened_) return;
  SetFill(1.0f);
  SetText(Percent(1.0f));
  is_fill = true;
  Open();
}

engine::Routine Loading::OpenAfterSplash() {
  co_await engine::WaitForRealSeconds(speed);
  Open();
}

void Loading::OnUpdate() {
  if (tapToSkip && !opened_ &&
      (engine::InputActions::WentDown("Submit") || engine::InputActions::WentDown("Cancel"))) {
    Skip();
    return;
  }
  if (is_fill) return;
  // The value is kept here rather than read back from the image, so a bar
  // without a fill image still finishes.
  const float step = std::clamp(engine::Time::unscaledDeltaTime() * speed, 0.0f, 1.0f);
  // Aiming at 1.1 instead of 1 keeps the approach to 0.9 from crawling, and the clamped step stops
  // a long frame from overshooting. With speed 2 and frames of 0.1 s the step is 0.2, so the value
  // goes 0, 0.22, 0.396.
  progress_ += (1.1f - progress_) * step;
  // A load already under way shows how far it really is.
  if (load_ != nullptr) progress_ = std::max(progress_, load_->progress());
  // The bar jumps from here to full, and is_fill then ends the easing for this showing.
  if (progress_ >= 0.9f) {
    SetFill(1.0f);
    SetText(Percent(1.0f));
    is_fill = true;
    if (!opened_) Open();
    return;
  }
  SetFill(progress_);
  SetText(Percent(progress_));
}

void Loading::Open() {
  // Stays set even if the request fails; only the next OnEnable clears it, so showing the object
  // again makes a new attempt.
  opened_ = true;
  ++loads_;
  std::shared_ptr<engine::AsyncOperation> load = gameObject()->engine().scenes().LoadSceneAsync(SceneIndex);
  if (!load) {
    LoadFailed();  // not in the scene list (logged)
    return;
  }
  // load_ and the watching routine share one operation: OnUpdate reads its progress while the
  // routine waits for its end.
  load_ = load;
  StartRoutine(WatchLoad(std::move(load)));
}

engine::Routine Loading::WatchLoad(std::shared_ptr<engine::AsyncOperation> load) {
  co_await engine::WaitFor(load);
  // A load that worked has replaced this scene, and this routine with it,
  // unless the bar is kept across loads; otherwise the file could not be
  // read.
  const engine::Scene* active = gameObject()->engine().scenes().activeScene();
  if (active != nullptr && active->buildIndex() == SceneIndex) co_return;
  LoadFailed();
}

void Loading::LoadFailed() {
  engine::Log::Warning("Loading on '" + gameObject()->Path() + "': scene " + std::to_string(SceneIndex) +
                       " could not be opened; staying here");
  if (engine::GameObject* other = showOnFailure.get()) other->SetActive(true);
  gameObject()->SetActive(false);
}
