#pragma once
// The 2D maths of widget layout: an affine map between a widget's local
// space and its canvas (scale and z rotation about pivots), and rectangle
// helpers on RectG.
//
// Canvas space is y-up with the origin at the canvas's lower-left corner,
// in canvas units (screen pixels / scale factor).

#include <cmath>

#include "engine/core/vector2.h"
#include "math/rect.h"

namespace engine {

// p' = (a x + b y + tx, c x + d y + ty)
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

  friend Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.a * n.tx + m.b * n.ty + m.tx, m.c * n.tx + m.d * n.ty + m.ty};
  }
  float Determinant() const { return a * d - b * c; }
  // A collapsed map (zero scale) has no inverse: every point maps to none.
  bool Invert(Affine2& out) const {
    const float det = Determinant();
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.b * ty);
    out.ty = -(out.c * tx + out.d * ty);
    return true;
  }
  // Scale (sx, sy) and then rotation by `degrees` counter-clockwise, both
  // about `pivot`.
  static Affine2 AboutPivot(Vector2 pivot, float sx, float sy, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine2 m;
    m.a = cs * sx;
    m.b = -sn * sy;
    m.c = sn * sx;
    m.d = cs * sy;
    m.tx = pivot.x - (m.a * pivot.x + m.b * pivot.y);
    m.ty = pivot.y - (m.c * pivot.x + m.d * pivot.y);
    return m;
  }
};

inline Vector2 RectMin(const RectG& r) { return {r.x, r.y}; }
inline Vector2 RectMax(const RectG& r) { return {r.x + r.width, r.y + r.height}; }
inline Vector2 RectSize(const RectG& r) { return {r.width, r.height}; }
inline Vector2 RectCenter(const RectG& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
// The point at normalised coordinates (0,0 = lower-left, 1,1 = upper-right).
inline Vector2 RectPoint(const RectG& r, Vector2 normalized) {
  return {r.x + r.width * normalized.x, r.y + r.height * normalized.y};
}
inline bool RectContains(const RectG& r, Vector2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine
