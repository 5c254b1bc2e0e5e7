#include "endless_ui/popups_man.h"

#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_operations.h"
#include "progress/player_data_persistant.h"
#include "progress/fuel_man.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(FuelBundleItem)
ENGINE_DEFINE_COMPONENT(PopupsMan)

void FuelBundleItem::Declare(engine::ComponentDecl<FuelBundleItem>& d) {
  d.Field("quantityText", &FuelBundleItem::quantityText);
  d.Field("priceText", &FuelBundleItem::priceText);
  d.Field("picture", &FuelBundleItem::picture);
  d.Field("buyButton", &FuelBundleItem::buyButton);
}

void PopupsMan::Declare(engine::ComponentDecl<PopupsMan>& d) {
  d.Field("popups", &PopupsMan::popups).MaxCount(16);
  d.Field("fuelSp", &PopupsMan::fuelSp).MaxCount(16);
  d.Field("fuelQuant", &PopupsMan::fuelQuant).Range(0, 1e6).MaxCount(16);
  d.Field("fuelPrice", &PopupsMan::fuelPrice).Range(0, 1e9).MaxCount(16);
  engine::DeclareOperation(d, "ClosePanels", &PopupsMan::ClosePanels);
  engine::DeclareOperation(d, "SetPanelActive", &PopupsMan::SetPanelActive);
}

void PopupsMan::OnFirstFrame() {
  bundles.clear();
  if (static_cast<int>(popups.size()) <= kFuelPanel || !popups[kFuelPanel]) return;
  std::vector<FuelBundleItem*> found;
  popups[kFuelPanel]->GetComponentsInChildren(found, true);
  for (size_t i = 0; i < found.size() && i < fuelQuant.size() && i < fuelPrice.size(); ++i) {
    FuelBundleItem* item = found[i];
    bundles.emplace_back(item);
    endless_ui::SetText(item->quantityText, "x" + std::to_string(fuelQuant[i]));
    endless_ui::SetText(item->priceText, std::to_string(fuelPrice[i]));
    if (engine::Image* p = item->picture.get(); p != nullptr && i < fuelSp.size()) p->SetColor(fuelSp[i]);
    if (engine::Button* b = item->buyButton.get()) {
      const int index = static_cast<int>(i);
      b->onClick.AddListener([this, index] { FuelPurchaseClick(index); });
    }
  }
}

void PopupsMan::SetPanelActive(int panel) {
  gameObject()->SetActive(true);
  for (size_t i = 0; i < popups.size(); ++i) endless_ui::SetShown(popups[i], static_cast<int>(i) == panel);
  if (panel < 0 || panel >= static_cast<int>(popups.size())) {
    engine::Log::Warning("PopupsMan: there is no pop-up panel " + std::to_string(panel));
  }
}

bool PopupsMan::PanelShown(int panel) const {
  return panel >= 0 && panel < static_cast<int>(popups.size()) && endless_ui::Shown(popups[panel].get());
}

void PopupsMan::ClosePanels() {
  for (const auto& p : popups) endless_ui::SetShown(p, false);
  gameObject()->SetActive(false);
}

void PopupsMan::FuelPurchaseClick(int index) {
  if (SoundsMan* s = gameObject()->engine().FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  if (index >= 0 && index < static_cast<int>(fuelPrice.size()) && index < static_cast<int>(fuelQuant.size()) &&
      store->CanAfford(static_cast<float>(fuelPrice[static_cast<size_t>(index)]))) {
    if (FuelMan* fuel = FuelMan::Instance()) fuel->SetFuel(fuel->Fuel() + fuelQuant[static_cast<size_t>(index)]);
    store->BuyItem(fuelPrice[static_cast<size_t>(index)]);
    // The fuel is stored at once; the coins go with it, not at some later save.
    store->Save();
  }
  if (store->refreshTopBar) store->refreshTopBar();
}
