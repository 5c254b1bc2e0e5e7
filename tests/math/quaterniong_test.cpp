/*
 * Fixes the quaternion conventions: components in the order x, y, z, w, angles in degrees, a * b
 * applying b first, and a positive quarter turn about up carrying forward to right. Later tests
 * build on these: Euler angles compose single-axis turns, Integrate multiplies small turns on the
 * left, and LookRotation must agree with Matrix4x4G::LookAt. Inversion and vector rotation expect
 * unit input and do not normalize it, while normalized, the Slerp blend near a dot of 1 and the
 * angle getter do. QuatNear is used where the sign matters and SameRotation where either sign is
 * acceptable.
 */
#include "math/quaterniong.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "math/matrix4x4g.h"
#include "math_test_support.h"

namespace {

// Sine and cosine of 45 degrees, the half angle of a quarter turn.
const float kH = std::sqrt(0.5f);

TEST(QuaternionG, AngleAxisTurnsTheFrameAxes) {
  struct Case {
    float angle;
    Vector3G axis, v, expected;
  };
  // The first four rows fix the direction of positive turns about each axis; changing one sign
  // convention would break them.
  const std::vector<Case> cases = {
      {90, Vector3G::up, Vector3G::forward, Vector3G::right},
      {90, Vector3G::right, Vector3G::up, Vector3G::forward},
      {90, Vector3G::right, Vector3G::forward, -Vector3G::up},
      {90, Vector3G::forward, Vector3G::right, Vector3G::up},
      {180, Vector3G::up, Vector3G::right, -Vector3G::right},
      {-90, Vector3G::up, Vector3G::forward, -Vector3G::right},
      {90, {0, 5, 0}, Vector3G::forward, Vector3G::right},  // axis length does not matter
      {120, {1, 1, 1}, Vector3G::right, Vector3G::up},      // cycles the axes
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VecNear(QuaternionG::AngleAxis(c.angle, c.axis) * c.v, c.expected))
        << c.angle << " about " << c.axis.ToString();
  }
  // The half angle goes into the components: sin 45 on the axis and cos 45 in w.
  EXPECT_TRUE(QuatNear(QuaternionG::AngleAxis(90, Vector3G::up), {0, kH, 0, kH}));
  QuaternionG q;
  q.SetAngleAxis(90, Vector3G::up);
  EXPECT_EQ(q, QuaternionG::AngleAxis(90, Vector3G::up));
}

TEST(QuaternionG, AngleAxisWithANearZeroAxisUsesItUnnormalized) {
  const QuaternionG q = QuaternionG::AngleAxis(180, Vector3G(1e-6f, 0, 0));
  // The half angle is 90 degrees, so x is the sine, 1, times the raw 1e-6; normalizing the axis
  // would have made it 1. The result is far from unit length.
  EXPECT_NEAR(q.x, 1e-6f, 1e-12f);
  EXPECT_NEAR(q.w, 0.0f, 1e-6f);
}

TEST(QuaternionG, AngleAxisGetter) {
  struct Case {
    QuaternionG q;
    float angle;
    Vector3G axis;
  };
  // The angle is twice acos(w), so it runs from 0 to 360 and the sign of w matters. With w =
  // -0.9659258 the half angle is 165 degrees and the angle 330, not -30. Turning by -30 gives w >
  // 0, which reads as 30 about the opposite axis.
  const std::vector<Case> cases = {
      {QuaternionG::identity, 0, {0, 0, 0}},  // no rotation: the (zero) vector part as it is
      {QuaternionG::AngleAxis(90, Vector3G::up), 90, Vector3G::up},
      {QuaternionG::AngleAxis(270, {1, 1, 0}), 270, {kH, kH, 0}},
      {QuaternionG::AngleAxis(-30, Vector3G::forward), 30, -Vector3G::forward},  // w > 0: the short way
      {QuaternionG(0, 0, 0.258819f, -0.9659258f), 330, Vector3G::forward},
      {QuaternionG(0, 0, 0, 2), 0, {0, 0, 0}},        // w > 1: normalized first
      {QuaternionG(0, 2, 0, 2), 90, Vector3G::up},    // w > 1: normalized first
      {QuaternionG(0, -2, 0, -2), 270, -Vector3G::up},  // w < -1 too (else acos gives NaN)
  };
  for (const Case& c : cases) {
    const AngleAxisG aa = c.q.angleAxis();
    // Near w = 1 acos magnifies rounding, so the angle gets a wider tolerance than the components
    // do elsewhere.
    EXPECT_NEAR(aa.angle, c.angle, 2e-3f) << c.q.ToString();
    EXPECT_TRUE(VecNear(aa.axis, c.axis, 1e-4f)) << c.q.ToString();
  }
  // Round trip through the setter.
  QuaternionG q;
  // Half of 77 degrees has a positive cosine, so the sign survives the round trip and QuatNear is
  // enough.
  q.SetAngleAxis(QuaternionG::AngleAxis(77, {1, -2, 3}).angleAxis());
  EXPECT_TRUE(QuatNear(q, QuaternionG::AngleAxis(77, {1, -2, 3})));
}

