#pragma once
// The engine's own 4x4 matrix. It acts on column vectors (p' = M p), as the
// renderer expects, and is stored column by column, ready for the GPU.
//
// The framework's Matrix4x4G uses row vectors; converting between the two
// transposes the matrix. Because column-major storage of M is row-major
// storage of M's transpose, the conversion copies the 16 floats as they lie.

#include <cstring>

#include "math/matrix4x4g.h"
#include "math/vector3g.h"

namespace engine {

struct Matrix4x4 {
  float m[16];  // column-major: element (row r, column c) at m[c * 4 + r]

  static Matrix4x4 Identity() { return Matrix4x4(Matrix4x4G::identity); }

  Matrix4x4() { *this = Identity(); }
  // Implicit both ways, transposing.
  Matrix4x4(const Matrix4x4G& g) { std::memcpy(m, &g, sizeof m); }
  operator Matrix4x4G() const {
    Matrix4x4G g;
    std::memcpy(&g, m, sizeof m);
    return g;
  }

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }

  // a * b applies b first, as with column vectors.
  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(Matrix4x4G(a) * Matrix4x4G(b));
  }

  Vector3G MultiplyPoint3x4(const Vector3G& p) const { return Matrix4x4G(*this).MultiplyPoint3x4(p); }
  Vector3G MultiplyPoint(const Vector3G& p) const { return Matrix4x4G(*this).MultiplyPoint(p); }
  Vector3G MultiplyVector(const Vector3G& v) const { return Matrix4x4G(*this).MultiplyVector(v); }
  Matrix4x4 inverse() const { return Matrix4x4(Matrix4x4G(*this).inverse()); }
  Matrix4x4 transpose() const { return Matrix4x4(Matrix4x4G(*this).transposed()); }
  const float* data() const { return m; }
};

static_assert(sizeof(Matrix4x4G) == sizeof(float) * 16, "Matrix4x4G must be 16 packed floats");

}  // namespace engine
