/*
 * Builds, composes, decomposes and inverts 4x4 transforms for row vectors. Transforms put together
 * from position, rotation and scale go through the quaternion form of SetTRS, which writes all
 * sixteen cells; rotation() and scale() read those parts back from rows 0 to 2, and the rotation
 * setters chain the two directions. Indexed access and the matrix product share one table of
 * member pointers, while the determinant and the full inverse share one set of 2x2 minors. The
 * fast inverse relies on the last column being (0, 0, 0, 1).
 */
#include "math/matrix4x4g.h"

#include <cassert>
#include <cmath>

#include "math/mathg.h"

namespace {

using Cell = float Matrix4x4G::*;
// Row-major order is what makes row * 4 + col work: (2, 1) gives 9, which is m21. Member pointers
// allow indexing without treating sixteen separate floats as an array.
constexpr Cell kCells[16] = {
    &Matrix4x4G::m00, &Matrix4x4G::m01, &Matrix4x4G::m02, &Matrix4x4G::m03,
    &Matrix4x4G::m10, &Matrix4x4G::m11, &Matrix4x4G::m12, &Matrix4x4G::m13,
    &Matrix4x4G::m20, &Matrix4x4G::m21, &Matrix4x4G::m22, &Matrix4x4G::m23,
    &Matrix4x4G::m30, &Matrix4x4G::m31, &Matrix4x4G::m32, &Matrix4x4G::m33,
};

bool InRange(int row, int col) { return row >= 0 && row < 4 && col >= 0 && col < 4; }

// Scales a row to `length` unless it is too short to have a direction.
void RescaleRow(float& a, float& b, float& c, float length) {
  // The test uses the squared length, so a zero row returns before the division. Otherwise the
  // direction is kept: (0, 2, 0) with length 3 gives k = 1.5 and becomes (0, 3, 0). A negative
  // length flips the row.
  const float sqr = a * a + b * b + c * c;
  if (sqr <= MathG::SqrEpsilon) return;
  const float k = length / std::sqrt(sqr);
  a *= k;
  b *= k;
  c *= k;
}

}  // namespace

float Matrix4x4G::Get(int row, int col) const {
  assert(InRange(row, col));
  // With NDEBUG the assert vanishes and this test takes over: a bad index reads as 0 here and is
  // ignored in Set.
  if (!InRange(row, col)) return 0.0f;
  return this->*kCells[row * 4 + col];
}

void Matrix4x4G::Set(int row, int col, float value) {
  assert(InRange(row, col));
  if (!InRange(row, col)) return;
  this->*kCells[row * 4 + col] = value;
}

Vector3G Matrix4x4G::scale() const { return {xAxis().magnitude(), yAxis().magnitude(), zAxis().magnitude()}; }

// Works along the directions the rows already have, so an axis collapsed to zero cannot be brought
// back this way; SetTRS can do that, since it takes the directions from a quaternion.
void Matrix4x4G::SetScale(const Vector3G& s) {
  RescaleRow(m00, m01, m02, s.x);
  RescaleRow(m10, m11, m12, s.y);
  RescaleRow(m20, m21, m22, s.z);
  m03 = m13 = m23 = 0.0f;
}

QuaternionG Matrix4x4G::rotation() const {
  // The conversion below is only valid for a pure rotation block: with scale
  // left in, even a uniform scale of 2 turns a 90-degree turn into ~106
  // degrees. So each row is brought back to unit length first.
  float r00 = m00, r01 = m01, r02 = m02;
  float r10 = m10, r11 = m11, r12 = m12;
  float r20 = m20, r21 = m21, r22 = m22;
  RescaleRow(r00, r01, r02, 1.0f);
  RescaleRow(r10, r11, r12, 1.0f);
  RescaleRow(r20, r21, r22, 1.0f);

  QuaternionG q;
  // With m33 at 1 this sum is 4w², so s below is 4|w| and each difference, such as r12 - r21 =
  // 4xw, divides down to one component. A 90-degree turn about z has trace 2, s = 2.83 and z = w =
  // 0.707.
  const float trace = r00 + r11 + r22 + m33;
  if (trace > MathG::Epsilon) {
    const float s = 2.0f * std::sqrt(trace);
    q = QuaternionG((r12 - r21) / s, (r20 - r02) / s, (r01 - r10) / s, s / 4.0f);
  } else if (r00 > r11 && r00 > r22) {
    // Near a half turn w approaches 0 and cannot serve as divisor, so the largest diagonal entry
    // picks the component to solve first. A half turn about x has diagonal (1, -1, -1) and trace
    // 0, giving s = 4 and x = 1.
    const float s = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
    q = QuaternionG(s / 4.0f, (r01 + r10) / s, (r02 + r20) / s, (r12 - r21) / s);
  } else if (r11 > r22) {
    const float s = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
    q = QuaternionG((r01 + r10) / s, s / 4.0f, (r12 + r21) / s, (r20 - r02) / s);
  } else {
    const float s = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
    q = QuaternionG((r02 + r20) / s, (r12 + r21) / s, s / 4.0f, (r01 - r10) / s);
  }
  return q.normalized();
}