TEST(QuaternionG, InverseIsTheConjugateWithoutNormalizing) {
  const QuaternionG q(1, 2, 3, 4);
  // The squared norm is 30, so the true inverse would be this divided by 30. The conjugate undoes
  // a rotation only for unit quaternions.
  EXPECT_EQ(q.inverse(), QuaternionG(-1, -2, -3, 4));
  QuaternionG m = q;
  m.Invert();
  EXPECT_EQ(m, q.inverse());
  m = q;
  // Negate flips w as well and keeps the rotation, whereas Invert keeps w and reverses it.
  m.Negate();
  EXPECT_EQ(m, QuaternionG(-1, -2, -3, -4));
  EXPECT_EQ(-q, m);
  const QuaternionG r = QuaternionG::AngleAxis(40, {0, 1, 1});
  EXPECT_TRUE(VecNear(r.inverse() * (r * Vector3G(1, 2, 3)), {1, 2, 3}));
}

TEST(QuaternionG, NormalizedFallsBackToIdentity) {
  struct Case {
    QuaternionG in, out;
  };
  // The third row's squared norm is below MathG::SqrEpsilon, 1e-10, so it counts as zero. The last
  // row keeps its negative w: normalizing does not choose between q and -q.
  const std::vector<Case> cases = {
      {{0, 0, 3, 4}, {0, 0, 0.6f, 0.8f}},
      {{0, 0, 0, 0}, QuaternionG::identity},
      {{1e-6f, 0, 0, 5e-6f}, QuaternionG::identity},  // squared norm 2.6e-11
      {{0, 0, 0, -2}, {0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(QuatNear(c.in.normalized(), c.out)) << c.in.ToString();
    QuaternionG q = c.in;
    q.Normalize();
    EXPECT_TRUE(QuatNear(q, c.out)) << c.in.ToString();
  }
}

TEST(QuaternionG, HamiltonProduct) {
  // The basis units show the sign of each cross term: i * j is k but j * i is -k, so swapping
  // operands is not harmless.
  const QuaternionG i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0), one(0, 0, 0, 1);
  EXPECT_EQ(i * j, k);
  EXPECT_EQ(j * i, -k);
  EXPECT_EQ(j * k, i);
  EXPECT_EQ(k * i, j);
  EXPECT_EQ(i * i, -one);
  // The four sums below come to (-4.5, 1, 17.5, 10). As a cross-check, its squared norm 427.5 is
  // the product of the squared norms 30 and 14.25.
  const QuaternionG a(1, 2, 3, 4), b(-2, 0.5f, 1, 3);
  // Worked by hand from the component formulas.
  EXPECT_TRUE(QuatNear(a * b, {1 * 3 + 4 * -2 + 2 * 1 - 3 * 0.5f, 4 * 0.5f - 1 * 1 + 2 * 3 + 3 * -2,
                               1 * 0.5f + 4 * 1 - 2 * -2 + 3 * 3, 4 * 3 - 1 * -2 - 2 * 0.5f - 3 * 1}));
}

TEST(QuaternionG, ProductRotatesByTheRightOperandFirst) {
  const QuaternionG yaw = QuaternionG::AngleAxis(90, Vector3G::up);
  const QuaternionG pitch = QuaternionG::AngleAxis(90, Vector3G::right);
  // forward -pitch-> down -yaw-> down; forward -yaw-> right -pitch-> right.
  EXPECT_TRUE(VecNear((yaw * pitch) * Vector3G::forward, -Vector3G::up));
  // This order gives a different direction, so the two checks together would catch swapped
  // operands.
  EXPECT_TRUE(VecNear((pitch * yaw) * Vector3G::forward, Vector3G::right));
  Vector3G out;
  (yaw * pitch).Rotate(Vector3G::forward, out);
  EXPECT_TRUE(VecNear(out, -Vector3G::up));
}

TEST(QuaternionG, VectorRotationIsTheLiteralSandwich) {
  // q (v, 0) q-bar scales by |q|^2 for a non-unit q: nothing normalizes.
  EXPECT_TRUE(VecNear(QuaternionG(0, 0, 0, 2) * Vector3G(1, 2, 3), {4, 8, 12}));
}

TEST(QuaternionG, ComponentArithmetic) {
  const QuaternionG a(1, 2, 3, 4), b(0.5f, -1, 2, 0);
  EXPECT_EQ(a + b, QuaternionG(1.5f, 1, 5, 4));
  EXPECT_EQ(a - b, QuaternionG(0.5f, 3, 1, 4));
  EXPECT_EQ(a * 2.0f, QuaternionG(2, 4, 6, 8));
  EXPECT_EQ(2.0f * a, QuaternionG(2, 4, 6, 8));
  // The expected value uses the reciprocal, which can differ in the last bit from dividing each
  // component by 3.
  EXPECT_EQ(QuaternionG(5, 7, 10, 1) / 3.0f, QuaternionG(5, 7, 10, 1) * (1.0f / 3.0f));
  QuaternionG m = a;
  m.IncrementBy(b);
  EXPECT_EQ(m, a + b);
  // These values are exact in binary, so adding b and taking it away again returns precisely a.
  m.DecrementBy(b);
  EXPECT_EQ(m, a);
  m.ScaleBy(0.5f);
  EXPECT_EQ(m, QuaternionG(0.5f, 1, 1.5f, 2));
  m.Set(1, 1, 1, 1);
  EXPECT_EQ(m, QuaternionG(1, 1, 1, 1));
}

TEST(QuaternionGSlerp, BlendsAlongTheArcWithoutClampingT) {
  const QuaternionG from = QuaternionG::identity;
  const QuaternionG to = QuaternionG::AngleAxis(60, Vector3G::up);
  struct Case {
    float t;
    float degrees;
  };
  // The angle grows in proportion to t, even outside [0, 1]: t = 2 gives 120 degrees. The dot here
  // is cos 30 = 0.866, low enough for the spherical path; a normalized linear blend would reach
  // only about 108 degrees at t = 2.
  const std::vector<Case> cases = {{0, 0}, {0.5f, 30}, {1, 60}, {2, 120}, {-0.5f, -30}};
  for (const Case& c : cases) {
    EXPECT_TRUE(QuatNear(QuaternionG::Slerp(from, to, c.t), QuaternionG::AngleAxis(c.degrees, Vector3G::up)))
        << "t=" << c.t;
    QuaternionG out;
    // The overload with an output parameter must give the same result as the returning one.
    QuaternionG::Slerp(from, to, c.t, out);
    EXPECT_EQ(out, QuaternionG::Slerp(from, to, c.t));
  }
}

TEST(QuaternionGSlerp, OppositeSignIsTheSameRotation) {
  const QuaternionG q = QuaternionG::AngleAxis(50, {1, 2, 0});
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f}) {
    // The dot of q and -q is -1. Unless the second operand is negated first, the angle between
    // them is pi and the spherical formula divides by a sine of about zero.
    EXPECT_TRUE(QuatNear(QuaternionG::Slerp(q, -q, t), q)) << "t=" << t;
  }
  // The flip also picks the short way round: 350 degrees is -10.
  const QuaternionG a = QuaternionG::AngleAxis(0, Vector3G::up);
  // Its w is cos 175, about -0.996, so the dot with the identity is negative and the flip applies.
  const QuaternionG b = QuaternionG::AngleAxis(350, Vector3G::up);
  EXPECT_TRUE(SameRotation(QuaternionG::Slerp(a, b, 0.5f), QuaternionG::AngleAxis(-5, Vector3G::up)));
}

