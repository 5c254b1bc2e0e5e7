/*
 * Shows one car at a time and lets the player buy it or start with it. _currentCarIndex ties it
 * together: the same index picks the preview object, the default data, the name and the stored
 * record. The first frame builds the previews, finds the stat bars and restores the saved choice;
 * after that the arrows and a purchase end in ChangeSelectedCar, which redraws the page from the
 * store. Showing and hiding the page also moves the main camera between its resting and its
 * gliding state.
 */
#include "endless_ui/ui_garage_page.h"

#include <algorithm>

#include "endless_ui/garage_car_power_data.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/template_data.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_operations.h"
#include "framework/finite_state_machine.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "framework/time_manager.h"
#include "math/quaterniong.h"
#include "progress/fuel_man.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(UIGaragePage)

void UIGaragePage::Declare(engine::ComponentDecl<UIGaragePage>& d) {
  d.Field("playBtn", &UIGaragePage::playBtn);
  d.Field("purchaseBtn", &UIGaragePage::purchaseBtn);
  d.Field("priceTxt", &UIGaragePage::priceTxt);
  d.Field("carTitleTxt", &UIGaragePage::carTitleTxt);
  d.Field("parentBarData", &UIGaragePage::parentBarData);
  d.Field("askUserPanel", &UIGaragePage::askUserPanel);
  d.Field("parentCarPreview", &UIGaragePage::parentCarPreview);
  d.Field("previewCamera", &UIGaragePage::previewCamera);
  d.Field("previewTurnSpeed", &UIGaragePage::previewTurnSpeed).Range(-3600, 3600);
  engine::DeclareOperation(d, "MoveLeftRightGarage", &UIGaragePage::MoveLeftRightGarage);
  engine::DeclareOperation(d, "SetTrafficDirection", &UIGaragePage::SetTrafficDirection);
}

