// A run's start (placing, freezing, the 20 km/h creep of the countdown),
// the handling the upgrade levels give, driving against the traffic, and a
// car swapped in during a run.

#include "player_fixture.h"

namespace {

using RunStartTest = PlayerFixture;

// Lane 2 is set first so that the later middle-lane check proves a reset rather than a default.
// OnStartGame must leave the body at the origin and fully frozen. Only after ShiftPlayerForward
// and OnStartPlayerRun may it stand at z = 20 with just height and rotation locked, which leaves
// it free to move along x and z.
TEST_F(RunStartTest, TheRunStartPlacesTheCarAndTheCountdownHoldsItToACrawl) {
  MakeCar(300.0f, 30.0f);
  dynamics->SetCurrentLane(2);
  engine::BroadcastMessage(root, msg::OnStartGame);
  EXPECT_EQ(body->position(), Vector3G::zero);
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(dynamics->CurrentLane(), PlayerDynamics::kMiddleLane);
  EXPECT_FALSE(carProbe->FlagOf("ActivateNitroFx"));
  engine::BroadcastMessage(root, msg::ShiftPlayerForward);
  engine::BroadcastMessage(root, msg::OnStartPlayerRun);
  EXPECT_EQ(body->position(), Vector3G(0, 0, 20));
  EXPECT_EQ(body->constraints(),
            engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  dynamics->LimitMaxSpeed();
  Frames(150);
  // The countdown limit is 20 km/h and Vz is in metres per second: 20 / 3.6 is about 5.56.
  EXPECT_NEAR(Vz(), 20.0f / 3.6f, 0.3f);
  engine::SendMessage(car, msg::RaceStarted);
  engine::SendMessage(car, msg::RestoreMaxSpeed);
  // The distance origin is the place where the race starts, not z = 20, so the metres crept during
  // the countdown do not count.
  const Vector3G start = dynamics->StartDistance();
  EXPECT_EQ(start, body->position());
  Frames(400);
  EXPECT_NEAR(Vz(), dynamics->CurrentSpeed() * Utils::ToMetersPerSecs, 0.5f);
  // The tolerance is one frame of travel plus a tenth, so the reported distance may trail the body
  // by a single frame.
  EXPECT_NEAR(dynamics->Distance(), body->position().z - start.z, Vz() * kFrame * 1.1f);
}

TEST_F(RunStartTest, UpgradeLevelsSetAccelerationTopSpeedAndNitroSpeed) {
  struct Case {
    bool stored;
    RunLink::CarLevels levels;
    float acc, top, nitro;
  };
  // The rows lie on straight lines, and a car without stored levels behaves like level 0.
  // Acceleration is 14 + 3.6 per level (17.6 at 1, 50 at 10), top speed 233 + 3.7 per level and
  // nitro speed 380 + 12 per level.
  const Case cases[] = {
      {false, {}, 14.0f, 233.0f, 380.0f},
      {true, {1, 1, 1, 1}, 17.6f, 236.7f, 392.0f},
      {true, {10, 10, 10, 10}, 50.0f, 270.0f, 500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acc);
    run->hasLevels = c.stored;
    run->levels = c.levels;
    BuildCar();
    // The id has to be set before the first frame, because the levels are in force right after
    // that Step.
    dynamics->carId = CarId::Car_2;
    Step(kFrame);
    EXPECT_NEAR(dynamics->ForwardAcceleration(), c.acc, 1e-3f);
    EXPECT_NEAR(dynamics->CurrentSpeed(), c.top, 1e-3f);
    EXPECT_NEAR(dynamics->nitroSpeed, c.nitro, 1e-3f);
    engine().Destroy(car);
  }
  // A car of no particular id never asks the store.
  const int reads = run->levelReads;
  BuildCar();
  Step(kFrame);
  EXPECT_EQ(run->levelReads, reads);
  // Resistance falls as the level rises, by 0.07 per level: 0.75 - 0.07 = 0.68 at level 1 and 0.75
  // - 0.70 = 0.05 at level 10. A data type outside the known ones gives 0.
  EXPECT_NEAR(dynamics->GetDataFromPlayerDataIndex(PlayerDynamics::PlayerDataType::Resistance, 1), 0.68f, 1e-4f);
  EXPECT_NEAR(dynamics->GetDataFromPlayerDataIndex(PlayerDynamics::PlayerDataType::Resistance, 10), 0.05f, 1e-4f);
  EXPECT_EQ(dynamics->GetDataFromPlayerDataIndex(static_cast<PlayerDynamics::PlayerDataType>(7), 5), 0.0f);
}

TEST_F(RunStartTest, EnteringAndLeavingTheOncomingLanesMovesTheMultiplierOnce) {
  run->wrongFromLane = 3;  // traffic lanes 3..5: player lanes 6..10
  MakeCar(20.0f, 40.0f);
  Frames(5);
  EXPECT_FALSE(dynamics->WrongDirection());
  // Lane 7 lies inside the oncoming range 6..10. The car stays there for many of the 100 frames,
  // yet the multiplier may go up once only: it reacts to the crossing, not to each frame spent
  // there.
  dynamics->SetCurrentLane(7);
  Frames(100);
  EXPECT_TRUE(dynamics->WrongDirection());
  EXPECT_EQ(run->wrongUp, 1);
  EXPECT_EQ(run->wrongReset, 0);
  // Lane 5 is the last one before the oncoming range, so this also pins the edge of it. Leaving
  // resets the multiplier once and does not raise it again.
  dynamics->SetCurrentLane(5);
  Frames(100);
  EXPECT_FALSE(dynamics->WrongDirection());
  EXPECT_EQ(run->wrongUp, 1);
  EXPECT_EQ(run->wrongReset, 1);
}

// The order of the swap matters: note the old car's state, switch it off and take its tag, build
// and place the new one, hand the state over with Reset, and only then destroy the old car. The
// run has to survive the time in which both objects exist.
TEST_F(RunStartTest, ASwappedInCarTakesOverTheRunButKeepsItsOwnTopSpeed) {
  run->hasLevels = true;
  run->levels = {10, 10, 10, 10};
  MakeCar(20.0f, 40.0f);
  engine::SendMessage(car, msg::RaceStarted);
  Frames(100);
  const Vector3G start = dynamics->StartDistance();
  const Vector3G where = body->position();
  const Vector3G velocity = body->velocity();
  engine::GameObject* old = car;
  old->SetActive(false);
  old->SetTag("Untagged");

  BuildCar("New car");
  dynamics->carId = CarId::Car_3;
  Place(where, 0.0f);
  // The 200 handed over is only a passing value: after one frame the car runs at its own 270, the
  // level 10 top speed. Start point and lane 8 are kept, so the distance goes on from the old
  // car's start.
  dynamics->Reset(200.0f, velocity, start, 8);
  tracker->StartRunning(&blocks);
  EXPECT_EQ(dynamics->StartDistance(), start);
  EXPECT_EQ(dynamics->CurrentLane(), 8);
  engine().Destroy(old);
  Step(kFrame);
  // Its first frame puts its own top speed in force.
  EXPECT_NEAR(dynamics->CurrentSpeed(), 270.0f, 1e-3f);
  EXPECT_EQ(dynamics->StartDistance(), start);
  // The new car carries the old one's velocity on; losing more than 1 m/s in the first frame would
  // be felt as a jolt.
  EXPECT_GT(Vz(), velocity.z - 1.0f);
  Step(kFrame);
  EXPECT_NEAR(dynamics->Distance(), body->position().z - start.z, 1e-3f);
  // The car was placed at the old car's x, so it still has to steer across to lane 8.
  Frames(100);
  EXPECT_NEAR(X(), LaneCentre(8), 0.2f);
}

TEST_F(RunStartTest, ACarSwappedInAfterTheTimeRanOutGoesOnCoastingOrBackIntoNitro) {
  MakeCar(20.0f, 40.0f);
  engine::GameObject* old = car;
  old->SetActive(false);
  old->SetTag("Untagged");

  BuildCar("Stopping car");
  Place(Vector3G(0, 0, 200), 0.0f);
  // Reset passes a zero velocity on purpose. The 30 m/s seen one frame later, less one frame of
  // braking, can then only come from SetPlayerOldSpeed.
  dynamics->Reset(233.0f, Vector3G(0, 0, 0), Vector3G(0, 0, 20), 5);
  dynamics->SetPlayerIsStopping(true);
  dynamics->SetPlayerOldSpeed(30.0f);
  tracker->StartRunning(&blocks);
  Step(kFrame);
  EXPECT_LT(dynamics->ForwardAcceleration(), 0.0f);
  EXPECT_NEAR(Vz(), 30.0f + dynamics->ForwardAcceleration() * kFrame, 0.05f);
  // Coasting has to end: the car must count as dead within 500 frames.
  EXPECT_GE(FramesUntil([&] { return dynamics->PlayerIsDead(); }, 500), 0);

  BuildCar("Nitro car");
  // The nitro state is set before the first frame, which must start the nitro once. The second
  // frame checks that it is not started again.
  dynamics->SetStateInNitro(true);
  Step(kFrame);
  EXPECT_EQ(controllerProbe->Count("ActivateNitro"), 1);
  Step(kFrame);
  EXPECT_EQ(controllerProbe->Count("ActivateNitro"), 1);
}

}  // namespace
