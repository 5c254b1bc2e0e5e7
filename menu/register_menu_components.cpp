/*
 * Makes the menu's component types known to the engine's registry, so scene files can use them.
 * The UI motion types come first through their own function, then the menu's types and the shared
 * sound types one by one.
 */
#include "menu/register_menu_components.h"

#include "engine/core/component_type.h"
#include "engine/ui/ui_operations.h"
#include "common/sound_switches.h"
#include "menu/back_key.h"
#include "menu/charcter_selection.h"
#include "menu/cross_promotion_card.h"
#include "menu/level_selection.h"
#include "menu/load_scene.h"
#include "menu/loading.h"
#include "menu/main_menu.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_notice.h"
#include "menu/mode_selection.h"
#include "menu/percentagebar.h"
#include "menu/settings_panel.h"
#include "menu/show_coins.h"
#include "common/sound_manager.h"
#include "ui_motion/register_ui_motion_components.h"

void RegisterMenuComponents() {
  // The menu's and the level's screens move with these.
  RegisterUiMotionComponents();
  using engine::ComponentRegistry;
  // Declared in common/ but registered with the menu, whose button handlers play their click
  // through it.
  ComponentRegistry::Register<soundManager>();
  ComponentRegistry::Register<MainMenu>();
  ComponentRegistry::Register<modeSelection>();
  ComponentRegistry::Register<LevelSelection>();
  ComponentRegistry::Register<Loading>();
  ComponentRegistry::Register<LoadScene>();
  ComponentRegistry::Register<Percentagebar>();
  ComponentRegistry::Register<CrossPromotionCard>();
  ComponentRegistry::Register<ShowCoins>();
  ComponentRegistry::Register<charcterSelection>();
  // This type and GarageScroller have no header named after them above; their declarations come in
  // through another include.
  ComponentRegistry::Register<unlockchar>();
  ComponentRegistry::Register<GarageScroller>();
  ComponentRegistry::Register<MenuBackdrop>();
  ComponentRegistry::Register<BackKey>();
  // Button operations are not listed here: a class names its own in Declare, as MenuNotice does
  // with Close.
  ComponentRegistry::Register<MenuNotice>();
  ComponentRegistry::Register<SettingsPanel>();
  // The career scenes' sound player follows the music and effects switches.
  ComponentRegistry::Register<SoundSwitches>();
}
