// Slow motion: ramps of the master clock's speed timed on their own clock,
// the physics step that follows them, pausing, and the blend state that
// moves an object between two state-machine behaviours.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "framework/finite_state_machine.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/reckon_state.h"
#include "framework/reckon_time_effect.h"
#include "framework/time_manager.h"
#include "framework_fixture.h"

namespace {

class SlowMotionTest : public FrameworkFixture {
protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine::ComponentRegistry::Register<ReckonTimeEffect>();
    root = engine().CreateObject("LevelRoot");
    LevelRootLink::Set(root);
    manager = root->AddComponent<TimeManager>();
    effect = engine().CreateObject("GamePlay", root)->AddComponent<ReckonTimeEffect>();
    Step(kFrame);
    base = engine::Time::fixedDeltaTime();
  }
  void TearDown() override {
    LevelRootLink::Clear(root);
    FrameworkFixture::TearDown();
  }
  // `seconds` of real time in frames of 1/16 s (exact in binary, so the
  // clocks land on the times the checks name).
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    Steps(frames, kFrame);
  }
  static constexpr double kFrame = 0.0625;
  float Multiplier() const { return manager->MasterSource()->TimeMultiplier(); }

  engine::GameObject* root = nullptr;
  TimeManager* manager = nullptr;
  ReckonTimeEffect* effect = nullptr;
  float base = 0.0f;
};

TEST_F(SlowMotionTest, ARampSlowsTheMasterClockTheTimeScaleAndThePhysicsStep) {
  effect->AddInterpEffect(2.0f, 1.0f, 0.25f);
  Run(1.0);
  EXPECT_NEAR(Multiplier(), 0.625f, 1e-3f);
  EXPECT_NEAR(engine::Time::timeScale(), 0.625f, 1e-3f);
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.625f * base, 1e-4f);
  EXPECT_TRUE(effect->IsRallenty());
  Run(1.0);
  EXPECT_FLOAT_EQ(Multiplier(), 0.25f);
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.25f * base, 1e-5f);
  EXPECT_TRUE(effect->interpEffects.empty());
  // The last ramp's end factor stays.
  Run(1.0);
  EXPECT_FLOAT_EQ(Multiplier(), 0.25f);
}

TEST_F(SlowMotionTest, RampsRunOneAfterAnotherEachTimedFromItsCreation) {
  effect->AddInterpEffect(1.0f, 1.0f, 0.5f);
  effect->AddInterpEffect(2.0f, 0.5f, 0.1f);
  Run(1.0);  // the first ends; the second is already half way
  EXPECT_FLOAT_EQ(Multiplier(), 0.5f);
  EXPECT_EQ(effect->interpEffects.size(), 1u);
  Run(kFrame);
  EXPECT_NEAR(Multiplier(), 0.5f - 1.0625f * 0.2f, 1e-4f);
}

TEST_F(SlowMotionTest, PausingFreezesTheRampAndResumingGoesOnFromThere) {
  effect->AddInterpEffect(2.0f, 1.0f, 0.25f);
  Run(0.5);
  manager->MasterSource()->Pause();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(effect->TimeSource()->IsPaused());
  const float clock = effect->TimeSource()->TotalTime();
  Run(3.0);
  EXPECT_FLOAT_EQ(effect->TimeSource()->TotalTime(), clock);
  manager->MasterSource()->Resume();
  Run(0.5);
  EXPECT_NEAR(Multiplier(), 0.625f, 2e-3f);
}

TEST_F(SlowMotionTest, ReturnToNormalAndRemoveAllPutTheClockAndThePhysicsStepBack) {
  effect->AddInterpEffect(0.5f, 1.0f, 0.25f);
  Run(1.0);
  ASSERT_FLOAT_EQ(Multiplier(), 0.25f);
  effect->ReturnToNormal(0.5f);
  Run(0.25);
  EXPECT_NEAR(Multiplier(), 0.625f, 2e-3f);
  Run(0.25);
  EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
  // Queued while slowed, the ramp back still ends on the original step.
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), base, 1e-6f);
  EXPECT_FALSE(effect->IsRallenty());

  effect->AddInterpEffect(1.0f, 1.0f, 0.2f);
  Run(0.5);
  effect->RemoveAllInterpEffects();
  EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), base);
  EXPECT_TRUE(effect->interpEffects.empty());
}

