/*
 * Fixes the matrix conventions that callers depend on: elements are stored row by row, the first
 * three rows hold the scaled axes, the fourth holds the position, and a * b applies b first.
 * Products, inverses and rotation getters are then checked against these rules, mostly by building
 * a matrix with TRS and reading it back or applying it to a point. Two shared fixtures serve the
 * inverse tests: kZero, the value returned when there is no inverse, and AffineSamples, whose
 * members both inverse forms can handle. MatNear with tolerance 0 marks places where two routes
 * must give equal elements.
 */
#include "math/matrix4x4g.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "math_test_support.h"

namespace {

const Matrix4x4G kZero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A few placements of the kind the road generator builds.
std::vector<Matrix4x4G> AffineSamples() {
  // Every sample has the fourth column (0, 0, 0, 1), which the fast inverse relies on, and a
  // determinant well away from zero: 1, 1, 3, -1 and 1. Keep both properties when adding one, or
  // the inverse tests stop being valid for it.
  return {
      Matrix4x4G::identity,
      Matrix4x4G::TRS({1, 2, 3}, QuaternionG::AngleAxis(30, {1, 2, 3}), {1, 1, 1}),
      Matrix4x4G::TRS({-5, 0, 40}, QuaternionG::AngleAxis(200, {0, 1, 0}), {2, 0.5f, 3}),
      Matrix4x4G::TRS({0, 0, 0}, QuaternionG::AngleAxis(179.9f, {0.3f, 0.2f, 1}), {-1, 1, 1}),  // mirrored
      Matrix4x4G::LookAt({3, 4, 5}, {-1, 0, 2}, Vector3G::up),
  };
}

TEST(Matrix4x4G, ElementOrderAndAccess) {
  // Each element equals its own index, row * 4 + column, so a swapped row and column shows up at
  // once: m10 is 4, while m01 would be 1.
  const Matrix4x4G m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  EXPECT_EQ(m.m00, 0);
  EXPECT_EQ(m.m03, 3);
  EXPECT_EQ(m.m10, 4);
  EXPECT_EQ(m.m23, 11);
  EXPECT_EQ(m.m32, 14);
  // Starting from zeros rather than the default identity means that an element Set fails to write
  // is left at 0 and shows up in the comparison.
  Matrix4x4G n = kZero;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(m.Get(r, c), r * 4 + c);
      n.Set(r, c, static_cast<float>(r * 4 + c));
    }
  }
  EXPECT_TRUE(MatNear(n, m, 0));
  EXPECT_TRUE(MatNear(Matrix4x4G(), Matrix4x4G::identity, 0));
}

TEST(Matrix4x4G, AxisAndPositionRows) {
  Matrix4x4G m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  EXPECT_EQ(m.xAxis(), Vector3G(0, 1, 2));
  EXPECT_EQ(m.yAxis(), Vector3G(4, 5, 6));
  EXPECT_EQ(m.zAxis(), Vector3G(8, 9, 10));
  EXPECT_EQ(m.position(), Vector3G(12, 13, 14));
  // The matrix still holds 3, 7, 11 and 15 in its last column at this point, so the comparison
  // below can tell whether the setters reset it.
  m.SetXAxis({1, 0, 0});
  m.SetYAxis({0, 2, 0});
  m.SetZAxis({0, 0, 3});
  m.SetPosition({7, 8, 9});
  // Each setter also resets the row's projective element.
  EXPECT_TRUE(MatNear(m, Matrix4x4G(1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 7, 8, 9, 1), 0));
}

