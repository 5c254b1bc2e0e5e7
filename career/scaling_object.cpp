/*
 * Runs a timed grow, fill and shrink on one object, with an optional bar image. Enabling picks the
 * object, empties the bar and starts the Cycle routine, which calls the same two scaling methods
 * that are declared as operations. Disabling stops the object's tweens and restores its scale, so
 * the next enabling starts from a known size.
 */
#include "career/scaling_object.h"

#include "career/envirnment_controller.h"
#include "career/game_manager.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(ScalingObjectFromEnvirnment)
void ScalingObjectFromEnvirnment::Declare(engine::ComponentDecl<ScalingObjectFromEnvirnment>& d) {
  using S = ScalingObjectFromEnvirnment;
  d.Field("isGetFromEnvirnment", &S::isGetFromEnvirnment);
  d.Field("scalingObject", &S::scalingObject);
  d.Field("startWaitTime", &S::startWaitTime);
  d.Field("endWaitTime", &S::endWaitTime);
  d.Field("startScale", &S::startScale);
  d.Field("endScale", &S::endScale);
  d.Field("scalingSpeed", &S::scalingSpeed);
  d.Field("isLoop", &S::isLoop);
  d.Field("isFillbar", &S::isFillbar);
  d.Field("firbarimage", &S::firbarimage);
  d.Field("fillbarSpeed", &S::fillbarSpeed);
  d.Field("Directfillwithwaitofend", &S::Directfillwithwaitofend);
  engine::DeclareOperation(d, "startToEndScale", &ScalingObjectFromEnvirnment::startToEndScale);
  engine::DeclareOperation(d, "backtoEndScale", &ScalingObjectFromEnvirnment::backtoEndScale);
}

void ScalingObjectFromEnvirnment::OnEnable() {
  GameManager* gm = GameManager::instance();
  // The fuel bar replaces the object set in the scene; if the manager, the environment or the bar
  // is missing, the scene's own object is kept.
  if (isGetFromEnvirnment && gm != nullptr && gm->envirnmentconroller && gm->envirnmentconroller->FuelBar) {
    scalingObject = gm->envirnmentconroller->FuelBar;
  }
  if (isFillbar) {
    if (engine::Image* bar = firbarimage.get()) bar->SetFillAmount(0.0f);
  }
  StartRoutine(Cycle());
  if (Directfillwithwaitofend) StartRoutine(FillAfterWait());
}

void ScalingObjectFromEnvirnment::OnDisable() {
  if (engine::GameObject* o = scalingObject.get()) {
    // The tweens go first: one still running would write its own scale over the reset.
    engine::Tweens::Kill(o);
    o->transform().SetLocalScale(startScale);
  }
}

void ScalingObjectFromEnvirnment::Fill() {
  engine::Image* bar = firbarimage.get();
  if (!isFillbar || bar == nullptr) return;
  bar->SetFillAmount(0.0f);
  // The tween outlives this call, so its two functions hold a Ref and test it at each use instead
  // of keeping the bare pointer.
  engine::Ref<engine::Image> b(bar);
  engine::Tweens::To(
      bar, [b] { return b ? b->fillAmount() : 0.0f; },
      [b](float v) {
        if (b) b->SetFillAmount(v);
      },
      1.0f, fillbarSpeed);
}

// scalingSpeed is a length of time, not a rate: Cycle waits that many seconds after each scaling,
// so a larger value is slower.
void ScalingObjectFromEnvirnment::startToEndScale() {
  if (engine::GameObject* o = scalingObject.get()) engine::Tweens::Scale(o->transform(), endScale, scalingSpeed);
}

// Despite its name this goes back to startScale.
void ScalingObjectFromEnvirnment::backtoEndScale() {
  if (engine::GameObject* o = scalingObject.get()) engine::Tweens::Scale(o->transform(), startScale, scalingSpeed);
}

engine::Routine ScalingObjectFromEnvirnment::Cycle() {
  do {
    co_await engine::WaitForRealSeconds(startWaitTime);
    startToEndScale();
    co_await engine::WaitForSeconds(scalingSpeed);
    Fill();
    // Counted from the start of the fill, not from its end, so a slow fill uses up part of the
    // hold.
    co_await engine::WaitForRealSeconds(endWaitTime);
    backtoEndScale();
    // Lets the shrinking finish before a looping pass begins again.
    co_await engine::WaitForSeconds(scalingSpeed);
  } while (isLoop);
}

engine::Routine ScalingObjectFromEnvirnment::FillAfterWait() {
  co_await engine::WaitForSeconds(endWaitTime);
  Fill();
}
