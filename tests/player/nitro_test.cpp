// Nitro: the higher top speed and its acceleration, the pass-through
// collider, the last quarter at the normal top speed, the end with its
// collision protection, and how the shield waits for the nitro to end.

#include "player_fixture.h"

namespace {

// Brings a car from standstill to its normal top speed, then switches nitro, shield and protection
// by messages sent straight to it. Many checks follow a message with no frame between, so those
// effects must be complete when SendMessage returns; speed and the protection time need frames to
// show. The probes on the car, camera and run controller tell what the car passed on to them.
class NitroTest : public PlayerFixture {
protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    MakeCar(20.0f, 0.0f);
    // PlayerDynamics gives speeds in km/h while the body moves in m/s, so both limits are
    // converted once here.
    top = dynamics->CurrentSpeed() * Utils::ToMetersPerSecs;
    nitroTop = dynamics->nitroSpeed * Utils::ToMetersPerSecs;
    FramesUntil([&] { return Vz() >= top; });
    Frames(5);
  }
  float top = 0.0f, nitroTop = 0.0f;
};

TEST_F(NitroTest, NitroRaisesTheTopSpeedAndLetsTheCarThrough) {
  // Level-0 values without upgrade levels.
  ASSERT_NEAR(top, 233.0f / 3.6f, 0.01f);
  ASSERT_NEAR(nitroTop, 380.0f / 3.6f, 0.01f);
  EXPECT_NEAR(Vz(), top, 0.5f);
  engine::SendMessage(car, msg::OnNitroActive, true);
  EXPECT_TRUE(dynamics->NitroActive());
  EXPECT_TRUE(collider->isTrigger());
  EXPECT_EQ(cameraProbe->Count("OnNitroCameraEvent"), 1);
  EXPECT_TRUE(cameraProbe->lastFlag);
  EXPECT_TRUE(carProbe->FlagOf("ActivateNitroFx"));
  // FlagOf() is also false for a message never heard, so this does not prove that a switch-off was
  // sent.
  EXPECT_FALSE(carProbe->FlagOf("ActivateDraftFx"));
  EXPECT_EQ(run->scoreReset, 1);
  const float v0 = Vz();
  Step(kFrame);
  EXPECT_NEAR(Vz() - v0, dynamics->forwardAccNitro * kFrame, 1e-2f);
  // The climb from 64.7 to 105.6 m/s has to fit in these 61 frames (1.22 s), an average of at
  // least 33.5 m/s².
  Frames(60);
  EXPECT_GE(Vz(), nitroTop - 0.01f);
  // The speed may pass the limit by what one frame of acceleration adds, but no more.
  EXPECT_LE(Vz(), nitroTop + dynamics->forwardAccNitro * kFrame + 0.01f);
}

TEST_F(NitroTest, InTheLastQuarterTheCarAimsAtItsOwnTopSpeedAgainStillPassingThrough) {
  engine::SendMessage(car, msg::OnNitroActive, true);
  Frames(60);
  // The car has to be well above the 10 m/s margin, or the braking below would have nothing to
  // take off.
  ASSERT_GT(Vz(), top + 20.0f);
  engine::SendMessage(car, msg::OnNitroUpdate, 0.2f);
  const float v0 = Vz();
  Step(kFrame);
  // backwardAcc is negative, so it is added like any other acceleration and the difference is a
  // loss of speed.
  EXPECT_NEAR(Vz() - v0, dynamics->backwardAcc * kFrame, 1e-2f);
  Frames(100);
  // Down to 10 m/s over the top speed, where it rolls on.
  EXPECT_GE(Vz(), top + 10.0f - 1.6f);
  EXPECT_LE(Vz(), top + 10.0f + 0.01f);
  EXPECT_TRUE(collider->isTrigger());
}

TEST_F(NitroTest, TheEndOfTheNitroLeavesASecondOfProtectionAndTellsTheRun) {
  engine::SendMessage(car, msg::OnNitroActive, true);
  Frames(20);
  // The protection lasts FakeRun's 1 s, or 50 frames: after 45 the collider is still a trigger,
  // after 55 it is solid.
  engine::SendMessage(car, msg::OnNitroActive, false);
  EXPECT_FALSE(dynamics->NitroActive());
  EXPECT_EQ(controllerProbe->Count("EndExtendGameplay"), 1);
  EXPECT_EQ(cameraProbe->Count("OnNitroCameraEvent"), 2);
  EXPECT_FALSE(cameraProbe->lastFlag);
  EXPECT_TRUE(collider->isTrigger());
  Frames(45);  // 0.9 s
  EXPECT_TRUE(collider->isTrigger());
  Frames(10);
  EXPECT_FALSE(collider->isTrigger());
  // Protection never ends the pass-through of a running nitro.
  engine::SendMessage(car, msg::OnNitroActive, true);
  engine::SendMessage(car, msg::OnCollisionProtectionActivation, false);
  EXPECT_TRUE(collider->isTrigger());
}

TEST_F(NitroTest, AShieldDuringNitroShowsAtOnceAndStartsWhenTheNitroEnds) {
  engine::SendMessage(car, msg::OnNitroActive, true);
  engine::SendMessage(car, msg::OnShieldActive, true);
  EXPECT_EQ(carProbe->Count("ActivateShieldFx"), 1);
  EXPECT_TRUE(carProbe->FlagOf("ActivateShieldFx"));
  // Only the effect is on so far; the shield's state and its infinite mass wait for the nitro to
  // end.
  EXPECT_FALSE(dynamics->ShieldOn());
  EXPECT_FALSE(body->hasInfiniteMass());
  Frames(20);
  engine::SendMessage(car, msg::OnNitroActive, false);
  EXPECT_TRUE(dynamics->ShieldOn());
  EXPECT_TRUE(body->hasInfiniteMass());
}

TEST_F(NitroTest, AShieldHeldWhenTheNitroStartsIsPutAsideUntilItEnds) {
  engine::SendMessage(car, msg::OnEquipBooster, BoosterType::Shield);
  ASSERT_TRUE(dynamics->ShieldOn());
  engine::SendMessage(car, msg::OnNitroActive, true);
  EXPECT_FALSE(dynamics->ShieldOn());
  // Setting the shield aside also gives the body its finite mass back for the length of the nitro.
  EXPECT_FLOAT_EQ(body->mass(), 100.0f);
  engine::SendMessage(car, msg::OnNitroActive, false);
  EXPECT_TRUE(dynamics->ShieldOn());
  EXPECT_TRUE(body->hasInfiniteMass());
}

}  // namespace
