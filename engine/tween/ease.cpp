/*
 * Maps elapsed time to an eased fraction of the way from start to end. EaseFraction settles both
 * ends itself and hands only times strictly inside the duration to the EasingG function that Curve
 * picks.
 */
#include "engine/tween/ease.h"

#include "math/easingg.h"

namespace engine {
namespace {

// The switch has no default label, so a compiler that checks enum switches can report an Ease
// added without a curve here.
EaseFunction Curve(Ease ease) {
  switch (ease) {
    case Ease::Linear: return EasingG::EaseNone;
    case Ease::InSine: return EasingG::EaseInSine;
    case Ease::OutSine: return EasingG::EaseOutSine;
    case Ease::InOutSine: return EasingG::EaseInOutSine;
    case Ease::InQuad: return EasingG::EaseInQuad;
    case Ease::OutQuad: return EasingG::EaseOutQuad;
    case Ease::InOutQuad: return EasingG::EaseInOutQuad;
    case Ease::InCubic: return EasingG::EaseInCubic;
    case Ease::OutCubic: return EasingG::EaseOutCubic;
    case Ease::InOutCubic: return EasingG::EaseInOutCubic;
    case Ease::InQuart: return EasingG::EaseInQuart;
    case Ease::OutQuart: return EasingG::EaseOutQuart;
    case Ease::InOutQuart: return EasingG::EaseInOutQuart;
    case Ease::InQuint: return EasingG::EaseInQuint;
    case Ease::OutQuint: return EasingG::EaseOutQuint;
    case Ease::InOutQuint: return EasingG::EaseInOutQuint;
    case Ease::InExpo: return EasingG::EaseInExpo;
    case Ease::OutExpo: return EasingG::EaseOutExpo;
    case Ease::InOutExpo: return EasingG::EaseInOutExpo;
    case Ease::InCirc: return EasingG::EaseInCirc;
    case Ease::OutCirc: return EasingG::EaseOutCirc;
    case Ease::InOutCirc: return EasingG::EaseInOutCirc;
    case Ease::InBack: return EasingG::EaseInBack;
    case Ease::OutBack: return EasingG::EaseOutBack;
    case Ease::InOutBack: return EasingG::EaseInOutBack;
    case Ease::InElastic: return EasingG::EaseInElastic;
    case Ease::OutElastic: return EasingG::EaseOutElastic;
    case Ease::InOutElastic: return EasingG::EaseInOutElastic;
    case Ease::InBounce: return EasingG::EaseInBounce;
    case Ease::OutBounce: return EasingG::EaseOutBounce;
    case Ease::InOutBounce: return EasingG::EaseInOutBounce;
  }
  // Reached only by a value outside the enum, such as a cast integer; it gets the same function as
  // Linear.
  return EasingG::EaseNone;
}

}  // namespace

float EaseFraction(Ease ease, float elapsed, float duration) {
  // The ends are pinned: curves that only approach them (Expo) or carry
  // rounding must not leave a value a hair short of where it was sent.
  if (!(duration > 0.0f) || elapsed >= duration) return 1.0f;
  // Tested after the duration, so a zero duration at time 0 gives 1, not 0. The negated comparison
  // also sends a NaN time to 0.
  if (!(elapsed > 0.0f)) return 0.0f;
  // 0.25 s of 0.5 s gives 0.5.
  if (ease == Ease::Linear) return elapsed / duration;
  // Asking for a curve that runs from 0 to 1 makes its value the fraction itself.
  return Curve(ease)(elapsed, 0.0f, 1.0f, duration);
}

}  // namespace engine
