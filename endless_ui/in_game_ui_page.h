#pragma once
// InGameUIPage: the in-run display. It shows the run's coins, the
// countdown, the distance on a six-digit counter, the speed, the progress to
// the next milestone checkpoint, the current mission and the nitro gauge;
// forwards the touch areas and the nitro, horn and dipper buttons to the
// player's car; and hosts the pause panel and the save-me panel. Showing it
// starts a run's countdown ("OnInitGameplayTime" to the run controller).
//
// It refreshes distance and time about eight times a second of the master
// clock, so nothing moves while the run is paused. Every 400 refreshes (about
// 48 s of running) it takes a stage break: the run pauses for a short
// countdown and goes on.
//
// Escape, P and Backspace (and the "Pause" action) press the pause button.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "math/vector3g.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scrollbar;
class Text;
class WidgetAnimator;
}  // namespace engine
class DataForUI;
class GamePlay;
class LevelMission;
class PlayerDynamics;

class InGameUIPage : public engine::Component {
  ENGINE_COMPONENT(InGameUIPage)
public:
  // ---- editor data ----
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> mileStoneDistance;
  engine::Ref<engine::Text> nitroCountText;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::GameObject> saveMePanel;
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> countDownPanel;
  engine::Ref<engine::GameObject> tickTockBar;  // holds the six digit texts
  engine::Ref<engine::Image> checkBarFill;
  engine::Ref<engine::Image> timerBarFill;
  engine::Ref<engine::Image> nitroBarIndicator;
  engine::Ref<engine::Image> SpeedBar;
  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::Button> nitroBtn;
  engine::Ref<engine::Button> hornBtn;
  engine::Ref<engine::Button> dipperBtn;
  engine::Ref<engine::Button> bulletBtn;
  engine::Ref<engine::Button> leftArea;   // touch areas that steer
  engine::Ref<engine::Button> rightArea;
  engine::Ref<engine::Scrollbar> mileStoneBar;
  engine::Ref<engine::WidgetAnimator> nitroAnim;
  engine::Ref<engine::GameObject> missionObjectParent;
  engine::Ref<engine::GameObject> missionCompleteSymbol;
  engine::Ref<engine::GameObject> adLoadingScreen;
  engine::Ref<engine::Text> adTimerText;
  engine::Ref<engine::Text> adStageText;
  engine::Ref<engine::Text> missionTitle;
  engine::Ref<engine::Text> missionDetail;
  engine::Ref<engine::Text> missionProgress;
  engine::Ref<engine::Text> readyText;    // "READY" and "GO!" of the start
  engine::Ref<engine::Text> messageText;  // short lines: police down, hits
  engine::Ref<engine::GameObject> TopBar;  // the in-run copy of the top bar
  int stageBreakRefreshes = 400;

  // ---- the formats of the display ----
  // The countdown: whole seconds (negative as 0) modulo 60 on two digits,
  // with the minutes in front once a minute or more is left ("1:15").
  static std::string FormatTime(float seconds);
  // The six-digit distance counter.
  static std::string FormatCounter(int meters);
  // The mission line: "12 / 30 Meters" (no unit for counts).
  static std::string FormatMissionProgress(int partial, int goal, const std::string& unit);
  using MissionProgressLine = char[96];
  static void WriteMissionProgress(MissionProgressLine& out, int partial, int goal, const std::string& unit);

  // ---- buttons and touch ----
  void PauseClicked();
  void ActivateNitro();
  void OnClickHorn();
  void OnClickActivateDipper();
  void OnLeftPointer(bool down);
  void OnRightPointer(bool down);
  void OnBulletFire(bool down) { isBulletFire = down; }

  // ---- from the run ----
  void OnNitroActive(bool active);
  void OnNitroBarUpdate(float ratio);
  void SetNitroCount(int count);
  void RefreshCoins();
  void MissionCompleted();
  void OnCoinsForCollision(const Vector3G& position, int coins, bool effect);
  void OnScoreForCollision(const Vector3G& position);
  void OnPoliceDestroyed();
  void OnTimeEnded();
  void SetProgressBarVisibility(bool visible);
  void OnSetAlphaOnCombo(float) {}
  void UpdateMissionPanelData();
  void OnChangePlayerCar();
  // A short line across the screen for a couple of seconds.
  void ShowMessage(const std::string& text);

  // ---- what the display shows (for the autopilot and tests) ----
  bool PausePanelShown() const;
  bool SaveMePanelShown() const;
  bool StageBreakShown() const;
  int StageCounter() const { return stageCounter; }
  const std::string& ShownCounter() const { return shownCounter; }

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

private:
  GamePlay* Run();
  PlayerDynamics* Car();
  void RefreshDistanceAndTime();
  void RefreshSpeed(bool runStart);
  void RefreshReady();
  engine::Routine PauseAtEndOfFrame();
  engine::Routine SaveMeAtEndOfFrame();
  engine::Routine StageBreak();
  void StartStageBreak();

  std::array<engine::Ref<engine::Text>, 6> meterTextItem;
  engine::Ref<DataForUI> uiSharedData;
  engine::Ref<PlayerDynamics> playerKinematics;
  engine::Ref<engine::GameObject> player;
  engine::Ref<GamePlay> run_;
  bool isBulletFire = false;
  bool isBulletFireDone = true;
  float bulletCooldown = 0.0f;
  int time = 0;
  int timeCounter = 0;
  int stageCounter = 0;
  bool showOnce = false;
  float updateTimer = 0.1f;
  int oldShownPartial = -1;
  float prevVal = 0.0f;
  int shownCoins = -1;
  float messageTimer = -1.0f;
  std::string shownCounter = "000000";
};