TEST(Matrix4x4G, ScaleGetterAndSetter) {
  Matrix4x4G m = Matrix4x4G::TRS({1, 2, 3}, QuaternionG::AngleAxis(40, {1, 1, 0}), {2, 3, 4});
  EXPECT_TRUE(VecNear(m.scale(), {2, 3, 4}));
  // Values are planted in the projective column so that the zero checks after SetScale prove it
  // was cleared.
  m.m03 = 0.5f;
  m.m13 = 0.25f;
  m.m23 = 0.125f;
  // SetScale replaces the old scale instead of multiplying it. Going from (2, 3, 4) to (1, 0.5, 8)
  // changes the rows by factors of 0.5, 1/6 and 2.
  m.SetScale({1, 0.5f, 8});
  EXPECT_TRUE(VecNear(m.scale(), {1, 0.5f, 8}));
  EXPECT_EQ(m.m03, 0.0f);
  EXPECT_EQ(m.m13, 0.0f);
  EXPECT_EQ(m.m23, 0.0f);
  // Stretching a row along itself keeps its direction, so the rotation must survive the change of
  // scale.
  EXPECT_TRUE(QuatNear(m.rotation(), QuaternionG::AngleAxis(40, {1, 1, 0})));

  // A collapsed row has no direction to scale along and stays as it is.
  Matrix4x4G flat = Matrix4x4G::identity;
  // Bringing a row of length 1e-6 to length 2 would mean multiplying it by two million, turning
  // rounding noise into an axis.
  flat.SetYAxis({0, 1e-6f, 0});
  flat.SetScale({2, 2, 2});
  EXPECT_EQ(flat.yAxis(), Vector3G(0, 1e-6f, 0));
  EXPECT_EQ(flat.xAxis(), Vector3G(2, 0, 0));
}

TEST(Matrix4x4GTRS, RowsAreTheRotatedScaledAxes) {
  const std::vector<QuaternionG> rotations = {
      QuaternionG::identity, QuaternionG::AngleAxis(90, Vector3G::up), QuaternionG::AngleAxis(33, {1, -2, 0.5f}),
      QuaternionG::Euler(10, 250, -70)};
  // The negative z scale covers mirroring: the z row then points against the rotated forward axis,
  // with length 3.
  const Vector3G t(4, -5, 6), s(2, 0.5f, -3);
  for (const QuaternionG& q : rotations) {
    SCOPED_TRACE(q.ToString());
    const Matrix4x4G m = Matrix4x4G::TRS(t, q, s);
    EXPECT_TRUE(VecNear(m.xAxis(), (q * Vector3G::right) * s.x));
    EXPECT_TRUE(VecNear(m.yAxis(), (q * Vector3G::up) * s.y));
    EXPECT_TRUE(VecNear(m.zAxis(), (q * Vector3G::forward) * s.z));
    EXPECT_EQ(m.position(), t);
    EXPECT_EQ(m.m03, 0.0f);
    EXPECT_EQ(m.m13, 0.0f);
    EXPECT_EQ(m.m23, 0.0f);
    EXPECT_EQ(m.m33, 1.0f);
    // Scale, then rotate, then translate.
    const Vector3G p(1, 2, 3);
    EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(p), q * Vector3G(p.x * s.x, p.y * s.y, p.z * s.z) + t, 1e-4f));

    // The angle-axis overloads must build the same matrix as the quaternion one. For the identity
    // the pair is angle 0 with a zero axis, which still has to give an unrotated matrix.
    const AngleAxisG aa = q.angleAxis();
    EXPECT_TRUE(MatNear(Matrix4x4G::TRS(t, aa, s), m, 1e-5f));
    Matrix4x4G n;
    n.SetTRS(t, aa, s);
    EXPECT_TRUE(MatNear(n, m, 1e-5f));
  }
}

