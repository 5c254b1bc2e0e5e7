/*
 * Drives the display during a run: it passes button and touch input to the car and the run, and
 * writes their numbers into the texts and bars. OnCreate() wires the buttons once, and OnEnable()
 * resets the page for each showing. After that OnLateUpdate() does the regular work: shared
 * numbers first, then the widgets that read them, with distance and time on a slower timer. That
 * timer also counts towards the stage break, which pauses the race under a countdown. Pause and
 * time-up panels open at the end of the frame through routines.
 */
#include "endless_ui/in_game_ui_page.h"

#include "endless_ui/save_me_page.h"

#include <nlohmann/json.hpp>

#include "engine/core/input_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "endless_ui/data_for_ui.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_util.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_animator.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/level_mission.h"
#include "progress/mission_man.h"
#include "run/game_play.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(InGameUIPage)

void InGameUIPage::Declare(engine::ComponentDecl<InGameUIPage>& d) {
  d.Field("coinsText", &InGameUIPage::coinsText);
  d.Field("timeText", &InGameUIPage::timeText);
  d.Field("mileStoneDistance", &InGameUIPage::mileStoneDistance);
  d.Field("nitroCountText", &InGameUIPage::nitroCountText);
  d.Field("speedText", &InGameUIPage::speedText);
  d.Field("saveMePanel", &InGameUIPage::saveMePanel);
  d.Field("pausePanel", &InGameUIPage::pausePanel);
  d.Field("countDownPanel", &InGameUIPage::countDownPanel);
  d.Field("tickTockBar", &InGameUIPage::tickTockBar);
  d.Field("checkBarFill", &InGameUIPage::checkBarFill);
  d.Field("timerBarFill", &InGameUIPage::timerBarFill);
  d.Field("nitroBarIndicator", &InGameUIPage::nitroBarIndicator);
  d.Field("SpeedBar", &InGameUIPage::SpeedBar);
  d.Field("pauseButton", &InGameUIPage::pauseButton);
  d.Field("nitroBtn", &InGameUIPage::nitroBtn);
  d.Field("hornBtn", &InGameUIPage::hornBtn);
  d.Field("dipperBtn", &InGameUIPage::dipperBtn);
  d.Field("bulletBtn", &InGameUIPage::bulletBtn);
  d.Field("leftArea", &InGameUIPage::leftArea);
  d.Field("rightArea", &InGameUIPage::rightArea);
  d.Field("mileStoneBar", &InGameUIPage::mileStoneBar);
  d.Field("nitroAnim", &InGameUIPage::nitroAnim);
  d.Field("missionObjectParent", &InGameUIPage::missionObjectParent);
  d.Field("missionCompleteSymbol", &InGameUIPage::missionCompleteSymbol);
  d.Field("adLoadingScreen", &InGameUIPage::adLoadingScreen);
  d.Field("adTimerText", &InGameUIPage::adTimerText);
  d.Field("adStageText", &InGameUIPage::adStageText);
  d.Field("missionTitle", &InGameUIPage::missionTitle);
  d.Field("missionDetail", &InGameUIPage::missionDetail);
  d.Field("missionProgress", &InGameUIPage::missionProgress);
  d.Field("readyText", &InGameUIPage::readyText);
  d.Field("messageText", &InGameUIPage::messageText);
  d.Field("TopBar", &InGameUIPage::TopBar);
  d.Field("stageBreakRefreshes", &InGameUIPage::stageBreakRefreshes).Range(0, 1e7);
  d.Handle<&InGameUIPage::OnTimeEnded>(msg::OnTimeEnded);
  d.Handle<&InGameUIPage::OnPoliceDestroyed>(msg::OnPoliceDestroyed);
  d.Handle<&InGameUIPage::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

namespace {

constexpr float kRefreshEvery = 0.12f;  // s of the master clock
// Seconds of the master clock between two shots while the fire button is held.
constexpr float kBulletEvery = 0.5f;
constexpr float kMessageSeconds = 2.0f;
// Counted in real seconds, unlike the values above.
constexpr int kStageBreakSeconds = 5;

SoundsMan* Sounds(engine::Engine& e) { return e.FindObjectOfType<SoundsMan>(); }

void Click(engine::Engine& e) {
  if (SoundsMan* s = Sounds(e)) s->PlaySFX(SoundsMan::SFXType::Click);
}

}  // namespace

// ---- formats ----

// The display's texts are made every frame: formatted in place, they stay
// short enough for the string's own room and cost no allocation.
std::string InGameUIPage::FormatTime(float seconds) {
  // Negative and NaN times give 0, and the cap keeps the conversion inside the range of int. 125.7
  // becomes 125 and shows as "2:05"; 45.9 shows as "45" and 5 as "05", as the fraction is dropped.
  const int whole = seconds > 0.0f ? static_cast<int>(std::min(seconds, 2.0e9f)) : 0;
  char text[24];
  if (whole >= 60) {
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%02d", whole % 60);
  }
  return text;
}

std::string InGameUIPage::FormatCounter(int meters) {
  char text[24];
  // Padded with zeros so that each digit has its own text: 1234 gives "001234". Negative distances
  // show as zeros.
  std::snprintf(text, sizeof text, "%06d", std::max(0, meters));
  return text;
}

std::string InGameUIPage::FormatMissionProgress(int partial, int goal, const std::string& unit) {
  MissionProgressLine line;
  WriteMissionProgress(line, partial, goal, unit);
  return line;
}

// The line comes in by reference to its whole buffer, so sizeof gives the real room and a long
// unit is cut instead of overrunning. 3 of 5 with the unit "km" reads "3 / 5 km".
void InGameUIPage::WriteMissionProgress(MissionProgressLine& out, int partial, int goal, const std::string& unit) {
  if (unit.empty()) {
    std::snprintf(out, sizeof out, "%d / %d", partial, goal);
  } else {
    std::snprintf(out, sizeof out, "%d / %d %s", partial, goal, unit.c_str());
  }
}

// ---- creation and each run start ----

void InGameUIPage::OnCreate() {
  auto wire = [](const engine::Ref<engine::Button>& b, auto&& f) {
    if (engine::Button* button = b.get()) button->onClick.AddListener(f);
  };
  wire(pauseButton, [this] { PauseClicked(); });
  wire(nitroBtn, [this] { ActivateNitro(); });
  wire(hornBtn, [this] { OnClickHorn(); });
  wire(dipperBtn, [this] { OnClickActivateDipper(); });
  // One handler serves both edges of a press: true when the pointer goes down, false when it comes
  // up. Steering and firing need the release as well as the press.
  auto hold = [](const engine::Ref<engine::Button>& b, auto&& f) {
    if (engine::Button* button = b.get()) {
      button->onPointerDown.AddListener([f] { f(true); });
      button->onPointerUp.AddListener([f] { f(false); });
    }
  };
  hold(leftArea, [this](bool down) { OnLeftPointer(down); });
  hold(rightArea, [this](bool down) { OnRightPointer(down); });
  hold(bulletBtn, [this](bool down) { OnBulletFire(down); });
  // The six digits of the counter, left to right.
  if (engine::GameObject* bar = tickTockBar.get()) {
    // The order of the children is the order of the digits. A child without a text is skipped and
    // takes no slot.
    size_t i = 0;
    for (engine::GameObject* child : bar->children()) {
      if (i == meterTextItem.size()) break;
      if (engine::Text* t = child->GetComponentInChildren<engine::Text>(true)) meterTextItem[i++] = t;
    }
  }
}

void InGameUIPage::OnEnable() {
  timeCounter = 0;
  showOnce = false;
  endless_ui::SetShown(countDownPanel, true);
  endless_ui::SetShown(saveMePanel, false);
  endless_ui::SetShown(pausePanel, false);
  endless_ui::SetShown(adLoadingScreen, false);
  endless_ui::SetShown(missionCompleteSymbol, false);
  endless_ui::SetShown(messageText, false);
  // Stays off until OnLateUpdate() sees that gameplay has started. The pause keys respect this
  // too, as they go through the button.
  if (engine::Button* b = pauseButton.get()) b->SetInteractable(false);
  // Must be found before RefreshDistanceAndTime() below, which stops after the time display when
  // there is no shared data.
  if (UIManager* ui = gameObject()->engine().FindObjectOfType<UIManager>(true)) {
    uiSharedData = ui->gameObject()->GetComponent<DataForUI>();
  }
  // Sent ahead of the refreshes, as they read the run's time and its initial time.
  if (GamePlay* run = Run()) engine::SendMessage(run->gameObject(), msg::OnInitGameplayTime);
  // No real count equals -1, so the next RefreshCoins() writes the text even when the count is 0.
  shownCoins = -1;
  RefreshCoins();
  RefreshSpeed(true);
  RefreshDistanceAndTime();
  UpdateMissionPanelData();
  endless_ui::SetShown(TopBar, false);
}

GamePlay* InGameUIPage::Run() {
  if (!run_) run_ = gameObject()->engine().FindObjectOfType<GamePlay>();
  return run_.get();
}

// The tag is looked up on every call, but the component only when the tagged object has changed. A
// swap of cars is therefore noticed without a message, and losing the car clears both references.
PlayerDynamics* InGameUIPage::Car() {
  engine::GameObject* tagged = gameObject()->engine().FindWithTag("Player");
  if (tagged != player.get()) {
    player = tagged;
    playerKinematics = tagged != nullptr ? tagged->GetComponent<PlayerDynamics>() : nullptr;
  }
  return playerKinematics.get();
}

void InGameUIPage::OnChangePlayerCar() {
  player.reset();
  playerKinematics.reset();
}

// ---- buttons and touch ----

void InGameUIPage::PauseClicked() {
  // Guards the button, the keys and the stage break alike: a second pause, or one over the time-up
  // panel, is ignored.
  if (PausePanelShown() || SaveMePanelShown()) return;
  Click(gameObject()->engine());
  StartRoutine(PauseAtEndOfFrame());
}

engine::Routine InGameUIPage::PauseAtEndOfFrame() {
  // The rest of the frame runs in the old state, so updates still to come do not see the run
  // change halfway.
  co_await engine::WaitForEndOfFrame{};
  if (GamePlay* run = Run()) run->ChangeState(GamePlay::GameplayStates::Paused);
  endless_ui::SetShown(pausePanel, true);
}

void InGameUIPage::ActivateNitro() {
  if (GamePlay* run = Run()) run->ActivateNitroBooster();
}

void InGameUIPage::OnClickHorn() {
  // Optional receivers: a car without a horn is no error.
  if (PlayerDynamics* car = Car()) engine::SendMessage(car->gameObject(), msg::ActivateHorn, engine::Receivers::Optional);
}

void InGameUIPage::OnClickActivateDipper() {
  if (PlayerDynamics* car = Car()) engine::SendMessage(car->gameObject(), msg::ActivateDipper, engine::Receivers::Optional);
}

void InGameUIPage::OnLeftPointer(bool down) {
  // The steering areas are an input of their own: a thumb held on them
  // from outside the frame (the autopilot's) is recorded and replayed.
  if (!engine::InputRecording::Admit()) return;
  // The event is made only when it is kept (building it allocates).
  if (engine::InputRecording::recording()) engine::InputRecording::Note({{"k", "steer"}, {"side", "left"}, {"down", down}});
  if (PlayerDynamics* car = Car()) engine::SendMessage(car->gameObject(), down ? msg::OnLeftInputDown : msg::OnLeftInputUp);
}

void InGameUIPage::OnRightPointer(bool down) {
  if (!engine::InputRecording::Admit()) return;
  // The event is made only when it is kept (building it allocates).
  if (engine::InputRecording::recording()) engine::InputRecording::Note({{"k", "steer"}, {"side", "right"}, {"down", down}});
  if (PlayerDynamics* car = Car()) {
    engine::SendMessage(car->gameObject(), down ? msg::OnRightInputDown : msg::OnRightInputUp);
  }
}

// ---- from the run ----

void InGameUIPage::OnNitroActive(bool active) { endless_ui::SetShown(nitroBarIndicator, active); }

void InGameUIPage::OnNitroBarUpdate(float ratio) {
  if (engine::Image* bar = nitroBarIndicator.get()) {
    // An update also shows the bar, so it need not be preceded by OnNitroActive(true).
    bar->gameObject()->SetActive(true);
    bar->SetFillAmount(std::clamp(ratio, 0.0f, 1.0f));
  }
}

void InGameUIPage::SetNitroCount(int count) {
  endless_ui::SetText(nitroCountText, std::to_string(count));
  if (engine::WidgetAnimator* a = nitroAnim.get()) a->SetBool("HasNitro", count > 0);
  // With no nitro left the button goes dead along with its animation flag; both follow the same
  // test.
  if (engine::Button* b = nitroBtn.get()) b->SetInteractable(count > 0);
}

void InGameUIPage::RefreshCoins() {
  GamePlay* run = Run();
  const int coins = run != nullptr ? run->CoinsCollected() : 0;
  // Called every frame and after each gain, so the text is made only when the count differs from
  // the one shown.
  if (coins == shownCoins) return;
  shownCoins = coins;
  endless_ui::SetText(coinsText, std::to_string(coins));
}

void InGameUIPage::MissionCompleted() {
  if (SoundsMan* s = Sounds(gameObject()->engine())) {
    s->PlayGeneralGameSound(SoundsMan::GeneralGameSounds::MissionCompleted);
  }
  endless_ui::SetShown(missionCompleteSymbol, true);
  ShowMessage("MISSION COMPLETE!");
  // Comes last and sets the symbol again, from the mission that is current by now.
  UpdateMissionPanelData();
}

void InGameUIPage::OnCoinsForCollision(const Vector3G&, int coins, bool) {
  GamePlay* run = Run();
  if (run == nullptr) return;
  // The run's money multiplier applies here: 5 coins at a multiplier of 2 add 10. The police bonus
  // below is a flat 100.
  run->SetCoinsCollected(run->CoinsCollected() + coins * run->MoneyMultiplier());
  RefreshCoins();
}

void InGameUIPage::OnScoreForCollision(const Vector3G&) {
  GamePlay* run = Run();
  DataForUI* data = uiSharedData.get();
  if (run == nullptr || data == nullptr) return;
  // The combo level scales the score: level 2 with 50 per collision adds 100, and level 0 adds
  // nothing. The product is cut to a whole number.
  run->SetCurrentRunScore(run->CurrentRunScore() +
                          static_cast<int>(static_cast<float>(data->ScoreDistanceMultiplier()) * data->scoreForCollision));
}

void InGameUIPage::OnPoliceDestroyed() {
  if (GamePlay* run = Run()) {
    run->SetCoinsCollected(run->CoinsCollected() + 100);
    RefreshCoins();
  }
  ShowMessage("POLICE DOWN! +100");
}

void InGameUIPage::OnTimeEnded() {
  // A page that is not showing ignores the message, so no panel opens behind another page.
  if (!gameObject()->activeInHierarchy()) return;
  Click(gameObject()->engine());
  StartRoutine(SaveMeAtEndOfFrame());
}

engine::Routine InGameUIPage::SaveMeAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  // The pause panel may have opened in the same frame; it is closed so that the two do not lie
  // over each other.
  endless_ui::SetShown(pausePanel, false);
  endless_ui::SetShown(saveMePanel, true);
  endless_ui::SetShown(TopBar, false);
}

