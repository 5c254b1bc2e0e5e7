// The end of a run: once the time is up the car brakes and coasts to a
// stop, then declares the run over; a checkpoint reached first puts it back
// on the throttle; a paid continue brings it back.

#include <cmath>

#include "engine/base/log.h"
#include "player_fixture.h"

namespace {

class EndOfRunTest : public PlayerFixture {
protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    MakeCar(20.0f, 0.0f);
    engine::SendMessage(car, msg::RaceStarted);
    top = dynamics->CurrentSpeed() * Utils::ToMetersPerSecs;
    FramesUntil([&] { return Vz() >= top; });
  }
  bool Frozen() const { return body->constraints() == engine::RigidbodyConstraints::FreezeAll; }
  float top = 0.0f;
};

TEST_F(EndOfRunTest, TheCarCoastsToAStopAndThenEndsTheRun) {
  engine::LogCapture log;
  engine::BroadcastMessage(root, msg::OnTimeEnded);
  EXPECT_TRUE(dynamics->PlayerIsStopping());
  EXPECT_LT(dynamics->ForwardAcceleration(), 0.0f);
  EXPECT_EQ(rootProbe->Count("OnNitroEnd"), 1);
  // Braking with the car's own acceleration, not a dead stop.
  const float braking = std::fabs(dynamics->ForwardAcceleration());
  float last = Vz();
  int frames = 0;
  while (!dynamics->PlayerIsDead() && frames < 2000) {
    Step(kFrame);
    ++frames;
    if (!dynamics->PlayerIsDead()) {
      EXPECT_LT(Vz(), last);
      last = Vz();
    }
  }
  ASSERT_TRUE(dynamics->PlayerIsDead());
  EXPECT_NEAR(frames * kFrame, top / braking, 0.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TIME OVER!!!"));
  EXPECT_FALSE(dynamics->PlayerIsStopping());
  EXPECT_GT(dynamics->ForwardAcceleration(), 0.0f);
  EXPECT_EQ(rootProbe->Count("PlayerIsDead"), 1);
  EXPECT_EQ(cameraProbe->Count("StopShakeCamera"), 1);
  EXPECT_EQ(controllerProbe->Count("BackToDefaultCar"), 1);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(Vz(), 0.0f);
  // The inputs heard "OnDead" and stopped.
  EXPECT_TRUE(inputs->stopInputs);
  // The run's score is the distance; the shown metres go to the progress.
  Step(kFrame);
  const float driven = dynamics->Distance();
  EXPECT_GT(driven, 100.0f);
  EXPECT_EQ(run->score, static_cast<int>(driven));
  EXPECT_EQ(run->meters, static_cast<int>(driven * Utils::ToCarMeters));
  const float z = body->position().z;
  Frames(50);
  EXPECT_EQ(body->position().z, z);
  EXPECT_EQ(controllerProbe->Count("BackToDefaultCar"), 1);
}

TEST_F(EndOfRunTest, ACheckpointReachedWhileCoastingCancelsTheStop) {
  engine::BroadcastMessage(root, msg::OnTimeEnded);
  Frames(50);
  const float slowed = Vz();
  ASSERT_LT(slowed, top - 5.0f);
  engine::SendMessage(car, msg::OnCheckpointEnter);
  EXPECT_FALSE(dynamics->PlayerIsStopping());
  EXPECT_GT(dynamics->ForwardAcceleration(), 0.0f);
  Frames(500);
  EXPECT_FALSE(dynamics->PlayerIsDead());
  EXPECT_NEAR(Vz(), top, 0.5f);
}

TEST_F(EndOfRunTest, ACarFastFromItsNitroBrakesRightDownWhenTheTimeEnds) {
  engine::SendMessage(car, msg::OnNitroActive, true);
  Frames(60);
  ASSERT_GT(Vz(), top + 20.0f);
  engine::BroadcastMessage(root, msg::OnTimeEnded);
  EXPECT_FALSE(dynamics->NitroActive());
  EXPECT_EQ(controllerProbe->Count("EndExtendGameplay"), 1);
  // Nothing is left to hold it between its top speed and 10 m/s above.
  const int frames = FramesUntil([&] { return dynamics->PlayerIsDead(); }, 1000);
  EXPECT_GE(frames, 0);
}

TEST_F(EndOfRunTest, LaneKeysAreIgnoredOnceTheStoppingCarCrawls) {
  engine::BroadcastMessage(root, msg::OnTimeEnded);
  FramesUntil([&] { return Vz() < 5.0f; });
  ASSERT_FALSE(dynamics->PlayerIsDead());
  engine::SendMessage(car, msg::OnRightInputDown);
  Step(kFrame);
  EXPECT_EQ(dynamics->CurrentLane(), PlayerDynamics::kMiddleLane);
}

TEST_F(EndOfRunTest, AContinueRevivesTheCarWithTwoSecondsOfNitroPace) {
  engine::BroadcastMessage(root, msg::OnTimeEnded);
  FramesUntil([&] { return dynamics->PlayerIsDead(); });
  engine::SendMessage(car, msg::OnStartRunning);
  engine::BroadcastMessage(root, msg::PlayerIsResurrected);
  dynamics->SetKeepSpeedTimer(2.0f);
  EXPECT_FALSE(dynamics->PlayerIsDead());
  EXPECT_FALSE(Frozen());
  EXPECT_GT(dynamics->ForwardAcceleration(), 0.0f);
  const float v0 = Vz();
  Step(kFrame);
  EXPECT_NEAR(Vz() - v0, dynamics->forwardAccNitro * kFrame, 1e-2f);
  Frames(100);
  EXPECT_NEAR(Vz(), top, 1.6f);
}

}  // namespace
