#pragma once
// PlaneG: the points p with Dot(normal, p) + distance == 0. The normal is not
// kept unit-length; distances and reflections are true lengths only after
// Normalize().

#include <string>

#include "math/vector3g.h"

struct PlaneG {
  Vector3G normal;
  float distance = 0.0f;

  constexpr PlaneG() = default;
  constexpr PlaneG(const Vector3G& normal, float distance) : normal(normal), distance(distance) {}
  constexpr PlaneG(const Vector3G& normal, const Vector3G& point)
      : normal(normal), distance(-Vector3G::Dot(normal, point)) {}
  // Normal = Cross(p1 - p0, p2 - p0), not normalized.
  constexpr PlaneG(const Vector3G& p0, const Vector3G& p1, const Vector3G& p2)
      : normal(Vector3G::Cross(p1 - p0, p2 - p0)), distance(-Vector3G::Dot(normal, p0)) {}

  void SetNormalAndPoint(const Vector3G& n, const Vector3G& point) { *this = PlaneG(n, point); }
  void Set3Points(const Vector3G& p0, const Vector3G& p1, const Vector3G& p2) { *this = PlaneG(p0, p1, p2); }

  // Signed; scaled by the normal's length.
  constexpr float GetDistanceToPoint(const Vector3G& p) const { return Vector3G::Dot(normal, p) + distance; }

  constexpr Vector3G ReflectPoint(const Vector3G& p) const {
    return p - normal * 2.0f * (Vector3G::Dot(normal, p) + distance);
  }
  constexpr Vector3G ReflectVector(const Vector3G& v) const { return v - normal * 2.0f * Vector3G::Dot(normal, v); }
  constexpr Vector3G ProjectPoint(const Vector3G& p) const {
    return p - normal * (Vector3G::Dot(normal, p) + distance);
  }
  constexpr Vector3G ProjectVector(const Vector3G& v) const { return v - normal * Vector3G::Dot(normal, v); }

  // Makes the normal unit-length and rescales distance to match; a normal
  // shorter than Epsilon is left as it is, and so is distance.
  void Normalize();

  // "( nx, ny, nz, distance)".
  std::string ToString() const;
};
