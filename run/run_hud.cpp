/*
 * Shows the run's figures and turns button presses into calls on the run and the car. ShowInGame
 * opens the page and has the countdown started; from then on OnLateUpdate follows the ready-go
 * phase and the end of the run each frame, and calls Refresh for the figures on a timer. The run
 * is reached through the starter found at creation, the car by its tag. Widgets are optional, so
 * each is tested before use.
 */
#include "run/run_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "run/checkpoint_placer.h"
#include "run/endless_run_starter.h"
#include "run/game_play.h"

ENGINE_DEFINE_COMPONENT(RunHud)

void RunHud::Declare(engine::ComponentDecl<RunHud>& d) {
  d.Field("inGamePanel", &RunHud::inGamePanel);
  d.Field("endPanel", &RunHud::endPanel);
  d.Field("timeText", &RunHud::timeText);
  d.Field("distanceText", &RunHud::distanceText);
  d.Field("coinsText", &RunHud::coinsText);
  d.Field("speedText", &RunHud::speedText);
  d.Field("checkpointText", &RunHud::checkpointText);
  d.Field("readyText", &RunHud::readyText);
  d.Field("nitroCountText", &RunHud::nitroCountText);
  d.Field("nitroGauge", &RunHud::nitroGauge);
  d.Field("nitroBar", &RunHud::nitroBar);
  d.Field("endText", &RunHud::endText);
  d.Field("messageText", &RunHud::messageText);
  d.Field("leftButton", &RunHud::leftButton);
  d.Field("rightButton", &RunHud::rightButton);
  d.Field("nitroButton", &RunHud::nitroButton);
  d.Field("againButton", &RunHud::againButton);
  d.Field("quitButton", &RunHud::quitButton);
  d.Field("refreshInterval", &RunHud::refreshInterval);
  d.Handle<&RunHud::OnTimeEnded>(msg::OnTimeEnded);
  d.Handle<&RunHud::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

void RunHud::OnCreate() {
  if (engine::Button* b = leftButton.get()) {
    b->onPointerDown.AddListener([this] { OnLeftPointer(true); });
    b->onPointerUp.AddListener([this] { OnLeftPointer(false); });
  }
  if (engine::Button* b = rightButton.get()) {
    b->onPointerDown.AddListener([this] { OnRightPointer(true); });
    b->onPointerUp.AddListener([this] { OnRightPointer(false); });
  }
  if (engine::Button* b = nitroButton.get()) b->onClick.AddListener([this] { ActivateNitro(); });
  if (engine::Button* b = againButton.get()) {
    // The starter is read at the press, not captured, so the listener can be added before starter_
    // is filled in below.
    b->onClick.AddListener([this] {
      if (EndlessRunStarter* s = starter_.get()) s->StartGameNow();
    });
  }
  if (engine::Button* b = quitButton.get()) {
    b->onClick.AddListener([this] {
      if (EndlessRunStarter* s = starter_.get()) s->QuitToMenu();
    });
  }
  starter_ = gameObject()->engine().FindObjectOfType<EndlessRunStarter>(true);
  if (inGamePanel) inGamePanel->SetActive(false);
  ShowRunOver(false);
  ShowMessage("");
}

GamePlay* RunHud::Run() const {
  if (EndlessRunStarter* s = starter_.get()) return s->Run();
  return nullptr;
}

PlayerDynamics* RunHud::Car() {
  // The tag search runs only while the reference is empty. OnChangePlayerCar empties it, so the
  // next call finds the new car.
  if (!car_) {
    if (engine::GameObject* o = gameObject()->engine().FindWithTag("Player")) car_ = o->GetComponent<PlayerDynamics>();
  }
  return car_.get();
}

// ---- the page ----

void RunHud::ShowInGame() {
  inGameShown = true;
  timeEnded = false;
  // Differs from any real count, so Refresh writes the coin text even when the run has 0 coins.
  shownCoins = -1;
  updateTimer = 0.0f;
  if (inGamePanel) inGamePanel->SetActive(true);
  ShowRunOver(false);
  ShowMessage("");
  // Comes before Refresh, so the figures are read after the run was told to start its countdown.
  if (GamePlay* run = Run()) engine::SendMessage(run->gameObject(), msg::OnInitGameplayTime);
  Refresh();
}

void RunHud::HideInGame() {
  inGameShown = false;
  if (inGamePanel) inGamePanel->SetActive(false);
  ShowRunOver(false);
}

void RunHud::ShowRunOver(bool show) {
  runOverShown = show;
  if (endPanel) endPanel->SetActive(show);
}

void RunHud::ShowMessage(const std::string& text) {
  if (engine::Text* t = messageText.get()) {
    t->SetText(text);
    t->gameObject()->SetActive(!text.empty());
  }
}

// ---- touch ----

void RunHud::OnLeftPointer(bool down) {
  // The car is looked up for the press and again for the release, so after a swap with the finger
  // held the release goes to the new car.
  if (PlayerDynamics* car = Car()) {
    engine::SendMessage(car->gameObject(), down ? msg::OnLeftInputDown : msg::OnLeftInputUp);
  }
}

void RunHud::OnRightPointer(bool down) {
  if (PlayerDynamics* car = Car()) {
    engine::SendMessage(car->gameObject(), down ? msg::OnRightInputDown : msg::OnRightInputUp);
  }
}

void RunHud::ActivateNitro() {
  if (GamePlay* run = Run()) run->ActivateNitroBooster();
}

// ---- from the run ----

void RunHud::OnNitroActive(bool active) {
  if (nitroGauge) nitroGauge->SetActive(active);
}

void RunHud::OnNitroBarUpdate(float ratio) {
  // Shows the gauge by itself, with no need for OnNitroActive(true) first; hiding it still takes
  // OnNitroActive(false).
  if (nitroGauge) nitroGauge->SetActive(true);
  if (engine::Image* bar = nitroBar.get()) bar->SetFillAmount(std::clamp(ratio, 0.0f, 1.0f));
}

void RunHud::SetNitroCount(int count) {
  if (engine::Text* t = nitroCountText.get()) t->SetText(std::to_string(count));
  if (engine::Button* b = nitroButton.get()) b->SetInteractable(count > 0);
}

void RunHud::OnCoinsChanged(int coins) {
  shownCoins = coins;
  if (engine::Text* t = coinsText.get()) t->SetText(std::to_string(coins));
}

void RunHud::SetProgressBarVisibility(bool visible) {
  if (checkpointText) checkpointText->gameObject()->SetActive(visible);
}

void RunHud::OnRestartRace() {
  OnCoinsChanged(0);
  OnNitroActive(false);
}

void RunHud::OnChangePlayerCar() { car_.reset(); }

int RunHud::ShownMeters() const {
  GamePlay* run = Run();
  if (run == nullptr) return 0;
  float meters = static_cast<float>(run->CurrentRunScore());
  // The run's score is the distance when it is above 0; until then the car's own distance stands
  // in. The cast is needed because Car() may fill its cached reference.
  if (meters <= 0.0f) {
    if (PlayerDynamics* car = const_cast<RunHud*>(this)->Car()) meters = car->Distance();
  }
  return static_cast<int>(std::max(0.0f, meters) * Utils::ToCarMeters);
}

// ---- each frame ----

void RunHud::OnLateUpdate() {
  if (!inGameShown) return;
  GamePlay* run = Run();
  if (run == nullptr) return;
  if (engine::Text* t = readyText.get()) {
    const GamePlay::ReadyPhase phase = run->ReadyGoPhase();
    t->gameObject()->SetActive(phase != GamePlay::ReadyPhase::None);
    if (phase == GamePlay::ReadyPhase::Ready) t->SetText("READY");
    if (phase == GamePlay::ReadyPhase::Go) t->SetText("GO!");
  }
  PlayerDynamics* car = Car();
  // A dead car is not enough: the run must also have left its started state. With no car the panel
  // closes.
  const bool over = car != nullptr && car->PlayerIsDead() && !run->Gameplaystarted();
  // Acts on a change only, so the end text is written once, with the distance at that moment.
  // ShowInGame clears runOverShown, so a run that is still over brings the panel back on the next
  // frame.
  if (over != runOverShown) {
    ShowRunOver(over);
    if (over) {
      if (engine::Text* t = endText.get()) t->SetText("TIME OVER  " + std::to_string(ShownMeters()) + " m");
    }
  }
  TimeManager* tm = TimeManager::Instance();
  // With an interval of 0.12 and frames of 0.05 s the timer goes 0.07, 0.02, -0.03, so the third
  // frame refreshes; the overshoot is dropped. Without a time manager the timer stands still.
  updateTimer -= tm != nullptr ? tm->MasterSource()->DeltaTime() : 0.0f;
  if (updateTimer < 0.0f) {
    updateTimer = refreshInterval;
    Refresh();
  }
}

void RunHud::Refresh() {
  GamePlay* run = Run();
  if (run == nullptr) return;
  if (engine::Text* t = timeText.get()) {
    // Whole seconds rounded down: 5.9 shows 5, and -0.5 floors to -1 but shows 0.
    t->SetText(std::to_string(std::max(0, static_cast<int>(std::floor(run->GameplayTime())))));
  }
  PlayerDynamics* car = Car();
  if (engine::Text* t = distanceText.get()) t->SetText(std::to_string(ShownMeters()));
  // OnCoinsChanged also stores the count, so a total already reported by the run is not written
  // again here.
  if (run->CoinsCollected() != shownCoins) OnCoinsChanged(run->CoinsCollected());
  if (engine::Text* t = speedText.get()) {
    const float kmh = car != nullptr ? std::max(0.0f, car->Speed()) * Utils::ToKmh : 0.0f;
    t->SetText(std::to_string(static_cast<int>(kmh)));
  }
  if (engine::Text* t = checkpointText.get()) {
    // The placer is looked for on the run controller's own object; without one the distance left
    // shows as 0.
    const CheckpointPlacer* c = run->gameObject()->GetComponent<CheckpointPlacer>();
    const float z = car != nullptr ? car->transform().position().z : 0.0f;
    const float left = c != nullptr ? c->DistanceToNext(z) : 0.0f;
    t->SetText(std::to_string(static_cast<int>(left * Utils::ToCarMeters)));
  }
}
