#pragma once
// LoadScene: on a level's "home" loading panel; once shown it opens the menu
// scene by name, at once: the player waits only as long as the load takes,
// and the bar (when given) shows the load's progress meanwhile.
//
// The panel is reached from the pause and result panels, which hold the
// time scale at 0; nothing here waits on game time, and the level stays
// paused under the panel until the menu replaces it (a truck rolling into
// the finish would still pay out). The menu puts the time scale back to 1
// itself. `delay` (real seconds, 0 by default) holds the panel up first.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AsyncOperation;
class Image;
class Text;
}  // namespace engine

class LoadScene : public engine::Component {
  ENGINE_COMPONENT(LoadScene)
public:
  std::string sceneName = "mainMenu";
  float delay = 0.0f;
  engine::Ref<engine::Image> fillbar;
  engine::Ref<engine::Text> percantagetxt;

  void OnEnable() override;
  void OnUpdate() override;

private:
  engine::Routine OpenAfterDelay();
  void ShowProgress(float progress);
  std::shared_ptr<engine::AsyncOperation> load_;
};
