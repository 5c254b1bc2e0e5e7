#pragma once
// SmoothDamp: the chase camera's smoother - a critically damped spring that
// pulls a value toward a target, with a cap on how far it may pull at once.
//
// One step of length dt, with w = 2 / smoothTime and the distance to the
// target d = current - target clamped to +-maxSpeed * smoothTime:
//
//   x(dt) = target' + (d + (v + w d) dt) e^(-w dt)      target' = current - d
//   v(dt) = (v - w (v + w d) dt) e^(-w dt)
//
// This is the exact solution of x'' = -2 w x' - w^2 x over the step, so the
// path does not depend on how the time is cut into steps, and from rest it
// never passes the target (a value that would pass it, because it was
// already moving that way, stops on the target). With the clamp, a far
// target is chased at no more than about 0.74 maxSpeed. smoothTime below
// 1e-4 s counts as 1e-4 s; a step of dt <= 0 changes nothing.

struct SmoothDamp {
  static float Step(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
};
