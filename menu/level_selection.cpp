/*
 * Draws the level list from saved unlock keys and starts the chosen level. Each enabling walks the
 * levels from 1 to totallevel for the current mode and sets every button and marker to its open or
 * locked state, so nothing depends on what an earlier opening left behind. A press on an open
 * button stores the level number in constant, shows the loading panel and requests the level
 * scene; a locked level only produces a notice.
 */
#include "menu/level_selection.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "common/constant.h"
#include "menu/menu_notice.h"
#include "common/sound_manager.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(LevelSelection)
void LevelSelection::Declare(engine::ComponentDecl<LevelSelection>& d) {
  d.Field("unlocklevels", &LevelSelection::unlocklevels);
  d.Field("lockedLevelMarkers", &LevelSelection::lockedLevelMarkers);
  d.Field("lockedlevels", &LevelSelection::lockedlevels);
  d.Field("loadingPanel", &LevelSelection::loadingPanel);
  d.Field("levelSceneIndex", &LevelSelection::levelSceneIndex);
  engine::DeclareOperation(d, "levelbtnclicked", &LevelSelection::levelbtnclicked);
  engine::DeclareOperation(d, "lockedLevelPressed", &LevelSelection::lockedLevelPressed);
}

namespace {
// Gives null both for a number outside the list and for an entry without an object, so callers
// need a single null test.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int n) {
  return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<size_t>(n)].get() : nullptr;
}
}  // namespace

void LevelSelection::OnEnable() {
  // These are hidden at each opening whatever the saved state; the locked look comes from
  // lockedLevelMarkers.
  for (const auto& o : lockedlevels) {
    if (engine::GameObject* g = o.get()) g->SetActive(false);
  }
  const int mode = constant::currentMode;
  // Element 0 is unused, so N levels need N + 1 entries: for 10 levels a list of 10 ends at level
  // 9 and warns, while 11 is enough.
  if (static_cast<int>(unlocklevels.size()) <= constant::totallevel) {
    engine::Log::Warning("LevelSelection on '" + gameObject()->Path() + "': " +
                         std::to_string(unlocklevels.size()) + " level buttons for " +
                         std::to_string(constant::totallevel) + " levels; the missing ones are skipped");
  }
  for (int n = 1; n <= constant::totallevel; ++n) {
    engine::GameObject* button = At(unlocklevels, n);
    engine::GameObject* marker = At(lockedLevelMarkers, n);
    // The mode is part of the key, so a level can be open in one mode and locked in another. Any
    // value other than 1 counts as locked.
    if (constant::getSavedInt(constant::unlockLevel, n, mode) == 1) {
      if (button != nullptr) {
        button->SetActive(true);
        if (auto* b = button->GetComponent<engine::Button>()) {
          b->SetInteractable(true);
          // The panel can open many times; without this, listeners would pile up and one press
          // would start the level once per opening.
          b->onClick.RemoveAllListeners();
          engine::Ref<LevelSelection> self(this);
          // n is captured by value, so each button keeps its own level number after the loop has
          // moved on.
          b->onClick.AddListener([self, n] {
            if (LevelSelection* s = self.get()) s->levelbtnclicked(n);
          });
        }
      }
      if (marker != nullptr) marker->SetActive(false);
    } else {
      // Back to the built state: a button opened for another mode earlier in
      // this session would otherwise still play this mode's locked level.
      if (button != nullptr) {
        if (auto* b = button->GetComponent<engine::Button>()) {
          b->SetInteractable(false);
          b->onClick.RemoveAllListeners();
        }
      }
      if (marker != nullptr) marker->SetActive(true);
    }
  }
}

void LevelSelection::levelbtnclicked(int levelnumber) {
  soundManager::ClickIfPresent();
  // Set before the load is requested, because the level scene takes its level number from here.
  constant::currentLevel = levelnumber;
  if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(true);
  gameObject()->engine().scenes().LoadSceneAsync(levelSceneIndex);
}

void LevelSelection::lockedLevelPressed(int levelnumber) {
  soundManager::ClickIfPresent();
  if (levelnumber <= 1) return;  // level 1 is always open
  MenuNotice::Say("Level " + std::to_string(levelnumber) + " is locked.\nWin level " +
                  std::to_string(levelnumber - 1) + " and press NEXT to open it.");
}
