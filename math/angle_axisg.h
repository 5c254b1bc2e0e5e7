#pragma once
// AngleAxisG: a rotation written as an angle in degrees about an axis, the
// readable form of QuaternionG and of a Matrix4x4G's rotation.

#include <string>

#include "math/vector3g.h"

struct AngleAxisG {
  float angle = 0.0f;  // degrees
  Vector3G axis;

  constexpr AngleAxisG() = default;
  constexpr AngleAxisG(float angle, float ax, float ay, float az) : angle(angle), axis(ax, ay, az) {}

  // "(ax, ay, az, angle)".
  std::string ToString() const;
};
