#pragma once
// UIManager: the endless scene's page manager. It owns the pages (map,
// garage, booster page, in-run display, daily bonus), the top bar and the
// pop-ups, and switches between them by UIPages; it answers the run's
// checkpoint, restart and quit requests, and stands in for the interface
// when the run controller asks (RunDisplay).
//
// The scene starts on the map, under the loader's overlay (SplashLoader)
// while world 0's level is prepared. Taps lead on: a world on the map opens
// the garage, the garage's play button the booster page, and the booster
// page's play button starts a run (one fuel unit).
//
// Leaving a run by any door (quit or restart from the pause or save-me
// panel) credits its coins to the main menu's wallet "Coins" and hands out
// the rewards of the missions it completed, once per run.

#include "endless_ui/ui_pages.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/singleton.h"
#include "run/run_display.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class BoosterManager;
class DataForUI;
class GamePlay;
class InGameUIPage;
class MapPage;
class PlayerDynamics;
class PopupsMan;
class TopBar;
class UIDailyBonusPage;
class UIGaragePage;

class UIManager : public Singleton<UIManager>, public RunDisplay {
  ENGINE_COMPONENT(UIManager)
public:
  static constexpr const char* kMenuScene = "MainMenu";
  static inline float delayFactor = 0.0f;
  static inline float changePageDelay = 0.1f;

  // ---- editor data ----
  engine::Ref<engine::Button> backBtn;
  engine::Ref<TopBar> topBar;
  engine::Ref<MapPage> mapPage;
  engine::Ref<UIGaragePage> garagePage;
  engine::Ref<InGameUIPage> inGamePage;
  engine::Ref<BoosterManager> getBoosterPage;
  engine::Ref<PopupsMan> popupsMan;
  engine::Ref<UIDailyBonusPage> dailyBonusPage;
  engine::Ref<engine::GameObject> rankPage;  // the rank-rewards list

  // ---- pages ----
  void ShowPage(UIPages page);
  UIPages CurrentPage() const { return currPage; }
  bool BackButton() const;
  void SetBackButton(bool shown);
  void OnClickBackBtn();
  void ShowPurchaseScreen(int panel, bool showTopBar);
  void OnClickTopBarButton(int panel) { ShowPurchaseScreen(panel, true); }
  void ShowRankPage(bool shown);
  // The map's home button: back to the game's main menu.
  void OnClickHome();

  // ---- the run ----
  void RestartFromGame();
  void OnClickRestart() { RestartFromGame(); }
  void QuitFromGame();
  void GoToRewardSequence();
  void StopGoingRewardIfNecessary();
  void OnTimeOutEnded() { GoToRewardSequence(); }
  void OnCheckpointEnded();
  void GetReferences();
  void OnChangePlayerCar() override;
  // A milestone checkpoint reached by the player's car.
  void OnCheckpointEnter();
  // Credits the run's coins and mission rewards, once per run.
  void LeaveRun();
  bool RunLeft() const { return runLeft; }
  // Back to the main menu, or the scene again from the map.
  void LoadMainMenu();
  void ReloadScene();

  // ---- RunDisplay ----
  bool InGamePageActive() const override;
  void OnNitroActive(bool active) override;
  void OnNitroBarUpdate(float ratio) override;
  void SetNitroCount(int count) override;
  void OnCoinsChanged(int coins) override;
  void SetProgressBarVisibility(bool visible) override;
  void OnRestartRace() override;
  void ResetScoreMultiplier() override;
  void IncreaseScoreMultiplier() override;
  void IncreaseWrongDirectionMultiplier() override;
  void ResetWrongDirectionMultiplier() override;
  int MaxComboIndex() const override;
  void ShowRunPage() override { ShowPage(UIPages::InGame); }
  void OfferPurchase(int panel) override { ShowPurchaseScreen(panel, true); }
  void RefreshTopBar() override;
  void LevelLoaded() override;
  void ActivateEquippedBoosters() override;
  void MissionCompleted() override;
  void UpdateMissionPanel() override;
  void OnCheckpointReached() override { OnCheckpointEnter(); }
  void OnCoinsForCollision(const Vector3G& position, int coins, bool effect) override;
  void OnScoreForCollision(const Vector3G& position) override;
  engine::GameObject* ManagerObject() const override;

  // A torn-down engine runs no hooks, so the destructor lets go too.
  ~UIManager() override { RunDisplay::Clear(this); }
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;

private:
  GamePlay* Run();
  DataForUI* SharedData();
  engine::Routine DelaySequence();

  UIPages currPage = UIPages::TopBar;
  engine::Ref<engine::GameObject> player;
  engine::Ref<PlayerDynamics> playerKinematics;
  engine::Ref<GamePlay> run_;
  engine::RoutineHandle rewardRoutine;
  bool runLeft = true;  // no run of this scene is waiting to be credited
};
