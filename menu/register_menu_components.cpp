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
  using engine::UiOperations;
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
  ComponentRegistry::Register<unlockchar>();
  ComponentRegistry::Register<GarageScroller>();
  ComponentRegistry::Register<MenuBackdrop>();
  ComponentRegistry::Register<BackKey>();
  ComponentRegistry::Register<MenuNotice>();
  ComponentRegistry::Register<SettingsPanel>();
  // The career scenes' sound player follows the music and effects switches.
  ComponentRegistry::Register<SoundSwitches>();

  UiOperations::Register<MainMenu>("PlaybtnPressed", &MainMenu::PlaybtnPressed);
  UiOperations::Register<MainMenu>("DayandNightSelection", &MainMenu::DayandNightSelection);
  UiOperations::Register<MainMenu>("backDayandNightSelection", &MainMenu::backDayandNightSelection);
  UiOperations::Register<MainMenu>("ModetnPressed", &MainMenu::ModetnPressed);
  UiOperations::Register<MainMenu>("backModePressed", &MainMenu::backModePressed);
  UiOperations::Register<MainMenu>("backCharacterPressed", &MainMenu::backCharacterPressed);
  UiOperations::Register<MainMenu>("CharcterPlaybtnPressed", &MainMenu::CharcterPlaybtnPressed);
  UiOperations::Register<MainMenu>("backLevelSelection", &MainMenu::backLevelSelection);
  UiOperations::Register<MainMenu>("levelBtnPressed", &MainMenu::levelBtnPressed);
  UiOperations::Register<MainMenu>("Rateus", &MainMenu::Rateus);
  UiOperations::Register<MainMenu>("MoreGame", &MainMenu::MoreGame);
  UiOperations::Register<MainMenu>("Privacy", &MainMenu::Privacy);
  UiOperations::Register<MainMenu>("disableEnablePanel", &MainMenu::disableEnablePanel);
  UiOperations::Register<MainMenu>("plateformobjectsActivation", &MainMenu::plateformobjectsActivation);
  UiOperations::Register<MainMenu>("LockedModePressed", &MainMenu::LockedModePressed);
  UiOperations::Register<MainMenu>("ShowQuitPanel", &MainMenu::ShowQuitPanel);
  UiOperations::Register<MainMenu>("StayPressed", &MainMenu::StayPressed);
  UiOperations::Register<MainMenu>("QuitPressed", &MainMenu::QuitPressed);
  UiOperations::Register<MenuNotice>("Close", &MenuNotice::Close);
  UiOperations::Register<Loading>("Skip", &Loading::Skip);
  UiOperations::Register<SettingsPanel>("ToggleMusic", &SettingsPanel::ToggleMusic);
  UiOperations::Register<SettingsPanel>("ToggleEffects", &SettingsPanel::ToggleEffects);
  UiOperations::Register<SettingsPanel>("Close", &SettingsPanel::Close);
  UiOperations::Register<LevelSelection>("levelbtnclicked", &LevelSelection::levelbtnclicked);
  UiOperations::Register<LevelSelection>("lockedLevelPressed", &LevelSelection::lockedLevelPressed);
  UiOperations::Register<CrossPromotionCard>("OnCardPressed", &CrossPromotionCard::OnCardPressed);
  UiOperations::Register<ShowCoins>("showCoins", &ShowCoins::showCoins);
  using C = charcterSelection;
  UiOperations::Register<C>("nextArrowPressed", &C::nextArrowPressed);
  UiOperations::Register<C>("PreArrowPressed", &C::PreArrowPressed);
  UiOperations::Register<C>("BuybtnPressed", &C::BuybtnPressed);
  UiOperations::Register<C>("backnotEnghcoins", &C::backnotEnghcoins);
  UiOperations::Register<C>("changePlayerPosition", &C::changePlayerPosition);
  UiOperations::Register<C>("Onoffallcharcters", &C::Onoffallcharcters);
  UiOperations::Register<soundManager>("Click", &soundManager::Click);
  UiOperations::Register<soundManager>("PlayStopSirenLoop", &soundManager::PlayStopSirenLoop);
}
