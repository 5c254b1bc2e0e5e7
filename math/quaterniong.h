#pragma once
// QuaternionG: rotations for the game and the engine. (x, y, z) is the vector
// part, w the scalar part; products are Hamilton products and q rotates v as
// q * (v, 0) * conjugate(q). Angles at this interface are in degrees.
//
// Nothing here normalizes behind the caller's back: inverse() is the plain
// conjugate and a product of non-unit quaternions stays non-unit.
// operator== compares the four components exactly.

#include <string>

#include "math/angle_axisg.h"
#include "math/vector3g.h"

struct QuaternionG {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // a default quaternion is the identity rotation

  constexpr QuaternionG() = default;
  constexpr QuaternionG(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const QuaternionG identity;

  void Set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }

  // Rotation of `angle` degrees about `axis` (normalized here; a near-zero
  // axis is used as it is).
  static QuaternionG AngleAxis(float angle, const Vector3G& axis);
  static QuaternionG AngleAxis(const AngleAxisG& angleAxis) { return AngleAxis(angleAxis.angle, angleAxis.axis); }
  void SetAngleAxis(float angle, const Vector3G& axis) { *this = AngleAxis(angle, axis); }
  void SetAngleAxis(const AngleAxisG& angleAxis) { *this = AngleAxis(angleAxis); }
  // Angle in [0, 360] degrees; the axis is (0, 0, 0)-ish for no rotation.
  AngleAxisG angleAxis() const;

  // Rotation by x degrees about right, y about up and z about forward,
  // applied z first, then x, then y (q = qy * qx * qz).
  static QuaternionG Euler(float x, float y, float z);
  static QuaternionG Euler(const Vector3G& angles) { return Euler(angles.x, angles.y, angles.z); }
  // The angles Euler() needs to rebuild this rotation, each in [0, 360).
  // At the poles (x = 90 or 270) the whole turn about up goes into y and z is 0.
  Vector3G eulerAngles() const;

  // The rotation that turns forward onto `forward` and up towards `up`.
  static QuaternionG LookRotation(const Vector3G& forward, const Vector3G& up);
  static QuaternionG LookRotation(const Vector3G& forward) { return LookRotation(forward, Vector3G::up); }

  // The conjugate (-x, -y, -z, w); equals the inverse only for unit quaternions.
  constexpr QuaternionG inverse() const { return {-x, -y, -z, w}; }
  void Invert() {
    x = -x;
    y = -y;
    z = -z;
  }
  void Negate() {
    x = -x;
    y = -y;
    z = -z;
    w = -w;
  }

  // Divided by the norm; a quaternion of squared norm below SqrEpsilon
  // becomes the identity.
  QuaternionG normalized() const;
  void Normalize() { *this = normalized(); }

  void Rotate(const Vector3G& v, Vector3G& o) const;

  void ScaleBy(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
  }
  void IncrementBy(const QuaternionG& q) {
    x += q.x;
    y += q.y;
    z += q.z;
    w += q.w;
  }
  void DecrementBy(const QuaternionG& q) {
    x -= q.x;
    y -= q.y;
    z -= q.z;
    w -= q.w;
  }

  // Spherical blend; t is not clamped. Operands on opposite hemispheres are
  // flipped first, and close ones (dot >= 0.95) are blended linearly.
  static QuaternionG Slerp(const QuaternionG& q0, const QuaternionG& q1, float t);
  static void Slerp(const QuaternionG& q0, const QuaternionG& q1, float t, QuaternionG& result);

  // One explicit step of dq/dt = 0.5 * (angularVelocity, 0) * q (angular
  // velocity in radians per second), normalized.
  static QuaternionG Integrate(const QuaternionG& rotation, const Vector3G& angularVelocity, float dt);

  // "(x, y, z, w)".
  std::string ToString() const;
};

inline const QuaternionG QuaternionG::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr QuaternionG operator+(const QuaternionG& a, const QuaternionG& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr QuaternionG operator-(const QuaternionG& a, const QuaternionG& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr QuaternionG operator-(const QuaternionG& q) { return {-q.x, -q.y, -q.z, -q.w}; }
constexpr QuaternionG operator*(const QuaternionG& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr QuaternionG operator*(float s, const QuaternionG& q) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr QuaternionG operator/(const QuaternionG& q, float s) {
  const float inv = 1.0f / s;
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}
// Hamilton product: (q0 * q1) rotates by q1 first, then by q0.
constexpr QuaternionG operator*(const QuaternionG& q0, const QuaternionG& q1) {
  return {q0.x * q1.w + q0.w * q1.x + q0.y * q1.z - q0.z * q1.y,
          q0.w * q1.y - q0.x * q1.z + q0.y * q1.w + q0.z * q1.x,
          q0.x * q1.y + q0.w * q1.z - q0.y * q1.x + q0.z * q1.w,
          q0.w * q1.w - q0.x * q1.x - q0.y * q1.y - q0.z * q1.z};
}
// Rotates v by q: q * (v, 0) * conjugate(q).
Vector3G operator*(const QuaternionG& q, const Vector3G& v);

constexpr bool operator==(const QuaternionG& a, const QuaternionG& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const QuaternionG& a, const QuaternionG& b) { return !(a == b); }
