/*
 * Takes the player from the booster page into a run. StartGameNow spends the fuel and asks the run
 * to load a level; LevelLoaded belongs after that load and sets up display, camera and car before
 * the ready-go. ActivateEquippedBoosters then passes on what was bought. The rows' equipped flags
 * carry a purchase from the page to the run, and the rows call back here to pay and to show their
 * text.
 */
#include "progress/booster_manager.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/box_collider.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/player_inputs.h"
#include "progress/booster.h"
#include "progress/fuel_man.h"
#include "progress/mission_detail_panel.h"
#include "road/level_root.h"
#include "run/game_play.h"
#include "run/run_display.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(BoosterManager)

void BoosterManager::Declare(engine::ComponentDecl<BoosterManager>& d) {
  d.Field("PlayButton", &BoosterManager::PlayButton);
  d.Field("boosterInfoTitleText", &BoosterManager::boosterInfoTitleText);
  d.Field("boosterInfoDescText", &BoosterManager::boosterInfoDescText);
  d.Field("missionPanel", &BoosterManager::missionPanel);
  d.Field("boosterSp", &BoosterManager::boosterSp).MaxCount(16);
}

namespace {
constexpr const char* kSelectedCarKey = "SelectedCarNo";
}

// OnCreate normally fills the cached reference; the search covers calls made while it is empty.
// The result is null when there is no engine or no page, so callers have to check it.
BoosterManager* BoosterManager::Instance() {
  if (!instance) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) instance = e->FindObjectOfType<BoosterManager>(true);
  }
  return instance.get();
}

// The switch has no default, so a compiler that checks enum switches can point out a new type
// without a title. A value outside the enum gives an empty text.
const char* BoosterManager::BoosterTitle(BoosterType type) {
  switch (type) {
    case BoosterType::Nitro: return "Nitro Boost";
    case BoosterType::Shield: return "Shield Boost";
    case BoosterType::StartMagnet: return "Magnet";
    case BoosterType::DoubleCoins: return "Double Coins";
    case BoosterType::DoubleExp: return "Double XP";
  }
  return "";
}

const char* BoosterManager::BoosterDescription(BoosterType type) {
  switch (type) {
    case BoosterType::Nitro: return "This Booster Lets you move fast and destroy everything";
    case BoosterType::Shield: return "This Booster help you retain speed for first collision";
    case BoosterType::StartMagnet: return "Start Game with extra seconds of magnet";
    case BoosterType::DoubleCoins: return "Coins has double power";
    case BoosterType::DoubleExp: return "Earn more XPs with this booster active";
  }
  return "";
}

int BoosterManager::SelectedCarIndex() {
  const int cars = static_cast<int>(GameSetup::Instance()->GameCars.size());
  const int stored = engine::Engine::Current().settings().GetInt(kSelectedCarKey, 0);
  // This return must come before the clamp, whose upper bound would be -1 for an empty list. The 0
  // it gives is then no valid index, so a caller has to check the list first, as LevelLoaded does.
  if (cars == 0) return 0;
  if (stored < 0 || stored >= cars) {
    engine::Log::Warning("BoosterManager: \"SelectedCarNo\" is " + std::to_string(stored) + " but there are " +
                         std::to_string(cars) + " cars; car " + std::to_string(std::clamp(stored, 0, cars - 1)) +
                         " is used");
  }
  // With 3 cars a stored 7 gives 2 and a stored -1 gives 0. The setting itself is not rewritten.
  return std::clamp(stored, 0, cars - 1);
}

void BoosterManager::OnCreate() {
  instance = this;
  // The order in which the rows are found here becomes their index in OnEnable, and so decides
  // which booster each one sells. Without this node the page has no rows.
  if (engine::GameObject* all = gameObject()->Find("bg/AllBoosters")) {
    std::vector<Booster*> found;
    all->GetComponentsInChildren(found, true);
    boosters.assign(found.begin(), found.end());
  }
  if (engine::Button* b = PlayButton.get()) b->onClick.AddListener([this] { OnClickedPlay(); });
}

void BoosterManager::OnEnable() {
  // Five matches the types that have a title and a description; further rows would not be
  // initialized. Initialize leaves equipped alone, so a purchase survives closing and reopening
  // the page.
  for (size_t i = 0; i < boosters.size() && i < 5; ++i) {
    if (Booster* b = boosters[i].get()) b->Initialize(static_cast<int>(i));
  }
  UpdateAllButtons();
  ShowBoosterInfoPanel(BoosterType::Nitro);
  if (MissionDetailPanel* panel = missionPanel.get()) panel->UpdatePanel();
}

GamePlay* BoosterManager::Run() {
  // Looked up on first need and kept; an empty reference is searched for again on the next call.
  if (!run_) run_ = gameObject()->engine().FindObjectOfType<GamePlay>();
  return run_.get();
}

