/*
 * Switches the menu scene between its panels and records the player's choices for the level scene.
 * Nearly every button handler plays the click, stores its choice in constant where it has one, and
 * then calls disableEnablePanel with the name of the next panel. That one function keeps the main
 * panels exclusive, while the quit panel and the level loading panel can also be laid over
 * whatever is showing. Enabling the menu restores the time scale and seeds the saved progress
 * before the first panel appears.
 */
#include "menu/main_menu.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "common/constant.h"
#include "menu/menu_notice.h"
#include "common/sound_manager.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(MainMenu)
void MainMenu::Declare(engine::ComponentDecl<MainMenu>& d) {
  d.Field("MainMenuPanel", &MainMenu::MainMenuPanel);
  d.Field("DayandnightSelection", &MainMenu::DayandnightSelection);
  d.Field("ModeSelection", &MainMenu::ModeSelection);
  d.Field("CharcterPanel", &MainMenu::CharcterPanel);
  d.Field("LevelPanel", &MainMenu::LevelPanel);
  d.Field("LoadingPanel", &MainMenu::LoadingPanel);
  d.Field("LoadingPanelForEndlessMode", &MainMenu::LoadingPanelForEndlessMode);
  d.Field("disableObjectForPlateForms", &MainMenu::disableObjectForPlateForms);
  d.Field("QuitPanel", &MainMenu::QuitPanel);
  d.Field("storePageUrl", &MainMenu::storePageUrl);
  d.Field("developerPageUrl", &MainMenu::developerPageUrl);
  d.Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl);
  d.Field("loadingPanelTimeout", &MainMenu::loadingPanelTimeout);
  engine::DeclareOperation(d, "PlaybtnPressed", &MainMenu::PlaybtnPressed);
  engine::DeclareOperation(d, "DayandNightSelection", &MainMenu::DayandNightSelection);
  engine::DeclareOperation(d, "backDayandNightSelection", &MainMenu::backDayandNightSelection);
  engine::DeclareOperation(d, "ModetnPressed", &MainMenu::ModetnPressed);
  engine::DeclareOperation(d, "backModePressed", &MainMenu::backModePressed);
  engine::DeclareOperation(d, "backCharacterPressed", &MainMenu::backCharacterPressed);
  engine::DeclareOperation(d, "CharcterPlaybtnPressed", &MainMenu::CharcterPlaybtnPressed);
  engine::DeclareOperation(d, "backLevelSelection", &MainMenu::backLevelSelection);
  engine::DeclareOperation(d, "levelBtnPressed", &MainMenu::levelBtnPressed);
  engine::DeclareOperation(d, "Rateus", &MainMenu::Rateus);
  engine::DeclareOperation(d, "MoreGame", &MainMenu::MoreGame);
  engine::DeclareOperation(d, "Privacy", &MainMenu::Privacy);
  engine::DeclareOperation(d, "disableEnablePanel", &MainMenu::disableEnablePanel);
  engine::DeclareOperation(d, "plateformobjectsActivation", &MainMenu::plateformobjectsActivation);
  engine::DeclareOperation(d, "LockedModePressed", &MainMenu::LockedModePressed);
  engine::DeclareOperation(d, "ShowQuitPanel", &MainMenu::ShowQuitPanel);
  engine::DeclareOperation(d, "StayPressed", &MainMenu::StayPressed);
  engine::DeclareOperation(d, "QuitPressed", &MainMenu::QuitPressed);
}

namespace {
// An unset reference is skipped, so a scene may leave out a panel.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void MainMenu::SeedProgress() {
  // Mode 4 is absent because it has no level list to open: its Play button goes straight to the
  // endless loading panel.
  for (int mode : {1, 2, 3, 5}) {
    // Tests whether the key exists, not its value, so a saved value of 0 is kept too.
    if (!constant::HasSavedKey(constant::Key(constant::unlockLevel, 1, mode))) {
      constant::setSavedInt(constant::unlockLevel, 1, mode, 1);
    }
  }
  // Truck 1 is owned from the start, which is also the truck the showroom opens on.
  if (!constant::HasSavedKey(constant::Key(constant::unlockCharcter, 1))) {
    constant::setSavedInt(constant::unlockCharcter, 1, 1);
  }
}

void MainMenu::OnCreate() { engine::Time::SetTimeScale(1.0f); }

void MainMenu::OnEnable() {
  // MenuLoadingSequence waits in game time, so a scale of 0 left over from a paused level would
  // keep its loading panel up for good.
  engine::Time::SetTimeScale(1.0f);
  SeedProgress();
  disableEnablePanel("MainMenuPanel");
  // The quit panel is not in disableEnablePanel's list, so it has to be hidden separately.
  Show(QuitPanel, false);
}

