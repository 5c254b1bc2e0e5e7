#pragma once
// Vector3G: the 3-component float vector used by the whole game, engine
// included. Frame: x right, y up, z forward (left-handed, so
// Cross(up, forward) == right). Angles at this interface are in degrees.
//
// operator== compares components exactly (no tolerance); callers that want
// "close enough" compare Distance against their own tolerance.

#include <string>
#include <string_view>

struct Vector3G {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3G() = default;
  constexpr Vector3G(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3G(float x, float y) : x(x), y(y), z(0.0f) {}

  static const Vector3G zero;
  static const Vector3G one;
  static const Vector3G right;
  static const Vector3G up;
  static const Vector3G forward;

  void Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // A normalized copy; a near-zero vector comes back unchanged (not zero).
  Vector3G normalized() const;

  // Returns the length before normalizing. Below SqrEpsilon squared length it
  // returns 0 and leaves the vector as it is.
  float Normalize();

  void Negate() {
    x = -x;
    y = -y;
    z = -z;
  }
  void ScaleBy(float s) {
    x *= s;
    y *= s;
    z *= s;
  }
  void IncrementBy(const Vector3G& v) {
    x += v.x;
    y += v.y;
    z += v.z;
  }
  void DecrementBy(const Vector3G& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
  }

  static constexpr float Dot(const Vector3G& a, const Vector3G& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3G Cross(const Vector3G& a, const Vector3G& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3G& a, const Vector3G& b);
  static constexpr float SqrDistance(const Vector3G& a, const Vector3G& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
  }

  // Component-wise minimum and maximum (bounds growing).
  static constexpr Vector3G Min(const Vector3G& a, const Vector3G& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3G Max(const Vector3G& a, const Vector3G& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  // Angle between the two directions in degrees, in [0, 180].
  static float Angle(const Vector3G& a, const Vector3G& b);
  // t is clamped to [0, 1].
  static Vector3G Lerp(const Vector3G& from, const Vector3G& to, float t);
  // Turns `from` towards `to` by the fraction t of the angle between them.
  // When the two are (nearly) parallel - the raw cross product's squared
  // length is at most 0.001 - the result is `to` whatever t is.
  static Vector3G Rotate(const Vector3G& from, const Vector3G& to, float t);
  // A random direction within `angle` degrees of `direction` (engine's shared
  // random source).
  static Vector3G RandomDirection(const Vector3G& direction, float angle);

  static constexpr bool LessAll(const Vector3G& a, const Vector3G& b) { return a.x < b.x && a.y < b.y && a.z < b.z; }
  static constexpr bool LessEqualAll(const Vector3G& a, const Vector3G& b) {
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
  }
  static constexpr bool GreaterAll(const Vector3G& a, const Vector3G& b) {
    return a.x > b.x && a.y > b.y && a.z > b.z;
  }
  static constexpr bool GreaterEqualAll(const Vector3G& a, const Vector3G& b) {
    return a.x >= b.x && a.y >= b.y && a.z >= b.z;
  }
  static constexpr bool LessAny(const Vector3G& a, const Vector3G& b) { return a.x < b.x || a.y < b.y || a.z < b.z; }
  static constexpr bool LessEqualAny(const Vector3G& a, const Vector3G& b) {
    return a.x <= b.x || a.y <= b.y || a.z <= b.z;
  }
  static constexpr bool GreaterAny(const Vector3G& a, const Vector3G& b) {
    return a.x > b.x || a.y > b.y || a.z > b.z;
  }
  static constexpr bool GreaterEqualAny(const Vector3G& a, const Vector3G& b) {
    return a.x >= b.x || a.y >= b.y || a.z >= b.z;
  }

  // "x,y,z" in invariant number format. Empty (or blank) entries are skipped;
  // missing entries, and entries that are not a number, leave 0.
  static Vector3G Parse(std::string_view text);

  // "(x, y, z)".
  std::string ToString() const;
};

inline const Vector3G Vector3G::zero{0.0f, 0.0f, 0.0f};
inline const Vector3G Vector3G::one{1.0f, 1.0f, 1.0f};
inline const Vector3G Vector3G::right{1.0f, 0.0f, 0.0f};
inline const Vector3G Vector3G::up{0.0f, 1.0f, 0.0f};
inline const Vector3G Vector3G::forward{0.0f, 0.0f, 1.0f};

constexpr Vector3G operator+(const Vector3G& a, const Vector3G& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3G operator-(const Vector3G& a, const Vector3G& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3G operator-(const Vector3G& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3G operator+(const Vector3G& v) { return v; }
constexpr Vector3G operator*(const Vector3G& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3G operator*(float s, const Vector3G& v) { return {v.x * s, v.y * s, v.z * s}; }
// Division multiplies by the reciprocal, so v / s == v * (1 / s) bit for bit.
constexpr Vector3G operator/(const Vector3G& v, float s) {
  const float inv = 1.0f / s;
  return {v.x * inv, v.y * inv, v.z * inv};
}
constexpr bool operator==(const Vector3G& a, const Vector3G& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3G& a, const Vector3G& b) { return !(a == b); }
