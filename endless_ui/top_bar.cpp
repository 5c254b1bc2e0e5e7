/*
 * Copies coins, experience and rank from the player store into the strip's texts and bar. It does
 * so each time the strip is enabled, and leaves a callback in the store so that code which changes
 * the coins can have it redrawn.
 */
#include "endless_ui/top_bar.h"

#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/ui/button.h"
#include "engine/core/component_decl.h"
#include "engine/ui/image.h"
#include "progress/player_data_persistant.h"

ENGINE_DEFINE_COMPONENT(TopBar)

void TopBar::Declare(engine::ComponentDecl<TopBar>& d) {
  d.Field("fuelTimerText", &TopBar::fuelTimerText);
  d.Field("fuelText", &TopBar::fuelText);
  d.Field("coinsText", &TopBar::coinsText);
  d.Field("expText", &TopBar::expText);
  d.Field("levelText", &TopBar::levelText);
  d.Field("fuelImg", &TopBar::fuelImg);
  d.Field("expBar", &TopBar::expBar);
}

void TopBar::UpdateData() {
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  endless_ui::SetText(coinsText, std::to_string(store->Coins()));
  endless_ui::SetText(expText, std::to_string(store->XP()) + " / " + std::to_string(store->NextXPLevelThreshold()));
  endless_ui::SetText(levelText, std::to_string(store->Rank()));
  if (engine::Image* bar = expBar.get()) bar->SetFillAmount(store->CurrentXPPerc());
}

void TopBar::OnEnable() {
  // The callback holds a Ref and tests it, so a call after the bar is gone does nothing.
  engine::Ref<TopBar> self(this);
  PlayerDataPersistant::Instance()->refreshTopBar = [self] {
    if (TopBar* bar = self.get()) bar->UpdateData();
  };
  UpdateData();
}

// Left empty, the callback is skipped by the daily bonus page, which tests it first.
void TopBar::OnDestroy() { PlayerDataPersistant::Instance()->refreshTopBar = nullptr; }