void InGameUIPage::SetProgressBarVisibility(bool visible) {
  MissionMan* missions = MissionMan::Instance();
  LevelMission* mission = missions != nullptr ? missions->CurrentMission() : nullptr;
  if (visible && mission != nullptr && !mission->Done()) endless_ui::SetShown(missionObjectParent, true);
}

void InGameUIPage::UpdateMissionPanelData() {
  MissionMan* missions = MissionMan::Instance();
  LevelMission* mission = missions != nullptr ? missions->CurrentMission() : nullptr;
  if (mission == nullptr) {
    endless_ui::SetShown(missionObjectParent, false);
    return;
  }
  // It runs each time the counter moves (every coin): the lines are written
  // into the texts' own buffers, and only when they change.
  endless_ui::SetText(missionTitle, "Objective");
  endless_ui::SetText(missionDetail, mission->description.c_str());
  // Capped at the goal and cut to whole steps: for a goal of 5, a counter of 3.9 shows 3 and one
  // of 7 shows 5. OnLateUpdate() compares the same expression with oldShownPartial, so the two
  // must change together or the panel is rewritten every frame.
  const int partial = std::min(mission->checkCounter, static_cast<int>(mission->Counter()));
  oldShownPartial = partial;
  MissionProgressLine line;
  WriteMissionProgress(line, partial, mission->checkCounter, mission->GoalUnitIngame());
  endless_ui::SetText(missionProgress, line);
  endless_ui::SetShown(missionCompleteSymbol, mission->Done());
}

