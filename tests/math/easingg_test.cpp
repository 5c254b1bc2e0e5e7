/*
 * Checks a set of easing curves that share one signature: elapsed time, start value, total change
 * and duration. A table of all the members drives the check that each curve begins at the start
 * value and ends at start plus change. Sampled values then fix the shape of the curves, and
 * further tests relate them to each other, by joining halves or by mirroring. Comparisons use a
 * tolerance except at ends that the curves have to hit exactly.
 */
#include "math/easingg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Pairs a curve with its name, because a function pointer alone could not tell in a failure
// message which curve went wrong.
struct Member {
  const char* name;
  EaseFunction ease;
};

#define MEMBER(f) Member{#f, &EasingG::f}
// Expands a family name into its four variants: Quad gives EaseInQuad, EaseOutQuad, EaseInOutQuad
// and EaseOutInQuad. The name is pasted together before MEMBER turns it into text, so the string
// always matches the function.
#define FAMILY(f) MEMBER(EaseIn##f), MEMBER(EaseOut##f), MEMBER(EaseInOut##f), MEMBER(EaseOutIn##f)

const std::vector<Member>& AllMembers() {
  // Built on the first call and then shared by the tests that loop over it.
  static const std::vector<Member> members = {
      MEMBER(EaseNone), FAMILY(Quad),    FAMILY(Cubic), FAMILY(Quart), FAMILY(Quint),  FAMILY(Sine),
      FAMILY(Expo),     FAMILY(Circ),    FAMILY(Elastic), FAMILY(Back), FAMILY(Bounce),
  };
  return members;
}

TEST(EasingG, EveryMemberRunsFromBToBPlusC) {
  // Ten families of four plus EaseNone make 41. A row dropped from the table would otherwise just
  // go untested; a new curve needs both the table and this number changed.
  ASSERT_EQ(AllMembers().size(), 41u);
  struct Setup {
    float b, c, d;
  };
  // Besides the unit case, these cover a falling value, a negative start and durations other than
  // 1, so a curve that mixes up its arguments fails.
  for (const Setup& s : {Setup{0, 1, 1}, Setup{3, -8, 2.5f}, Setup{-10, 100, 0.4f}}) {
    for (const Member& m : AllMembers()) {
      SCOPED_TRACE(std::string(m.name) + " b=" + std::to_string(s.b) + " c=" + std::to_string(s.c));
      // Rounding error grows with the size of the change, so the tolerance does too: about 1e-3
      // for a change of 100 and 1.1e-5 for a change of 1.
      const float tol = 1e-5f * std::fabs(s.c) + 1e-6f;
      EXPECT_NEAR(m.ease(0, s.b, s.c, s.d), s.b, tol);
      EXPECT_NEAR(m.ease(s.d, s.b, s.c, s.d), s.b + s.c, tol);
    }
  }
}

