#pragma once
// EasingG: the classic family of easing curves for tweens and the chase camera.
//
// Every member has the form (t, b, c, d): t the elapsed time, b the start
// value, c the change (end - start), d the duration. The value is b at t = 0
// and b + c at t = d. "In" accelerates away from b, "Out" decelerates into
// b + c, "InOut" runs In over the first half and Out over the second, and
// "OutIn" runs Out to the midpoint b + c/2 and In from there.

using EaseFunction = float (*)(float t, float b, float c, float d);

struct EasingG {
  using EaseFunction = ::EaseFunction;

  static float EaseNone(float t, float b, float c, float d);

  static float EaseInQuad(float t, float b, float c, float d);
  static float EaseOutQuad(float t, float b, float c, float d);
  static float EaseInOutQuad(float t, float b, float c, float d);
  static float EaseOutInQuad(float t, float b, float c, float d);

  static float EaseInCubic(float t, float b, float c, float d);
  static float EaseOutCubic(float t, float b, float c, float d);
  static float EaseInOutCubic(float t, float b, float c, float d);
  static float EaseOutInCubic(float t, float b, float c, float d);

  static float EaseInQuart(float t, float b, float c, float d);
  static float EaseOutQuart(float t, float b, float c, float d);
  static float EaseInOutQuart(float t, float b, float c, float d);
  static float EaseOutInQuart(float t, float b, float c, float d);

  static float EaseInQuint(float t, float b, float c, float d);
  static float EaseOutQuint(float t, float b, float c, float d);
  static float EaseInOutQuint(float t, float b, float c, float d);
  static float EaseOutInQuint(float t, float b, float c, float d);

  static float EaseInSine(float t, float b, float c, float d);
  static float EaseOutSine(float t, float b, float c, float d);
  static float EaseInOutSine(float t, float b, float c, float d);
  static float EaseOutInSine(float t, float b, float c, float d);

  // The exponential curve never quite reaches its ends; a 0.1% correction
  // makes it meet them without a visible step.
  static float EaseInExpo(float t, float b, float c, float d);
  static float EaseOutExpo(float t, float b, float c, float d);
  static float EaseInOutExpo(float t, float b, float c, float d);
  static float EaseOutInExpo(float t, float b, float c, float d);

  static float EaseInCirc(float t, float b, float c, float d);
  static float EaseOutCirc(float t, float b, float c, float d);
  static float EaseInOutCirc(float t, float b, float c, float d);
  static float EaseOutInCirc(float t, float b, float c, float d);

  // Damped sine, period 0.3 d (0.45 d for InOut), amplitude c.
  static float EaseInElastic(float t, float b, float c, float d);
  static float EaseOutElastic(float t, float b, float c, float d);
  static float EaseInOutElastic(float t, float b, float c, float d);
  static float EaseOutInElastic(float t, float b, float c, float d);

  // Overshoot by s = 1.70158 (about 10%); InOut uses s * 1.525.
  static float EaseInBack(float t, float b, float c, float d);
  static float EaseOutBack(float t, float b, float c, float d);
  static float EaseInOutBack(float t, float b, float c, float d);
  static float EaseOutInBack(float t, float b, float c, float d);

  static float EaseInBounce(float t, float b, float c, float d);
  static float EaseOutBounce(float t, float b, float c, float d);
  static float EaseInOutBounce(float t, float b, float c, float d);
  static float EaseOutInBounce(float t, float b, float c, float d);
};
