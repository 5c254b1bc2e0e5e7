// Replacing the player's car in the middle of a run: the new car takes the
// old one's place, lane, counted distance and top speed, its powers come
// along while the countdown runs, a stopping or dead car's state carries
// over after the time ran out, and the rest of the run is told.

#include "run/run_display.h"
#include "run_fixture.h"

namespace {

// The in-run page as the run controller sees it: shown or not.
struct PageShown : RunDisplay {
  bool shown = true;
  bool InGamePageActive() const override { return shown; }
};

class CarSwapTest : public RunFixture {
protected:
  void SetUp() override {
    RunFixture::SetUp();
    RunDisplay::Set(&hud);
    MakeCar(20.0f, 50.0f);
    engine::SendMessage(run->gameObject(), msg::OnInitGameplayTime);
    run->ChangeState(GamePlay::GameplayStates::Racing);
    StartCountdown();
    rootProbe->heard.clear();
  }
  // Drives until the car is past `z`.
  void DriveTo(float z) {
    FramesUntil([&] { return car->transform().position().z > z; }, 5000);
  }
  engine::GameObject* Swap(const Vector3G& at = Vector3G()) {
    engine::GameObject* next = BuildCar("New");
    next->SetTag("Untagged");
    run->ChangePlayerCar(next, at);
    // The world's track would start it on its road; this road has no track.
    next->GetComponent<EndlessPlayer>()->StartRunning(&blocks);
    return next;
  }
  void TearDown() override {
    RunDisplay::Clear(&hud);
    RunFixture::TearDown();
  }
  PageShown hud;
};

TEST_F(CarSwapTest, TheNewCarTakesThePlaceOfTheOldOneMidRun) {
  PlayerDynamics* old = run->player.get();
  engine::SendMessage(car, msg::OnRightInputDown);
  Frames(3);
  engine::SendMessage(car, msg::OnRightInputUp);
  DriveTo(400.0f);
  const Vector3G where = car->transform().position();
  const Vector3G start = old->StartDistance();
  const float topSpeed = old->CurrentSpeed();
  const int lane = old->CurrentLane();
  ASSERT_EQ(lane, PlayerDynamics::kMiddleLane + 1);
  engine::Ref<engine::GameObject> oldCar = car;

  engine::GameObject* next = Swap();
  EXPECT_FALSE(oldCar) << "the old car is destroyed";
  EXPECT_EQ(next->tag(), "Player");
  EXPECT_EQ(next->name(), "Player");
  EXPECT_EQ(engine().FindWithTag("Player"), next);
  PlayerDynamics* d = next->GetComponent<PlayerDynamics>();
  EXPECT_EQ(run->player.get(), d);
  EXPECT_NEAR((next->transform().position() - where).magnitude(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(d->PlayerRigidbody()->velocity().z, 60.0f) << "a car swapped in mid-run drives on at 60 m/s";
  EXPECT_EQ(d->CurrentLane(), lane);
  EXPECT_FLOAT_EQ(d->StartDistance().z, start.z);
  EXPECT_FLOAT_EQ(d->CurrentSpeed(), topSpeed);
  EXPECT_EQ(rootProbe->Count("OnChangePlayerCar"), 1);
  EXPECT_EQ(next->GetComponent<RunProbe>()->Count("OnChangePlayerEffect"), 1);

  // The new car goes on counting the same run and steering in its lanes.
  Frames(50);
  EXPECT_GT(d->Distance(), where.z - start.z);
  EXPECT_NEAR(next->transform().position().x, kRoadWidth * 0.5f * PlayerDynamics::LaneCoefficient(lane), 0.3f);
}

TEST_F(CarSwapTest, ShieldMagnetAndNitroComeAlong) {
  run->player->OnShieldActive(true);
  run->SetMagnetActive(true);
  engine::GameObject* next = Swap();
  PlayerDynamics* d = next->GetComponent<PlayerDynamics>();
  EXPECT_TRUE(d->ShieldOn());
  EXPECT_EQ(next->GetComponent<RunProbe>()->Count("ActivateMagnetFx"), 1);

  run->SetNitroCounter(1);
  run->ActivateNitroBooster();
  ASSERT_TRUE(run->player->NitroActive());
  engine::GameObject* third = Swap();
  PlayerDynamics* t = third->GetComponent<PlayerDynamics>();
  EXPECT_FALSE(t->NitroActive());
  Frames(2);  // its first frame asks the run controller for nitro again
  EXPECT_TRUE(t->NitroActive());
  EXPECT_TRUE(run->IsNitroActive());
  EXPECT_NEAR(run->NitroRatio(), 1.0f, 0.01f) << "a fresh nitro";
}

TEST_F(CarSwapTest, APlacedCarKeepsTheOldVelocity) {
  DriveTo(100.0f);
  const Vector3G v = run->player->PlayerRigidbody()->velocity();
  engine::GameObject* next = Swap(Vector3G(0.0f, 0.0f, 300.0f));
  EXPECT_FLOAT_EQ(next->transform().position().z, 300.0f);
  EXPECT_FLOAT_EQ(next->GetComponent<PlayerDynamics>()->PlayerRigidbody()->velocity().z, v.z);
}

TEST_F(CarSwapTest, AfterTheTimeRanOutTheStateCarriesOver) {
  DriveTo(200.0f);
  run->SetGameplayTime(0.0f);
  Frames(1);
  ASSERT_FALSE(run->Gameplaystarted());
  PlayerDynamics* old = run->player.get();
  ASSERT_TRUE(old->PlayerIsStopping());
  const float speed = old->Speed();
  ASSERT_GT(speed, 10.0f);

  engine::GameObject* next = Swap();
  PlayerDynamics* d = next->GetComponent<PlayerDynamics>();
  EXPECT_TRUE(d->PlayerIsStopping());
  EXPECT_FALSE(d->PlayerIsDead());
  Frames(1);  // its first frame coasts on with the old speed
  EXPECT_NEAR(d->Speed(), speed, 2.0f);
  EXPECT_LT(d->ForwardAcceleration(), 0.0f) << "still braking";
  const int frames = FramesUntil([&] { return run->player->PlayerIsDead(); }, 2000);
  EXPECT_GT(frames, 0) << "the run ends once the car has stopped";
}

TEST_F(CarSwapTest, TheCarThatReplacesADeadOneIsDead) {
  run->SetGameplayTime(0.0f);
  FramesUntil([&] { return run->player->PlayerIsDead(); }, 3000);
  ASSERT_TRUE(run->player->PlayerIsDead());
  // The dead car asks for the default car itself (BackToDefaultCar); the
  // replacement stands where it stopped and is dead too.
  PlayerDynamics* d = run->player.get();
  EXPECT_NE(d->gameObject(), car);
  EXPECT_TRUE(d->PlayerIsDead());
  EXPECT_FLOAT_EQ(d->transform().position().y, 0.0f);
}

TEST_F(CarSwapTest, ASwapOutsideTheRunStartsTheCarStill) {
  hud.shown = false;
  engine::GameObject* next = Swap();
  EXPECT_FLOAT_EQ(next->GetComponent<PlayerDynamics>()->PlayerRigidbody()->velocity().z, 0.0f);
}

}  // namespace
