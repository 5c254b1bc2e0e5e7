// Frame time, the fixed physics step and its catch-up cap; random numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "test_support/engine_fixture.h"

namespace {

// Drives frames by hand with Step and reads the global Time values back, then runs two equally
// seeded random generators side by side. StepCounter counts the fixed steps it receives and keeps
// the delta seen inside the last one, so a test can compare it with the frame's own delta read
// outside. The time tests build on what earlier Step calls left behind, so their frames cannot be
// reordered freely.
class StepCounter : public engine::Component {
  ENGINE_COMPONENT(StepCounter)
public:
  void OnFixedStep() override {
    ++steps;
    lastDelta = engine::Time::deltaTime();
  }
  int steps = 0;
  float lastDelta = 0;
};
ENGINE_DEFINE_COMPONENT(StepCounter)
void StepCounter::Declare(engine::ComponentDecl<StepCounter>&) {}

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, ScaledAndUnscaledDeltasAndTheCap) {
  Step(0.1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);
  engine::Time::SetTimeScale(0.5f);
  Step(0.1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
  Step(5.0);  // a very slow frame is capped
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
  // The cap limits only the deltas: real time still adds up to 0.1 + 0.1 + 5.0 = 5.2.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 5.2f, 1e-4);
  engine::LogCapture cap;
  engine::Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  engine::Time::SetFixedDeltaTime(0.0f);
  EXPECT_GT(engine::Time::fixedDeltaTime(), 0.0f);
  // One warning for the negative scale and one for the zero fixed step; both refused values leave
  // the old setting in force.
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 2);
}

TEST_F(TimeTest, FixedStepsFromTheAccumulatorWithACatchUpCap) {
  auto* c = engine().CreateObject("c")->AddComponent<StepCounter>();
  engine::Time::SetFixedDeltaTime(0.02f);
  Step(0.01);
  EXPECT_EQ(c->steps, 0);
  Step(0.01);  // the two halves add up to one step
  EXPECT_EQ(c->steps, 1);
  EXPECT_FLOAT_EQ(c->lastDelta, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.01f);  // outside the step, the frame's delta again
  c->steps = 0;
  engine().time().maxStepsPerFrame = 5;
  Step(0.3);  // 15 steps due, 5 allowed, the rest dropped
  EXPECT_EQ(c->steps, 5);
  c->steps = 0;
  // Shows that the backlog was really dropped: had the 10 surplus steps been kept, this frame
  // would again run 5 instead of 1.
  Step(0.02);
  EXPECT_EQ(c->steps, 1);
}

TEST(RandomTest, RangesAndDeterminism) {
  engine::Random a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int v = a.Range(3, 7);
    ASSERT_EQ(v, b.Range(3, 7));
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);  // the maximum is exclusive
    seen.insert(v);
    const float f = a.Range(-1.0f, 1.0f);
    // The result is discarded, but b must make the same draws in the same order as a, or the next
    // comparison of the two would fail.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const engine::UnitVector3 p = a.OnUnitSphere();
    b.OnUnitSphere();
    ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0f, 1e-5f);
  }
  // The range 3 to 7 without its maximum holds 3, 4, 5 and 6, and all of them must turn up.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its minimum
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);

  engine::Random::SeedAll(9);
  const uint64_t s1 = engine::Random::NewSeed();
  const int g1 = engine::Random::Global().Range(0, 1000000);
  engine::Random::SeedAll(9);
  // SeedAll restarts both the seed sequence and the global generator, so the same calls in the
  // same order give the same two values.
  EXPECT_EQ(engine::Random::NewSeed(), s1);
  EXPECT_EQ(engine::Random::Global().Range(0, 1000000), g1);
}

}  // namespace