void InGameUIPage::ShowMessage(const std::string& text) {
  if (engine::Text* t = messageText.get()) {
    t->SetText(text);
    t->gameObject()->SetActive(!text.empty());
    // A new message replaces the current one and starts its two seconds afresh. A negative timer
    // means that no message is running.
    messageTimer = text.empty() ? -1.0f : kMessageSeconds;
  }
}

bool InGameUIPage::PausePanelShown() const { return endless_ui::Shown(pausePanel.get()); }
bool InGameUIPage::SaveMePanelShown() const { return endless_ui::Shown(saveMePanel.get()); }
bool InGameUIPage::StageBreakShown() const { return endless_ui::Shown(adLoadingScreen.get()); }

// ---- each frame ----

void InGameUIPage::OnUpdate() {
  // Keys on a keyboard (and a pad's start button) press the pause button.
  const bool pauseKey = engine::InputActions::WentDown("Pause") || engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
                        engine::Input::GetKeyDown(engine::KeyCode::P) ||
                        engine::Input::GetKeyDown(engine::KeyCode::Backspace);
  // The stage break swallows the key altogether, so its countdown can't be cut short from the
  // keyboard.
  if (pauseKey && !PausePanelShown() && !SaveMePanelShown() && !StageBreakShown()) {
    // Pressed through the button and not by calling PauseClicked(), so a button that is not
    // interactable blocks the keys as well.
    if (engine::Button* b = pauseButton.get(); b != nullptr && b->IsInteractable()) b->Press();
  } else if (pauseKey && SaveMePanelShown() && !StageBreakShown()) {
    // Time up and the back key: no continue, the run ends on the map.
    if (auto* saveMe = saveMePanel->GetComponent<SaveMePage>()) saveMe->OnBack();
  }
}

