/*
 * Implements the easing curves as stateless functions of the ratio t / d, scaled by c and offset
 * by b. Most InOut forms stretch the ratio to 0..2 and change formula at 1, while the OutIn forms
 * share one helper that chains an Out and an In curve. No curve clamps t, and d must not be zero
 * because it is a divisor.
 */
#include "math/easingg.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;  // kBack * 1.525

// Out to the midpoint over the first half, In from it over the second.
float OutIn(EaseFunction out, EaseFunction in, float t, float b, float c, float d) {
  // Doubling t lets the borrowed curve run over its full duration d in half the time, and c is
  // halved to match. With b = 0, c = 10, d = 2 and t = 1.5, the In curve receives t = 1, b = 5, c
  // = 5.
  if (t < d / 2.0f) return out(t * 2.0f, b, c / 2.0f, d);
  return in(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

}  // namespace

float EasingG::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

// Quad

float EasingG::EaseInQuad(float t, float b, float c, float d) {
  t /= d;
  return c * t * t + b;
}

float EasingG::EaseOutQuad(float t, float b, float c, float d) {
  t /= d;
  // t * (t - 2) falls from 0 to -1 as t goes from 0 to 1, so the negated c turns it into a rise.
  return -c * t * (t - 2.0f) + b;
}

float EasingG::EaseInOutQuad(float t, float b, float c, float d) {
  // t now runs from 0 to 2, with the midpoint at 1.
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t + b;
  t -= 1.0f;
  // The bracket runs from -1 to -2, so this half starts at b + c / 2, where the first ended, and
  // finishes at b + c.
  return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
}

float EasingG::EaseOutInQuad(float t, float b, float c, float d) { return OutIn(EaseOutQuad, EaseInQuad, t, b, c, d); }

// Cubic

float EasingG::EaseInCubic(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t + b;
}

float EasingG::EaseOutCubic(float t, float b, float c, float d) {
  // Shifts t to -1..0, where the cube climbs from -1 to 0 and slows as it nears the end; adding 1
  // makes that 0..1.
  t = t / d - 1.0f;
  return c * (t * t * t + 1.0f) + b;
}

float EasingG::EaseInOutCubic(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t * t + b;
  // Subtracting 2 rather than 1 gives -1..0, so the cube plus 2 runs from 1 to 2 and joins the
  // first half at b + c / 2.
  t -= 2.0f;
  return c / 2.0f * (t * t * t + 2.0f) + b;
}

float EasingG::EaseOutInCubic(float t, float b, float c, float d) {
  return OutIn(EaseOutCubic, EaseInCubic, t, b, c, d);
}

// Quart

float EasingG::EaseInQuart(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t * t + b;
}

float EasingG::EaseOutQuart(float t, float b, float c, float d) {
  t = t / d - 1.0f;
  // An even power loses the sign of t and falls from 1 to 0, hence the negated c and the - 1 where
  // the cubic has + 1.
  return -c * (t * t * t * t - 1.0f) + b;
}

float EasingG::EaseInOutQuart(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t * t * t + b;
  t -= 2.0f;
  // The bracket runs from -1 to -2, again because the power is even.
  return -c / 2.0f * (t * t * t * t - 2.0f) + b;
}

float EasingG::EaseOutInQuart(float t, float b, float c, float d) {
  return OutIn(EaseOutQuart, EaseInQuart, t, b, c, d);
}

// Quint

float EasingG::EaseInQuint(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t * t * t + b;
}

float EasingG::EaseOutQuint(float t, float b, float c, float d) {
  t = t / d - 1.0f;
  // The odd power keeps the sign of t, so this has the cubic's form.
  return c * (t * t * t * t * t + 1.0f) + b;
}

float EasingG::EaseInOutQuint(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t * t * t * t + b;
  t -= 2.0f;
  return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
}

float EasingG::EaseOutInQuint(float t, float b, float c, float d) {
  return OutIn(EaseOutQuint, EaseInQuint, t, b, c, d);
}

// Sine

float EasingG::EaseInSine(float t, float b, float c, float d) { return -c * std::cos(t / d * kHalfPi) + c + b; }

float EasingG::EaseOutSine(float t, float b, float c, float d) { return c * std::sin(t / d * kHalfPi) + b; }

float EasingG::EaseInOutSine(float t, float b, float c, float d) {
  // The cosine goes from 1 to -1 over the duration, so one expression covers both halves without a
  // branch.
  return -c / 2.0f * (std::cos(kPi * t / d) - 1.0f) + b;
}

float EasingG::EaseOutInSine(float t, float b, float c, float d) { return OutIn(EaseOutSine, EaseInSine, t, b, c, d); }

// Expo

float EasingG::EaseInExpo(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  // The 0.1% correction that makes the curve start at b also leaves it 0.1%
  // short at the end, so the end is pinned like Out pins it.
  if (t == d) return b + c;
  return c * std::exp2(10.0f * (t / d - 1.0f)) + b - c * 0.001f;
}

float EasingG::EaseOutExpo(float t, float b, float c, float d) {
  if (t == d) return b + c;
  // At t = 0 the bracket is exactly 0, so only the end needs pinning. The factor 1.001 offsets the
  // 2^-10 still missing near t = d.
  return c * 1.001f * (1.0f - std::exp2(-10.0f * t / d)) + b;
}

float EasingG::EaseInOutExpo(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  t /= d / 2.0f;
  // The correction is half of EaseInExpo's because this half spans only c / 2.
  if (t < 1.0f) return c / 2.0f * std::exp2(10.0f * (t - 1.0f)) + b - c * 0.0005f;
  return c / 2.0f * 1.0005f * (2.0f - std::exp2(-10.0f * (t - 1.0f))) + b;
}

float EasingG::EaseOutInExpo(float t, float b, float c, float d) { return OutIn(EaseOutExpo, EaseInExpo, t, b, c, d); }

// Circ

float EasingG::EaseInCirc(float t, float b, float c, float d) {
  t /= d;
  // A quarter circle: if t exceeds d the root's argument is negative and the result is NaN.
  return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
}

float EasingG::EaseOutCirc(float t, float b, float c, float d) {
  t = t / d - 1.0f;
  return c * std::sqrt(1.0f - t * t) + b;
}

float EasingG::EaseInOutCirc(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - t * t) - 1.0f) + b;
  t -= 2.0f;
  return c / 2.0f * (std::sqrt(1.0f - t * t) + 1.0f) + b;
}

