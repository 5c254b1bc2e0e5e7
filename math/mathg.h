#pragma once
// MathG: the library-wide constants (degree/radian factors, tolerances) and
// the small helpers that do not belong to one type: rate limiting and the
// box/rectangle clip tests the level-object quadtree sorts by.

#include "math/boundsg.h"
#include "math/rect.h"

struct MathG {
  static constexpr float ToDegrees = 57.29578f;   // 180 / pi
  static constexpr float ToRadians = 0.01745329f;  // pi / 180
  static constexpr float Epsilon = 1e-5f;
  static constexpr float SqrEpsilon = 1e-10f;

  enum class ClipStatus { Inside = 0, Overlapping = 1, Outside = 2 };

  // Moves from prevValue towards value by at most posRateLimit up or
  // negRateLimit down.
  static float RateLimit(float prevValue, float value, float posRateLimit, float negRateLimit);

  // Inside when a contains b, else Overlapping when they intersect, else Outside.
  static ClipStatus GetClipStatus(const BoundsG& a, const BoundsG& b);

  // r2 lies within r1, edges included.
  static bool RectContains(const RectG& r1, const RectG& r2);
  // The rectangles overlap or touch.
  static bool RectIntersect(const RectG& r1, const RectG& r2);
  static ClipStatus GetClipStatus(const RectG& a, const RectG& b);
};
