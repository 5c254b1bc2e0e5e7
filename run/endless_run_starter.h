#pragma once
// EndlessRunStarter: takes the endless scene from its load to a race, doing
// the few steps of the pages that lead there (the loader, the world map, the
// garage and the booster page) and nothing more:
//   - once the scene is up: world 0 is the current world, its world object
//     is made and the run controller prepares the level (preload);
//   - the garage's choice: "SelectedCarNo" = the main menu's vehicle - 1,
//     kept inside the car list;
//   - starting a run (on entering the scene, and from the display's "again"
//     button): the car is shown, the run parameters reset, one unit of fuel
//     spent and the progress saved, then the level is loaded - never without
//     fuel, which the display says instead;
//   - the level-loaded step: the in-run display, the run states, the camera
//     cues, the chosen car and the ready-go start;
//   - leaving: the run's coins go to the main menu's wallet, the run goes
//     off-game and the main menu loads.
// No start boosters can be bought, so none is handed to a run.
//
// It lives in the endless scene beside the display; the run controller calls
// LevelLoaded when a level is ready.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}
class GamePlay;
class RunHud;

class EndlessRunStarter : public engine::Component {
  ENGINE_COMPONENT(EndlessRunStarter)
public:
  static constexpr const char* kSelectedCarKey = "SelectedCarNo";
  static constexpr const char* kMenuScene = "MainMenu";

  // Editor data.
  engine::Ref<GamePlay> gamePlay;
  engine::Ref<RunHud> hud;
  bool startOnLoad = true;  // race as soon as the level is prepared

  GamePlay* Run() const { return gamePlay.get(); }
  // The level is prepared (world, pools, default car) and no load runs.
  bool Prepared() const { return prepared; }
  int RunsStarted() const { return runsStarted; }

  // The garage's step: stores "SelectedCarNo" from the main menu's vehicle,
  // inside the car list, and returns it.
  int ChooseCar();
  // The car entry a run uses: the stored "SelectedCarNo" kept inside the
  // car list (0 with no cars).
  static int SelectedCarIndex();
  // False (and the display says why) without fuel or while a level loads.
  bool StartGameNow();
  void LevelLoaded();
  // Shows or hides a car the way the booster page does.
  static void ActivatePlayer(engine::GameObject* car, bool activate);
  void QuitToMenu();

  void OnFirstFrame() override;

private:
  engine::Routine Prepare();
  // The run's coins go to the main menu's wallet, once per run.
  void QuitCredit();

  bool prepared = false;
  bool creditedRun = true;  // the current run's coins went to the wallet
  int runsStarted = 0;
};
