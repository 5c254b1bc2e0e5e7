#pragma once
// Angle helpers in degrees for yaw and pitch kept as plain floats. Angles
// are presented in (-180, 180], so a heading of 340 reads -20 and compares
// sensibly with limits on either side of 0.

#include <cmath>

namespace engine {

// The same direction in (-180, 180].
inline float WrapAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float a = std::fmod(degrees, 360.0f);  // (-360, 360)
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

// Signed shortest turn from `from` to `to`, in (-180, 180].
inline float DeltaAngle(float from, float to) { return WrapAngle(to - from); }

// Turns `current` towards `target` by at most `maxDelta` degrees, the short
// way round; the result is wrapped.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (std::abs(d) <= maxDelta) return WrapAngle(target);
  return WrapAngle(current + (d > 0 ? maxDelta : -maxDelta));
}

// The arc that starts at `min` and turns positively up to `max` (both in
// any form: 300 and -60 are the same limit). An arc of 360 or more, or
// limits that are not finite, mean no limit.
struct AngleArc {
  float start = -180.0f;  // wrapped
  float width = 360.0f;   // 0..360
  bool unlimited = true;

  static AngleArc FromLimits(float min, float max) {
    AngleArc arc;
    if (!std::isfinite(min) || !std::isfinite(max) || max - min >= 360.0f) return arc;
    arc.unlimited = false;
    arc.start = WrapAngle(min);
    float w = std::fmod(max - min, 360.0f);
    if (w < 0.0f) w += 360.0f;
    arc.width = w;
    return arc;
  }
  // How far past the start `angle` lies, in [0, 360).
  float OffsetOf(float angle) const {
    float o = std::fmod(angle - start, 360.0f);
    if (o < 0.0f) o += 360.0f;
    if (o >= 360.0f) o -= 360.0f;
    return o;
  }
  bool Contains(float angle) const { return unlimited || OffsetOf(angle) <= width + 1e-4f; }
  // The angle itself when inside, else the nearer end; wrapped.
  float Clamp(float angle) const {
    if (unlimited) return WrapAngle(angle);
    const float o = OffsetOf(angle);
    if (o <= width) return WrapAngle(angle);
    const float pastEnd = o - width, beforeStart = 360.0f - o;
    return WrapAngle(pastEnd <= beforeStart ? start + width : start);
  }
};

// `angle` kept within [min, max] taken as an arc (see AngleArc), wrapped.
inline float ClampAngle(float angle, float min, float max) { return AngleArc::FromLimits(min, max).Clamp(angle); }

}  // namespace engine
