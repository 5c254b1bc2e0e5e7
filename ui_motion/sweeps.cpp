/*
 * Three independent components that start their motion in OnEnable and keep no state between
 * showings. ScaleTween and btnShine share one pattern: put the chosen axes at their start values,
 * then tween to the end values on real time, looping if asked. PathTweener instead builds a single
 * sequence from its list of points.
 */
#include "ui_motion/sweeps.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

ENGINE_DEFINE_COMPONENT(ScaleTween)
void ScaleTween::Declare(engine::ComponentDecl<ScaleTween>& d) {
  d.Field("isX", &ScaleTween::isX);
  d.Field("isY", &ScaleTween::isY);
  d.Field("isLoop", &ScaleTween::isLoop);
  d.Field("isYoYo", &ScaleTween::isYoYo);
  d.Field("startX", &ScaleTween::startX);
  d.Field("endX", &ScaleTween::endX);
  d.Field("startY", &ScaleTween::startY);
  d.Field("endY", &ScaleTween::endY);
  d.Field("duration", &ScaleTween::duration);
}

void ScaleTween::OnEnable() {
  engine::Transform& t = transform();
  const Vector3G now = t.localScale();
  // An axis that is off keeps its present scale, while z is 0 at both ends of the stretch.
  t.SetLocalScale(Vector3G(isX ? startX : now.x, isY ? startY : now.y, 0.0f));
  auto tween = engine::Tweens::Scale(t, Vector3G(isX ? endX : now.x, isY ? endY : now.y, 0.0f), duration).SetUpdate(true);
  // From 1 to 1.2, Yoyo runs back down from 1.2, while Restart jumps to 1 and stretches again.
  if (isLoop) tween.SetLoops(-1, isYoYo ? engine::LoopType::Yoyo : engine::LoopType::Restart);
}

ENGINE_DEFINE_COMPONENT(btnShine)
void btnShine::Declare(engine::ComponentDecl<btnShine>& d) {
  d.Field("isX", &btnShine::isX);
  d.Field("isY", &btnShine::isY);
  d.Field("isLoop", &btnShine::isLoop);
  d.Field("startX", &btnShine::startX);
  d.Field("endX", &btnShine::endX);
  d.Field("startY", &btnShine::startY);
  d.Field("endY", &btnShine::endY);
  d.Field("duration", &btnShine::duration);
}

void btnShine::OnEnable() {
  auto* r = GetComponent<engine::RectTransform>();
  if (r == nullptr) return;
  const engine::Vector2 now = r->anchoredPosition();
  // The start is applied before the tween is made, because the tween has no start argument and
  // reads its start through the getter.
  r->SetAnchoredPosition(engine::Vector2(isX ? startX : now.x, isY ? startY : now.y));
  engine::Ref<engine::RectTransform> ref(r);
  auto sweep = engine::Tweens::To(
                   r, [ref] { return ref ? ref->anchoredPosition() : engine::Vector2(); },
                   [ref](engine::Vector2 v) {
                     if (ref) ref->SetAnchoredPosition(v);
                   },
                   engine::Vector2(isX ? endX : now.x, isY ? endY : now.y), duration)
                   .SetUpdate(true);
  // Restart makes the highlight jump back to its start and sweep the same way again.
  if (isLoop) sweep.SetLoops(-1, engine::LoopType::Restart);
}

ENGINE_DEFINE_COMPONENT(PathTweener)
void PathTweener::Declare(engine::ComponentDecl<PathTweener>& d) {
  d.Field("tweenDuration", &PathTweener::tweenDuration);
  d.Field("pathTransforms", &PathTweener::pathTransforms);
}

void PathTweener::OnEnable() {
  // Point i's move and turn each wait tweenDuration * i before they start,
  // and each comes after the one before: the waits add up along the path.
  engine::TweenSequence sequence = engine::Tweens::Sequence();
  engine::Transform& t = transform();
  for (size_t i = 0; i < pathTransforms.size(); ++i) {
    engine::GameObject* point = pathTransforms[i].get();
    // A missing point is left out, but later points keep their own index and so their longer wait.
    if (point == nullptr) continue;
    // With tweenDuration 1 and three points the waits are 0, 1 and 2, each used twice: 6 seconds
    // of waiting and 6 of motion, 12 in all.
    const float wait = tweenDuration * static_cast<float>(i);
    sequence.Append(engine::Tweens::Move(t, point->transform().position(), tweenDuration).SetDelay(wait));
    sequence.Append(engine::Tweens::Rotate(t, point->transform().eulerAngles(), tweenDuration).SetDelay(wait));
  }
  // Sets the game object as target, so that Tweens::Kill on it reaches the whole sequence.
  sequence.SetTarget(gameObject());
}