TEST(Matrix4x4G, ProductAppliesTheRightOperandFirst) {
  const Vector3G t(1, 2, 3), u(10, 20, 30);
  // Two pure translations commute, so this pair shows that positions add, to (11, 22, 33), but
  // says nothing about order. The turn and shift pair below settles that.
  const Matrix4x4G a = Matrix4x4G::TRS(t, QuaternionG::identity, Vector3G::one);
  const Matrix4x4G b = Matrix4x4G::TRS(u, QuaternionG::identity, Vector3G::one);
  EXPECT_EQ((a * b).position(), t + u);
  EXPECT_EQ(a.MultiplyPoint3x4(Vector3G::zero), a.position());

  // Turn then shift differs from shift then turn.
  const Matrix4x4G turn = Matrix4x4G::TRS(Vector3G::zero, QuaternionG::AngleAxis(90, Vector3G::up), Vector3G::one);
  const Matrix4x4G shift = Matrix4x4G::TRS({0, 0, 5}, QuaternionG::identity, Vector3G::one);
  const Vector3G p(0, 0, 1);
  // The shift takes (0, 0, 1) to (0, 0, 6), and the quarter turn about up then carries forward
  // onto right, giving (6, 0, 0).
  EXPECT_TRUE(VecNear((turn * shift).MultiplyPoint3x4(p), {6, 0, 0}));  // shift first
  // The turn takes (0, 0, 1) to (1, 0, 0) first, and the shift then adds 5 along z without being
  // turned itself.
  EXPECT_TRUE(VecNear((shift * turn).MultiplyPoint3x4(p), {1, 0, 5}));  // turn first
  EXPECT_TRUE(VecNear((turn * shift) * p, turn.MultiplyPoint3x4(shift.MultiplyPoint3x4(p))));

  // Append puts its argument on the right of the product and Prepend on the left. An appended
  // matrix therefore acts on a point before the transform already held.
  Matrix4x4G appended = turn;
  appended.Append(shift);  // shift first
  EXPECT_TRUE(MatNear(appended, turn * shift));
  Matrix4x4G prepended = turn;
  prepended.Prepend(shift);  // turn first
  EXPECT_TRUE(MatNear(prepended, shift * turn));
}

TEST(Matrix4x4G, ProductSumFormula) {
  const Matrix4x4G a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  const Matrix4x4G b(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);
  const Matrix4x4G r = a * b;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      // Points act as row vectors, so the stored elements of a * b are the rows of b times the
      // columns of a. For r(0, 0) that is (2, 0, 1, 0) with (1, 5, 9, 13), or 2 + 9 = 11; the
      // textbook order would give 5. Small integers keep the float sums exact.
      for (int k = 0; k < 4; ++k) sum += b.Get(i, k) * a.Get(k, j);
      EXPECT_EQ(r.Get(i, j), sum) << i << j;
    }
  }
}

TEST(Matrix4x4G, PointAndVectorForms) {
  // Projective column set so MultiplyPoint's divide shows.
  const Matrix4x4G m(1, 0, 0, 1, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 2);
  const Vector3G p(1, 1, 1);
  // sums (5, 7, 9), w = 1*1 + 2 = 3
  EXPECT_EQ(m.MultiplyPoint3x4(p), Vector3G(5, 7, 9));
  EXPECT_EQ(m.MultiplyPoint3x4(1, 1, 1), Vector3G(5, 7, 9));
  // Only MultiplyPoint uses the fourth column: it divides the sums by w = 3, while the 3x4 form
  // ignores w.
  EXPECT_TRUE(VecNear(m.MultiplyPoint(p), {5.0f / 3, 7.0f / 3, 3}));
  EXPECT_TRUE(VecNear(m.MultiplyPoint(1, 1, 1), {5.0f / 3, 7.0f / 3, 3}));
  // A direction takes no part of the position row (4, 5, 6), so only the diagonal 1, 2, 3 remains.
  EXPECT_EQ(m.MultiplyVector(p), Vector3G(1, 2, 3));
  EXPECT_EQ(m.MultiplyVector(1, 1, 1), Vector3G(1, 2, 3));
  Vector3G out;
  // One out variable is reused by the three forms, so each call must overwrite it completely.
  m.MultiplyPoint3x4(p, out);
  EXPECT_EQ(out, Vector3G(5, 7, 9));
  m.MultiplyPoint(p, out);
  EXPECT_TRUE(VecNear(out, {5.0f / 3, 7.0f / 3, 3}));
  m.MultiplyVector(p, out);
  EXPECT_EQ(out, Vector3G(1, 2, 3));
  // The operator is the form without the divide, so it is unsuitable for projective matrices.
  EXPECT_EQ(m * p, m.MultiplyPoint3x4(p));
}

