/*
 * Limits how far a value may move in one call and classifies one box or rectangle against another.
 * Both clip tests ask for containment first, because a contained shape also intersects and would
 * otherwise be reported as Overlapping.
 */
#include "math/mathg.h"

float MathG::RateLimit(float prevValue, float value, float posRateLimit, float negRateLimit) {
  const float delta = value - prevValue;
  if (delta > posRateLimit) return prevValue + posRateLimit;
  // negRateLimit is a positive magnitude: from 10 towards 4 with a limit of 2, the result is 8.
  if (delta < -negRateLimit) return prevValue - negRateLimit;
  return value;
}

MathG::ClipStatus MathG::GetClipStatus(const BoundsG& a, const BoundsG& b) {
  // Contains is strict on the minimum side, so two equal boxes come out as Overlapping.
  if (a.Contains(b)) return ClipStatus::Inside;
  if (a.Intersect(b)) return ClipStatus::Overlapping;
  return ClipStatus::Outside;
}

bool MathG::RectContains(const RectG& r1, const RectG& r2) {
  // Every edge is inclusive, so equal rectangles yield Inside, unlike equal boxes.
  return r2.x >= r1.x && r2.y >= r1.y && r2.x + r2.width <= r1.x + r1.width && r2.y + r2.height <= r1.y + r1.height;
}

bool MathG::RectIntersect(const RectG& r1, const RectG& r2) {
  // Each test looks for a gap on one side; with a right edge at 2 and a left edge at 2 there is
  // none, so touching counts.
  if (r1.x + r1.width < r2.x) return false;
  if (r1.y + r1.height < r2.y) return false;
  if (r2.x + r2.width < r1.x) return false;
  if (r1.y > r2.y + r2.height) return false;
  return true;
}

MathG::ClipStatus MathG::GetClipStatus(const RectG& a, const RectG& b) {
  if (RectContains(a, b)) return ClipStatus::Inside;
  if (RectIntersect(a, b)) return ClipStatus::Overlapping;
  return ClipStatus::Outside;
}
