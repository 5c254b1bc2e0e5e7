#pragma once
// Matrix4x4G: placement transforms for the road generator and the game.
//
// Row-vector convention: a point p is transformed as p * M. Rows 0, 1 and 2
// are the transformed x, y and z axes (each scaled by its scale factor), row 3
// is the position, and the fourth column (m03, m13, m23, m33) is the
// projective column, (0, 0, 0, 1) for an affine transform. `a * b` applies b
// first, then a.

#include "math/angle_axisg.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

struct Matrix4x4G {
  // mRC = row R, column C. A default matrix is the identity.
  float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f, m03 = 0.0f;
  float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f, m13 = 0.0f;
  float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f, m23 = 0.0f;
  float m30 = 0.0f, m31 = 0.0f, m32 = 0.0f, m33 = 1.0f;

  constexpr Matrix4x4G() = default;
  constexpr Matrix4x4G(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                       float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
      : m00(m00), m01(m01), m02(m02), m03(m03), m10(m10), m11(m11), m12(m12), m13(m13),
        m20(m20), m21(m21), m22(m22), m23(m23), m30(m30), m31(m31), m32(m32), m33(m33) {}

  static const Matrix4x4G identity;

  // Element access by index; row and col must be in 0..3.
  float Get(int row, int col) const;
  void Set(int row, int col, float value);

  constexpr Vector3G xAxis() const { return {m00, m01, m02}; }
  constexpr Vector3G yAxis() const { return {m10, m11, m12}; }
  constexpr Vector3G zAxis() const { return {m20, m21, m22}; }
  // The axis setters also clear the row's projective element.
  void SetXAxis(const Vector3G& v) {
    m00 = v.x;
    m01 = v.y;
    m02 = v.z;
    m03 = 0.0f;
  }
  void SetYAxis(const Vector3G& v) {
    m10 = v.x;
    m11 = v.y;
    m12 = v.z;
    m13 = 0.0f;
  }
  void SetZAxis(const Vector3G& v) {
    m20 = v.x;
    m21 = v.y;
    m22 = v.z;
    m23 = 0.0f;
  }
  constexpr Vector3G position() const { return {m30, m31, m32}; }
  // Also sets m33 = 1.
  void SetPosition(const Vector3G& v) {
    m30 = v.x;
    m31 = v.y;
    m32 = v.z;
    m33 = 1.0f;
  }

  // Lengths of rows 0, 1 and 2.
  Vector3G scale() const;
  // Rescales rows 0..2 to the given lengths (a row of squared length not above
  // SqrEpsilon stays as it is) and clears m03, m13, m23.
  void SetScale(const Vector3G& s);

  // The rotation of the upper 3x3 block, scale removed, as a unit quaternion.
  QuaternionG rotation() const;
  // Rebuilds the matrix from the new rotation, keeping position and scale.
  void SetRotation(const QuaternionG& q);
  AngleAxisG angleAxis() const { return rotation().angleAxis(); }
  void set_angleAxis(const AngleAxisG& angleAxis);

  // Translation, rotation, scale: scale first, then rotation, then translation.
  static Matrix4x4G TRS(const Vector3G& t, const QuaternionG& q, const Vector3G& s);
  static Matrix4x4G TRS(const Vector3G& t, const AngleAxisG& a, const Vector3G& s);
  void SetTRS(const Vector3G& t, const QuaternionG& q, const Vector3G& s);
  void SetTRS(const Vector3G& t, const AngleAxisG& a, const Vector3G& s);

  // Placement of an object at `eye` looking at `target` (not a view matrix).
  static Matrix4x4G LookAt(const Vector3G& eye, const Vector3G& target, const Vector3G& up);

  // this = this * m: m is applied first.
  void Append(const Matrix4x4G& m);
  // this = m * this: this is applied first.
  void Prepend(const Matrix4x4G& m);

  Vector3G MultiplyPoint3x4(const Vector3G& p) const { return MultiplyPoint3x4(p.x, p.y, p.z); }
  Vector3G MultiplyPoint3x4(float x, float y, float z) const;
  void MultiplyPoint3x4(const Vector3G& p, Vector3G& out) const { out = MultiplyPoint3x4(p.x, p.y, p.z); }
  // Projective: divides by w = p.x*m03 + p.y*m13 + p.z*m23 + m33.
  Vector3G MultiplyPoint(const Vector3G& p) const { return MultiplyPoint(p.x, p.y, p.z); }
  Vector3G MultiplyPoint(float x, float y, float z) const;
  void MultiplyPoint(const Vector3G& p, Vector3G& out) const { out = MultiplyPoint(p.x, p.y, p.z); }
  // Direction: ignores the position row.
  Vector3G MultiplyVector(const Vector3G& v) const { return MultiplyVector(v.x, v.y, v.z); }
  Vector3G MultiplyVector(float x, float y, float z) const;
  void MultiplyVector(const Vector3G& v, Vector3G& out) const { out = MultiplyVector(v.x, v.y, v.z); }

  Matrix4x4G transposed() const;
  void Transpose() { *this = transposed(); }

  float determinant() const;

  // Full inverse; the all-zero matrix when |determinant| < Epsilon.
  Matrix4x4G inverse() const;
  // In place; returns false and leaves the matrix alone when it is singular.
  bool Invert();

  // Inverse of an affine matrix (cheaper); same singular handling.
  Matrix4x4G inverseFast() const;
  bool InvertFast();
};

inline const Matrix4x4G Matrix4x4G::identity{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// result[i][j] = sum over k of b[i][k] * a[k][j]: b is applied first.
Matrix4x4G operator*(const Matrix4x4G& a, const Matrix4x4G& b);
// Same as a.MultiplyPoint3x4(p).
inline Vector3G operator*(const Matrix4x4G& m, const Vector3G& p) { return m.MultiplyPoint3x4(p); }
