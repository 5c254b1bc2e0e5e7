#pragma once
// A half-line: origin plus a unit direction. Cameras make them from screen
// points; ray casts take them.

#include "math/vector3g.h"

namespace engine {

struct Ray {
  Vector3G origin;
  Vector3G direction{0, 0, 1};

  Ray() = default;
  Ray(const Vector3G& o, const Vector3G& d) : origin(o), direction(d.normalized()) {}
  Vector3G GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