// position() and scale() return copies, taken before SetTRS starts overwriting the cells they come
// from.
void Matrix4x4G::SetRotation(const QuaternionG& q) { SetTRS(position(), q, scale()); }

void Matrix4x4G::set_angleAxis(const AngleAxisG& angleAxis) {
  SetTRS(position(), QuaternionG::AngleAxis(angleAxis), scale());
}

Matrix4x4G Matrix4x4G::TRS(const Vector3G& t, const QuaternionG& q, const Vector3G& s) {
  Matrix4x4G m;
  m.SetTRS(t, q, s);
  return m;
}

Matrix4x4G Matrix4x4G::TRS(const Vector3G& t, const AngleAxisG& a, const Vector3G& s) {
  return TRS(t, QuaternionG::AngleAxis(a), s);
}

void Matrix4x4G::SetTRS(const Vector3G& t, const QuaternionG& q, const Vector3G& s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
  // These terms are quadratic in q and are not divided by its squared norm, so q should be unit
  // length: a quaternion of length 2 would make the axes four times as long.
  m00 = (ww + xx - yy - zz) * s.x;
  m01 = (2.0f * x * y + 2.0f * z * w) * s.x;
  m02 = (2.0f * x * z - 2.0f * y * w) * s.x;
  m03 = 0.0f;
  m10 = (2.0f * x * y - 2.0f * z * w) * s.y;
  m11 = (ww - xx + yy - zz) * s.y;
  m12 = (2.0f * y * z + 2.0f * x * w) * s.y;
  m13 = 0.0f;
  m20 = (2.0f * x * z + 2.0f * y * w) * s.z;
  m21 = (2.0f * y * z - 2.0f * x * w) * s.z;
  m22 = (ww - xx - yy + zz) * s.z;
  m23 = 0.0f;
  m30 = t.x;
  m31 = t.y;
  m32 = t.z;
  m33 = 1.0f;
}

void Matrix4x4G::SetTRS(const Vector3G& t, const AngleAxisG& a, const Vector3G& s) {
  SetTRS(t, QuaternionG::AngleAxis(a), s);
}

Matrix4x4G Matrix4x4G::LookAt(const Vector3G& eye, const Vector3G& target, const Vector3G& up) {
  const Vector3G z = (target - eye).normalized();
  // The order of the cross products fixes the handedness: up (0, 1, 0) and z (0, 0, 1) give x =
  // (1, 0, 0). `up` must not be parallel to the viewing direction, or the product has no
  // direction. y needs no normalizing because z and x are perpendicular unit vectors.
  const Vector3G x = Vector3G::Cross(up, z).normalized();
  const Vector3G y = Vector3G::Cross(z, x);
  Matrix4x4G m;
  m.SetXAxis(x);
  m.SetYAxis(y);
  m.SetZAxis(z);
  m.SetPosition(eye);
  return m;
}

Matrix4x4G operator*(const Matrix4x4G& a, const Matrix4x4G& b) {
  Matrix4x4G r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // b supplies the row and a the column, because p * (b * a) equals (p * b) * a. Sums go into
      // a separate r, so Append and Prepend may assign the result to one of the operands.
      for (int k = 0; k < 4; ++k) sum += b.*kCells[i * 4 + k] * a.*kCells[k * 4 + j];
      r.*kCells[i * 4 + j] = sum;
    }
  }
  return r;
}

void Matrix4x4G::Append(const Matrix4x4G& m) { *this = *this * m; }

void Matrix4x4G::Prepend(const Matrix4x4G& m) { *this = m * *this; }

Vector3G Matrix4x4G::MultiplyPoint3x4(float x, float y, float z) const {
  return {x * m00 + y * m10 + z * m20 + m30, x * m01 + y * m11 + z * m21 + m31, x * m02 + y * m12 + z * m22 + m32};
}

Vector3G Matrix4x4G::MultiplyPoint(float x, float y, float z) const {
  // For an affine matrix w is 1 and the result equals MultiplyPoint3x4. A w of 0 gives infinite or
  // NaN components.
  const float w = x * m03 + y * m13 + z * m23 + m33;
  const Vector3G p = MultiplyPoint3x4(x, y, z);
  return {p.x / w, p.y / w, p.z / w};
}

Vector3G Matrix4x4G::MultiplyVector(float x, float y, float z) const {
  return {x * m00 + y * m10 + z * m20, x * m01 + y * m11 + z * m21, x * m02 + y * m12 + z * m22};
}

Matrix4x4G Matrix4x4G::transposed() const {
  // The constructor takes its values row by row, so listing the columns in turn is the transpose.
  return {m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33};
}

namespace {

// The 2x2 minors of rows 0-1 (s) and rows 2-3 (c) that both the determinant
// and the cofactor inverse are built from.
struct Minors {
  // Both sets run over the column pairs 01, 02, 03, 12, 13, 23 in that order; the formulas below
  // depend on it.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;