TEST(EasingG, KnownValues) {
  struct Case {
    EaseFunction ease;
    const char* name;
    float t;
    float expected;  // with b = 0, c = 1, d = 1
  };
  // Joined curves can be worked out from their halves: OutInQuad at 0.25 is OutQuad at 0.5, which
  // is 0.75, scaled to half the change, 0.375. Likewise InBounce at 0.5 is 1 - 0.765625 =
  // 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
  const std::vector<Case> cases = {
      {EasingG::EaseNone, "None", 0.3f, 0.3f},
      {EasingG::EaseInQuad, "InQuad", 0.5f, 0.25f},
      {EasingG::EaseOutQuad, "OutQuad", 0.5f, 0.75f},
      {EasingG::EaseInOutQuad, "InOutQuad", 0.25f, 0.125f},
      {EasingG::EaseInOutQuad, "InOutQuad", 0.75f, 0.875f},
      {EasingG::EaseOutInQuad, "OutInQuad", 0.25f, 0.375f},
      {EasingG::EaseOutInQuad, "OutInQuad", 0.75f, 0.625f},
      {EasingG::EaseInCubic, "InCubic", 0.5f, 0.125f},
      {EasingG::EaseOutCubic, "OutCubic", 0.5f, 0.875f},
      {EasingG::EaseInOutCubic, "InOutCubic", 0.25f, 0.0625f},
      {EasingG::EaseInQuart, "InQuart", 0.5f, 0.0625f},
      {EasingG::EaseOutQuart, "OutQuart", 0.5f, 0.9375f},
      {EasingG::EaseInOutQuart, "InOutQuart", 0.75f, 0.96875f},
      {EasingG::EaseInQuint, "InQuint", 0.5f, 0.03125f},
      {EasingG::EaseOutQuint, "OutQuint", 0.5f, 0.96875f},
      {EasingG::EaseInOutQuint, "InOutQuint", 0.25f, 0.015625f},
      {EasingG::EaseInSine, "InSine", 0.5f, 1.0f - std::sqrt(0.5f)},
      {EasingG::EaseOutSine, "OutSine", 0.5f, std::sqrt(0.5f)},
      {EasingG::EaseInOutSine, "InOutSine", 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
      {EasingG::EaseInCirc, "InCirc", 0.5f, 1.0f - std::sqrt(0.75f)},
      {EasingG::EaseOutCirc, "OutCirc", 0.5f, std::sqrt(0.75f)},
      {EasingG::EaseInOutCirc, "InOutCirc", 0.75f, 0.5f + std::sqrt(0.75f) / 2},
      // Back: s = 1.70158 overshoots about 10%, 2.5949094 for InOut.
      {EasingG::EaseInBack, "InBack", 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {EasingG::EaseOutBack, "OutBack", 0.5f, 1.0f + 0.25f * (1.70158f - 2.70158f * 0.5f)},
      {EasingG::EaseInOutBack, "InOutBack", 0.25f, 0.125f * (3.5949094f * 0.5f - 2.5949094f)},
      {EasingG::EaseInOutBack, "InOutBack", 0.75f, 1.0f - 0.125f * (3.5949094f * 0.5f - 2.5949094f)},
      // Bounce: one point on each parabola of Out, then In and InOut.
      {EasingG::EaseOutBounce, "OutBounce", 0.2f, 0.3025f},
      {EasingG::EaseOutBounce, "OutBounce", 0.5f, 0.765625f},
      {EasingG::EaseOutBounce, "OutBounce", 0.8f, 0.94f},
      {EasingG::EaseOutBounce, "OutBounce", 0.95f, 0.98453125f},
      {EasingG::EaseInBounce, "InBounce", 0.5f, 0.234375f},
      {EasingG::EaseInOutBounce, "InOutBounce", 0.25f, 0.1171875f},
      {EasingG::EaseInOutBounce, "InOutBounce", 0.75f, 0.8828125f},
      // Expo with its 0.1% (0.05% for InOut) correction.
      {EasingG::EaseInExpo, "InExpo", 0.5f, 0.03125f - 0.001f},
      {EasingG::EaseOutExpo, "OutExpo", 0.5f, 1.001f * 0.96875f},
      {EasingG::EaseInOutExpo, "InOutExpo", 0.25f, 0.015625f - 0.0005f},
      {EasingG::EaseInOutExpo, "InOutExpo", 0.5f, 0.50025f},
      {EasingG::EaseInOutExpo, "InOutExpo", 0.75f, 0.50025f * 1.96875f},
      // Elastic: at these points the sine sits at +-0.5 (period 0.3) or
      // -0.76604 (sin 310 degrees, period 0.45).
      {EasingG::EaseOutElastic, "OutElastic", 0.5f, 1.015625f},
      {EasingG::EaseInElastic, "InElastic", 0.5f, -0.015625f},
      {EasingG::EaseInOutElastic, "InOutElastic", 0.25f, 0.5f * 0.03125f * 0.7660444f},
      {EasingG::EaseInOutElastic, "InOutElastic", 0.75f, 1.0f - 0.5f * 0.03125f * 0.7660444f},
  };
  // Each row is checked twice. The second call keeps the ratio of time to duration, so the result
  // must be the same fraction of the new change: InQuad's 0.25 becomes 2 - 3 * 0.25 = 1.25.
  for (const Case& c : cases) {
    EXPECT_NEAR(c.ease(c.t, 0, 1, 1), c.expected, 2e-6f) << c.name << " at " << c.t;
    // The same curve stretched over another start, change and duration.
    EXPECT_NEAR(c.ease(c.t * 4, 2, -3, 4), 2 - 3 * c.expected, 1e-5f) << c.name << " scaled";
  }
}

TEST(EasingG, InOutAndOutInAreMadeOfHalves) {
  struct Family {
    const char* name;
    EaseFunction in, out, inOut, outIn;
  };
  // Back, Expo and Elastic are left out because their InOut curves use constants of their own: an
  // overshoot of 2.5949094 instead of 1.70158, a factor of 1.0005 instead of 1.001, and a period
  // of 0.45 instead of 0.3. Their halves are not plain copies of In and Out.
  const std::vector<Family> families = {
      {"Quad", EasingG::EaseInQuad, EasingG::EaseOutQuad, EasingG::EaseInOutQuad, EasingG::EaseOutInQuad},
      {"Cubic", EasingG::EaseInCubic, EasingG::EaseOutCubic, EasingG::EaseInOutCubic, EasingG::EaseOutInCubic},
      {"Quart", EasingG::EaseInQuart, EasingG::EaseOutQuart, EasingG::EaseInOutQuart, EasingG::EaseOutInQuart},
      {"Quint", EasingG::EaseInQuint, EasingG::EaseOutQuint, EasingG::EaseInOutQuint, EasingG::EaseOutInQuint},
      {"Sine", EasingG::EaseInSine, EasingG::EaseOutSine, EasingG::EaseInOutSine, EasingG::EaseOutInSine},
      {"Circ", EasingG::EaseInCirc, EasingG::EaseOutCirc, EasingG::EaseInOutCirc, EasingG::EaseOutInCirc},
      {"Bounce", EasingG::EaseInBounce, EasingG::EaseOutBounce, EasingG::EaseInOutBounce,
       EasingG::EaseOutInBounce},
  };
  const float b = 1, c = 6, d = 2;
  for (const Family& f : families) {
    // The step of 0.125 is exact in binary, so t lands precisely on the middle and on d, and both
    // are tested.
    for (float t = 0; t <= d; t += 0.125f) {
      SCOPED_TRACE(std::string(f.name) + " t=" + std::to_string(t));
      if (t < d / 2) {
        // The first half runs at double speed over half the change. For Quad at t = 0.5 that is
        // EaseInQuad(1, 1, 3, 2) = 1 + 3 * 0.25 = 1.75.
        EXPECT_NEAR(f.inOut(t, b, c, d), f.in(2 * t, b, c / 2, d), 1e-5f);
        EXPECT_NEAR(f.outIn(t, b, c, d), f.out(2 * t, b, c / 2, d), 1e-5f);
      } else {
        // The second half starts again at time 0 from the midpoint value 4, and t = d / 2 belongs
        // to it. For Quad at t = 1.5 that is EaseOutQuad(1, 4, 3, 2) = 4 + 3 * 0.75 = 6.25.
        EXPECT_NEAR(f.inOut(t, b, c, d), f.out(2 * t - d, b + c / 2, c / 2, d), 1e-5f);
        EXPECT_NEAR(f.outIn(t, b, c, d), f.in(2 * t - d, b + c / 2, c / 2, d), 1e-5f);
      }
    }
  }
  // The other families' OutIn members follow the same rule.
  for (const Member& m : AllMembers()) {
    const std::string name = m.name;
    // Searching backwards from position 0 can only match at the very start, so this keeps just the
    // names that begin with EaseOutIn.
    if (name.rfind("EaseOutIn", 0) != 0) continue;
    // At the middle the Out half has covered half the change and the In half has not moved yet, so
    // the value is 1 + 3 = 4.
    EXPECT_NEAR(m.ease(d / 2, b, c, d), b + c / 2, 1e-5f) << name;
  }
}

TEST(EasingG, ExpoAndElasticParticulars) {
  // In-Expo is pinned to b at 0; just after, the correction puts it a hair
  // below b (2^-10 - 0.001 = -2.3e-5 of c), then it climbs.
  EXPECT_EQ(EasingG::EaseInExpo(0, 5, 10, 1), 5.0f);
  // A tiny time avoids the special case at 0 and shows the formula itself. Its own contribution is
  // only about 7e-9, well within the tolerance.
  EXPECT_NEAR(EasingG::EaseInExpo(1e-6f, 0, 1, 1), 0.0009765625f - 0.001f, 1e-7f);
  // The end needs its own case as well: the formula would give 1.001 * (1 - 2^-10), about 1.00002
  // of the change, and so miss 15 slightly.
  EXPECT_EQ(EasingG::EaseOutExpo(1, 5, 10, 1), 15.0f);
  EXPECT_EQ(EasingG::EaseInOutExpo(0, 5, 10, 1), 5.0f);
  EXPECT_EQ(EasingG::EaseInOutExpo(1, 5, 10, 1), 15.0f);
  // Out-Expo's 1.001 makes it reach b + c just before t = d instead of
  // creeping up to it.
  EXPECT_GT(EasingG::EaseOutExpo(0.999f, 0, 1, 1), 0.9999f);

  // Elastic swings past its ends: In dips below b, Out overshoots b + c.
  float lowest = 0, highest = 1;
  // The two extremes start at the normal range of 0 to 1, so they move only if a curve really
  // leaves it.
  for (float t = 0; t <= 1; t += 1.0f / 256) {
    lowest = std::fmin(lowest, EasingG::EaseInElastic(t, 0, 1, 1));
    highest = std::fmax(highest, EasingG::EaseOutElastic(t, 0, 1, 1));
  }
  EXPECT_LT(lowest, -0.1f);
  EXPECT_GT(highest, 1.1f);
  // In spite of the swing, both ends are hit exactly, so an animation neither jumps at its start
  // nor stops beside its target.
  EXPECT_EQ(EasingG::EaseInElastic(0, 2, 3, 1), 2.0f);
  EXPECT_EQ(EasingG::EaseInElastic(1, 2, 3, 1), 5.0f);
}

TEST(EasingG, InBounceMirrorsOutBounce) {
  for (float t = 0; t <= 1; t += 0.0625f) {
    // In is Out played backwards and upside down. At t = 0.5 Out covers 3 * 0.765625 = 2.296875,
    // so In gives 3 - 2.296875 + 2 = 2.703125. Out is called with a start of 0 and the real start
    // added afterwards, or it would be counted with the wrong sign.
    EXPECT_NEAR(EasingG::EaseInBounce(t, 2, 3, 1), 3 - EasingG::EaseOutBounce(1 - t, 0, 3, 1) + 2, 1e-6f);
    const float out = EasingG::EaseOutBounce(t, 0, 1, 1);
    EXPECT_GE(out, -1e-6f);
    EXPECT_LE(out, 1 + 1e-6f);  // bounces never overshoot
  }
}

}  // namespace