namespace {
// The chase camera's states in the scene (run/gen_endless_scene.py).
constexpr int kCameraHolds = 1;
constexpr int kCameraGlidesBack = 2;

void Click(engine::Engine& e) {
  if (SoundsMan* s = e.FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
}

// Stored cars are numbered from 1, list positions from 0: index 0 is id 1.
CarId IdOfIndex(int index) { return static_cast<CarId>(index + 1); }

// The full levels of a car: its template's vehicle data.
bool TemplateLevels(engine::Engine& e, const engine::TemplateRef& car, int out[4]) {
  // An unset reference or a template that doesn't load ends in false, and out is left untouched.
  std::shared_ptr<const engine::TemplateData> data = car ? e.LoadTemplate(car.name()) : nullptr;
  if (!data) return false;
  const auto& components = data->object.value("components", nlohmann::json::array());
  for (const auto& c : components) {
    // The first PlayerDynamics entry with a playerGData block decides; a level missing from it
    // reads as 0.
    if (c.value("type", "") != "PlayerDynamics" || !c.contains("playerGData")) continue;
    const auto& g = c["playerGData"];
    out[0] = g.value("maxAcceleration", 0);
    out[1] = g.value("maxMaxSpeed", 0);
    out[2] = g.value("maxResistance", 0);
    out[3] = g.value("maxNitroSpeed", 0);
    return true;
  }
  return false;
}

}  // namespace

// The shorter of the two lists, so an index below the count is good for both: 6 cars in the setup
// with 5 defaults give 5.
int UIGaragePage::CarCount() const {
  return std::min(static_cast<int>(GameSetup::Instance()->GameCars.size()),
                  static_cast<int>(PlayerDataPersistant::DefaultCars().size()));
}

// With no cars the upper bound is max(0, -1) = 0, which keeps the clamp's bounds in order; the
// index is then 0.
void UIGaragePage::SetCurrCarID(int index) { _currentCarIndex = std::clamp(index, 0, std::max(0, CarCount() - 1)); }

void UIGaragePage::OnFirstFrame() {
  BuildPreviews();
  if (engine::GameObject* bars = parentBarData.get()) {
    std::vector<GarageCarPowerData*> found;
    bars->GetComponentsInChildren(found, true);
    barData.assign(found.begin(), found.end());
  }
  if (engine::Button* b = purchaseBtn.get()) b->onClick.AddListener([this] { OnClickBuy(); });
  if (engine::Button* b = playBtn.get()) b->onClick.AddListener([this] { OnClickPlay(); });
  // Through the setter, as the stored number may lie outside the present car list; a player
  // without one starts at 0.
  SetCurrCarID(gameObject()->engine().settings().GetInt(kSelectedCarKey, 0));
  // Set only now: until the previews and bars exist, OnEnable leaves the drawing to this method.
  built = true;
  ChangeSelectedCar();
}

void UIGaragePage::BuildPreviews() {
  engine::Engine& e = gameObject()->engine();
  // Previews of an earlier build go first, so a second call doesn't leave them on the stand.
  for (auto& p : carPreview) {
    if (p) e.Destroy(p.get());
  }
  carPreview.clear();
  for (const GameSetup::CarData& car : GameSetup::Instance()->GameCars) {
    engine::GameObject* preview = car.garagePreview ? e.Instantiate(car.garagePreview, parentCarPreview.get()) : nullptr;
    if (preview != nullptr) {
      preview->transform().SetLocalPosition(Vector3G());
      preview->SetActive(false);
    }
    // Added even when null, so that position i here stays car i of GameCars.
    carPreview.emplace_back(preview);
  }
}

bool UIGaragePage::CurrentCarOwned() const {
  PlayerDataPersistant::PlayerData* data = PlayerDataPersistant::Instance()->GetPlayerData(IdOfIndex(_currentCarIndex));
  return data != nullptr && data->owned;
}

void UIGaragePage::ChangeSelectedCar() {
  for (size_t i = 0; i < carPreview.size(); ++i) {
    if (engine::GameObject* p = carPreview[i].get()) p->SetActive(static_cast<int>(i) == _currentCarIndex);
  }
  // Clamped once more, as the default data and the names are read by this index without another
  // test.
  const int index = std::clamp(_currentCarIndex, 0, static_cast<int>(PlayerDataPersistant::DefaultCars().size()) - 1);
  const PlayerDataPersistant::PlayerData& defaults = PlayerDataPersistant::DefaultCars()[static_cast<size_t>(index)];
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  PlayerDataPersistant::PlayerData* data = store->GetPlayerData(IdOfIndex(index));
  const PlayerDataPersistant::PlayerData& shown = data != nullptr ? *data : defaults;
  const int stats[4] = {shown.acceleration, shown.maxSpeed, shown.resistance, shown.nitroSpeed};
  for (size_t i = 0; i < barData.size() && i < 4; ++i) {
    if (GarageCarPowerData* bar = barData[i].get()) bar->SetProgress(static_cast<float>(stats[i]));
  }
  endless_ui::SetText(priceTxt, std::to_string(defaults.cost));
  endless_ui::SetText(carTitleTxt, PlayerDataPersistant::CarNames()[static_cast<size_t>(index)]);
  Click(gameObject()->engine());
  // A free car becomes the player's on first sight. This has to come before CurrentCarOwned, or
  // its buy button would show instead of play.
  if (data != nullptr && defaults.cost == 0) data->owned = true;
  const bool owned = CurrentCarOwned();
  endless_ui::SetShown(playBtn, owned);
  endless_ui::SetShown(purchaseBtn, !owned);
}

void UIGaragePage::MoveLeftRightGarage(bool isNext) {
  const int count = std::max(1, CarCount());
  // Wraps both ways; adding count first keeps the left step from going negative. With 5 cars,
  // right from 4 gives 0 and left from 0 gives (0 + 4) % 5 = 4.
  _currentCarIndex = isNext ? (_currentCarIndex + 1) % count : (_currentCarIndex + count - 1) % count;
  ChangeSelectedCar();
}

void UIGaragePage::OnClickPlay() {
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  store->SaveCars();
  Click(gameObject()->engine());
  // An unowned car doesn't become the stored choice.
  if (!CurrentCarOwned()) return;
  engine::Engine& e = gameObject()->engine();
  // The garage's own choice is the car of the run (the main menu's vehicle
  // is a truck of the career side).
  e.settings().SetInt(kSelectedCarKey, _currentCarIndex);
  store->Save();
  engine::Log::Info("Current Car ID " + std::to_string(_currentCarIndex));
  UIManager* ui = e.FindObjectOfType<UIManager>(true);
  if (ui == nullptr) return;
  FuelMan* fuel = FuelMan::Instance();
  // Without fuel the shop's panel 1 opens in place of the booster page.
  if (fuel != nullptr && fuel->Fuel() <= 0) {
    ui->ShowPurchaseScreen(1, true);
  } else {
    ui->ShowPage(UIPages::BuyBooster);
  }
}

void UIGaragePage::OnClickBuy() {
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  const int index = std::clamp(_currentCarIndex, 0, static_cast<int>(PlayerDataPersistant::DefaultCars().size()) - 1);
  // The price comes from the default data, the same source as the price shown.
  const int cost = PlayerDataPersistant::DefaultCars()[static_cast<size_t>(index)].cost;
  PlayerDataPersistant::PlayerData* data = store->GetPlayerData(IdOfIndex(index));
  UIManager* ui = gameObject()->engine().FindObjectOfType<UIManager>(true);
  // Stops a second click from paying twice for a car already owned.
  if (data == nullptr || data->owned) return;
  if (!store->CanAfford(static_cast<float>(cost))) {
    if (ui != nullptr) ui->ShowPurchaseScreen(0, true);
    return;
  }
  store->BuyItem(cost);
  const auto& cars = GameSetup::Instance()->GameCars;
  int levels[4] = {};
  // Only when the template gives its levels; otherwise the car keeps those it has and the purchase
  // still goes through.
  if (index < static_cast<int>(cars.size()) && TemplateLevels(gameObject()->engine(), cars[static_cast<size_t>(index)].car, levels)) {
    data->acceleration = levels[0];
    data->maxSpeed = levels[1];
    data->resistance = levels[2];
    data->nitroSpeed = levels[3];
  }
  // Done before Save, so that payment, levels and ownership are all set by the time the store is
  // saved.
  data->BuyCar();
  store->Save();
  ChangeSelectedCar();
}

void UIGaragePage::SetTrafficDirection(int i) {
  GameCore::Instance()->SetAskUserDir(i != 0 ? TrafficDirection::TwoWay : TrafficDirection::OneWay);
}

void UIGaragePage::OnEnable() {
  GameCore* core = GameCore::Instance();
  endless_ui::SetShown(askUserPanel, core->CurrentWorldInfo().trafficDirection == TrafficDirection::AskUser);
  // The chase camera holds still behind the preview (its state 1).
  if (engine::GameObject* camera = gameObject()->engine().FindWithTag("MainCamera")) {
    // (A machine not built yet - before its first frame - reads -1.)
    if (auto* fsm = camera->GetComponent<FiniteStateMachine>(); fsm != nullptr && fsm->State() >= 0) {
      fsm->SetState(kCameraHolds);
    }
  }
  endless_ui::SetShown(previewCamera, true);
  endless_ui::SetShown(parentCarPreview, true);
  if (built) ChangeSelectedCar();
}

void UIGaragePage::OnDisable() {
  // ...and glides from there into the follow view (its blend state).
  if (engine::GameObject* camera = gameObject()->engine().FindWithTag("MainCamera")) {
    // Only from the holding state, so a camera that something else has moved on isn't pulled back
    // into the glide.
    if (auto* fsm = camera->GetComponent<FiniteStateMachine>(); fsm != nullptr && fsm->State() == kCameraHolds) {
      fsm->SetState(kCameraGlidesBack);
    }
  }
  endless_ui::SetShown(previewCamera, false);
  endless_ui::SetShown(parentCarPreview, false);
}

void UIGaragePage::OnUpdate() {
  // The preview turns on its stand, in real time (the pages run while the
  // run's clock stands).
  engine::GameObject* stand = parentCarPreview.get();
  if (stand == nullptr) return;
  const float dt = gameObject()->engine().time().unscaledDeltaTime;
  // Each frame adds speed times frame time: at 30 degrees a second, a frame of 0.02 s turns it by
  // 0.6 degrees.
  stand->transform().SetLocalRotation(QuaternionG::Euler(0, previewTurnSpeed * dt, 0) *
                                      stand->transform().localRotation());
}