  explicit Minors(const Matrix4x4G& m)
      : s0(m.m00 * m.m11 - m.m10 * m.m01),
        s1(m.m00 * m.m12 - m.m10 * m.m02),
        s2(m.m00 * m.m13 - m.m10 * m.m03),
        s3(m.m01 * m.m12 - m.m11 * m.m02),
        s4(m.m01 * m.m13 - m.m11 * m.m03),
        s5(m.m02 * m.m13 - m.m12 * m.m03),
        c0(m.m20 * m.m31 - m.m30 * m.m21),
        c1(m.m20 * m.m32 - m.m30 * m.m22),
        c2(m.m20 * m.m33 - m.m30 * m.m23),
        c3(m.m21 * m.m32 - m.m31 * m.m22),
        c4(m.m21 * m.m33 - m.m31 * m.m23),
        c5(m.m22 * m.m33 - m.m32 * m.m23) {}

  // Each minor of the upper rows meets the one from the complementary columns below, hence s0 with
  // c5. For an affine matrix this reduces to the determinant of the upper 3x3 block.
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

constexpr Matrix4x4G kZero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

float Matrix4x4G::determinant() const { return Minors(*this).Determinant(); }

Matrix4x4G Matrix4x4G::inverse() const {
  const Minors k(*this);
  const float det = k.Determinant();
  // The limit is absolute, so overall size counts too: a uniform scale of 0.01 already has a
  // determinant of only 1e-6.
  if (std::fabs(det) < MathG::Epsilon) return kZero;
  const float inv = 1.0f / det;
  // Transposed cofactors over the determinant. The first two columns of the result use the c
  // minors, the last two the s minors.
  return {
      (m11 * k.c5 - m12 * k.c4 + m13 * k.c3) * inv,  (-m01 * k.c5 + m02 * k.c4 - m03 * k.c3) * inv,
      (m31 * k.s5 - m32 * k.s4 + m33 * k.s3) * inv,  (-m21 * k.s5 + m22 * k.s4 - m23 * k.s3) * inv,
      (-m10 * k.c5 + m12 * k.c2 - m13 * k.c1) * inv, (m00 * k.c5 - m02 * k.c2 + m03 * k.c1) * inv,
      (-m30 * k.s5 + m32 * k.s2 - m33 * k.s1) * inv, (m20 * k.s5 - m22 * k.s2 + m23 * k.s1) * inv,
      (m10 * k.c4 - m11 * k.c2 + m13 * k.c0) * inv,  (-m00 * k.c4 + m01 * k.c2 - m03 * k.c0) * inv,
      (m30 * k.s4 - m31 * k.s2 + m33 * k.s0) * inv,  (-m20 * k.s4 + m21 * k.s2 - m23 * k.s0) * inv,
      (-m10 * k.c3 + m11 * k.c1 - m12 * k.c0) * inv, (m00 * k.c3 - m01 * k.c1 + m02 * k.c0) * inv,
      (-m30 * k.s3 + m31 * k.s1 - m32 * k.s0) * inv, (m20 * k.s3 - m21 * k.s1 + m22 * k.s0) * inv,
  };
}

bool Matrix4x4G::Invert() {
  // The same test as in inverse(), so the zero matrix is never assigned here.
  if (std::fabs(determinant()) < MathG::Epsilon) return false;
  *this = inverse();
  return true;
}

Matrix4x4G Matrix4x4G::inverseFast() const {
  const float det = determinant();
  if (std::fabs(det) < MathG::Epsilon) return kZero;
  const float inv = 1.0f / det;
  Matrix4x4G r;
  r.m00 = (m11 * m22 - m12 * m21) * inv;
  r.m01 = (m02 * m21 - m01 * m22) * inv;
  r.m02 = (m01 * m12 - m02 * m11) * inv;
  r.m10 = (m12 * m20 - m10 * m22) * inv;
  r.m11 = (m00 * m22 - m02 * m20) * inv;
  r.m12 = (m02 * m10 - m00 * m12) * inv;
  r.m20 = (m10 * m21 - m11 * m20) * inv;
  r.m21 = (m01 * m20 - m00 * m21) * inv;
  r.m22 = (m00 * m11 - m01 * m10) * inv;
  // The new position is the old one, negated and sent through the inverted block, so r's upper
  // rows must be filled first. With uniform scale 2 and position (4, 0, 0), r.m00 is 0.5 and r.m30
  // is -2.
  r.m30 = -(m30 * r.m00 + m31 * r.m10 + m32 * r.m20);
  r.m31 = -(m30 * r.m01 + m31 * r.m11 + m32 * r.m21);
  r.m32 = -(m30 * r.m02 + m31 * r.m12 + m32 * r.m22);
  r.m03 = r.m13 = r.m23 = 0.0f;
  r.m33 = 1.0f;
  return r;
}

bool Matrix4x4G::InvertFast() {
  if (std::fabs(determinant()) < MathG::Epsilon) return false;
  *this = inverseFast();
  return true;
}