void BoosterManager::OnClickedPlay() {
  if (SoundsMan* s = gameObject()->engine().FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
  StartGameNow();
}

// All refusals come before the first change, so a refused start costs nothing. With 1 unit of fuel
// the run starts and leaves 0; the next try opens the offer instead. Without a FuelMan the run
// starts and no fuel is counted.
bool BoosterManager::StartGameNow() {
  GamePlay* run = Run();
  if (run == nullptr || run->IsLoadingLevel()) return false;
  FuelMan* fuel = FuelMan::Instance();
  if (fuel != nullptr && fuel->Fuel() <= 0) {
    if (RunDisplay* d = RunDisplay::Current()) d->OfferPurchase(1);
    return false;
  }
  engine::SendMessage(run->gameObject(), msg::ReactivatePlayer);
  run->ResetRunParameter();
  if (fuel != nullptr) fuel->SetFuel(fuel->Fuel() - 1);
  // Saved after the fuel is taken and before the level load begins.
  PlayerDataPersistant::Instance()->Save();
  if (RunDisplay* d = RunDisplay::Current()) d->RefreshTopBar();
  ++runsStarted;
  ++runsInProcess_;
  run->LoadNewLevel(false);
  return true;
}

// Needs the level's objects in place, because the camera and the car are found by tag. The tagged
// car is switched on before the chosen one is requested, and the ready-go comes last, when the run
// is back in Racing.
void BoosterManager::LevelLoaded() {
  GamePlay* run = Run();
  if (run == nullptr) return;
  engine::Engine& e = gameObject()->engine();
  if (RunDisplay* d = RunDisplay::Current()) d->ShowRunPage();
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
  // SelectedCarIndex returns 0 for an empty list too, so indexing without this check would read
  // past the end.
  if (!cars.empty()) {
    run->CreatePlayerCarByRef(cars[static_cast<size_t>(SelectedCarIndex())].car);
  } else {
    engine::Log::Warning("BoosterManager: GameSetup lists no cars; the run keeps the default car");
  }
  run->ChangeState(GamePlay::GameplayStates::ReadyToRace);
  run->ChangeState(GamePlay::GameplayStates::Racing);
  run->StartReadyGoSequence();
}

// Switching a car off also takes away its "Player" tag, so a later search by that tag does not
// find it. A null car is ignored, and components the car lacks are skipped.
void BoosterManager::ActivatePlayer(engine::GameObject* car, bool activate) {
  if (car == nullptr) return;
  car->SetActive(activate);
  car->SetTag(activate ? "Player" : "Untagged");
  if (auto* c = car->GetComponent<engine::BoxCollider>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<PlayerInputs>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<EndlessPlayer>()) c->SetEnabled(activate);
  if (auto* c = car->GetComponent<PlayerBackwash>()) c->SetEnabled(activate);
}

void BoosterManager::ActivateEquippedBoosters() {
  GamePlay* run = Run();
  for (const auto& ref : boosters) {
    Booster* b = ref.get();
    if (b == nullptr || !b->equipped) continue;
    engine::Log::Info("Booster is Equipped " + std::to_string(static_cast<int>(b->type)));
    if (run != nullptr) run->UpdateRunParameter(GamePlay::RunParameters::Booster, static_cast<int>(b->type));
    if (LevelRoot* root = LevelRoot::Existing()) engine::BroadcastMessage(root->gameObject(), msg::OnEquipBooster, b->type);
    // Clearing the flag is what limits a booster to one run: a second call passes over this row,
    // and the row offers its buy button again.
    b->equipped = false;
    b->UpdatePurchaseStatus();
    ++boostersUsed;
    ++boostersInProcess_;
  }
}

// Takes the payment but does not mark the row; Booster::BuyClicked sets equipped when this returns
// true. A type without a price is refused with no offer, while too few coins open one.
bool BoosterManager::BuyBoosterIfCan(BoosterType type) {
  const std::vector<int>& prices = GameSetup::Instance()->boostersPrices;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(prices.size())) return false;
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  if (!store->CanAfford(static_cast<float>(prices[static_cast<size_t>(index)]))) {
    if (RunDisplay* d = RunDisplay::Current()) d->OfferPurchase(0);
    return false;
  }
  store->BuyItem(prices[static_cast<size_t>(index)]);
  return true;
}

void BoosterManager::ShowBoosterInfoPanel(BoosterType type) {
  if (engine::Text* t = boosterInfoTitleText.get()) t->SetText(BoosterTitle(type));
  if (engine::Text* t = boosterInfoDescText.get()) t->SetText(BoosterDescription(type));
}

void BoosterManager::UpdateAllButtons() {
  for (const auto& ref : boosters) {
    if (Booster* b = ref.get()) b->UpdatePurchaseStatus();
  }
}
