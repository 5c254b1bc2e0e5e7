/*
 * Small value type for 2D arithmetic; its operators take and return copies and leave their
 * operands alone, and all but the square root in magnitude can run at compile time.
 */
#pragma once
// A 2D vector: screen positions (pixels, origin top-left, y down), widget
// sizes and anchors, input axes.

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  // Compares both floats exactly, with no tolerance.
  friend constexpr bool operator==(Vector2, Vector2) = default;
  // Component-wise.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping t keeps the result between a and b: from (0, 0) to (10, 20), 0.25 gives (2.5, 5)
    // and 1.5 gives (10, 20).
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
};

}  // namespace engine
