#include "math/vector3g.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "math/mathg.h"
#include "math/number_text.h"
#include "math/quaterniong.h"

float Vector3G::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3G Vector3G::normalized() const {
  Vector3G copy = *this;
  copy.Normalize();
  return copy;
}

float Vector3G::Normalize() {
  const float sqr = sqrMagnitude();
  if (sqr < MathG::SqrEpsilon) return 0.0f;
  const float length = std::sqrt(sqr);
  ScaleBy(1.0f / length);
  return length;
}

float Vector3G::Distance(const Vector3G& a, const Vector3G& b) { return std::sqrt(SqrDistance(a, b)); }

float Vector3G::Angle(const Vector3G& a, const Vector3G& b) {
  // Two normalized copies of (nearly) the same direction can have a dot
  // product a rounding step above 1, and acos of that is NaN; clamping only
  // touches those cases.
  const float dot = std::clamp(Dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
  return std::acos(dot) * MathG::ToDegrees;
}

Vector3G Vector3G::Lerp(const Vector3G& from, const Vector3G& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return from * (1.0f - t) + to * t;
}

Vector3G Vector3G::Rotate(const Vector3G& from, const Vector3G& to, float t) {
  const Vector3G axis = Cross(from, to);
  if (axis.sqrMagnitude() > 0.001f) {
    return QuaternionG::AngleAxis(Angle(from, to) * t, axis) * from;
  }
  return to;
}

Vector3G Vector3G::RandomDirection(const Vector3G& direction, float angle) {
  engine::Random& random = engine::Random::Global();
  const Vector3G d = direction.normalized();
  const engine::UnitVector3 r = random.OnUnitSphere();
  Vector3G axis = Cross(Vector3G(r.x, r.y, r.z) + d, d);
  // A sphere point (almost) on the line of d gives no axis; an unnormalized
  // near-zero axis would shrink the result instead of turning it, so any
  // perpendicular serves (rare enough not to skew the spread).
  if (axis.sqrMagnitude() < MathG::SqrEpsilon) {
    axis = Cross(d, std::fabs(d.x) < 0.9f ? Vector3G::right : Vector3G::up);
  }
  axis.Normalize();
  return QuaternionG::AngleAxis(random.Value() * angle, axis) * d;
}

namespace {

// Splits at ',' and hands each non-blank entry to `take` until it says stop.
template <typename Take>
void ForEachEntry(std::string_view text, Take take) {
  while (true) {
    const auto comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    if (entry.find_first_not_of(" \t\n\r\f\v") != std::string_view::npos) {
      if (!take(entry)) return;
    }
    if (comma == std::string_view::npos) return;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

Vector3G Vector3G::Parse(std::string_view text) {
  Vector3G result;
  float* const slots[3] = {&result.x, &result.y, &result.z};
  int next = 0;
  ForEachEntry(text, [&](std::string_view entry) {
    *slots[next] = math_text::ParseNumber(entry).value_or(0.0f);
    return ++next < 3;
  });
  return result;
}

std::string Vector3G::ToString() const {
  std::string out = "(";
  math_text::AppendNumber(out, x);
  out += ", ";
  math_text::AppendNumber(out, y);
  out += ", ";
  math_text::AppendNumber(out, z);
  out += ")";
  return out;
}