void InGameUIPage::OnLateUpdate() {
  // Goes first so that everything below shows this frame's distance and checkpoint values.
  if (DataForUI* data = uiSharedData.get()) data->UpdateSharedData();
  TimeManager* tm = TimeManager::Instance();
  // The timers below run on the master clock and stand still while it is paused; without a time
  // manager they do not move at all.
  const float dt = tm != nullptr ? tm->MasterSource()->DeltaTime() : 0.0f;
  updateTimer -= dt;
  if (updateTimer < 0.0f) {
    updateTimer = kRefreshEvery;
    RefreshDistanceAndTime();
  }
  // Called for its side effect: it renews playerKinematics, which RefreshSpeed() reads directly.
  Car();
  RefreshSpeed(false);
  RefreshCoins();
  RefreshReady();
  if (GamePlay* run = Run(); run != nullptr && run->Gameplaystarted()) {
    if (engine::Button* b = pauseButton.get()) b->SetInteractable(true);
  }
  if (messageTimer >= 0.0f) {
    messageTimer -= dt;
    if (messageTimer < 0.0f) endless_ui::SetShown(messageText, false);
  }
  // The mission line follows the counter as it moves.
  if (MissionMan* missions = MissionMan::Instance()) {
    if (LevelMission* m = missions->CurrentMission()) {
      if (std::min(m->checkCounter, static_cast<int>(m->Counter())) != oldShownPartial) UpdateMissionPanelData();
    }
  }
  bulletCooldown -= dt;
  // The cooldown runs down even when nothing is fired, so after a rest the first press fires at
  // once. Holding the button then repeats every half second, and the wait restarts even when no
  // launcher is found.
  if (isBulletFire && bulletCooldown <= 0.0f) {
    // The launcher is optional: a world without one fires nothing.
    if (engine::GameObject* launcher = gameObject()->engine().FindWithTag("BulletLauncher")) {
      static const engine::Message<> fire{"Fire"};
      engine::SendMessage(launcher, fire, engine::Receivers::Optional);
    }
    bulletCooldown = kBulletEvery;
  }
}