// The name is compared with each object's name in the scene, not with the field's name, so
// renaming a panel object means changing the strings passed here. A name that matches none of them
// hides all seven.
void MainMenu::disableEnablePanel(const std::string& panelName) {
  for (const engine::Ref<engine::GameObject>* panel :
       {&MainMenuPanel, &ModeSelection, &CharcterPanel, &LevelPanel, &LoadingPanel, &DayandnightSelection,
        &LoadingPanelForEndlessMode}) {
    if (engine::GameObject* g = panel->get()) g->SetActive(g->name() == panelName);
  }
}

void MainMenu::plateformobjectsActivation(bool state) {
  for (const auto& o : disableObjectForPlateForms) Show(o, state);
}

void MainMenu::PlaybtnPressed() {
  soundManager::ClickIfPresent();
  disableEnablePanel("ModeSelection");
}

void MainMenu::DayandNightSelection(int index) {
  soundManager::ClickIfPresent();
  // An index other than 1 or 2 keeps the earlier choice and still moves on to the mode panel.
  if (index == 1) constant::additiveSceneDayNightIndex = constant::kDayScene;
  if (index == 2) constant::additiveSceneDayNightIndex = constant::kNightScene;
  disableEnablePanel("ModeSelection");
}

void MainMenu::backDayandNightSelection() {
  soundManager::ClickIfPresent();
  disableEnablePanel("MainMenuPanel");
}

void MainMenu::ModetnPressed(int modenumber) {
  soundManager::ClickIfPresent();
  if (modenumber == 5) constant::additiveSceneDayNightIndex = constant::kNightScene;
  // Stored before any later panel opens: LevelSelection reads it on enabling to pick the unlock
  // keys, and the Play and back handlers branch on it.
  constant::currentMode = modenumber;
  disableEnablePanel("CharcterPanel");
}

void MainMenu::backModePressed() {
  soundManager::ClickIfPresent();
  disableEnablePanel("MainMenuPanel");
}

void MainMenu::backCharacterPressed() {
  soundManager::ClickIfPresent();
  disableEnablePanel("ModeSelection");
}

void MainMenu::CharcterPlaybtnPressed() {
  soundManager::ClickIfPresent();
  disableEnablePanel(constant::currentMode == 4 ? "LoadingPanelForEndlessMode" : "LevelPanel");
}

void MainMenu::backLevelSelection() {
  soundManager::ClickIfPresent();
  disableEnablePanel(constant::currentMode == 3 ? "ModeSelection" : "CharcterPanel");
}

void MainMenu::levelBtnPressed(int levelno) {
  soundManager::ClickIfPresent();
  // Must be set before the loading panel is shown, since that panel's own loader opens the level
  // scene, which reads it.
  constant::currentLevel = levelno;
  StartRoutine(MenuLoadingSequence());
}

engine::Routine MainMenu::MenuLoadingSequence() {
  // Only this panel is switched on; the level panel stays active beneath it, so the player is back
  // at the level list if the loading panel is taken down.
  Show(LoadingPanel, true);
  // The panel's own loader opens the level; this only takes the panel down
  // again if that did not happen (the level could not be read).
  co_await engine::WaitForSeconds(loadingPanelTimeout);
  Show(LoadingPanel, false);
}

void MainMenu::Rateus() {
  soundManager::ClickIfPresent();
  MenuNotice::OpenLink(storePageUrl);
}

void MainMenu::MoreGame() {
  soundManager::ClickIfPresent();
  MenuNotice::OpenLink(developerPageUrl);
}

void MainMenu::Privacy() {
  soundManager::ClickIfPresent();
  MenuNotice::OpenLink(privacyPolicyUrl);
}

void MainMenu::LockedModePressed(int modenumber) {
  soundManager::ClickIfPresent();
  // Numbers other than 2 and 3 all fall through to "Night Rescue".
  const char* name = modenumber == 2 ? "Rescue" : modenumber == 3 ? "Air Rescue" : "Night Rescue";
  MenuNotice::Say(std::string(name) + " is locked.\nWin Career level 4, then press NEXT, to open Rescue, Air Rescue "
                  "and Night Rescue.");
}

void MainMenu::ShowQuitPanel() {
  soundManager::ClickIfPresent();
  // The current panel is left active underneath, so StayPressed only needs to hide this one to
  // return to it.
  Show(QuitPanel, true);
}

void MainMenu::StayPressed() {
  soundManager::ClickIfPresent();
  Show(QuitPanel, false);
}

void MainMenu::QuitPressed() {
  soundManager::ClickIfPresent();
  gameObject()->engine().RequestQuit();
}