TEST(QuaternionGSlerp, LinearPathFromADotOf0_95) {
  // Non-unit second operands along w make the two paths easy to tell apart:
  // the linear blend is renormalized to exactly (0, 0, 0, 1), the spherical
  // formula is not.
  const QuaternionG from = QuaternionG::identity;
  const QuaternionG atThreshold(0, 0, 0, 0.95f);
  // A dot of exactly 0.95 already takes the linear path: the blend gives w = 0.975, which
  // normalizing turns into 1.
  EXPECT_TRUE(QuatNear(QuaternionG::Slerp(from, atThreshold, 0.5f), QuaternionG::identity, 1e-6f));

  const QuaternionG below(0, 0, 0, 0.9499f);
  const float theta = std::acos(0.9499f);
  // This is the spherical formula at t = 0.5, where both weights are sin(theta / 2) / sin(theta);
  // it comes to about 0.9874.
  const float w = (std::sin(0.5f * theta) + 0.9499f * std::sin(0.5f * theta)) / std::sin(theta);
  EXPECT_NEAR(QuaternionG::Slerp(from, below, 0.5f).w, w, 1e-6f);
  // Guards the test itself: if w were close to 1, both paths would give nearly the same number and
  // the check above would prove nothing.
  EXPECT_LT(w, 0.99f);
}

