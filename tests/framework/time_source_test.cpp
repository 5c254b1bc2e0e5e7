// The game clocks: clamped and scaled steps, reference-counted pausing with
// its re-entry and underflow cases, and the master clock's hold on the
// engine's time scale.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "framework/time_manager.h"
#include "framework/time_source.h"
#include "framework_fixture.h"

namespace {

// Counts the real pause and resume actions; optionally pauses itself again
// from inside its pause hook.
class CountingSource : public TimeSource {
public:
  void OnPause() override {
    ++pauses;
    if (pauseAgainInHook) Pause();
  }
  void OnResume() override { ++resumes; }
  int pauses = 0;
  int resumes = 0;
  bool pauseAgainInHook = false;
};

constexpr float kClamp = 0.083333336f;  // 1/12 s as a float

class TimeSourceTest : public FrameworkFixture {
protected:
  TimeSource& Master() { return *TimeManager::Instance()->MasterSource(); }
  // Advances real time without running a frame, then steps the clock.
  void StepClock(TimeSource& clock, double dt) {
    this->clock().Advance(dt);
    clock.Update();
  }
};

TEST_F(TimeSourceTest, SlowFrameIsClampedBeforeTheMultiplier) {
  CountingSource s;
  s.Reset();
  StepClock(s, 0.5);
  EXPECT_FLOAT_EQ(s.DeltaTime(), kClamp);
  EXPECT_FLOAT_EQ(s.TotalTime(), kClamp);

  s.SetTimeMultiplier(2.0f);
  StepClock(s, 0.5);  // clamp then scale: 2/12, not min(1.0, 1/12)
  EXPECT_FLOAT_EQ(s.DeltaTime(), 2.0f * kClamp);

  StepClock(s, 0.0625);  // an ordinary frame is taken as it is, then scaled
  EXPECT_FLOAT_EQ(s.DeltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(s.TotalTime(), 3.0f * kClamp + 0.125f);
}

TEST_F(TimeSourceTest, FreshClockFirstStepIsOneClamp) {
  clock().Set(50.0);  // long after start-up
  CountingSource s;
  s.Update();
  EXPECT_FLOAT_EQ(s.TotalTime(), kClamp);
  StepClock(s, 0.0625);
  EXPECT_FLOAT_EQ(s.DeltaTime(), 0.0625f);
}

TEST_F(TimeSourceTest, NestedPausesResumeOnlyAfterTheLastAndRestoreTheMultiplier) {
  TimeSource& m = Master();
  m.SetTimeMultiplier(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

  m.Pause();
  m.Pause();
  EXPECT_TRUE(m.IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  m.Resume();
  EXPECT_TRUE(m.IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  m.Resume();
  EXPECT_FALSE(m.IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);  // the multiplier, not 1
}

TEST_F(TimeSourceTest, PausedRealTimeNeverShowsUpInASteps) {
  TimeManager::Instance();
  TimeSource& m = Master();
  Steps(2, 0.0625);
  const float before = m.TotalTime();
  m.Pause();
  Steps(100, 0.1);  // ten seconds of paused frames
  EXPECT_FLOAT_EQ(m.TotalTime(), before);
  EXPECT_FLOAT_EQ(m.DeltaTime(), 0.0f);
  m.Resume();
  Step(0.0625);
  EXPECT_NEAR(m.DeltaTime(), 0.0625f, 1e-4f);
  EXPECT_NEAR(m.TotalTime(), before + 0.0625f, 1e-4f);
}

TEST_F(TimeSourceTest, MultiplierIsNeverNegativeAndReadsZeroWhilePaused) {
  CountingSource s;
  s.Reset();
  s.SetTimeMultiplier(-2.0f);
  EXPECT_FLOAT_EQ(s.TimeMultiplier(), 0.0f);
  StepClock(s, 0.05);
  EXPECT_FLOAT_EQ(s.DeltaTime(), 0.0f);

  s.SetTimeMultiplier(3.0f);
  s.Pause();
  EXPECT_FLOAT_EQ(s.TimeMultiplier(), 0.0f);
  s.Resume();
  EXPECT_FLOAT_EQ(s.TimeMultiplier(), 3.0f);

  // On the master the global scale follows a write at once, paused or not.
  TimeSource& m = Master();
  m.SetTimeMultiplier(-2.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  m.SetTimeMultiplier(0.25f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST_F(TimeSourceTest, PauseFromInsideThePauseActionsOnlyCounts) {
  CountingSource s;
  s.pauseAgainInHook = true;
  s.Pause();
  EXPECT_EQ(s.pauses, 1);
  s.Resume();
  EXPECT_TRUE(s.IsPaused());  // the re-entrant Pause still holds it
  EXPECT_EQ(s.resumes, 0);
  s.Resume();
  EXPECT_FALSE(s.IsPaused());
  EXPECT_EQ(s.resumes, 1);
}

TEST_F(TimeSourceTest, ResumeBelowZeroKeepsRunningAndTheNextPauseOnlyCounts) {
  CountingSource s;
  s.Reset();
  s.Resume();
  EXPECT_FALSE(s.IsPaused());
  EXPECT_EQ(s.resumes, 0);
  StepClock(s, 0.0625);
  EXPECT_FLOAT_EQ(s.DeltaTime(), 0.0625f);

  s.Pause();  // back to 0: no pause actions, still running
  EXPECT_FALSE(s.IsPaused());
  EXPECT_EQ(s.pauses, 0);
  s.Pause();  // now a real pause
  EXPECT_TRUE(s.IsPaused());
  EXPECT_EQ(s.pauses, 1);
}

TEST_F(TimeSourceTest, ResetKeepsThePauseCountAndTheClamp) {
  CountingSource s;
  s.SetTimeMultiplier(4.0f);
  StepClock(s, 0.05);
  s.Pause();
  s.Reset();
  EXPECT_TRUE(s.IsPaused());
  EXPECT_FLOAT_EQ(s.TotalTime(), 0.0f);
  s.Resume();
  EXPECT_FLOAT_EQ(s.TimeMultiplier(), 1.0f);
  StepClock(s, 0.5);
  EXPECT_FLOAT_EQ(s.DeltaTime(), kClamp);
}

TEST_F(TimeSourceTest, OnlyTheMasterTouchesTheGlobalTimeScale) {
  CountingSource s;
  EXPECT_FALSE(s.IsMaster());
  EXPECT_TRUE(Master().IsMaster());
  s.Pause();
  s.SetTimeMultiplier(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