void InGameUIPage::RefreshReady() {
  engine::Text* t = readyText.get();
  GamePlay* run = Run();
  if (t == nullptr || run == nullptr) return;
  const GamePlay::ReadyPhase phase = run->ReadyGoPhase();
  // The text is visible only during a phase; None hides it and leaves the old words in place.
  t->gameObject()->SetActive(phase != GamePlay::ReadyPhase::None);
  if (phase == GamePlay::ReadyPhase::Ready) t->SetText("READY");
  if (phase == GamePlay::ReadyPhase::Go) t->SetText("GO!");
}

void InGameUIPage::RefreshSpeed(bool runStart) {
  if (runStart) {
    prevVal = 0.0f;
    endless_ui::SetText(speedText, "0");
    if (engine::Image* bar = SpeedBar.get()) bar->SetFillAmount(0.0f);
    return;
  }
  PlayerDynamics* car = playerKinematics.get();
  if (car == nullptr) return;
  const float speed = std::max(0.0f, car->Speed()) * Utils::ToKmh;
  // Small changes are ignored to keep the number steady and save text updates. With 80 shown, 80.9
  // changes nothing, while 81.2 is written as 81 and becomes the new reference.
  if (std::fabs(speed - prevVal) <= 1.0f) return;
  prevVal = speed;
  endless_ui::SetText(speedText, std::to_string(static_cast<int>(prevVal)));
  if (engine::Image* bar = SpeedBar.get()) {
    // The bar compares km/h with maxSpeedMin; a car whose maximum is zero shows an empty bar
    // instead of dividing by it.
    bar->SetFillAmount(car->maxSpeedMin > 0.0f ? std::clamp(prevVal / car->maxSpeedMin, 0.0f, 1.0f) : 0.0f);
  }
}

