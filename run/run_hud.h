#pragma once
// RunHud: the in-run display of an endless run in its plainest form - the
// countdown, the distance in shown metres, the coins, the speed, the
// distance to the next checkpoint, the nitro charges and gauge, the
// "READY" / "GO!" of the start, touch areas that steer left and right and a
// nitro button; when the run is over, a panel with the distance and the
// buttons to race again or to go back to the main menu.
//
// Showing it starts the run's countdown ("OnInitGameplayTime" to the run
// controller), as the in-run page of the endless interface does; the run
// controller asks it whether it is showing when it swaps cars.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class GamePlay;
class EndlessRunStarter;
class PlayerDynamics;

class RunHud : public engine::Component {
  ENGINE_COMPONENT(RunHud)
public:
  // Editor data.
  engine::Ref<engine::GameObject> inGamePanel;
  engine::Ref<engine::GameObject> endPanel;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> distanceText;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Text> checkpointText;
  engine::Ref<engine::Text> readyText;
  engine::Ref<engine::Text> nitroCountText;
  engine::Ref<engine::GameObject> nitroGauge;  // shown while nitro runs
  engine::Ref<engine::Image> nitroBar;        // its fill
  engine::Ref<engine::Text> endText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  engine::Ref<engine::Button> nitroButton;
  engine::Ref<engine::Button> againButton;
  engine::Ref<engine::Button> quitButton;
  float refreshInterval = 0.12f;  // s of master-clock time between refreshes

  // ---- the page ----
  void ShowInGame();
  void HideInGame();
  bool InGameShown() const { return inGameShown; }
  bool RunOverShown() const { return runOverShown; }
  // A line across the screen (out of fuel, say); empty hides it.
  void ShowMessage(const std::string& text);

  // ---- touch ----
  void OnLeftPointer(bool down);
  void OnRightPointer(bool down);
  void ActivateNitro();

  // ---- from the run ----
  void OnNitroActive(bool active);
  void OnNitroBarUpdate(float ratio);
  void SetNitroCount(int count);
  void OnCoinsChanged(int coins);
  void SetProgressBarVisibility(bool visible);
  void OnRestartRace();
  void ResetScoreMultiplier() {}
  void OnChangePlayerCar();
  void OnTimeEnded() { timeEnded = true; }

  // Shown metres of the current run (the finished run's once it is over).
  int ShownMeters() const;

  void OnCreate() override;
  void OnLateUpdate() override;

private:
  PlayerDynamics* Car();
  GamePlay* Run() const;
  void Refresh();
  void ShowRunOver(bool show);

  bool inGameShown = false;
  bool runOverShown = false;
  bool timeEnded = false;
  float updateTimer = 0.0f;
  int shownCoins = -1;
  engine::Ref<PlayerDynamics> car_;
  engine::Ref<EndlessRunStarter> starter_;
};