TEST(Matrix4x4G, Transpose) {
  const Matrix4x4G m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const Matrix4x4G t = m.transposed();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.Get(r, c), m.Get(c, r));
  }
  Matrix4x4G n = m;
  // Working in place must not overwrite an element before its mirror has been read; comparing with
  // the copy would reveal that.
  n.Transpose();
  EXPECT_TRUE(MatNear(n, t, 0));
}

TEST(Matrix4x4G, Determinant) {
  struct Case {
    Matrix4x4G m;
    float det;
  };
  // For a TRS matrix the determinant is the product of the scales, 2 * 3 * 4 = 24. Rotation
  // contributes 1, translation nothing, and one negative scale flips the sign.
  const std::vector<Case> cases = {
      {Matrix4x4G::identity, 1},
      {Matrix4x4G::TRS({5, 6, 7}, QuaternionG::AngleAxis(70, {1, 1, 1}), {2, 3, 4}), 24},
      {Matrix4x4G::TRS({5, 6, 7}, QuaternionG::AngleAxis(70, {1, 1, 1}), {2, -3, 4}), -24},
      // Triangular, projective column in use: product of the diagonal.
      {Matrix4x4G(2, 0, 0, 0, 1, 3, 0, 0, 4, 5, 0.5f, 0, 7, 8, 9, -1), -3},
      // Two rows swapped.
      {Matrix4x4G(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -1},
      // Dense, expanded by hand along the first row.
      {Matrix4x4G(1, 2, 0, 1, 3, 1, 2, 0, 0, 4, 1, 2, 2, 0, 3, 1), -21},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.m.determinant(), c.det, 1e-4f) << ::testing::PrintToString(c.m);
  // Along its first row this matrix expands to 1 * -13 - 2 * -7 + 0 - 1 * 22 = -21.
  const Matrix4x4G& dense = cases.back().m;
  const Matrix4x4G other(2, 1, 0, 0, 0, 1, 3, 1, 1, 0, 2, 0, 0, 2, 1, 1);
  // The other determinant is 2 * -2 - 1 * -2 = -2, so both sides should be 42. The rule holds for
  // either operand order and does not depend on the product convention.
  EXPECT_NEAR((dense * other).determinant(), dense.determinant() * other.determinant(), 1e-3f);
}

TEST(Matrix4x4GInverse, UndoesTheTransform) {
  std::vector<Matrix4x4G> matrices = AffineSamples();
  // A projective one, for the full inverse only.
  matrices.push_back(Matrix4x4G(1, 2, 0, 1, 3, 1, 2, 0, 0, 4, 1, 2, 2, 0, 3, 1));
  for (const Matrix4x4G& m : matrices) {
    SCOPED_TRACE(::testing::PrintToString(m));
    // Both orders are checked.
    EXPECT_TRUE(MatNear(m * m.inverse(), Matrix4x4G::identity, 1e-4f));
    EXPECT_TRUE(MatNear(m.inverse() * m, Matrix4x4G::identity, 1e-4f));
    Matrix4x4G n = m;
    EXPECT_TRUE(n.Invert());
    // The in-place and returning forms must agree to the last element, so they cannot drift apart.
    EXPECT_TRUE(MatNear(n, m.inverse(), 0));
  }
}

TEST(Matrix4x4GInverse, FastFormMatchesTheFullOneOnAffineMatrices) {
  for (const Matrix4x4G& m : AffineSamples()) {
    SCOPED_TRACE(::testing::PrintToString(m));
    EXPECT_TRUE(MatNear(m.inverseFast(), m.inverse(), 1e-5f));
    const Vector3G p(3, -2, 7);
    // A round trip through a point tests the inverted translation too: the inverse has to undo the
    // position in the turned and scaled frame, not merely negate it.
    EXPECT_TRUE(VecNear(m.inverseFast().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
    Matrix4x4G n = m;
    EXPECT_TRUE(n.InvertFast());
    EXPECT_TRUE(MatNear(n, m.inverseFast(), 0));
  }
  // Whatever the input's projective column, the result is affine.
  const Matrix4x4G skewed(1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
  // The true inverse of this matrix has m03 = -1, so the zero below shows that the fast form
  // ignores the projective column. Its result is an inverse only for affine input.
  const Matrix4x4G f = skewed.inverseFast();
  EXPECT_EQ(f.m03, 0.0f);
  EXPECT_EQ(f.m13, 0.0f);
  EXPECT_EQ(f.m23, 0.0f);
  EXPECT_EQ(f.m33, 1.0f);
}

TEST(Matrix4x4GInverse, SingularMatrices) {
  // What decides is the determinant, not the length of a single row.
  const std::vector<Matrix4x4G> singular = {
      kZero,
      Matrix4x4G::TRS({1, 2, 3}, QuaternionG::AngleAxis(20, Vector3G::up), {1, 0, 1}),
      // |det| = 8e-6, below 1e-5 although nothing collapsed.
      Matrix4x4G::TRS({1, 2, 3}, QuaternionG::identity, {0.02f, 0.02f, 0.02f}),
  };
  for (const Matrix4x4G& m : singular) {
    SCOPED_TRACE(::testing::PrintToString(m));
    // Failure has two faces: the returning forms give the zero matrix, while the in-place forms
    // return false and leave the matrix untouched. A caller that ignores the bool therefore goes
    // on with the original transform.
    EXPECT_TRUE(MatNear(m.inverse(), kZero, 0));
    EXPECT_TRUE(MatNear(m.inverseFast(), kZero, 0));
    Matrix4x4G n = m;
    EXPECT_FALSE(n.Invert());
    EXPECT_TRUE(MatNear(n, m, 0));
    // This reuses n, which still equals m only because the failed Invert changed nothing.
    EXPECT_FALSE(n.InvertFast());
    EXPECT_TRUE(MatNear(n, m, 0));
  }
  // Just above the cut-off still inverts.
  Matrix4x4G small = Matrix4x4G::TRS({1, 2, 3}, QuaternionG::identity, {0.03f, 0.03f, 0.03f});
  // Here the determinant is 0.03 cubed, or 2.7e-5, just over 1e-5. The limit is absolute, so a
  // uniform scale of roughly 0.0215 is the smallest that inverts.
  EXPECT_TRUE(small.Invert());
  EXPECT_NEAR(small.m00, 1.0f / 0.03f, 1e-3f);
}

TEST(Matrix4x4GRotation, RecoversTheQuaternionOnEveryBranch) {
  struct Case {
    const char* branch;
    QuaternionG q;
  };
  // 179.9 degrees leaves w = 0.00087, so the trace 4w^2 is below Epsilon and
  // the largest diagonal element picks the branch, with a w to get right.
  const std::vector<Case> cases = {
      {"trace", QuaternionG::AngleAxis(30, {1, 2, 3})},
      {"trace", QuaternionG::AngleAxis(-120, {0, 1, 0})},
      {"x", QuaternionG::AngleAxis(179.9f, {1, 0.3f, -0.2f})},
      {"x", QuaternionG::AngleAxis(180, Vector3G::right)},
      {"y", QuaternionG::AngleAxis(179.9f, {0.2f, -1, 0.3f})},
      {"y", QuaternionG::AngleAxis(180, Vector3G::up)},
      {"z", QuaternionG::AngleAxis(179.9f, {-0.3f, 0.2f, 1})},
      {"z", QuaternionG::AngleAxis(180, Vector3G::forward)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.branch) + " " + c.q.ToString());
    // The uneven scale matters most: it changes which diagonal element is largest unless the rows
    // are brought to unit length before the branch is chosen.
    for (const Vector3G& s : {Vector3G::one, Vector3G(2, 2, 2), Vector3G(0.5f, 3, 1.5f)}) {
      const Matrix4x4G m = Matrix4x4G::TRS({7, 8, 9}, c.q, s);
      const QuaternionG r = m.rotation();
      EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-5f);
      // A matrix cannot tell q from -q, so the sign of the recovered quaternion is not compared.
      EXPECT_TRUE(SameRotation(r, c.q, 2e-5f)) << "scale " << s.ToString();
    }
  }
}

TEST(Matrix4x4GRotation, ScaledMatrixKeepsItsAngle) {
  // A 90-degree yaw at uniform scale 2 is still 90 degrees.
  const Matrix4x4G m = Matrix4x4G::TRS(Vector3G::zero, QuaternionG::AngleAxis(90, Vector3G::up), {2, 2, 2});
  // With the scale left in, the diagonal (0, 2, 0) would give a cosine of (2 - 1) / 2 = 0.5 and an
  // angle of 60 degrees.
  EXPECT_NEAR(m.angleAxis().angle, 90.0f, 1e-3f);
  EXPECT_TRUE(VecNear(m.angleAxis().axis, Vector3G::up, 1e-5f));
}

TEST(Matrix4x4GRotation, SettersKeepPositionAndScale) {
  Matrix4x4G m = Matrix4x4G::TRS({1, 2, 3}, QuaternionG::AngleAxis(10, Vector3G::right), {2, 3, 4});
  const QuaternionG q = QuaternionG::AngleAxis(75, {0, 1, 1});
  // The scale exists only as the lengths of the rows that are being replaced, so it has to be
  // carried over from the old rows to the new ones.
  m.SetRotation(q);
  EXPECT_TRUE(MatNear(m, Matrix4x4G::TRS({1, 2, 3}, q, {2, 3, 4}), 1e-5f));

  // This starts from the result of SetRotation, so a scale or position lost there would show here
  // too.
  m.set_angleAxis(AngleAxisG(-40, 1, 0, 0));
  EXPECT_TRUE(MatNear(m, Matrix4x4G::TRS({1, 2, 3}, QuaternionG::AngleAxis(-40, Vector3G::right), {2, 3, 4}), 1e-5f));
  const AngleAxisG aa = m.angleAxis();  // -40 about right reads as 40 about -right
  EXPECT_NEAR(aa.angle, 40.0f, 1e-3f);
  EXPECT_TRUE(VecNear(aa.axis, -Vector3G::right, 1e-5f));
}

TEST(Matrix4x4G, LookAtPlacesAnObjectAtEye) {
  // Eye and target differ only in z, so the object already faces the right way and the rotation
  // must be the identity. The result places an object in the world; it is not a view matrix, which
  // would be the inverse.
  const Vector3G eye(1, 2, 3), target(1, 2, 10);
  const Matrix4x4G m = Matrix4x4G::LookAt(eye, target, Vector3G::up);
  EXPECT_TRUE(MatNear(m, Matrix4x4G::TRS(eye, QuaternionG::identity, Vector3G::one)));

  // The up vector has length 2, which must not leak into the axes.
  const Matrix4x4G side = Matrix4x4G::LookAt(eye, {5, 2, 3}, {0, 2, 0});
  EXPECT_TRUE(VecNear(side.zAxis(), Vector3G::right));
  // The x axis is the cross product of up and the new z axis: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  EXPECT_TRUE(VecNear(side.xAxis(), -Vector3G::forward));
  EXPECT_TRUE(VecNear(side.yAxis(), Vector3G::up));
  // The object's own forward point lands one unit towards the target.
  EXPECT_TRUE(VecNear(side.MultiplyPoint3x4(Vector3G::forward), eye + Vector3G::right));
  EXPECT_EQ(side.m03, 0.0f);
  EXPECT_EQ(side.m13, 0.0f);
  EXPECT_EQ(side.m23, 0.0f);
  EXPECT_EQ(side.m33, 1.0f);
}

}  // namespace