TEST(QuaternionG, IntegrateStepsTheAngularVelocity) {
  // One step: identity + (0, 0, 2, 0) * identity * 0.05 = (0, 0, 0.1, 1), normalized.
  const QuaternionG step = QuaternionG::Integrate(QuaternionG::identity, {0, 0, 2}, 0.1f);
  EXPECT_TRUE(QuatNear(step, QuaternionG(0, 0, 0.1f, 1).normalized()));
  // Many small steps of pi/2 rad/s about up for 1 s make a quarter turn.
  QuaternionG q = QuaternionG::AngleAxis(30, Vector3G::right);
  // The velocity is multiplied on the left, so it turns about the world axes: the expected result
  // is the yaw applied after the starting pitch. On the right it would turn about the object's own
  // axes. Normalizing at each step keeps the length from growing over 10000 steps.
  for (int i = 0; i < 10000; ++i) q = QuaternionG::Integrate(q, {0, 1.5707964f, 0}, 1e-4f);
  EXPECT_TRUE(QuatNear(q, QuaternionG::AngleAxis(90, Vector3G::up) * QuaternionG::AngleAxis(30, Vector3G::right),
                       1e-3f));
}

TEST(QuaternionGEuler, AxesAndOrder) {
  struct Case {
    Vector3G angles, v, expected;
  };
  // The order is z, then x, then y, or y * x * z as a product. The rows with a single angle fix
  // the directions; those with two angles fix the order.
  const std::vector<Case> cases = {
      {{0, 90, 0}, Vector3G::forward, Vector3G::right},
      {{90, 0, 0}, Vector3G::up, Vector3G::forward},
      {{90, 0, 0}, Vector3G::forward, -Vector3G::up},
      {{0, 0, 90}, Vector3G::right, Vector3G::up},
      // z first (right -> up), then x (up -> forward).
      {{90, 0, 90}, Vector3G::right, Vector3G::forward},
      // z first (right -> up), then y leaves up alone.
      {{0, 90, 90}, Vector3G::right, Vector3G::up},
      // x before y: forward -> down, then y leaves down alone.
      {{90, 90, 0}, Vector3G::forward, -Vector3G::up},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VecNear(QuaternionG::Euler(c.angles.x, c.angles.y, c.angles.z) * c.v, c.expected, 1e-5f))
        << c.angles.ToString();
    EXPECT_TRUE(QuatNear(QuaternionG::Euler(c.angles), QuaternionG::Euler(c.angles.x, c.angles.y, c.angles.z)));
  }
}

TEST(QuaternionGEuler, AnglesComeBackInZeroTo360) {
  struct Case {
    QuaternionG q;
    Vector3G angles;
  };
  // Negative angles come back with 360 added, so -45 reads as 315. Near 360, floats are about 3e-5
  // apart, so -1e-7 + 360 rounds to exactly 360 and must be folded to 0.
  const std::vector<Case> cases = {
      {QuaternionG::identity, {0, 0, 0}},
      {QuaternionG::AngleAxis(90, Vector3G::up), {0, 90, 0}},
      {QuaternionG::AngleAxis(-90, Vector3G::right), {270, 0, 0}},
      {QuaternionG::AngleAxis(-45, Vector3G::forward), {0, 0, 315}},
      {QuaternionG::Euler(30, 200, -45), {30, 200, 315}},
      {QuaternionG::Euler(-10, -20, -30), {350, 340, 330}},
      {QuaternionG::Euler(-1e-7f, 0, 0), {0, 0, 0}},  // must not come back as 360
  };
  for (const Case& c : cases) {
    const Vector3G e = c.q.eulerAngles();
    EXPECT_TRUE(VecNear(e, c.angles, 2e-3f)) << c.q.ToString();
    // The tolerance above would accept a value slightly below 0 or equal to 360, so the half-open
    // range is checked separately.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST(QuaternionGEuler, RoundTripsIncludingThePoles) {
  // At a pitch of 90 or -90 the y and z turns share one axis, so many angle triples describe the
  // same rotation. That is why rotations are compared and not the angles. Entries just short of
  // the pole cover the change between the two formulas.
  std::vector<QuaternionG> rotations = {
      QuaternionG::Euler(90, 30, 10),   QuaternionG::Euler(-90, 30, 10), QuaternionG::Euler(90, 0, 0),
      QuaternionG::Euler(270, 180, 45), QuaternionG::Euler(89.99f, 5, 5), QuaternionG::Euler(180, 0, 0),
      QuaternionG::Euler(0, 180, 180),  QuaternionG(0, 0, 0, -1),       QuaternionG::Euler(89.9999f, 172.5f, 45),
      QuaternionG::Euler(-89.999f, -60, 157.5f),
      QuaternionG(0.3f, -0.2f, 0.1f, 2.0f),  // not unit: the rotation it stands for
  };
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    // A draw too close to zero would normalize to the identity, which is still a valid rotation to
    // test.
    rotations.push_back(
        QuaternionG(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                    random.Range(-1.0f, 1.0f)).normalized());
  }
  for (const QuaternionG& q : rotations) {
    const QuaternionG back = QuaternionG::Euler(q.eulerAngles());
    // Normalizing q allows for the non-unit entry in the list, and the sign is ignored because
    // Euler may return either one.
    EXPECT_TRUE(SameRotation(back, q.normalized(), 2e-5f)) << q.ToString() << " -> " << q.eulerAngles().ToString();
  }
}

