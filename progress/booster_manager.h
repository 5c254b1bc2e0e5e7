#pragma once
// BoosterManager: the booster page, the last page before a run. The player
// may buy start boosters with the wallet "coins" (each lasts one run); the
// page shows the current world's mission; its play button starts the run -
// one fuel unit is spent and the level is loaded. When the level is ready
// the page shows the in-run display, puts the chosen car on the road and
// starts the ready-go; when the ready-go starts, the bought boosters are
// handed to the run ("OnEquipBooster") and used up.
//
// Nothing starts by itself: a run begins on a tap, never without fuel and
// never while a level is loading.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class Booster;
class GamePlay;
class MissionDetailPanel;

class BoosterManager : public engine::Component {
  ENGINE_COMPONENT(BoosterManager)
public:
  // ---- editor data ----
  engine::Ref<engine::Button> PlayButton;
  engine::Ref<engine::Text> boosterInfoTitleText;
  engine::Ref<engine::Text> boosterInfoDescText;
  engine::Ref<MissionDetailPanel> missionPanel;
  std::vector<engine::Color> boosterSp;  // icon colour per booster type

  static BoosterManager* Instance();
  const std::vector<engine::Ref<Booster>>& Boosters() const { return boosters; }
  // Runs started from this page.
  int RunsStarted() const { return runsStarted; }
  // Boosters handed to runs.
  int BoostersUsed() const { return boostersUsed; }
  // The same over the whole process (a scene reload makes a new page).
  static int RunsInProcess() { return runsInProcess_; }
  static int BoostersInProcess() { return boostersInProcess_; }

  // The car entry a run uses: "SelectedCarNo" kept inside the car list.
  static int SelectedCarIndex();
  static const char* BoosterTitle(BoosterType type);
  static const char* BoosterDescription(BoosterType type);

  void OnClickedPlay();
  // False (and the fuel shop opens) without fuel; false while a level loads.
  bool StartGameNow();
  void LevelLoaded();
  static void ActivatePlayer(engine::GameObject* car, bool activate);
  void ActivateEquippedBoosters();
  bool BuyBoosterIfCan(BoosterType type);
  void ShowBoosterInfoPanel(BoosterType type);
  void UpdateAllButtons();

  void OnCreate() override;
  void OnEnable() override;

private:
  GamePlay* Run();

  static inline engine::Ref<BoosterManager> instance;
  static inline int runsInProcess_ = 0;
  static inline int boostersInProcess_ = 0;
  std::vector<engine::Ref<Booster>> boosters;
  engine::Ref<GamePlay> run_;
  int runsStarted = 0;
  int boostersUsed = 0;
};
