#include "endless_ui/save_me_page.h"

#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/image.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"
#include "framework/game_setup.h"
#include "framework/time_manager.h"
#include "progress/fuel_man.h"
#include "run/game_play.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(SaveMePage)

void SaveMePage::Declare(engine::ComponentDecl<SaveMePage>& d) {
  d.Field("saveMeText", &SaveMePage::saveMeText);
  d.Field("saveMeBtn", &SaveMePage::saveMeBtn);
  d.Field("TopBar", &SaveMePage::TopBar);
  engine::DeclareOperation(d, "OnClickSaveMe", &SaveMePage::OnClickSaveMe);
  engine::DeclareOperation(d, "OnClickQuit", &SaveMePage::OnClickQuit);
  engine::DeclareOperation(d, "OnClickRestart", &SaveMePage::OnClickRestart);
}

namespace {

void Click(engine::Engine& e) {
  if (SoundsMan* s = e.FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
}

UIManager* Manager(engine::Engine& e) { return e.FindObjectOfType<UIManager>(true); }

}  // namespace

int SaveMePage::NextPrice() const {
  const GamePlay* run = gameObject()->engine().FindObjectOfType<GamePlay>();
  const std::vector<int>& prices = GameSetup::Instance()->saveMeFuelPrices;
  const int used = run != nullptr ? run->SaveMeCounter() : 0;
  if (used < 0 || used >= static_cast<int>(prices.size())) return -1;
  return prices[static_cast<size_t>(used)];
}

bool SaveMePage::CanSaveMe() const {
  const int price = NextPrice();
  if (price < 0) return false;
  FuelMan* fuel = FuelMan::Instance();
  return fuel == nullptr || fuel->Fuel() >= price;
}

void SaveMePage::Refresh() {
  const int price = NextPrice();
  // Past the list the last price stays on the button, which is then off.
  const std::vector<int>& prices = GameSetup::Instance()->saveMeFuelPrices;
  const int shown = price >= 0 ? price : (prices.empty() ? 0 : prices.back());
  endless_ui::SetText(saveMeText, std::to_string(shown));
  if (engine::Button* b = saveMeBtn.get()) b->SetInteractable(CanSaveMe());
}

void SaveMePage::OnEnable() {
  Refresh();
  if (TimeManager* tm = TimeManager::Instance()) {
    tm->MasterSource()->Pause();
    pausedClock = true;
  }
  endless_ui::SetShown(TopBar, false);
}

void SaveMePage::OnDisable() {
  TimeManager* tm = TimeManager::Instance();
  if (pausedClock && tm != nullptr && tm->MasterSource()->IsPaused()) tm->MasterSource()->Resume();
  pausedClock = false;
}

void SaveMePage::OnClickSaveMe() {
  if (!CanSaveMe()) return;
  GamePlay* run = gameObject()->engine().FindObjectOfType<GamePlay>();
  if (run == nullptr) return;
  const int price = NextPrice();
  if (FuelMan* fuel = FuelMan::Instance()) fuel->SetFuel(fuel->Fuel() - price);
  run->SetSaveMeCounter(run->SaveMeCounter() + 1);
  Click(gameObject()->engine());
  gameObject()->SetActive(false);
  run->OnSaveMeHelpingHandPressed(kExtraSeconds);
}

void SaveMePage::OnClickQuit() {
  Click(gameObject()->engine());
  gameObject()->SetActive(false);
  if (UIManager* ui = Manager(gameObject()->engine())) ui->LoadMainMenu();
}

void SaveMePage::OnBack() {
  gameObject()->SetActive(false);
  Click(gameObject()->engine());
  if (UIManager* ui = Manager(gameObject()->engine())) ui->QuitFromGame();
}

void SaveMePage::OnClickRestart() {
  gameObject()->SetActive(false);
  Click(gameObject()->engine());
  UIManager* ui = Manager(gameObject()->engine());
  if (ui == nullptr) return;
  FuelMan* fuel = FuelMan::Instance();
  // Without fuel there is no next run: back to the map, where the garage
  // offers fuel.
  if (fuel != nullptr && fuel->Fuel() <= 0) {
    ui->RestartFromGame();
    return;
  }
  ui->ReloadScene();
}
