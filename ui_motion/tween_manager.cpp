/*
 * Turns the switches and values of a component into tweens whenever it is enabled. TweenManager
 * first kills what an earlier showing left on its RectTransform, then sets up slide, scale, fade
 * and shake in that order; the parts run side by side, except that a shake waits for the scale
 * when both are on. TweenManager3D does the slide and scale on the plain transform, without the
 * kill and without real time.
 */
#include "ui_motion/tween_manager.h"

#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_motion/motion_fields.h"
#include "ui_motion/tween_wrapper.h"

ENGINE_DEFINE_COMPONENT(TweenManager)
void TweenManager::Declare(engine::ComponentDecl<TweenManager>& d) {
  using T = TweenManager;
  d.Field("isScale", &T::isScale);
  d.Field("isScaleLoop", &T::isScaleLoop);
  d.Field("startScale", &T::startScale);
  d.Field("endScale", &T::endScale);
  d.Field("delayDuration", &T::delayDuration);
  d.Field("playscalesound", &T::playscalesound);
  d.Field("scaleLoopType", &T::scaleLoopType);
  d.Field("isPosition", &T::isPosition);
  d.Field("isLoopable", &T::isLoopable);
  d.Field("playSound", &T::playSound);
  d.Field("positionDelay", &T::positionDelay);
  d.Field("isX", &T::isX);
  d.Field("startX", &T::startX);
  d.Field("endX", &T::endX);
  d.Field("isY", &T::isY);
  d.Field("startY", &T::startY);
  d.Field("endY", &T::endY);
  d.Field("isShake", &T::isShake);
  d.Field("strength", &T::strength);
  d.Field("shakeDuration", &T::shakeDuration);
  d.Field("shakeLoop", &T::shakeLoop);
  d.Field("shakeLoopType", &T::shakeLoopType);
  d.Field("isFade", &T::isFade);
  d.Field("isChild", &T::isChild);
  d.Field("isLoop", &T::isLoop);
  d.Field("fadeLoopType", &T::fadeLoopType);
  d.Field("startFadeVal", &T::startFadeVal);
  d.Field("endFadeVal", &T::endFadeVal);
  d.Field("duration", &T::duration);
  d.Field("ease", &T::ease);
  d.Field("rect", &T::rect);
}

namespace {
engine::Tween MoveTo(engine::RectTransform* r, engine::Vector2 to, float seconds) {
  // The Ref lets the callbacks outlive the widget: once it is gone they read a zero vector and
  // write nothing.
  engine::Ref<engine::RectTransform> ref(r);
  return engine::Tweens::To(
      r, [ref] { return ref ? ref->anchoredPosition() : engine::Vector2(); },
      [ref](engine::Vector2 v) {
        if (ref) ref->SetAnchoredPosition(v);
      },
      to, seconds);
}
}  // namespace

void TweenManager::Shake() {
  engine::RectTransform* r = rect.get();
  // OnEnable fills rect, and an object without a RectTransform has nothing to shake.
  if (r == nullptr) return;
  engine::Ref<engine::RectTransform> ref(r);
  engine::ShakeOptions o;
  // These three settings are fixed here; the fields supply only strength, length, ease and
  // looping.
  o.vibrato = 10;
  o.randomness = 90.0f;
  o.fadeOut = true;
  auto t = engine::Tweens::Shake(
      [ref] { return ref ? ref->anchoredPosition() : engine::Vector2(); },
      [ref](engine::Vector2 v) {
        if (ref) ref->SetAnchoredPosition(v);
      },
      shakeDuration, strength, o);
  // The RectTransform becomes the target so that the kill in OnEnable finds a shake still running,
  // which matters most for a looping one.
  t.SetEase(ease).SetUpdate(true).SetTarget(r);
  if (shakeLoop) t.SetLoops(-1, shakeLoopType);
}

