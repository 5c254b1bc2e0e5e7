// The player car's top-speed and forward-push rules, case by case.

#include <gtest/gtest.h>

#include "math/utils.h"
#include "player/speed_rules.h"

namespace {

// Runs tables of states through TopSpeedMetersPerSecond and ForwardPush and compares each result
// with a number worked out by hand. Both tests build their rows the same way: a base state is
// copied, a few fields are changed, and the rule gets nothing but that state, plus the creep speed
// for the first rule. No engine or clock takes part, so the order of the rows doesn't matter.
constexpr float kStartKmh = 40.0f;
// The state and the table are in km/h while the rule returns metres per second, so the expected
// value is converted just before the comparison.
constexpr float kMs = Utils::ToMetersPerSecs;

TEST(SpeedRules, TopSpeedCases) {
  struct Case {
    const char* what;
    TopSpeedState state;
    float expectedKmh;
  };
  TopSpeedState base;
  base.maxSpeedKmh = 240.0f;
  base.nitroSpeedKmh = 300.0f;
  base.draftDeltaKmh = 25.0f;
  // A full gauge, so that the nitro rows reach 300 unless they lower the ratio themselves.
  base.nitroRatio = 1.0f;
  // Changes a copy, so no row leaks its flags into base or into the next row.
  auto with = [&](auto change) {
    TopSpeedState s = base;
    change(s);
    return s;
  };
  // Together the rows fix the precedence: start creep, then draft, then nitro, then plain. Draft
  // adds to the plain speed even with nitro on: 240 + 25 = 265, not 325. The gauge limit is
  // inclusive, as 0.25 still gives 300 and 0.2 falls back to 240.
  const Case cases[] = {
      {"plain", base, 240.0f},
      {"nitro", with([](TopSpeedState& s) { s.nitroActive = true; }), 300.0f},
      {"backwash boost counts as nitro", with([](TopSpeedState& s) { s.backwashOn = true; }), 300.0f},
      {"nitro on an almost empty gauge", with([](TopSpeedState& s) { s.nitroActive = true; s.nitroRatio = 0.2f; }), 240.0f},
      {"nitro at exactly a quarter", with([](TopSpeedState& s) { s.nitroActive = true; s.nitroRatio = 0.25f; }), 300.0f},
      {"draft adds its bonus", with([](TopSpeedState& s) { s.draftOn = true; }), 265.0f},
      {"draft wins over nitro", with([](TopSpeedState& s) { s.draftOn = true; s.nitroActive = true; }), 265.0f},
      {"the start creep wins over all",
       with([](TopSpeedState& s) { s.justStarted = true; s.nitroActive = true; s.draftOn = true; }), kStartKmh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(TopSpeedMetersPerSecond(c.state, kStartKmh), c.expectedKmh * kMs);
  }
}

TEST(SpeedRules, ForwardPushCases) {
  struct Case {
    const char* what;
    PushState state;
    float expected;  // velocity change for the step
  };
  PushState base;
  base.topSpeed = 60.0f;
  // The expected pushes are acceleration times this step: 10 * 0.02 = 0.2 plain, 30 * 0.02 = 0.6
  // with nitro, 15 * 0.02 = 0.3 in a draft and -20 * 0.02 = -0.4 when braking.
  base.dt = 0.02f;
  base.forwardAcc = 10.0f;
  base.forwardAccNitro = 30.0f;
  base.backwardAcc = -20.0f;
  base.draftAcceleration = 15.0f;
  auto with = [&](auto change) {
    PushState s = base;
    change(s);
    return s;
  };
  // With a top speed of 60, the push goes on up to and including 60, is zero at 65 and turns into
  // the full brake at 70. A stopping car carries a negative forwardAcc, which applies at 50 and at
  // 65 alike (-10 * 0.02 = -0.2); at 75 the stronger -0.4 replaces it and the two are not added.
  const Case cases[] = {
      {"below the top speed", with([](PushState& s) { s.speed = 50.0f; }), 0.2f},
      {"at the top speed it still pushes", with([](PushState& s) { s.speed = 60.0f; }), 0.2f},
      {"nitro", with([](PushState& s) { s.speed = 50.0f; s.nitroActive = true; }), 0.6f},
      {"backwash boost", with([](PushState& s) { s.speed = 50.0f; s.backwashOn = true; }), 0.6f},
      {"draft without the option: plain", with([](PushState& s) { s.speed = 50.0f; s.draftOn = true; }), 0.2f},
      {"draft with the option",
       with([](PushState& s) { s.speed = 50.0f; s.draftOn = true; s.altBackwash = true; }), 0.3f},
      {"the option ignores the backwash boost",
       with([](PushState& s) { s.speed = 50.0f; s.backwashOn = true; s.altBackwash = true; }), 0.2f},
      {"stopping under the option takes no draft",
       with([](PushState& s) { s.speed = 50.0f; s.draftOn = true; s.altBackwash = true; s.isStopping = true; }), 0.2f},
      {"just above the top speed it rolls", with([](PushState& s) { s.speed = 65.0f; }), 0.0f},
      {"10 m/s above it brakes", with([](PushState& s) { s.speed = 70.0f; }), -0.4f},
      {"a stopping car brakes below its top speed",
       with([](PushState& s) { s.speed = 50.0f; s.isStopping = true; s.forwardAcc = -10.0f; }), -0.2f},
      {"a stopping car brakes where a racing one rolls",
       with([](PushState& s) { s.speed = 65.0f; s.isStopping = true; s.forwardAcc = -10.0f; }), -0.2f},
      {"braking hard beyond keeps the harder brake",
       with([](PushState& s) { s.speed = 75.0f; s.isStopping = true; s.forwardAcc = -10.0f; }), -0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(ForwardPush(c.state), c.expected, 1e-6f);
  }
}

}  // namespace
