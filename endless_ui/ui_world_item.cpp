/*
 * Fills one map entry from the world table in GameSetup and passes its button's taps to the
 * MapPage above it. SetValues picks one of three looks: coming soon, locked or unlocked. Whether a
 * tap buys or plays is not decided here: the map is handed only worldId.
 */
#include "endless_ui/ui_world_item.h"

#include "endless_ui/map_page.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_format.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"

ENGINE_DEFINE_COMPONENT(UIWorldItem)

void UIWorldItem::Declare(engine::ComponentDecl<UIWorldItem>& d) {
  d.Field("lockOverlay", &UIWorldItem::lockOverlay);
  d.Field("playText", &UIWorldItem::playText);
  d.Field("worldTitle", &UIWorldItem::worldTitle);
  d.Field("playBuyBtn", &UIWorldItem::playBuyBtn);
  d.Field("worldIcon", &UIWorldItem::worldIcon);
  d.Field("infoText", &UIWorldItem::infoText);
  d.Field("starLevelText", &UIWorldItem::starLevelText);
  d.Field("priceText", &UIWorldItem::priceText);
  d.Field("worldId", &UIWorldItem::worldId).Range(0, 63);
}

void UIWorldItem::OnCreate() {
  if (engine::Button* b = playBuyBtn.get()) b->onClick.AddListener([this] { btnClicked(); });
}

void UIWorldItem::OnFirstFrame() {
  myIndex = gameObject()->GetSiblingIndex();
  // The map enters a world only on a tap (and never buys one by itself).
}

void UIWorldItem::btnClicked() {
  if (MapPage* map = gameObject()->GetComponentInParent<MapPage>()) map->BtnClickedPlayBuy(worldId);
}

void UIWorldItem::SetValues(int id, const std::string&) {
  worldId = id;
  GameSetup* setup = GameSetup::Instance();
  // An id outside the table leaves the widgets as they were, though worldId already holds it.
  if (id < 0 || id >= static_cast<int>(setup->worldInfo.size())) return;
  const GameSetup::WorldInfo& world = setup->worldInfo[static_cast<size_t>(id)];
  // The name itself marks a world as not available; this branch returns before price, level or
  // lock state is read.
  if (world.worldName == kComingSoon) {
    endless_ui::SetText(worldTitle, kComingSoon);
    endless_ui::SetShown(playText, false);
    endless_ui::SetText(priceText, "$$");
    if (engine::Button* b = playBuyBtn.get()) b->SetInteractable(false);
    endless_ui::SetShown(infoText, false);
    if (engine::Text* t = starLevelText.get(); t != nullptr && t->gameObject()->parent() != nullptr) {
      t->gameObject()->parent()->SetActive(false);
    }
    if (engine::Image* icon = worldIcon.get()) icon->SetColor(engine::Color(0.45f, 0.47f, 0.52f));
    return;
  }
  endless_ui::SetText(worldTitle, world.worldName);
  // Placeholders go by number, not by order: {0} takes the coins and {1} the level, so 1200 coins
  // and level 3 read "Unlocks At Level 3, Buy Now for 1200 Coins".
  endless_ui::SetText(infoText, engine::FormatText("Unlocks At Level {1}, Buy Now for {0} Coins",
                                                   world.coinsNeededToUnlock, world.xpNeededToUnlock));
  endless_ui::SetText(starLevelText, std::to_string(world.xpNeededToUnlock));
  endless_ui::SetText(priceText, std::to_string(world.coinsNeededToUnlock));
  // Starting from the locked look also undoes an earlier UnlockWorld() when the item is filled
  // again.
  endless_ui::SetShown(lockOverlay, true);
  endless_ui::SetShown(priceText, true);
  endless_ui::SetShown(playText, false);
  if (!PlayerDataPersistant::Instance()->IsWorldLocked(id)) UnlockWorld();
}

void UIWorldItem::UnlockWorld() {
  endless_ui::SetShown(priceText, false);
  endless_ui::SetShown(playText, true);
  endless_ui::SetShown(lockOverlay, false);
}

// Goes by the play text's state in the hierarchy, so it is also false while a parent is hidden.
bool UIWorldItem::ShowsUnlocked() const { return endless_ui::Shown(playText.get()); }
