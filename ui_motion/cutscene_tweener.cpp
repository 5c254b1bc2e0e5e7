/*
 * Drives a camera through a list of shots from one endless coroutine. OnEnable resets the position
 * in the list, places the camera and starts Fly, which tweens to the shot's end, waits, raises the
 * fader, steps index on and places the camera again while it is covered. PlaceAtStart and Fly
 * share index, so it must change before the camera is placed.
 */
#include "ui_motion/cutscene_tweener.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "ui_motion/tween_manager.h"
#include "ui_motion/tween_wrapper.h"

void TransitionTween::Declare(engine::FieldSet<TransitionTween, TransitionTween>& f) {
  f.Field("startingTransform", &TransitionTween::startingTransform);
  f.Field("endingTransform", &TransitionTween::endingTransform);
  f.Field("tweenDuration", &TransitionTween::tweenDuration);
}

ENGINE_DEFINE_COMPONENT(CutsceneTweener)
void CutsceneTweener::Declare(engine::ComponentDecl<CutsceneTweener>& d) {
  d.Field("cameraObject", &CutsceneTweener::cameraObject);
  d.Field("CameraTransform", &CutsceneTweener::CameraTransform);
  d.Field("fader", &CutsceneTweener::fader);
  d.Field("faderTweenManager", &CutsceneTweener::faderTweenManager);
  d.Field("index", &CutsceneTweener::index);
}

void CutsceneTweener::PlaceAtStart() {
  engine::GameObject* cam = cameraObject.get();
  // Needs index inside CameraTransform; OnEnable turns away an empty list before calling this.
  const TransitionTween& shot = CameraTransform[static_cast<size_t>(index)];
  if (cam == nullptr || !shot.startingTransform) return;
  const engine::Transform& s = shot.startingTransform->transform();
  cam->transform().SetPositionAndRotation(s.position(), s.rotation());
}

void CutsceneTweener::OnEnable() {
  index = 0;
  shots_ = 0;
  if (CameraTransform.empty() || !cameraObject) return;
  PlaceAtStart();
  StartRoutine(Fly());
}

engine::Routine CutsceneTweener::Fly() {
  for (;;) {
    const TransitionTween& shot = CameraTransform[static_cast<size_t>(index)];
    ++shots_;
    engine::GameObject* cam = cameraObject.get();
    if (cam != nullptr && shot.endingTransform) {
      const engine::Transform& end = shot.endingTransform->transform();
      engine::Tweens::Move(cam->transform(), end.position(), shot.tweenDuration);
      engine::Tweens::Rotate(cam->transform(), end.eulerAngles(), shot.tweenDuration);
    }
    // Waits as long as the tweens last, so the fader comes up when the camera arrives.
    co_await engine::WaitForSeconds(shot.tweenDuration);
    if (engine::Image* f = fader.get()) f->gameObject()->SetActive(true);
    co_await engine::WaitForRealSeconds(1.0f);
    // With three shots index runs 0, 1, 2 and back to 0.
    index = (index + 1) % static_cast<int>(CameraTransform.size());
    PlaceAtStart();
    // Only the duration is taken from the manager; without one the fade lasts a second.
    const float fade = faderTweenManager ? faderTweenManager->duration : 1.0f;
    if (engine::Image* f = fader.get()) {
      engine::Ref<engine::GameObject> faderObject(f->gameObject());
      // Fades from 1 to 0 and is not awaited, so the next shot starts beneath it. A fade longer
      // than the shot would hide the fader just after it is raised again.
      TweenWrapper::Fade(f, 0.0f, 1.0f, fade).OnComplete([faderObject] {
        if (engine::GameObject* o = faderObject.get()) o->SetActive(false);
      });
    }
  }
}
