/*
 * Takes the endless scene from its first frame to a running race and later back to the menu.
 * OnFirstFrame finds the run controller and the display and starts Prepare, which makes world 0,
 * preloads the level and then opens the gate that StartGameNow checks. StartGameNow spends the
 * fuel and asks GamePlay for the level; LevelLoaded then puts the chosen car on the road and
 * starts the ready-go. A flag shared by StartGameNow, QuitCredit and QuitToMenu keeps a run's
 * coins from being paid twice.
 */
#include "run/endless_run_starter.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/box_collider.h"
#include "engine/settings/settings_store.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "common/constant.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/player_inputs.h"
#include "progress/fuel_man.h"
#include "run/game_play.h"
#include "run/run_hud.h"

ENGINE_DEFINE_COMPONENT(EndlessRunStarter)

void EndlessRunStarter::Declare(engine::ComponentDecl<EndlessRunStarter>& d) {
  d.Field("gamePlay", &EndlessRunStarter::gamePlay);
  d.Field("hud", &EndlessRunStarter::hud);
  d.Field("startOnLoad", &EndlessRunStarter::startOnLoad);
}

// References set in the scene win; the search only fills the empty ones. A missing display is
// tolerated later by null checks, a missing run controller ends Prepare.
void EndlessRunStarter::OnFirstFrame() {
  if (!gamePlay) gamePlay = gameObject()->engine().FindObjectOfType<GamePlay>(true);
  if (!hud) hud = gameObject()->engine().FindObjectOfType<RunHud>(true);
  StartRoutine(Prepare());
}

engine::Routine EndlessRunStarter::Prepare() {
  // The loader's step comes once the scene is up, after every first frame.
  co_await engine::NextFrame{};
  GamePlay* run = gamePlay.get();
  if (run == nullptr) {
    engine::Log::Error("EndlessRunStarter: the scene has no run controller; no run can start");
    co_return;
  }
  GameCore* core = GameCore::Instance();
  // A preload does not create the world itself, it only looks it up by name, so the world has to
  // be made before LoadNewLevel(true).
  core->SetCurrentWorld(0);
  core->CreateWorld(0);
  run->LoadNewLevel(true);
  while (run->IsLoadingLevel()) co_await engine::NextFrame{};
  if (!run->EnvironmentSceneGo) co_return;  // the run controller said why
  // Set only after the world was found. Until then StartGameNow refuses, so a failed load can't
  // spend fuel.
  prepared = true;
  ChooseCar();
  if (startOnLoad) StartGameNow();
}

// ---- the garage ----

int EndlessRunStarter::ChooseCar() {
  PlayerDataPersistant::Instance()->SaveCars();
  const int cars = static_cast<int>(GameSetup::Instance()->GameCars.size());
  const int wanted = constant::CarcurrentPlayer - 1;
  // The menu's vehicle list is the career's; the endless mode may have fewer cars.
  const int chosen = std::clamp(wanted, 0, std::max(cars - 1, 0));
  gameObject()->engine().settings().SetInt(kSelectedCarKey, chosen);
  engine::Log::Info("Current Car ID " + std::to_string(chosen));
  return chosen;
}

int EndlessRunStarter::SelectedCarIndex() {
  const int cars = static_cast<int>(GameSetup::Instance()->GameCars.size());
  const int stored = engine::Engine::Current().settings().GetInt(kSelectedCarKey, 0);
  // Must return before the clamp below, whose upper bound would be -1 with no cars.
  if (cars == 0) return 0;
  if (stored < 0 || stored >= cars) {
    engine::Log::Warning("EndlessRunStarter: \"SelectedCarNo\" is " + std::to_string(stored) + " but there are " +
                         std::to_string(cars) + " cars; car " + std::to_string(std::clamp(stored, 0, cars - 1)) +
                         " is used");
  }
  return std::clamp(stored, 0, cars - 1);
}

// ---- the booster page ----

