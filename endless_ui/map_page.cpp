#include "endless_ui/map_page.h"

#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_world_item.h"
#include "engine/ui/text.h"
#include "engine/ui/button.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(MapPage)

void MapPage::Declare(engine::ComponentDecl<MapPage>& d) {
  d.Field("worldItemParent", &MapPage::worldItemParent);
  d.Field("worldItemTemplate", &MapPage::worldItemTemplate);
  d.Field("defaultSprite", &MapPage::defaultSprite);
  d.Field("worldColors", &MapPage::worldColors).MaxCount(64);
  d.Field("itemSpacing", &MapPage::itemSpacing).Range(0, 10000);
}

void MapPage::OnFirstFrame() {
  BuildItems();
  if (firstTime) {
    firstTime = false;
    if (UIManager* ui = gameObject()->engine().FindObjectOfType<UIManager>(true)) ui->ShowPage(UIPages::Map);
  }
}

void MapPage::BuildItems() {
  engine::Engine& e = gameObject()->engine();
  const int worlds = static_cast<int>(GameSetup::Instance()->worldInfo.size());
  for (int i = 0; i < worlds; ++i) {
    engine::GameObject* o = e.Instantiate(worldItemTemplate, worldItemParent ? worldItemParent.get() : gameObject());
    UIWorldItem* item = o != nullptr ? o->GetComponent<UIWorldItem>() : nullptr;
    if (item == nullptr) {
      engine::Log::Error("MapPage: the world item template '" + worldItemTemplate.name() + "' makes no UIWorldItem");
      return;
    }
    o->transform().SetLocalScale(Vector3G::one);
    // The worlds side by side, centred.
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
      const float x = (static_cast<float>(i) - static_cast<float>(worlds - 1) * 0.5f) * itemSpacing;
      rect->SetAnchoredPosition(engine::Vector2{x, rect->anchoredPosition().y});
    }
    worldItemList.emplace_back(item);
    item->SetValues(i, defaultSprite);
    if (engine::Image* icon = item->worldIcon.get(); icon != nullptr && i < static_cast<int>(worldColors.size())) {
      icon->SetColor(worldColors[static_cast<size_t>(i)]);
    }
  }
}

void MapPage::OnEnable() {
  if (!showed && !gameObject()->engine().settings().HasKey("FirstRun")) showed = true;
}

void MapPage::CheckForWorldUnlocked() {
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  const auto& worlds = GameSetup::Instance()->worldInfo;
  for (size_t i = 1; i < worlds.size(); ++i) {
    if (worlds[i].worldName == UIWorldItem::kComingSoon) continue;
    if (store->Rank() >= worlds[i].xpNeededToUnlock && store->IsWorldLocked(static_cast<int>(i))) {
      store->UnlockWorld(static_cast<int>(i));
      store->SaveCars();
      store->Save();
    }
    if (i < worldItemList.size()) {
      if (UIWorldItem* item = worldItemList[i].get()) item->SetValues(static_cast<int>(i), "");
    }
  }
}

void MapPage::BtnClickedPlayBuy(int world) {
  const auto& worlds = GameSetup::Instance()->worldInfo;
  if (world < 0 || world >= static_cast<int>(worlds.size())) return;
  if (worlds[static_cast<size_t>(world)].worldName == UIWorldItem::kComingSoon) return;
  engine::Engine& e = gameObject()->engine();
  if (SoundsMan* s = e.FindObjectOfType<SoundsMan>()) s->PlaySFX(SoundsMan::SFXType::Click);
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  UIManager* ui = e.FindObjectOfType<UIManager>(true);
  if (!store->IsWorldLocked(world)) {
    GameCore::Instance()->SetCurrentWorld(world);
    if (ui != nullptr) ui->ShowPage(UIPages::Garage);
    return;
  }
  const int price = worlds[static_cast<size_t>(world)].coinsNeededToUnlock;
  if (!store->CanAfford(static_cast<float>(price))) {
    if (ui != nullptr) ui->ShowPurchaseScreen(0, true);
    return;
  }
  UIWorldItem* item = world < static_cast<int>(worldItemList.size()) ? worldItemList[static_cast<size_t>(world)].get()
                                                                     : nullptr;
  if (item != nullptr) item->UnlockWorld();
  store->BuyItem(price);
  store->UnlockWorld(world);
  // The world and the coins it cost are stored together.
  store->SaveCars();
  store->Save();
  if (item != nullptr) item->SetValues(world, "");
  if (store->refreshTopBar) store->refreshTopBar();
}
