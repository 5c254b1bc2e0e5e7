#pragma once
// MainMenu: the menu scene's panel flow and the hand-over to a level.
//
//   MainMenuPanel -> (Play) ModeSelection, or -> DayandnightSelection
//   DayandnightSelection -> (day / night) ModeSelection
//   ModeSelection -> (mode 1..5) CharcterPanel; mode 5 forces night
//   CharcterPanel -> (Play) LevelPanel, or LoadingPanelForEndlessMode in mode 4
//   LevelPanel -> (level n) LoadingPanel, which opens the level scene
//
// Choices go into `constant`; the level scene reads them. Whenever the menu
// is shown it puts game time back to normal speed, seeds the career keys of
// a fresh install and opens on MainMenuPanel. Panels are told apart by their
// object names. Every button handler clicks first.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class MainMenu : public engine::Component {
  ENGINE_COMPONENT(MainMenu)
public:
  engine::Ref<engine::GameObject> MainMenuPanel;
  engine::Ref<engine::GameObject> DayandnightSelection;
  engine::Ref<engine::GameObject> ModeSelection;
  engine::Ref<engine::GameObject> CharcterPanel;
  engine::Ref<engine::GameObject> LevelPanel;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::GameObject> LoadingPanelForEndlessMode;
  std::vector<engine::Ref<engine::GameObject>> disableObjectForPlateForms;
  // "Leave the game?" over the main panel (Escape there opens it).
  engine::Ref<engine::GameObject> QuitPanel;

  // Web addresses (scene data).
  std::string storePageUrl;
  std::string developerPageUrl;
  std::string privacyPolicyUrl;
  // Game seconds the level loading panel stays up if the level scene has
  // not replaced the menu by then.
  float loadingPanelTimeout = 7.0f;

  void OnCreate() override;
  void OnEnable() override;

  // ---- buttons ----
  void PlaybtnPressed();
  void DayandNightSelection(int index);
  void backDayandNightSelection();
  void ModetnPressed(int modenumber);
  void backModePressed();
  void backCharacterPressed();
  void CharcterPlaybtnPressed();
  void backLevelSelection();
  void levelBtnPressed(int levelno);
  void Rateus();
  void MoreGame();
  void Privacy();
  // A locked mode card: says what opens it.
  void LockedModePressed(int modenumber);
  void ShowQuitPanel();
  void StayPressed();
  void QuitPressed();

  // Shows the panel of that name and hides the other six.
  void disableEnablePanel(const std::string& panelName);
  void plateformobjectsActivation(bool state);

  // The career keys a fresh install starts with; existing keys are kept.
  static void SeedProgress();

private:
  engine::Routine MenuLoadingSequence();
};
