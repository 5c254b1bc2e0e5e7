#pragma once
// Loading: a loading bar that opens a scene by build index.
//
// Without `isSplash` the bar eases towards just past full at a rate set by
// `speed` (unscaled time, so it also runs where the game was paused), shows
// its percentage and opens the scene once it passes 90 %, showing "100%".
// With `isSplash` it shows nothing moving and opens the scene after `speed`
// seconds of real time. Either way the scene is asked for once per showing.
//
// With `openAtOnce` the scene is asked for as soon as the bar is shown, so
// the player waits only as long as the load takes; the bar then shows the
// load's own progress. With `tapToSkip` (the splash) a tap on the screen,
// Enter or Escape opens the scene at once instead of waiting for the bar.
//
// With `fillShare` below 1 the bar shows only that share of the way: the
// scene it opens goes on from there with a bar of its own (the endless
// scene's loader takes the menu's half-full bar on to 100 %), so the player
// sees one bar from empty to full across the two scenes.
//
// A scene that cannot be opened (missing or broken file) leaves the current
// scene in place: the bar then hides its own object and shows
// `showOnFailure`, so the player is not left on a full bar that never goes.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Loading : public engine::Component {
  ENGINE_COMPONENT(Loading)
public:
  int SceneIndex = 0;
  engine::Ref<engine::Image> fillbar;
  bool is_fill = false;
  float speed = 2.0f;
  engine::Ref<engine::Text> percantagetxt;
  bool isSplash = false;
  engine::Ref<engine::GameObject> showOnFailure;
  bool openAtOnce = false;
  bool tapToSkip = false;
  float fillShare = 1.0f;  // of the whole bar, filled by this load

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

  // How far this load is, 0..1 (also without a fill image); the bar shows
  // this times fillShare.
  float fill() const { return progress_; }
  // Scene requests made so far by this bar.
  int loadsRequested() const { return loads_; }
  // Opens the scene now, if this showing has not asked for it yet (the
  // splash's tap).
  void Skip();

private:
  void SetFill(float amount);
  void SetText(std::string text);
  float Share() const;
  // "42%": of the whole bar, for a load `amount` of the way.
  std::string Percent(float amount) const;
  void Open();
  engine::Routine OpenAfterSplash();
  engine::Routine WatchLoad(std::shared_ptr<engine::AsyncOperation> load);
  void LoadFailed();

  float progress_ = 0.0f;
  int loads_ = 0;
  bool opened_ = false;  // this showing has asked for its scene
  std::shared_ptr<engine::AsyncOperation> load_;
};
