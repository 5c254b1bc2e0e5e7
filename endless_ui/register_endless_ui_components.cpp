#include "endless_ui/register_endless_ui_components.h"

#include "endless_ui/daily_bonus_item.h"
#include "endless_ui/fb_manager.h"
#include "endless_ui/data_for_ui.h"
#include "endless_ui/garage_car_power_data.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/map_page.h"
#include "endless_ui/popups_man.h"
#include "endless_ui/rank_list_page.h"
#include "endless_ui/save_me_page.h"
#include "endless_ui/splash_loader.h"
#include "endless_ui/top_bar.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_pause_popup.h"
#include "endless_ui/ui_world_item.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/core/component_type.h"
#include "progress/booster.h"
#include "progress/booster_manager.h"
#include "progress/mission_detail_panel.h"
#include "progress/mile_stone_manager.h"
#include "progress/mission_man.h"

void RegisterEndlessUiComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<MissionMan>();
  ComponentRegistry::Register<MileStoneManager>();
  ComponentRegistry::Register<BoosterManager>();
  ComponentRegistry::Register<Booster>();
  ComponentRegistry::Register<MissionDetailPanel>();
  ComponentRegistry::Register<UIManager>();
  ComponentRegistry::Register<DataForUI>();
  ComponentRegistry::Register<InGameUIPage>();
  ComponentRegistry::Register<UIPausePopup>();
  ComponentRegistry::Register<SaveMePage>();
  ComponentRegistry::Register<TopBar>();
  ComponentRegistry::Register<PopupsMan>();
  ComponentRegistry::Register<FuelBundleItem>();
  ComponentRegistry::Register<MapPage>();
  ComponentRegistry::Register<UIWorldItem>();
  ComponentRegistry::Register<UIGaragePage>();
  ComponentRegistry::Register<GarageCarPowerData>();
  ComponentRegistry::Register<UIDailyBonusPage>();
  ComponentRegistry::Register<DailyBonusItem>();
  ComponentRegistry::Register<RankListPage>();
  ComponentRegistry::Register<SplashLoader>();
  ComponentRegistry::Register<FBManager>();
  ComponentRegistry::Register<UIItemInvite>();
  ComponentRegistry::Register<UIItemLeader>();
}
