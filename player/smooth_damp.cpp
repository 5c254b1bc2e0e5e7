/*
 * Advances a value by one closed-form spring step; the caller keeps velocity between calls, since
 * it is both read and rewritten here.
 */
#include "player/smooth_damp.h"

#include <algorithm>
#include <cmath>

float SmoothDamp::Step(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The negated test also catches a NaN dt.
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  // With maxSpeed 10 and smoothTime 0.5 the cap is 5: going from 0 toward 100, change is -5 and
  // goal is 5.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float decay = std::exp(-omega * dt);
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = goal + (change + temp) * decay;
  // Moving toward the target and past it: stop on it.
  if ((target - current > 0.0f) == (output > target) && target != current) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}
