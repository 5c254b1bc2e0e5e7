/*
 * Pins down the arithmetic, geometry and comparison rules of Vector3G. Exact comparison is used
 * where small numbers or a returned argument leave no rounding, and VecNear or a tolerance where
 * roots and trigonometry do. Several cases sit on purpose at thresholds: very short vectors,
 * parallel vectors and cosines just above 1. The random direction tests draw from the engine-wide
 * source, so they seed it first to give the same results on each run.
 */
#include "math/vector3g.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "math_test_support.h"

namespace {

TEST(Vector3G, ClassValuesFollowTheLeftHandedFrame) {
  EXPECT_EQ(Vector3G::zero, Vector3G(0, 0, 0));
  EXPECT_EQ(Vector3G::one, Vector3G(1, 1, 1));
  EXPECT_EQ(Vector3G::right, Vector3G(1, 0, 0));
  EXPECT_EQ(Vector3G::up, Vector3G(0, 1, 0));
  EXPECT_EQ(Vector3G::forward, Vector3G(0, 0, 1));
  // The axes form a cycle in which each is the cross product of the next two: up x forward has x =
  // 1 * 1 - 0 * 0 = 1, which is right. Swapping the operands would flip the sign.
  EXPECT_EQ(Vector3G::Cross(Vector3G::up, Vector3G::forward), Vector3G::right);
  EXPECT_EQ(Vector3G::Cross(Vector3G::forward, Vector3G::right), Vector3G::up);
  EXPECT_EQ(Vector3G::Cross(Vector3G::right, Vector3G::up), Vector3G::forward);
  EXPECT_EQ(Vector3G(4, 5), Vector3G(4, 5, 0));
}

TEST(Vector3G, CrossProductFormula) {
  const Vector3G a(1, 2, 3), b(-4, 5, 0.5f);
  // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
  EXPECT_EQ(Vector3G::Cross(a, b), Vector3G(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4));
  EXPECT_EQ(Vector3G::Cross(b, a), -Vector3G::Cross(a, b));
}

// Normalize works in place and returns the length the vector had before, while normalized() gives
// a copy. Both must apply the same threshold, which is compared with the squared length.
TEST(Vector3G, NormalizeReturnsLengthAndLeavesTinyVectorsAlone) {
  struct Case {
    Vector3G in;
    float length;
    Vector3G out;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, 0.0f, {0, 0, 0}},
      {{3, 4, 0}, 5.0f, {0.6f, 0.8f, 0}},
      {{0, -2, 0}, 2.0f, {0, -1, 0}},
      // squared length 1e-12 < 1e-10: untouched, and 0 comes back
      {{1e-6f, 0, 0}, 0.0f, {1e-6f, 0, 0}},
      // squared length 1e-8: long enough to normalize
      {{0, 0, 1e-4f}, 1e-4f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Vector3G v = c.in;
    // The tolerance is tight enough to tell a returned 0 from the real length 1e-6 of the
    // untouched vector.
    EXPECT_NEAR(v.Normalize(), c.length, 1e-9f) << c.in.ToString();
    EXPECT_TRUE(VecNear(v, c.out, 1e-6f)) << c.in.ToString();
    EXPECT_TRUE(VecNear(c.in.normalized(), c.out, 1e-6f)) << c.in.ToString();
  }
  EXPECT_FLOAT_EQ(Vector3G(2, 3, 6).magnitude(), 7.0f);
  EXPECT_FLOAT_EQ(Vector3G(2, 3, 6).sqrMagnitude(), 49.0f);
}

TEST(Vector3G, ArithmeticAndInPlaceForms) {
  const Vector3G a(1, 2, 3), b(4, -5, 6);
  EXPECT_EQ(a + b, Vector3G(5, -3, 9));
  EXPECT_EQ(a - b, Vector3G(-3, 7, -3));
  EXPECT_EQ(-a, Vector3G(-1, -2, -3));
  EXPECT_EQ(a * 2.0f, Vector3G(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3G(2, 4, 6));
  // Division is multiplication by the reciprocal, which differs from true
  // division in the last bit for these values.
  const Vector3G v(5, 7, 10);
  // Guards the next check: if both ways rounded alike here, that check would also pass for true
  // division.
  ASSERT_NE(5.0f / 3.0f, 5.0f * (1.0f / 3.0f));
  EXPECT_EQ(v / 3.0f, v * (1.0f / 3.0f));

  Vector3G m = a;
  // Each step starts from the result of the one before. Adding and then subtracting b gives back
  // exactly a because these small whole numbers have no rounding error in a float.
  m.IncrementBy(b);
  EXPECT_EQ(m, a + b);
  m.DecrementBy(b);
  EXPECT_EQ(m, a);
  m.ScaleBy(-2.0f);
  EXPECT_EQ(m, Vector3G(-2, -4, -6));
  m.Negate();
  EXPECT_EQ(m, Vector3G(2, 4, 6));
  m.Set(7, 8, 9);
  EXPECT_EQ(m, Vector3G(7, 8, 9));
  EXPECT_NE(m, Vector3G(7, 8, 9.0001f));
}

TEST(Vector3G, DotDistanceMinMax) {
  // The difference is (-3, -4, 0), so the squared distance is 9 + 16 = 25 and the distance 5. The
  // dot product, 4 + 12 + 9, happens to be 25 too.
  const Vector3G a(1, 2, 3), b(4, 6, 3);
  EXPECT_FLOAT_EQ(Vector3G::Dot(a, b), 25.0f);
  EXPECT_FLOAT_EQ(Vector3G::Distance(a, b), 5.0f);
  EXPECT_FLOAT_EQ(Vector3G::SqrDistance(a, b), 25.0f);
  // Min and Max choose per component, so the result can mix both inputs: here x comes from the
  // first vector and y and z from the second.
  EXPECT_EQ(Vector3G::Min(Vector3G(1, 5, -3), Vector3G(2, -5, -4)), Vector3G(1, -5, -4));
  EXPECT_EQ(Vector3G::Max(Vector3G(1, 5, -3), Vector3G(2, -5, -4)), Vector3G(2, 5, -3));
}

TEST(Vector3G, AngleInDegrees) {
  struct Case {
    Vector3G a, b;
    float degrees;
  };
  // The inputs need not be unit length: (2, 0, 0) and (5, 5, 0) have dot product 10 and lengths 2
  // and about 7.07, so the cosine is about 0.707 and the angle 45.
  const std::vector<Case> cases = {
      {Vector3G::right, Vector3G::up, 90},
      {Vector3G::right, -Vector3G::right, 180},
      {{2, 0, 0}, {5, 5, 0}, 45},
      {{0, 3, 0}, {0, 3, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3G::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a.ToString() << " " << c.b.ToString();
  }
}

TEST(Vector3G, AngleOfAVectorWithItselfIsZeroNotNaN) {
  // This vector's normalized copy dotted with itself rounds to 1.00000012;
  // acos of that would be NaN.
  const Vector3G v(0.37f, 1.11f, -2.5f);
  const Vector3G n = v.normalized();
  // Confirms that the rounding really happens for this vector; otherwise the test would pass
  // without reaching the case where the cosine has to be limited to 1.
  ASSERT_GT(Vector3G::Dot(n, n), 1.0f);
  EXPECT_EQ(Vector3G::Angle(v, v), 0.0f);
  EXPECT_NEAR(Vector3G::Angle(v, -v), 180.0f, 1e-3f);
}

TEST(Vector3G, LerpClampsT) {
  const Vector3G from(0, 10, -4), to(10, 20, 4);
  struct Case {
    float t;
    Vector3G expected;
  };
  // At t = 0.25 the result is a quarter of the way, for example x = 0 + 0.25 * 10 = 2.5. Values of
  // t outside 0 to 1 give the nearer end, with no extrapolation.
  const std::vector<Case> cases = {
      {0.0f, from}, {0.25f, {2.5f, 12.5f, -2}}, {1.0f, to}, {1.5f, to}, {-3.0f, from},
  };
  for (const Case& c : cases) EXPECT_TRUE(VecNear(Vector3G::Lerp(from, to, c.t), c.expected)) << "t=" << c.t;
}

TEST(Vector3G, RotateTurnsFromTowardsTo) {
  // t is the fraction of the angle between the vectors: half of 90 degrees is 45, whose sine and
  // cosine are both sqrt(0.5).
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(VecNear(Vector3G::Rotate(Vector3G::forward, Vector3G::right, 0.5f), {h, 0, h}));
  EXPECT_TRUE(VecNear(Vector3G::Rotate(Vector3G::forward, Vector3G::right, 1.0f), Vector3G::right));
  EXPECT_TRUE(VecNear(Vector3G::Rotate(Vector3G::forward, Vector3G::right, 0.0f), Vector3G::forward));
  // The length of `from` is kept, not that of `to`.
  EXPECT_TRUE(VecNear(Vector3G::Rotate(Vector3G(0, 2, 0), Vector3G(0, 0, 5), 1.0f), {0, 0, 2}));
}

// A cross product this short gives no usable rotation axis, so `to` comes back as it is, with its
// own length and even at t = 0. The test is on the raw product, so short inputs at right angles
// fall under it too: (0.1, 0, 0) x (0, 0.1, 0) is (0, 0, 0.01).
TEST(Vector3G, RotateOfParallelVectorsYieldsToForEveryT) {
  const std::vector<std::pair<Vector3G, Vector3G>> pairs = {
      {{0, 0, 1}, {0, 0, 3}},
      {{1, 1, 0}, {-2, -2, 0}},  // opposite
      // Not parallel, but the raw cross product is short: |cross|^2 = 1e-4.
      {{0.1f, 0, 0}, {0, 0.1f, 0}},
  };
  for (const auto& [from, to] : pairs) {
    for (float t : {0.0f, 0.3f, 1.0f, 2.0f}) {
      EXPECT_EQ(Vector3G::Rotate(from, to, t), to) << from.ToString() << " t=" << t;
    }
  }
}

TEST(Vector3G, RandomDirectionStaysWithinTheCone) {
  engine::Random::SeedAll(1234);
  const Vector3G direction(0, 3, 4);  // not unit on purpose
  const Vector3G d = direction.normalized();
  float widest = 0.0f;
  for (int i = 0; i < 500; ++i) {
    const Vector3G r = Vector3G::RandomDirection(direction, 30.0f);
    ASSERT_NEAR(r.magnitude(), 1.0f, 1e-5f);
    const float angle = Vector3G::Angle(r, d);
    // The angle argument is the largest deviation from the axis, not the full opening of the cone.
    // The small slack covers rounding in Angle.
    ASSERT_LE(angle, 30.0f + 1e-3f);
    widest = std::fmax(widest, angle);
  }
  EXPECT_GT(widest, 28.0f);  // the whole cone is used, not just its centre
  EXPECT_TRUE(VecNear(Vector3G::RandomDirection(direction, 0.0f), d));
}

TEST(Vector3G, RandomDirectionIsRepeatableForASeed) {
  engine::Random::SeedAll(99);
  const Vector3G first = Vector3G::RandomDirection(Vector3G::forward, 45.0f);
  const Vector3G second = Vector3G::RandomDirection(Vector3G::forward, 45.0f);
  // Seeding again rewinds the source, so the same calls in the same order must repeat both
  // results. The last check shows that successive draws do differ.
  engine::Random::SeedAll(99);
  EXPECT_EQ(Vector3G::RandomDirection(Vector3G::forward, 45.0f), first);
  EXPECT_EQ(Vector3G::RandomDirection(Vector3G::forward, 45.0f), second);
  EXPECT_NE(first, second);
}

TEST(Vector3G, ComponentWiseComparisons) {
  struct Case {
    Vector3G a, b;
    bool lessAll, lessEqualAll, greaterAll, greaterEqualAll, lessAny, lessEqualAny, greaterAny, greaterEqualAny;
  };
  // The All forms need three matching components, the Any forms just one. In (2, 0, 2) against (1,
  // 1, 1) the components disagree, so each All form is false and each Any form true; LessAll is
  // therefore not the opposite of GreaterEqualAll. In (0, 1, 0) the equal y separates the strict
  // forms from those that accept equality.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {1, 1, 1}, true, true, false, false, true, true, false, false},
      {{1, 1, 1}, {1, 1, 1}, false, true, false, true, false, true, false, true},
      {{0, 1, 0}, {1, 1, 1}, false, true, false, false, true, true, false, true},
      {{2, 0, 2}, {1, 1, 1}, false, false, false, false, true, true, true, true},
      {{2, 2, 2}, {1, 1, 1}, false, false, true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
    EXPECT_EQ(Vector3G::LessAll(c.a, c.b), c.lessAll);
    EXPECT_EQ(Vector3G::LessEqualAll(c.a, c.b), c.lessEqualAll);
    EXPECT_EQ(Vector3G::GreaterAll(c.a, c.b), c.greaterAll);
    EXPECT_EQ(Vector3G::GreaterEqualAll(c.a, c.b), c.greaterEqualAll);
    EXPECT_EQ(Vector3G::LessAny(c.a, c.b), c.lessAny);
    EXPECT_EQ(Vector3G::LessEqualAny(c.a, c.b), c.lessEqualAny);
    EXPECT_EQ(Vector3G::GreaterAny(c.a, c.b), c.greaterAny);
    EXPECT_EQ(Vector3G::GreaterEqualAny(c.a, c.b), c.greaterEqualAny);
  }
}

}  // namespace
