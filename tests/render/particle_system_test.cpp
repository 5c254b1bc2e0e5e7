// Particle systems over game time: play, stop, pause, clear (with
// children), looping and one-shot durations, emission, speed and gravity.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "test_support/engine_fixture.h"

using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
  // Creates a system with fixed, easily counted numbers: 10 particles a second living 0.5 s level
  // out at about 5 alive, and zero randomness keeps runs repeatable. Tests override single fields
  // afterwards, before they call Play.
  ParticleSystem* Make(const char* name, engine::GameObject* parent = nullptr, bool playOnAwake = false) {
    auto* o = engine().CreateObject(name, parent);
    // Fields are set before the component is enabled, as a scene file would.
    o->SetActive(false);
    // Added while the object is inactive, so playOnAwake already has its chosen value when
    // SetActive(true) enables the component.
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->randomness = 0;
    ps->emissionRate = 10;
    ps->startLifetime = 0.5f;
    o->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAtOnceOtherwiseItWaits) {
  ParticleSystem* awake = Make("Awake", nullptr, true);
  ParticleSystem* idle = Make("Idle");
  // No frame has run yet, so enabling alone must have started it.
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_TRUE(idle->isStopped());
  Steps(10, 0.05);
  EXPECT_GT(awake->particleCount(), 0);
  EXPECT_EQ(idle->particleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAfterItsDurationAndStopsWhenEmpty) {
  ParticleSystem* ps = Make("Burst");
  ps->loop = false;
  ps->duration = 1.0f;
  ps->Play();
  Steps(10, 0.05);  // 0.5 s
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  // Half a second at 10 a second gives 5. The tolerance of one covers a birth or death falling
  // right on a frame boundary.
  EXPECT_NEAR(ps->particleCount(), 5, 1);
  // A particle born just before the 1.0 s end lives until about 1.5 s, so at 1.1 s the system
  // still plays without emitting.
  Steps(12, 0.05);  // 1.1 s: emission over, particles still alive
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  Steps(10, 0.05);  // 1.6 s: the last has died
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  // Playing again starts a new cycle.
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // After a finished cycle Play starts from zero, unlike Play after Pause, which keeps the time.
  EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, LoopingKeepsEmittingAndBurstsEachCycle) {
  ParticleSystem* ps = Make("Loop");
  ps->loop = true;
  ps->duration = 1.0f;
  // With no steady emission the particle count is purely the burst's.
  ps->emissionRate = 0;
  ps->burstCount = 4;
  ps->startLifetime = 0.3f;
  ps->Play();
  Step(0.05);
  EXPECT_EQ(ps->particleCount(), 4);
  // At 0.55 s the burst, which lives 0.3 s, is gone and the next cycle has not begun.
  Steps(10, 0.05);
  EXPECT_EQ(ps->particleCount(), 0);
  Steps(10, 0.05);  // past 1 s: the second cycle's burst
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_TRUE(ps->isPlaying());
  // About 1.05 s have passed, so a time below 1 shows that it wraps with each cycle.
  EXPECT_LT(ps->time(), 1.0f);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndLetsParticlesDieOut) {
  ParticleSystem* ps = Make("Smoke");
  ps->Play();
  Steps(6, 0.05);
  const int live = ps->particleCount();
  ASSERT_GT(live, 0);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  // Stopped means neither playing nor holding live particles, so after a plain Stop both isPlaying
  // and isStopped are false for a while.
  EXPECT_FALSE(ps->isStopped()) << "particles are still alive";
  EXPECT_TRUE(ps->IsAlive());
  Step(0.05);
  EXPECT_LE(ps->particleCount(), live);
  // With the step above this makes 0.65 s since Stop, longer than the 0.5 s lifetime.
  Steps(12, 0.05);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  Steps(6, 0.05);
  ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, WithChildrenReachesEverySystemBelow) {
  ParticleSystem* root = Make("Fx");
  ParticleSystem* child = Make("Sparks", root->gameObject());
  ParticleSystem* grandchild = Make("Glow", child->gameObject());
  grandchild->gameObject()->SetActive(false);  // inactive ones are reached too
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  grandchild->gameObject()->SetActive(true);
  Steps(5, 0.05);
  EXPECT_GT(child->particleCount(), 0);
  EXPECT_GT(grandchild->particleCount(), 0);

  root->Clear();
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_EQ(grandchild->particleCount(), 0);
  EXPECT_TRUE(child->isPlaying()) << "clearing does not stop";

  root->Stop(false);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  // The root was cleared and stopped, so only its children can make this true.
  EXPECT_TRUE(root->IsAlive(true));
  root->Stop();
  EXPECT_FALSE(child->isPlaying());
  EXPECT_FALSE(grandchild->isPlaying());

  child->Play(false);
  // Play(false) starts the child alone, reaching neither up to its parent nor down to its own
  // child.
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(grandchild->isPlaying());
}

TEST_F(ParticleSystemTest, PauseFreezesAndTimeScaleZeroHolds) {
  ParticleSystem* ps = Make("Frozen");
  ps->Play();
  Steps(3, 0.05);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  const int n = ps->particleCount();
  const float t = ps->time();
  // One second is twice the particle lifetime, so an unchanged count shows that ageing stops as
  // well as emission.
  Steps(20, 0.05);
  EXPECT_EQ(ps->particleCount(), n);
  EXPECT_EQ(ps->time(), t);
  ps->Play();
  EXPECT_EQ(ps->time(), t) << "resuming keeps the cycle's time";
  engine::Time::SetTimeScale(0);
  Steps(20, 0.05);
  EXPECT_EQ(ps->time(), t);
  // The time scale is set through a static call, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, StartSpeedGravityAndTheParticleCap) {
  ParticleSystem* ps = Make("Jet");
  ps->startSpeed = 7.0f;
  // Zero angle and radius make every particle leave along the same line, so the whole speed shows
  // up in y.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  // Long enough that none dies during the half second simulated below.
  ps->startLifetime = 10;
  ps->gameObject()->transform().SetEulerAngles(Vector3G(-90, 0, 0));  // emit upwards
  ps->Emit(3);
  ASSERT_EQ(ps->particleCount(), 3);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 7.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 7.0f, 1e-4f);
  }
  ps->gravityModifier = 1.0f;
  ps->Simulate(0.5f);
  // Gravity takes 9.81 * 0.5 from the upward speed, leaving about 2.1.
  for (const auto& p : ps->particles()) EXPECT_NEAR(p.velocity.y, 7.0f - 9.81f * 0.5f, 1e-3f);
  ps->maxParticles = 5;
  ps->Emit(10);
  // Three are alive already, so only two of the ten asked for fit under the cap.
  EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace
