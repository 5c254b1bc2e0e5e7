// The camera's smoother, pinned: a critically damped spring solved exactly
// over each step, with a cap on how fast it pulls.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/smooth_damp.h"

namespace {

// From rest at 0 toward 1: 1 - (1 + w t) e^(-w t), w = 2 / smoothTime.
double Exact(double t, double smoothTime) {
  // For smoothTime 0.3, w is about 6.67, so after one second the value is 1 - 7.67 * e^(-6.67),
  // about 0.990.
  const double w = 2.0 / smoothTime;
  return 1.0 - (1.0 + w * t) * std::exp(-w * t);
}

// The same second is cut into 4 to 333 steps, and each step must land on the curve. An approximate
// integrator would drift at the coarse 0.25 s step. The cap of 1e6 keeps the speed limit out of
// play, and v carries the state between calls.
TEST(SmoothDampTest, FollowsTheExactSpringHoweverTheTimeIsCut) {
  const float smoothTime = 0.3f;
  for (const int steps : {4, 10, 50, 100, 333}) {
    SCOPED_TRACE(steps);
    float x = 0.0f, v = 0.0f;
    const float dt = 1.0f / static_cast<float>(steps);
    for (int i = 1; i <= steps; ++i) {
      x = SmoothDamp::Step(x, 1.0f, v, smoothTime, 1e6f, dt);
      EXPECT_NEAR(x, Exact(i * dt, smoothTime), 2e-5) << i;
    }
  }
}

TEST(SmoothDampTest, AFarTargetIsChasedNoFasterThanTheCap) {
  float x = 0.0f, v = 0.0f;
  const float dt = 0.02f, maxSpeed = 50.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    const float before = x;
    x = SmoothDamp::Step(x, 1000.0f, v, 0.1f, maxSpeed, dt);
    // Speed is measured from the positions, not read from v, so the cap is checked on what the
    // camera would really do.
    fastest = std::max(fastest, (x - before) / dt);
    ASSERT_LE(x, 1000.0f);
  }
  EXPECT_LE(fastest, maxSpeed);
  EXPECT_GT(fastest, 0.7f * maxSpeed);  // about 2/e of the cap
  // The loop covers 20 s, in which a cap of 50 allows 1000 units at most; passing 900 takes an
  // average above 45.
  EXPECT_GT(x, 900.0f);
}

TEST(SmoothDampTest, NeverPassesTheTarget) {
  struct Case {
    float from, target, velocity;
  };
  // With w = 2 / 0.2 = 10, a spring one unit away overshoots once its speed toward the target
  // exceeds 10. The rows with 40 and -40 therefore need the smoother to stop at the target by
  // itself.
  for (const Case c : {Case{0, 1, 0}, Case{5, -3, 0}, Case{0, 1, 40}, Case{0, -1, -40}}) {
    SCOPED_TRACE(c.velocity);
    float x = c.from, v = c.velocity;
    const float side = c.target > c.from ? 1.0f : -1.0f;
    for (int i = 0; i < 200; ++i) {
      x = SmoothDamp::Step(x, c.target, v, 0.2f, 1e6f, 0.02f);
      // side turns "past the target" into a positive number in both directions: going from 5 to
      // -3, an x of -3.5 gives (-0.5) * (-1) = 0.5 and fails.
      EXPECT_LE((x - c.target) * side, 1e-6f) << i;
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
  }
  // Moving away, it turns back.
  float x = 0.0f, v = -20.0f;
  // The guard against passing the target must not catch motion away from it, so the first step
  // still goes below 0.
  x = SmoothDamp::Step(x, 1.0f, v, 0.2f, 1e6f, 0.02f);
  EXPECT_LT(x, 0.0f);
  for (int i = 0; i < 200; ++i) x = SmoothDamp::Step(x, 1.0f, v, 0.2f, 1e6f, 0.02f);
  EXPECT_NEAR(x, 1.0f, 1e-3f);
}

TEST(SmoothDampTest, NoTimeOrNoSmoothingStaysSane) {
  float v = 3.0f;
  // A zero or negative step returns the current value, and the zero step leaves the velocity as it
  // was.
  EXPECT_EQ(SmoothDamp::Step(2.0f, 5.0f, v, 0.1f, 50.0f, 0.0f), 2.0f);
  EXPECT_EQ(v, 3.0f);
  EXPECT_EQ(SmoothDamp::Step(2.0f, 5.0f, v, 0.1f, 50.0f, -1.0f), 2.0f);
  v = 0.0f;
  // A smoothTime of 0 would make 2 / smoothTime infinite. The result must stay finite and reach
  // the target in one step.
  const float x = SmoothDamp::Step(2.0f, 5.0f, v, 0.0f, 1e6f, 0.02f);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));
  EXPECT_NEAR(x, 5.0f, 1e-3f);
}

}  // namespace
