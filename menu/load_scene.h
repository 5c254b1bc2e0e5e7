#pragma once
// LoadScene: on a level's "home" loading panel; once shown it waits and then
// opens the menu scene by name.
//
// The wait is counted in real time. The panel is reached from the pause and
// result panels, which hold the time scale at 0, so a wait in game time would
// never end; and restarting game time instead would let the level run on,
// unseen, under the panel for those seconds (a truck rolling into the finish
// would still pay out). The menu puts the time scale back to 1 itself.

#include <string>

#include "engine/core/component.h"

class LoadScene : public engine::Component {
  ENGINE_COMPONENT(LoadScene)
public:
  std::string sceneName = "mainMenu";
  float delay = 4.0f;

  void OnEnable() override;

private:
  engine::Routine OpenAfterDelay();
};
