#pragma once
// BoundsG: an axis-aligned box held as its min and max corners, used by the
// level-object quadtree and the clip tests in MathG.

#include <string>

#include "math/vector3g.h"

struct BoundsG {
  Vector3G min;
  Vector3G max;

  constexpr BoundsG() = default;
  constexpr BoundsG(const Vector3G& center, const Vector3G& size)
      : min(center - size * 0.5f), max(center + size * 0.5f) {}

  constexpr Vector3G center() const { return (min + max) * 0.5f; }
  constexpr Vector3G size() const { return max - min; }
  constexpr Vector3G extents() const { return (max - min) * 0.5f; }

  // The inside-out box (min = +max float, max = -max float) that the first
  // grown point or box replaces.
  void Reset();

  // Whether `other` lies within this box. The minimum side is strict and the
  // maximum side is not, so a box sharing this box's min corner is not inside.
  constexpr bool Contains(const BoundsG& other) const {
    return Vector3G::LessAll(min, other.min) && Vector3G::GreaterEqualAll(max, other.max);
  }
  // Whether the boxes overlap; boxes that only touch do.
  constexpr bool Intersect(const BoundsG& other) const {
    return !Vector3G::LessAny(max, other.min) && !Vector3G::GreaterAny(min, other.max);
  }

  // "min: (x, y, z), max: (x, y, z)".
  std::string ToString() const;
};
