#pragma once
// SplashLoader: the endless loader. The main menu's endless panel opens the
// scene "1-Main", its bar filling the first half while the scene loads;
// this overlay, drawn as the same card, then takes the loader's last steps
// in it from 50 % to 100 % ("73%") on a text and a bar: world 0 is made
// and the run controller prepares its level (pools, road, the default car).
// When the level is ready it marks the session begun and goes, leaving the
// map underneath. A scene opened again (a restart) finds its level
// prepared the same way.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GamePlay;

class SplashLoader : public engine::Component {
  ENGINE_COMPONENT(SplashLoader)
public:
  engine::Ref<engine::Text> percText;
  engine::Ref<engine::Image> fillBar;

  // The loader prepared an endless level in this process.
  static bool SessionHasBegun() { return sessionHasBegun; }
  static void PreloaderSessionBegin() { sessionHasBegun = true; }
  float Progress() const { return progress_; }

  void OnFirstFrame() override;

private:
  engine::Routine LoadingSequence();
  void Show(float progress);

  static inline bool sessionHasBegun = false;
  float progress_ = 0.0f;
};