void TweenManager::OnEnable() {
  engine::RectTransform* r = GetComponent<engine::RectTransform>();
  rect = r;
  // Comes before the new start values are set, since a tween left from the last showing would go
  // on writing the same position.
  if (r != nullptr) engine::Tweens::Kill(r);
  engine::Transform& t = transform();
  if (isPosition && r != nullptr) {
    const engine::Vector2 now = r->anchoredPosition();
    // An axis that is off stays put. With only isY on, startY -500 and endY 0, a widget at x 30
    // goes from (30, -500) to (30, 0).
    r->SetAnchoredPosition(engine::Vector2(isX ? startX : now.x, isY ? startY : now.y));
    auto move = MoveTo(r, engine::Vector2(isX ? endX : now.x, isY ? endY : now.y), duration);
    move.SetEase(ease).SetDelay(positionDelay).SetUpdate(true);
    // Restart is fixed for the slide, unlike the scale, shake and fade, whose loop types are
    // fields.
    if (isLoopable) move.SetLoops(-1, engine::LoopType::Restart);
  }
  if (isScale) {
    // Set at once, so during delayDuration the widget already shows at startScale.
    t.SetLocalScale(Vector3G(startScale, startScale, startScale));
    engine::Ref<TweenManager> self(this);
    auto scale = engine::Tweens::Scale(t, endScale, duration).SetDelay(delayDuration).SetUpdate(true).SetEase(ease);
    // An endless loop never completes, so only the one-shot scale leads on to a shake.
    if (isScaleLoop) {
      scale.SetLoops(-1, scaleLoopType);
    } else {
      scale.OnComplete([self] {
        // isShake is read when the scale ends, so a change made while it runs still counts.
        if (TweenManager* m = self.get(); m != nullptr && m->isShake) m->Shake();
      });
    }
  }
  if (isFade) {
    // Fade takes the end value before the start value: with the defaults it goes from 1 to 0. The
    // own image gets neither ease nor loop here.
    if (auto* own = GetComponent<engine::Image>()) TweenWrapper::Fade(own, endFadeVal, startFadeVal, duration);
    if (isChild) {
      std::vector<engine::Image*> images;
      // The fades are set per image, so each one found runs and loops on its own tween.
      gameObject()->GetComponentsInChildren<engine::Image>(images);
      for (engine::Image* image : images) {
        auto fade = TweenWrapper::Fade(image, endFadeVal, startFadeVal, duration);
        fade.SetEase(ease);
        if (isLoop) fade.SetLoops(-1, fadeLoopType);
      }
      std::vector<engine::Text*> texts;
      gameObject()->GetComponentsInChildren<engine::Text>(texts);
      // Texts take the ease but play once, even with isLoop on.
      for (engine::Text* text : texts) TweenWrapper::Fade(text, endFadeVal, startFadeVal, duration).SetEase(ease);
    }
  }
  // With isScale on, the shake is left to the scale's completion above, so that the two do not
  // start together.
  if (isShake && !isScale) Shake();
}

ENGINE_DEFINE_COMPONENT(TweenManager3D)
void TweenManager3D::Declare(engine::ComponentDecl<TweenManager3D>& d) {
  using T = TweenManager3D;
  // The key endscale has a small s here, unlike endScale in TweenManager, so the two are not
  // interchangeable in scene data.
  d.Field("isScale", &T::isScale);
  d.Field("startScale", &T::startScale);
  d.Field("endscale", &T::endscale);
  d.Field("isPosition", &T::isPosition);
  d.Field("isX", &T::isX);
  d.Field("startX", &T::startX);
  d.Field("endX", &T::endX);
  d.Field("isY", &T::isY);
  d.Field("startY", &T::startY);
  d.Field("endY", &T::endY);
  d.Field("isZ", &T::isZ);
  d.Field("startZ", &T::startZ);
  d.Field("endZ", &T::endZ);
  d.Field("duration", &T::duration);
  d.Field("ease", &T::ease);
  d.Field("isLoopable", &T::isLoopable);
  d.Field("rect", &T::rect);
}

void TweenManager3D::OnEnable() {
  engine::Transform& t = transform();
  if (isPosition) {
    // Read before the start is applied, so that an x or y that is off keeps its own place through
    // the slide.
    const Vector3G now = t.localPosition();
    // As it is written: a z start that is off starts at the end z.
    t.SetLocalPosition(Vector3G(isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : endZ));
    auto move = engine::Tweens::LocalMove(t, Vector3G(isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z),
                                          duration)
                    .SetEase(ease);
    // One isLoopable governs both slide and scale here, and both restart from their start values.
    if (isLoopable) move.SetLoops(-1, engine::LoopType::Restart);
  }
  if (isScale) {
    t.SetLocalScale(Vector3G(startScale, startScale, startScale));
    // Neither this nor the slide calls SetUpdate(true), so they stay on the tweens' default clock.
    // There is also no completion step, so nothing follows the scale.
    auto scale = engine::Tweens::Scale(t, endscale, duration).SetEase(ease);
    if (isLoopable) scale.SetLoops(-1, engine::LoopType::Restart);
  }
}
