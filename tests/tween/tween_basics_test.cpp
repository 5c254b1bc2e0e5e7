// One tween on its own: the default ease, the ease curves, delay, start-up
// options, game and real time, time scales, callbacks and delayed calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "tween_fixture.h"

namespace {

using engine::Ease;
using engine::Tweens;

// Runs single tweens on the fixture's manual clock, mostly in quarter-second frames, so the
// expected numbers are simple fractions of the distance. TweenValue tweens the shared float
// `value` and counts setter calls in `sets`; tests that need separate targets or clocks use their
// own locals with Tweens::To. A tween reads its start value when it begins to move, so what
// `value` holds just before that decides the numbers. Callbacks write to test locals by reference,
// and the checks follow each Step.
class TweenBasics : public TweenFixture {};

TEST_F(TweenBasics, LinearIsTheDefaultAndTheEndIsExact) {
  // Neither 0.1 nor 0.3 is exact in binary, so start plus distance could miss the end by a
  // rounding error. The points on the way allow for that (0.1 + 0.2 * 0.25 = 0.15), but the end
  // must be the very float that was passed in.
  value = 0.1f;
  engine::Tween t = TweenValue(0.3f, 1.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.Duration(), 1.0f);
  Step(0.25);
  EXPECT_NEAR(value, 0.15f, 1e-6f);
  Step(0.25);
  EXPECT_NEAR(value, 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  Steps(2, 0.25);
  EXPECT_EQ(value, 0.3f);  // not a rounding hair away
  EXPECT_FALSE(t.IsActive());
  // A finished tween must leave the setter alone, even to write the same value again; only the
  // call count can show that.
  const int setsAtEnd = sets;
  Step(0.25);
  EXPECT_EQ(sets, setsAtEnd);
}

TEST_F(TweenBasics, EaseCurvesStartAndEndExactlyAndBendTheRightWay) {
  enum Kind { In, Out, InOut };
  struct Case {
    Ease ease;
    Kind kind;
  };
  const Case cases[] = {
      {Ease::InSine, In},    {Ease::OutSine, Out},    {Ease::InOutSine, InOut},
      {Ease::InQuad, In},    {Ease::OutQuad, Out},    {Ease::InOutQuad, InOut},
      {Ease::InCubic, In},   {Ease::OutCubic, Out},   {Ease::InOutCubic, InOut},
      {Ease::InQuart, In},   {Ease::OutQuart, Out},   {Ease::InOutQuart, InOut},
      {Ease::InQuint, In},   {Ease::OutQuint, Out},   {Ease::InOutQuint, InOut},
      {Ease::InExpo, In},    {Ease::OutExpo, Out},    {Ease::InOutExpo, InOut},
      {Ease::InCirc, In},    {Ease::OutCirc, Out},    {Ease::InOutCirc, InOut},
      {Ease::InBack, In},    {Ease::OutBack, Out},    {Ease::InOutBack, InOut},
      {Ease::InElastic, In}, {Ease::OutElastic, Out}, {Ease::InOutElastic, InOut},
      {Ease::InBounce, In},  {Ease::OutBounce, Out},  {Ease::InOutBounce, InOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The usual exponential formula gives 2^-10, about 0.001, at time zero, so exact ends can't be
    // left to the curve's own arithmetic. The nearby samples below allow 0.01, which leaves room
    // for a step of that size but not for a visible jump.
    EXPECT_EQ(engine::EaseFraction(c.ease, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(engine::EaseFraction(c.ease, 2.0f, 2.0f), 1.0f);
    // No jump at the pinned ends.
    EXPECT_NEAR(engine::EaseFraction(c.ease, 0.00004f, 2.0f), 0.0f, 0.01f);
    EXPECT_NEAR(engine::EaseFraction(c.ease, 1.99996f, 2.0f), 1.0f, 0.01f);
    // The duration is 2 so that elapsed time and fraction differ: 0.5 of 2 is a quarter. InQuad
    // gives 0.0625 and 0.5625 at the two points, OutQuad 0.4375 and 0.9375, InOutQuad 0.125 and
    // 0.875.
    const float quarter = engine::EaseFraction(c.ease, 0.5f, 2.0f);
    const float threeQuarters = engine::EaseFraction(c.ease, 1.5f, 2.0f);
    // In starts slow, Out ends slow, InOut does both.
    EXPECT_EQ(quarter < 0.25f, c.kind != Out);
    // Both sides are booleans, so this also fails when an In curve rises above the straight line
    // here, not just when the others stay below it.
    EXPECT_EQ(threeQuarters > 0.75f, c.kind != In);
  }
  EXPECT_EQ(engine::EaseFraction(Ease::Linear, 0.5f, 2.0f), 0.25f);
  EXPECT_EQ(engine::EaseFraction(Ease::OutQuad, 0.0f, 0.0f), 1.0f);  // zero length: at the end

  // A tween uses its ease, and overshooting eases still land on the end.
  TweenValue(10.0f, 1.0f).SetEase(Ease::InQuad);
  // A quarter squared is 0.0625, times the distance of 10.
  Step(0.25);
  EXPECT_NEAR(value, 0.625f, 1e-5f);
  Steps(3, 0.25);
  EXPECT_EQ(value, 10.0f);
  // Without this reset the next tween would run from 10 to 10 and OutBack would have no distance
  // to overshoot.
  value = 0.0f;
  std::vector<float> seen;
  TweenValue(10.0f, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] { seen.push_back(value); });
  Steps(8, 0.125);
  // Eight frames of 0.125 fill the second exactly, and the ending frame reports an update too. The
  // assert also keeps max_element and back() off an empty vector.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 10.0f);
  EXPECT_EQ(seen.back(), 10.0f);
}

TEST_F(TweenBasics, DelayWaitsWithoutTouchingTheValueAndReadsItAfterwards) {
  int starts = 0;
  value = 1.0f;
  TweenValue(11.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
  Step(0.25);
  EXPECT_EQ(sets, 0);
  EXPECT_EQ(starts, 0);
  value = 3.0f;  // changed during the delay: the tween starts from here
  // This frame uses up the delay exactly: the tween starts with no time elapsed, so OnStart runs
  // while the value stays at 3. Two frames later it is halfway, 3 + (11 - 3) * 0.5 = 7.
  Step(0.25);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 3.0f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 7.0f);
  Steps(3, 0.25);
  EXPECT_EQ(value, 11.0f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenBasics, FromAndRelative) {
  // SetRelative adds the start value to the given end, and From runs the tween backwards to where
  // the value was. With both, it goes from 4 + 10 = 14 back to 4, so a quarter of the way is 14 -
  // 2.5 = 11.5.
  struct Case {
    const char* name;
    bool from, relative;
    float quarter, end;
  };
  // The value is 4 when each tween starts; the given end is 10.
  const Case cases[] = {
      {"to", false, false, 5.5f, 10.0f},
      {"relative", false, true, 6.5f, 14.0f},
      {"from", true, false, 8.5f, 4.0f},
      {"from relative", true, true, 11.5f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 4.0f;
    engine::Tween t = TweenValue(10.0f, 1.0f);
    if (c.relative) t.SetRelative();
    if (c.from) t.From();
    Step(0.25);
    EXPECT_FLOAT_EQ(value, c.quarter);
    Steps(3, 0.25);
    EXPECT_FLOAT_EQ(value, c.end);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenBasics, RealTimeRunsAtTimeScaleZeroAndGameTimeStops) {
  float game = 0.0f, real = 0.0f;
  Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f);
  Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetUpdate(true);
  Step(0.25);
  // Step still passes a quarter second of real time at scale zero; only the game clock stands
  // still.
  engine::Time::SetTimeScale(0.0f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(game, 0.25f);
  EXPECT_FLOAT_EQ(real, 0.75f);
  // At half scale the frame adds 0.125 to the game tween, while the real one gets its fourth full
  // quarter and ends.
  engine::Time::SetTimeScale(0.5f);
  Step(0.25);
  EXPECT_FLOAT_EQ(game, 0.375f);
  EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenBasics, PerTweenTimeScaleMultipliesTheClockItRunsOn) {
  // The expected value is 10 * 0.25 * tweenScale, times globalScale only when the tween runs on
  // game time. So 0.5 and 2 give 2.5 on game time but 5 on real time.
  struct Case {
    float globalScale, tweenScale;
    bool realTime;
    float afterQuarterSecond;
  };
  const Case cases[] = {
      {1.0f, 2.0f, false, 5.0f},  {0.5f, 2.0f, false, 2.5f}, {0.5f, 2.0f, true, 5.0f},
      {1.0f, 0.0f, false, 0.0f},  {0.0f, 3.0f, true, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.globalScale << " x " << c.tweenScale << (c.realTime ? " real" : ""));
    engine::Time::SetTimeScale(c.globalScale);
    value = 0.0f;
    engine::Tween t = TweenValue(10.0f, 1.0f).SetTimeScale(c.tweenScale).SetRealTime(c.realTime);
    Step(0.25);
    EXPECT_FLOAT_EQ(value, c.afterQuarterSecond);
    // None of these tweens is finished after one frame. Left alive, it would go on writing `value`
    // during the next case.
    t.Kill();
  }
}

TEST_F(TweenBasics, OnUpdateRunsOnceForEveryFrameThatMovesTheTween) {
  int updates = 0, completes = 0;
  std::vector<float> seen;
  TweenValue(1.0f, 1.0f)
      .OnUpdate([&] {
        ++updates;
        seen.push_back(value);  // the value is already set when it runs
      })
      .OnComplete([&] { ++completes; });
  // Two frames more than the tween needs: they must add neither an update nor a second completion.
  Steps(6, 0.25);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(TweenBasics, PausePlayAndRestart) {
  engine::Tween t = TweenValue(10.0f, 1.0f);
  Step(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // Time spent paused is not made up later: the frame after Play moves the value from 2.5 to 5,
  // not to the end.
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Play();
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);  // back to the start at once
  EXPECT_TRUE(t.IsPlaying());
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenBasics, CompleteJumpsToTheEndAndRunsOnComplete) {
  int completes = 0;
  // The long delay means the tween has not started when Complete is called, so Complete has to
  // skip the wait as well as the motion.
  engine::Tween t = TweenValue(10.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completes; });
  t.Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  // The handle now refers to an ended tween, and calling through it must not run OnComplete again.
  t.Complete();
  Step(0.25);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenBasics, DelayedCallOnGameOrRealTime) {
  int game = 0, real = 0;
  engine::Tween g = Tweens::DelayedCall(0.5f, [&] { ++game; });
  Tweens::DelayedCall(0.5f, [&] { ++real; }, true);
  Step(0.25);
  EXPECT_EQ(game + real, 0);
  // Each call has waited half of its 0.5 seconds. The real one fires on the next frame, while the
  // game one keeps its remaining quarter second until the scale is restored.
  engine::Time::SetTimeScale(0.0f);
  Steps(4, 0.25);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(g.IsActive());
  engine::Time::SetTimeScale(1.0f);
  Steps(4, 0.25);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 1);

  // A zero delay fires on the next update, once.
  int now = 0;
  Tweens::DelayedCall(0.0f, [&] { ++now; });
  Steps(3, 0.25);
  EXPECT_EQ(now, 1);
}

TEST_F(TweenBasics, EveryValueKindReachesItsEnd) {
  engine::Vector2 v2;
  Vector3G v3;
  engine::Color color = engine::Color::Black();
  QuaternionG q;
  Tweens::To([&] { return v2; }, [&](engine::Vector2 v) { v2 = v; }, engine::Vector2(4, -2), 1.0f);
  Tweens::To([&] { return v3; }, [&](Vector3G v) { v3 = v; }, Vector3G(1, 2, 3), 1.0f);
  Tweens::To([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color(1, 0.5f, 0, 0), 1.0f);
  const QuaternionG quarterTurn = QuaternionG::Euler(0, 90, 0);
  Tweens::To([&] { return q; }, [&](QuaternionG r) { q = r; }, quarterTurn, 1.0f);
  // Halfway, each kind shows its own interpolation: alpha falls from 1 to 0.5, and the rotation
  // has turned 45 of its 90 degrees.
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(v2.x, 2.0f);
  EXPECT_FLOAT_EQ(v3.z, 1.5f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
  EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
  Steps(2, 0.25);
  EXPECT_EQ(v2, engine::Vector2(4, -2));
  EXPECT_EQ(v3, Vector3G(1, 2, 3));
  EXPECT_EQ(color, engine::Color(1, 0.5f, 0, 0));
  EXPECT_EQ(q, quarterTurn);
}

TEST_F(TweenBasics, WithoutAServiceTweensAreInertAndTheLogSaysSoOnce) {
  // Calling the base fixture directly skips the Install in TweenFixture::SetUp. The teardown after
  // the test then pairs with this second SetUp.
  EngineFixture::TearDown();
  EngineFixture::SetUp();  // a fresh engine without the service
  engine::LogCapture log;
  // Setters chained on an inert tween must still be callable, so game code needs no check for the
  // service.
  engine::Tween t = TweenValue(1.0f, 1.0f).SetDelay(1.0f).OnComplete([] {});
  engine::Tween d = Tweens::DelayedCall(0.1f, [] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(d.IsActive());
  EXPECT_FALSE(Tweens::Sequence().Append(t).IsActive());
  // A value tween, a delayed call and a sequence were all asked for, yet they share a single
  // error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TweenService"));
  Step(0.25);
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