TEST_F(SlowMotionTest, RampsWithoutDurationOrToAStandstillStayWithinBounds) {
  engine::LogCapture log;
  struct Case {
    float duration, start, end;
  };
  for (const Case c : {Case{0.0f, 1.0f, 0.5f}, Case{-1.0f, 1.0f, 0.3f}}) {
    SCOPED_TRACE(c.duration);
    effect->AddInterpEffect(c.duration, c.start, c.end);
    Run(kFrame);
    EXPECT_FLOAT_EQ(Multiplier(), c.end);
    EXPECT_TRUE(effect->interpEffects.empty());
    EXPECT_TRUE(std::isfinite(engine::Time::fixedDeltaTime()));
    effect->RemoveAllInterpEffects();
  }
  // Down to 0: time stands still, and the physics step is never set to 0.
  effect->AddInterpEffect(0.5f, 1.0f, 0.0f);
  Run(1.0);
  EXPECT_EQ(Multiplier(), 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_GT(engine::Time::fixedDeltaTime(), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);
  // A negative end factor is a standstill too.
  effect->AddInterpEffect(0.5f, 1.0f, -1.0f);
  Run(1.0);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_GT(engine::Time::fixedDeltaTime(), 0.0f);
}

// ---- the blend state ----

// Two camera behaviours: one puts the object at x = 0 facing +z, the other
// at x = 10 facing +x.
class TwoViews : public engine::Component {
  ENGINE_COMPONENT(TwoViews)
public:
  void NearExec(float) {
    ++nearCalls;
    transform().SetPositionAndRotation(Vector3G(0, 0, 0), QuaternionG::identity);
  }
  void FarExec(float) {
    ++farCalls;
    transform().SetPositionAndRotation(Vector3G(10, 0, 0), QuaternionG::Euler(0, 90, 0));
  }
  void NoFirstFrame() { ++handOvers; }
  void Quiet(float) {}
  int nearCalls = 0, farCalls = 0, handOvers = 0;
};
ENGINE_DEFINE_COMPONENT(TwoViews)
const engine::Message<float> kNearExec{"NearExec"};
const engine::Message<float> kFarExec{"FarExec"};
const engine::Message<float> kQuiet{"Quiet"};
void TwoViews::Declare(engine::ComponentDecl<TwoViews>& d) {
  d.Handle<&TwoViews::NearExec>(kNearExec);
  d.Handle<&TwoViews::FarExec>(kFarExec);
  d.Handle<&TwoViews::NoFirstFrame>(msg::NoFirstFrame);
  d.Handle<&TwoViews::Quiet>(kQuiet);
}

class BlendStateTest : public SlowMotionTest {
protected:
  void Build(float blendSeconds) {
    camera = engine().CreateObject("Camera");
    machine = camera->AddComponent<FiniteStateMachine>();
    machine->states = {{0, "Quiet", "NearExec", "Quiet"},
                       {1, "OnInterpolateStateEnter", "OnInterpolateStateExec", "OnInterpolateStateExit"},
                       {2, "Quiet", "FarExec", "Quiet"}};
    machine->startState = 0;
    views = camera->AddComponent<TwoViews>();
    blend = camera->AddComponent<ReckonState>();
    blend->SetNextStateId(2);
    blend->SetInterpolateInTime(blendSeconds);
    Step(kFrame);
  }
  engine::GameObject* camera = nullptr;
  FiniteStateMachine* machine = nullptr;
  TwoViews* views = nullptr;
  ReckonState* blend = nullptr;
};

TEST_F(BlendStateTest, BlendsBetweenBothBehavioursAndHandsOverWhenTheTimeIsUp) {
  Build(1.5f);
  machine->SetState(1);
  Run(0.75);  // half way
  EXPECT_NEAR(camera->transform().position().x, 5.0f, 0.2f);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 45.0f, 2.0f);
  EXPECT_EQ(machine->State(), 1);
  EXPECT_GT(views->nearCalls, 1);
  EXPECT_EQ(views->nearCalls, views->farCalls + 1);  // and once in its own state
  Run(0.6875);
  EXPECT_EQ(machine->State(), 1);
  Run(kFrame);  // 1.5 s since the blend began: the next state takes over
  EXPECT_EQ(machine->State(), 2);
  EXPECT_EQ(views->handOvers, 1);
  EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-4f);
  const int far = views->farCalls;
  Run(2 * kFrame);
  EXPECT_EQ(views->farCalls, far + 2);
  EXPECT_EQ(views->handOvers, 1);
}

TEST_F(BlendStateTest, AZeroBlendTimeHandsOverAtTheFirstStep) {
  Build(0.0f);
  machine->SetState(1);
  Run(kFrame);
  EXPECT_EQ(machine->State(), 2);
  EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-4f);
}

}  // namespace
