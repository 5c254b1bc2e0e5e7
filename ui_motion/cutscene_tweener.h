#pragma once
// CutsceneTweener: a camera that flies through its shots over and over (the
// menu's fly-through): each shot moves and turns the camera from its start
// to its end point; then the fader shows, and after a second the next shot
// starts (back to the first after the last) while the fader fades away.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
template <class T, class Erased>
class FieldSet;
}  // namespace engine
class TweenManager;

struct TransitionTween {
  engine::Ref<engine::GameObject> startingTransform, endingTransform;
  float tweenDuration = 3.0f;

  static void Declare(engine::FieldSet<TransitionTween, TransitionTween>& f);
};

class CutsceneTweener : public engine::Component {
  ENGINE_COMPONENT(CutsceneTweener)
public:
  engine::Ref<engine::GameObject> cameraObject;
  std::vector<TransitionTween> CameraTransform;
  engine::Ref<engine::Image> fader;
  engine::Ref<TweenManager> faderTweenManager;
  int index = 0;

  void OnEnable() override;
  // Shots started so far (tests).
  int shotsStarted() const { return shots_; }

private:
  void PlaceAtStart();
  engine::Routine Fly();
  int shots_ = 0;
};
