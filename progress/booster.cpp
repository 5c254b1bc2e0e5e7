/*
 * Shows one booster of the page and handles taps on it. The page gives the row its index through
 * Initialize; a tap then goes to BuyClicked, which lets the page take the payment and sets
 * equipped here. The page clears that flag when it hands the booster to a run, and
 * UpdatePurchaseStatus brings the row's look back in line.
 */
#include "progress/booster.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/game_setup.h"
#include "progress/booster_manager.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(Booster)

void Booster::Declare(engine::ComponentDecl<Booster>& d) {
  d.Field("infoBuyBtn", &Booster::infoBuyBtn);
  d.Field("ButtonPriceTf", &Booster::ButtonPriceTf);
  d.Field("iconImage", &Booster::iconImage);
  d.Field("purchasedImg", &Booster::purchasedImg);
  d.Field("buyBtn", &Booster::buyBtn);
}

void Booster::OnFirstFrame() {
  if (engine::Button* b = infoBuyBtn.get()) b->onClick.AddListener([this] { BuyClicked(); });
}

// The index serves as the BoosterType value and as the position in the price and colour lists, so
// both must follow the enum's order. Without a price the text is "-"; without a colour the icon
// keeps its own.
void Booster::Initialize(int index) {
  type = static_cast<BoosterType>(index);
  const std::vector<int>& prices = GameSetup::Instance()->boostersPrices;
  if (engine::Text* t = ButtonPriceTf.get()) {
    t->SetText(index >= 0 && index < static_cast<int>(prices.size()) ? std::to_string(prices[static_cast<size_t>(index)])
                                                                     : "-");
  }
  BoosterManager* page = BoosterManager::Instance();
  if (engine::Image* icon = iconImage.get(); icon != nullptr && page != nullptr &&
                                             index >= 0 && index < static_cast<int>(page->boosterSp.size())) {
    icon->SetColor(page->boosterSp[static_cast<size_t>(index)]);
  }
  UpdatePurchaseStatus();
}

void Booster::UpdatePurchaseStatus() {
  if (engine::GameObject* o = purchasedImg.get()) o->SetActive(equipped);
  if (engine::GameObject* o = buyBtn.get()) o->SetActive(!equipped);
}

void Booster::BuyClicked() {
  if (SoundsMan* s = gameObject()->engine().FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
  BoosterManager* page = BoosterManager::Instance();
  // A refused payment returns before anything changes. A row already equipped skips the payment,
  // so a second tap costs nothing.
  if (!equipped) {
    if (page == nullptr || !page->BuyBoosterIfCan(type)) return;
    equipped = true;
  }
  UpdatePurchaseStatus();
  if (page != nullptr) page->ShowBoosterInfoPanel(type);
}
