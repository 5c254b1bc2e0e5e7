#pragma once
// LevelSelection: the level panel. Each time it opens it reads the unlock
// key of every level of the current mode: an unlocked level's button is
// shown, made interactable and wired to play that level, and its lock
// marker hidden; a locked level shows its marker and its button goes back
// to how the panel was built (non-interactable, no run-time listener), also
// when another mode had opened it earlier.
//
// A locked level's marker is a button of its own: tapping it says which
// win opens that level.
//
// Lists are indexed by level number; element 0 is not used.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class LevelSelection : public engine::Component {
  ENGINE_COMPONENT(LevelSelection)
public:
  std::vector<engine::Ref<engine::GameObject>> unlocklevels;
  std::vector<engine::Ref<engine::GameObject>> lockedLevelMarkers;
  std::vector<engine::Ref<engine::GameObject>> lockedlevels;
  engine::Ref<engine::GameObject> loadingPanel;
  // The level scene.
  int levelSceneIndex = 2;

  void OnEnable() override;
  void levelbtnclicked(int levelnumber);
  void lockedLevelPressed(int levelnumber);
};