float EasingG::EaseOutInCirc(float t, float b, float c, float d) { return OutIn(EaseOutCirc, EaseInCirc, t, b, c, d); }

// Elastic. The ends are pinned: the damped sine only approaches them.

float EasingG::EaseInElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  const float p = d * 0.3f;
  // A quarter-period shift puts the sine at -1 when u = 0, so the curve arrives at b + c just as
  // the envelope 2^(10u) reaches 1.
  const float s = p / 4.0f;
  const float u = t / d - 1.0f;
  return -(c * std::exp2(10.0f * u) * std::sin((u * d - s) * kTwoPi / p)) + b;
}

float EasingG::EaseOutElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  const float p = d * 0.3f;
  const float s = p / 4.0f;
  // At u = 0 the shifted sine is -1 and cancels the added c, so the swing starts from b and then
  // decays around b + c.
  const float u = t / d;
  return c * std::exp2(-10.0f * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}

float EasingG::EaseInOutElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  const float p = d * 0.45f;
  const float s = p / 4.0f;
  // v runs from -1 to 1, and at v = 0 both formulas give b + c / 2.
  const float v = t / (d / 2.0f) - 1.0f;
  if (v < 0.0f) return -0.5f * (c * std::exp2(10.0f * v) * std::sin((v * d - s) * kTwoPi / p)) + b;
  return c * std::exp2(-10.0f * v) * std::sin((v * d - s) * kTwoPi / p) * 0.5f + c + b;
}

float EasingG::EaseOutInElastic(float t, float b, float c, float d) {
  return OutIn(EaseOutElastic, EaseInElastic, t, b, c, d);
}

// Back

float EasingG::EaseInBack(float t, float b, float c, float d) {
  t /= d;
  // The bracket is negative while t is below kBack / (kBack + 1), about 0.63, so the curve first
  // backs away from b.
  return c * t * t * ((kBack + 1.0f) * t - kBack) + b;
}

float EasingG::EaseOutBack(float t, float b, float c, float d) {
  t = t / d - 1.0f;
  // The mirror of EaseInBack: it passes b + c after about 0.37 of the duration and then settles
  // back.
  return c * (t * t * ((kBack + 1.0f) * t + kBack) + 1.0f) + b;
}

float EasingG::EaseInOutBack(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * (t * t * ((kBackInOut + 1.0f) * t - kBackInOut)) + b;
  t -= 2.0f;
  return c / 2.0f * (t * t * ((kBackInOut + 1.0f) * t + kBackInOut) + 2.0f) + b;
}

float EasingG::EaseOutInBack(float t, float b, float c, float d) { return OutIn(EaseOutBack, EaseInBack, t, b, c, d); }

// Bounce

float EasingG::EaseOutBounce(float t, float b, float c, float d) {
  t /= d;
  // 7.5625 is 2.75 squared, so this first arc reaches b + c exactly at t = 1 / 2.75.
  if (t < 1.0f / 2.75f) return c * (7.5625f * t * t) + b;
  if (t < 2.0f / 2.75f) {
    // Centres the arc on its lowest point. At its edges t is 0.5 / 2.75 either way, giving 0.25 +
    // 0.75 = 1, so it meets its neighbours at b + c.
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f) + b;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f) + b;
  }
  // The last and shallowest arc ends at t = 0.125 / 2.75, where 0.015625 + 0.984375 = 1.
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f) + b;
}

// Plays EaseOutBounce backwards and takes it from c. The inner start value is 0 so that b is added
// once; at t = 0 the inner call gives c, leaving b.
float EasingG::EaseInBounce(float t, float b, float c, float d) { return c - EaseOutBounce(d - t, 0.0f, c, d) + b; }

float EasingG::EaseInOutBounce(float t, float b, float c, float d) {
  // Starting the inner curve from 0 keeps b out of the halving.
  if (t < d / 2.0f) return EaseInBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
  return EaseOutBounce(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

float EasingG::EaseOutInBounce(float t, float b, float c, float d) {
  return OutIn(EaseOutBounce, EaseInBounce, t, b, c, d);
}