bool EndlessRunStarter::StartGameNow() {
  GamePlay* run = gamePlay.get();
  // The refusals come before any change, so a refused start leaves fuel, coins and counters as
  // they were.
  if (run == nullptr || !prepared || run->IsLoadingLevel()) return false;
  FuelMan* fuel = FuelMan::Instance();
  if (fuel != nullptr && fuel->Fuel() <= 0) {
    if (RunHud* h = hud.get()) h->ShowMessage("OUT OF FUEL");
    return false;
  }
  // Pays out the previous run when the player restarts without quitting, before the load below can
  // begin a new one.
  if (!creditedRun) QuitCredit();
  engine::SendMessage(run->gameObject(), msg::ReactivatePlayer);
  run->ResetRunParameter();
  // The last unit may be spent: fuel 1 starts a run and leaves 0. The save follows so that the
  // spent unit is stored with the progress.
  if (fuel != nullptr) fuel->SetFuel(fuel->Fuel() - 1);
  PlayerDataPersistant::Instance()->Save();
  ++runsStarted;
  // Set before the load, because for an unchanged world LoadNewLevel tells the display LevelLoaded
  // inside the call.
  creditedRun = false;
  run->LoadNewLevel(false);
  return true;
}

void EndlessRunStarter::LevelLoaded() {
  GamePlay* run = gamePlay.get();
  if (run == nullptr) return;
  engine::Engine& e = gameObject()->engine();
  // The page opens before the car swap, since ChangePlayerCar asks the display whether the in-run
  // page is active before it sets the new car running.
  if (RunHud* h = hud.get()) h->ShowInGame();
  run->ChangeState(GamePlay::GameplayStates::Racing);
  run->ChangeState(GamePlay::GameplayStates::Start);
  if (engine::GameObject* camera = e.FindWithTag("MainCamera")) {
    engine::SendMessage(camera, msg::OnSlideshowEvent);
    engine::SendMessage(camera, msg::OnResetCameraEvent);
  }
  GameCore* core = GameCore::Instance();
  core->selectedCar = e.FindWithTag("Player");
  ActivatePlayer(core->selectedCar.get(), true);
  const auto& cars = GameSetup::Instance()->GameCars;
  if (!cars.empty()) {
    run->CreatePlayerCarByRef(cars[static_cast<size_t>(SelectedCarIndex())].car);
  } else {
    engine::Log::Warning("EndlessRunStarter: GameSetup lists no cars; the run keeps the default car");
  }
  // Racing has to be entered from ReadyToRace here, as only that change broadcasts
  // RestartEnemiesManager.
  run->ChangeState(GamePlay::GameplayStates::ReadyToRace);
  run->ChangeState(GamePlay::GameplayStates::Racing);
  // Comes last because it limits the speed of the current player car, which must already be the
  // chosen one.
  run->StartReadyGoSequence();
}

void EndlessRunStarter::ActivatePlayer(engine::GameObject* car, bool activate) {
  if (car == nullptr) return;
  car->SetActive(activate);
  // The tag follows the active state, so a lookup by "Player" does not pick up a hidden car.
  car->SetTag(activate ? "Player" : "Untagged");
  if (auto* c = car->GetComponent<engine::BoxCollider>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<PlayerInputs>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<EndlessPlayer>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<PlayerBackwash>()) c->SetEnabled(activate);
}

// ---- leaving ----

void EndlessRunStarter::QuitCredit() {
  // Marked first, so a second call before the next start adds nothing.
  creditedRun = true;
  GamePlay* run = gamePlay.get();
  const int coins = run != nullptr ? run->CoinsCollected() : 0;
  if (coins > 0) constant::setSavedInt(constant::coins, constant::getSavedInt(constant::coins) + coins);
}

void EndlessRunStarter::QuitToMenu() {
  if (!creditedRun) QuitCredit();
  if (GamePlay* run = gamePlay.get()) {
    // ChangeState does nothing if the run is already off-game; ResetEnvironment still ends the run
    // and hides the car in that case.
    run->ChangeState(GamePlay::GameplayStates::Offgame);
    run->ResetEnvironment();
  }
  if (RunHud* h = hud.get()) h->HideInGame();
  gameObject()->engine().scenes().LoadScene(kMenuScene);
}