TEST(QuaternionGLookRotation, TurnsForwardOntoTheGivenDirection) {
  struct Case {
    Vector3G forward, up;
  };
  // Directions and up vectors need be neither unit length nor at right angles to each other.
  const std::vector<Case> cases = {
      {Vector3G::forward, Vector3G::up}, {Vector3G::right, Vector3G::up},   {-Vector3G::forward, Vector3G::up},
      {{1, 2, -3}, {0, 1, 0}},           {{0, 0, 1}, {1, 1, 0}},             {{-1, 0, 0}, {0, 0, 1}},
      {{0, -1, -1}, {0, 1, 0}},          {{0.1f, 0.2f, -5}, {-0.3f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forward.ToString() + " up " + c.up.ToString());
    const QuaternionG q = QuaternionG::LookRotation(c.forward, c.up);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    EXPECT_TRUE(VecNear(q * Vector3G::forward, c.forward.normalized()));
    // The new up leans towards the requested one and the frame stays right-side.
    const Vector3G newUp = q * Vector3G::up;
    EXPECT_NEAR(Vector3G::Dot(newUp, c.forward.normalized()), 0.0f, 1e-5f);
    // The cross product of up and forward is right in this frame; a mirrored frame would give the
    // opposite sign.
    EXPECT_TRUE(VecNear(Vector3G::Cross(newUp, q * Vector3G::forward), q * Vector3G::right));
    // The wanted up is the given one with its part along forward removed. For forward (0, -1, -1)
    // and up (0, 1, 0) this leaves (0, 0.5, -0.5), which is then normalized.
    const Vector3G wantedUp = c.up - c.forward.normalized() * Vector3G::Dot(c.up, c.forward.normalized());
    EXPECT_TRUE(VecNear(newUp, wantedUp.normalized()));
    // Agrees with the placement matrix's rotation.
    EXPECT_TRUE(QuatNear(q, Matrix4x4G::LookAt(Vector3G::zero, c.forward, c.up).rotation()));
  }
  EXPECT_TRUE(QuatNear(QuaternionG::LookRotation(Vector3G::right), QuaternionG::AngleAxis(90, Vector3G::up)));
  // A half turn has w at about 0, so rounding may give either sign.
  EXPECT_TRUE(SameRotation(QuaternionG::LookRotation(-Vector3G::forward), QuaternionG::AngleAxis(180, Vector3G::up)));
}

TEST(QuaternionGLookRotation, DegenerateInputsStillGiveARotation) {
  // With no direction to face, the result is no rotation, so callers need not test for zero first.
  EXPECT_EQ(QuaternionG::LookRotation(Vector3G::zero), QuaternionG::identity);
  // Straight up or down with up as the reference: a plain pitch.
  EXPECT_TRUE(SameRotation(QuaternionG::LookRotation(Vector3G::up), QuaternionG::AngleAxis(-90, Vector3G::right)));
  // A positive pitch about right takes forward down, so looking down is +90 and looking up is -90.
  EXPECT_TRUE(SameRotation(QuaternionG::LookRotation(-Vector3G::up), QuaternionG::AngleAxis(90, Vector3G::right)));
  // Up parallel to a horizontal forward: world up takes its place.
  const QuaternionG q = QuaternionG::LookRotation(Vector3G::right, Vector3G::right);
  // With up along forward their cross product is zero and gives no right axis, so the roll has to
  // come from another reference.
  EXPECT_TRUE(VecNear(q * Vector3G::forward, Vector3G::right));
  EXPECT_TRUE(VecNear(q * Vector3G::up, Vector3G::up));
}

}  // namespace