void InGameUIPage::RefreshDistanceAndTime() {
  GamePlay* run = Run();
  if (run == nullptr) return;
  endless_ui::SetText(timeText, FormatTime(run->GameplayTime()));
  if (engine::Image* bar = timerBarFill.get(); bar != nullptr && run->InitGameplayTime() > 0.0f) {
    bar->SetFillAmount(std::clamp(run->GameplayTime() / run->InitGameplayTime(), 0.0f, 1.0f));
  }
  DataForUI* data = uiSharedData.get();
  if (data == nullptr) return;
  endless_ui::SetText(mileStoneDistance,
                      std::to_string(static_cast<int>(data->CheckpointDistance() * Utils::ToCarMeters)) + " m");
  const float base = data->BaseCheckPointDistance();
  // The filled share of the way to the checkpoint: with a base of 1000 and 250 left it is 0.75.
  // Both values have the same unit, so no scaling is needed. A base of 0 counts as full, and the
  // clamps below hold the share when more than one base is left.
  const float p = base != 0.0f ? 1.0f - data->CheckpointDistance() / base : 1.0f;
  if (engine::Image* fill = checkBarFill.get()) fill->SetFillAmount(std::clamp(p, 0.0f, 1.0f));
  if (engine::Scrollbar* bar = mileStoneBar.get()) bar->SetSize(std::clamp(p, 0.0f, 1.0f));
  shownCounter = FormatCounter(data->InterfaceDistance());
  for (size_t i = 0; i < meterTextItem.size() && i < shownCounter.size(); ++i) {
    endless_ui::SetText(meterTextItem[i], std::string(1, shownCounter[i]));
  }
  // Counts refreshes, not seconds: at 0.12 s each, 500 take about a minute of the master clock.
  // The increment stands first so that the count moves on every refresh, and a setting of 0 turns
  // the break off.
  if (++timeCounter >= stageBreakRefreshes && !showOnce && stageBreakRefreshes > 0) StartStageBreak();
}

// ---- the stage break ----

namespace {

// The break shows no advertisement (the game has none): it says when the
// race goes on.
void ShowStageBreakCountdown(const engine::Ref<engine::Text>& text, int seconds) {
  char line[64];
  std::snprintf(line, sizeof line, "Race resumes in %d %s", seconds, seconds == 1 ? "Second..." : "Seconds...");
  endless_ui::SetText(text, line);
}

}  // namespace

void InGameUIPage::StartStageBreak() {
  // Blocks a second break until StageBreak() has ended this one.
  showOnce = true;
  // Pausing takes effect at the end of the frame and also opens the pause panel, which
  // StageBreak() closes again.
  PauseClicked();
  endless_ui::SetShown(adLoadingScreen, true);
  ++stageCounter;
  char stage[48];
  std::snprintf(stage, sizeof stage, "Stage %d Completed", stageCounter);
  endless_ui::SetText(adStageText, stage);
  time = kStageBreakSeconds;
  // The first number is shown here, as the routine waits a second before it writes the next.
  ShowStageBreakCountdown(adTimerText, time);
  StartRoutine(StageBreak());
}

engine::Routine InGameUIPage::StageBreak() {
  // Real seconds: the master clock is paused under the screen. 5, 4, 3, 2,
  // 1, then the race.
  while (true) {
    co_await engine::WaitForRealSeconds(1.0f);
    time -= 1;
    if (time <= 0) break;
    ShowStageBreakCountdown(adTimerText, time);
  }
  endless_ui::SetShown(adLoadingScreen, false);
  // The flag and the count are reset together: with the old count still standing, the next refresh
  // would start another break at once.
  showOnce = false;
  timeCounter = 0;
  endless_ui::SetShown(pausePanel, false);
  Click(gameObject()->engine());
  if (GamePlay* run = Run()) run->ChangeState(GamePlay::GameplayStates::Racing);
}
