/*
 * Ties the pause to the panel's own visibility: enabling it pauses the master clock, disabling it
 * gives that pause back and hides the in-run top bar. The button handlers leave the clock alone;
 * they hide the panel and then hand on to GamePlay or the UIManager. pausedClock links the two
 * hooks, so a pause that was not taken here is not resumed here.
 */
#include "endless_ui/ui_pause_popup.h"

#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "engine/ui/ui_operations.h"
#include "framework/time_manager.h"
#include "run/game_play.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(UIPausePopup)

void UIPausePopup::Declare(engine::ComponentDecl<UIPausePopup>& d) {
  engine::DeclareOperation(d, "OnClickResume", &UIPausePopup::OnClickResume);
  engine::DeclareOperation(d, "OnClickQuit", &UIPausePopup::OnClickQuit);
  engine::DeclareOperation(d, "OnClickRestart", &UIPausePopup::OnClickRestart);
}

namespace {

void Click(engine::Engine& e) {
  if (SoundsMan* s = e.FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
}

UIManager* Manager(engine::Engine& e) { return e.FindObjectOfType<UIManager>(true); }

}  // namespace

void UIPausePopup::OnEnable() {
  if (TimeManager* tm = TimeManager::Instance()) {
    tm->MasterSource()->Pause();
    // Set only when there was a TimeManager to pause; without one OnDisable has nothing to give
    // back.
    pausedClock = true;
  }
}

void UIPausePopup::OnDisable() {
  TimeManager* tm = TimeManager::Instance();
  // The clock comes ahead of the early return below, so a scene without an in-run page still gets
  // it running again. The TimeManager is looked up afresh and may be gone by now; IsPaused() skips
  // a clock that something else has already resumed.
  if (pausedClock && tm != nullptr && tm->MasterSource()->IsPaused()) tm->MasterSource()->Resume();
  pausedClock = false;
  // The in-run copy of the top bar stays hidden under the run.
  UIManager* ui = Manager(gameObject()->engine());
  InGameUIPage* page = ui != nullptr ? ui->inGamePage.get() : nullptr;
  if (page == nullptr) {
    engine::Log::Info("Banner Exception");
    return;
  }
  endless_ui::SetShown(page->TopBar, false);
}

void UIPausePopup::OnUpdate() {
  const bool key = engine::InputActions::WentDown("Pause") || engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
                   engine::Input::GetKeyDown(engine::KeyCode::P) ||
                   engine::Input::GetKeyDown(engine::KeyCode::Backspace);
  UIManager* ui = Manager(gameObject()->engine());
  // With no page found the stage break cannot be asked about, and the keys resume as usual.
  InGameUIPage* page = ui != nullptr ? ui->inGamePage.get() : nullptr;
  // The stage break holds the panel up by itself.
  if (key && (page == nullptr || !page->StageBreakShown())) OnClickResume();
}

void UIPausePopup::OnClickResume() {
  gameObject()->SetActive(false);
  Click(gameObject()->engine());
  if (GamePlay* run = gameObject()->engine().FindObjectOfType<GamePlay>()) {
    run->ChangeState(GamePlay::GameplayStates::Racing);
  }
}

void UIPausePopup::OnClickQuit() {
  Click(gameObject()->engine());
  gameObject()->SetActive(false);
  if (UIManager* ui = Manager(gameObject()->engine())) ui->LoadMainMenu();
}

void UIPausePopup::OnClickRestart() {
  gameObject()->SetActive(false);
  Click(gameObject()->engine());
  if (UIManager* ui = Manager(gameObject()->engine())) ui->ReloadScene();
}
