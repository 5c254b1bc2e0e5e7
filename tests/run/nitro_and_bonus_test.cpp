// Nitro (charges, the button, its course and its end, the extension of a
// stopped countdown), the magnet, bonus pick-ups, start boosters and the run
// parameters.

#include <gtest/gtest.h>

#include "progress/fuel_man.h"
#include "run_fixture.h"

namespace {

// Each test begins with a standing player car already on the road, so it can go straight to the
// countdown. Events are put in as messages or direct calls on GamePlay, and results are read from
// its getters and from the probes on the car, controller, camera and root.
class NitroAndBonusTest : public RunFixture {
protected:
  void SetUp() override {
    RunFixture::SetUp();
    MakeCar();
    // Has to follow MakeCar: `car` is null until then, and BuildCar is what puts the probe on it.
    carProbe = car->GetComponent<RunProbe>();
  }
  // Stands in for driving through a pick-up: the message is broadcast from the level root, under
  // which both the run controller and the car sit. `coins` matters only for the coin kinds.
  void Collect(ObjectsPool::ObjectType type, int coins = 0) {
    BonusData data;
    data.type = static_cast<int>(type);
    data.coinsToGain = coins;
    engine::BroadcastMessage(root, msg::OnBonusCollected, data);
  }
  RunProbe* carProbe = nullptr;
};

TEST_F(NitroAndBonusTest, APressWithoutChargesOrDuringNitroChangesNothing) {
  StartCountdown();
  run->ActivateNitroBooster();
  EXPECT_FALSE(run->IsNitroActive());
  // The save message goes out only when nitro really starts, so its count tells a refused press
  // from an accepted one: 0 after the empty press, 1 after the two presses below.
  EXPECT_EQ(controllerProbe->Count("SaveDistancesForSpecialCar"), 0);
  run->SetNitroCounter(2);
  run->ActivateNitroBooster();
  EXPECT_EQ(run->NitroCounter(), 1);
  run->ActivateNitroBooster();
  EXPECT_EQ(run->NitroCounter(), 1) << "no second nitro while one runs";
  EXPECT_EQ(controllerProbe->Count("SaveDistancesForSpecialCar"), 1);
}

TEST_F(NitroAndBonusTest, NitroRunsItsCourseAndEnds) {
  StartCountdown();
  run->SetNitroCounter(1);
  // Read before the press, so it can be compared with the position the controller is sent.
  const float z = car->transform().position().z;
  run->ActivateNitroBooster();
  EXPECT_EQ(run->NitroCounter(), 0);
  // ASSERT rather than EXPECT, because the next line indexes the vector and would read past its
  // end if nothing had arrived.
  ASSERT_EQ(controllerProbe->positions.size(), 1u);
  EXPECT_FLOAT_EQ(controllerProbe->positions[0], z) << "the police hear where the nitro began";
  EXPECT_FLOAT_EQ(run->NitroRatio(), 1.0f);
  EXPECT_TRUE(run->player->NitroActive());
  EXPECT_EQ(cameraProbe->Count("StartShakeCamera"), 1);
  EXPECT_FLOAT_EQ(cameraProbe->lastShake.duration, 7.0f);
  EXPECT_FLOAT_EQ(cameraProbe->lastShake.noise, 0.4f);
  EXPECT_FLOAT_EQ(cameraProbe->lastShake.smoothTime, 0.5f);
  Frames(175);  // 3.5 s of 7
  EXPECT_NEAR(run->NitroRatio(), 0.5f, 0.01f);
  EXPECT_NEAR(run->player->nitroRatio, run->NitroRatio(), 0.01f) << "the car hears the ratio each frame";
  // 400 frames leave ample room for the 175 still due. If nitro never ended, FramesUntil would
  // return -1 and the range check below would fail.
  const int frames = FramesUntil([&] { return !run->IsNitroActive(); }, 400);
  EXPECT_NEAR(frames, 175, 2);
  // -1 is the idle value, which keeps "no nitro" apart from a ratio that has run down to 0.
  EXPECT_FLOAT_EQ(run->NitroRatio(), -1.0f);
  EXPECT_FALSE(run->player->NitroActive());
  EXPECT_EQ(controllerProbe->Count("RestoreDistancesForSpecialCar"), 1);
  EXPECT_EQ(carProbe->Count("ActivateBlink"), 1);
  EXPECT_TRUE(carProbe->lastFlag);
}

TEST_F(NitroAndBonusTest, NitroWithTheCountdownStoppedRunsItAsAnExtension) {
  // The countdown has not started: nitro runs it without a time-out.
  run->ActivateNitro();
  EXPECT_TRUE(run->Gameplaystarted());
  EXPECT_FALSE(run->WasGameplayStarted());
  // 500 frames are 10 s, well past the 7 s of nitro, so both the end of nitro and the end of the
  // extension fall inside this wait.
  Frames(500);
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 0) << "an extension never ends the time";
  // The car reports the end of its nitro.
  EXPECT_FALSE(run->Gameplaystarted());
}

// WasGameplayStarted is what tells the two cases apart: it is true for a real countdown and stays
// false for the extension in the test above. Here neither call may alter a countdown that is
// already running.
TEST_F(NitroAndBonusTest, ExtendAndEndExtendOnlyTouchAStoppedCountdown) {
  StartCountdown();
  run->ExtendGameplay();
  EXPECT_TRUE(run->WasGameplayStarted());
  run->EndExtendGameplay();
  EXPECT_TRUE(run->Gameplaystarted()) << "a real countdown is not an extension";
}

TEST_F(NitroAndBonusTest, TheWarningRunsInTheLastTwoSecondsOfNitro) {
  StartCountdown();
  run->SetNitroCounter(1);
  run->ActivateNitroBooster();
  EXPECT_FLOAT_EQ(run->CarNitroTimer(), 7.0f);
  // 251 frames are 5.02 s, which leaves 7 - 5.02 = 1.98 s: just inside the last two seconds and
  // above the 1.9 bound. The 200 frames allowed next are 4 s, more than what is left.
  Frames(251);
  EXPECT_GE(run->CarNitroTimer(), 1.9f);
  FramesUntil([&] { return run->CarNitroTimer() < 0.0f; }, 200);
  EXPECT_FLOAT_EQ(run->CarNitroTimer(), -1.0f);
}

TEST_F(NitroAndBonusTest, NitroBonusesAddCharges) {
  StartCountdown();
  Collect(ObjectsPool::ObjectType::BonusNitro);
  EXPECT_EQ(run->NitroCounter(), 1);
  Collect(ObjectsPool::ObjectType::BonusNitro);
  Collect(ObjectsPool::ObjectType::BonusNitro);
  EXPECT_EQ(run->NitroCounter(), 3);
  // A negative count is held at zero, so -4 reads back as 0 and not as a debt that later bonuses
  // must pay off.
  run->SetNitroCounter(-4);
  EXPECT_EQ(run->NitroCounter(), 0);
}

TEST_F(NitroAndBonusTest, CoinsCountWithTheMultiplierAndReachTheMissions) {
  StartCountdown();
  Collect(ObjectsPool::ObjectType::BonusCoin, 5);
  EXPECT_EQ(run->CoinsCollected(), 5);
  // Equipped in mid-run, the booster doubles only what is collected afterwards: 5 + 2 * 5 + 2 * 10
  // = 35. The missions get one event per pick-up, whatever its amount or multiplier.
  engine::BroadcastMessage(root, msg::OnEquipBooster, BoosterType::DoubleCoins);
  Collect(ObjectsPool::ObjectType::BonusCoin, 5);
  Collect(ObjectsPool::ObjectType::BonusCoinSpecial, 10);
  EXPECT_EQ(run->CoinsCollected(), 35);
  EXPECT_EQ(rootProbe->missions,
            (std::vector<MissionType>{MissionType::CollectCoins, MissionType::CollectCoins,
                                      MissionType::CollectSpecialCoins}));
}

TEST_F(NitroAndBonusTest, MagnetBonusLastsEightSeconds) {
  StartCountdown();
  Collect(ObjectsPool::ObjectType::BonusMagnet);
  EXPECT_TRUE(run->MagnetActive());
  EXPECT_EQ(carProbe->Count("ActivateMagnetFx"), 1);
  EXPECT_TRUE(carProbe->lastFlag);
  // 8 s are 400 frames. 395 frames (7.9 s) stop just short of the end and 10 more (8.1 s) pass it,
  // which leaves a few frames of tolerance on both sides.
  Frames(395);
  EXPECT_TRUE(run->MagnetActive());
  Frames(10);
  EXPECT_FALSE(run->MagnetActive());
  // The effect message is sent twice, with true at the start and false at the end; lastFlag shows
  // only the later one.
  EXPECT_EQ(carProbe->Count("ActivateMagnetFx"), 2);
  EXPECT_FALSE(carProbe->lastFlag);
  EXPECT_FLOAT_EQ(run->MagnetBonusTimer(), -1.0f);
}

TEST_F(NitroAndBonusTest, ShieldAndFuelBonuses) {
  StartCountdown();
  Collect(ObjectsPool::ObjectType::BonusShield);
  EXPECT_TRUE(run->player->ShieldOn());
  // The fixture does not reset FuelMan, so the test compares with the level found here and not
  // with a fixed number.
  const int fuel = FuelMan::Instance()->Fuel();
  Collect(ObjectsPool::ObjectType::BonusGallon);
  EXPECT_EQ(FuelMan::Instance()->Fuel(), fuel + 1);
  EXPECT_EQ(rootProbe->missions, (std::vector<MissionType>{MissionType::CollectShield}));
}

TEST_F(NitroAndBonusTest, NothingIsCollectedByADeadCarOrOfAnotherKind) {
  StartCountdown();
  // Both kinds carry 50 coins, so that a wrongly accepted one would show in the total.
  Collect(ObjectsPool::ObjectType::Police, 50);
  Collect(ObjectsPool::ObjectType::PickupCoins, 50);
  EXPECT_EQ(run->CoinsCollected(), 0);
  run->player->SetPlayerIsDead(true);
  Collect(ObjectsPool::ObjectType::BonusCoin, 5);
  Collect(ObjectsPool::ObjectType::BonusNitro);
  EXPECT_EQ(run->CoinsCollected(), 0);
  EXPECT_EQ(run->NitroCounter(), 0);
  EXPECT_TRUE(rootProbe->missions.empty());
}

// The boosters act at two moments: the experience multiplier and the shield are in force as soon
// as they are equipped, while nitro and the magnet wait for the countdown to start.
TEST_F(NitroAndBonusTest, StartBoostersTakeEffectAtTheRaceStart) {
  engine::BroadcastMessage(root, msg::OnEquipBooster, BoosterType::Nitro);
  engine::BroadcastMessage(root, msg::OnEquipBooster, BoosterType::StartMagnet);
  engine::BroadcastMessage(root, msg::OnEquipBooster, BoosterType::DoubleExp);
  engine::BroadcastMessage(root, msg::OnEquipBooster, BoosterType::Shield);
  EXPECT_EQ(run->ExperienceMultiplier(), 2);
  EXPECT_TRUE(run->player->ShieldOn()) << "the car takes the shield";
  StartCountdown();
  EXPECT_TRUE(run->IsNitroActive());
  EXPECT_TRUE(run->MagnetActive());
  // No frame has run since the start, so the timer still holds its full value: 13 s from the
  // booster, against 8 s from a pick-up.
  EXPECT_FLOAT_EQ(run->MagnetBonusTimer(), 13.0f);
  // Used up: the next race starts without them.
  run->OnGameover();
  StartCountdown();
  EXPECT_FALSE(run->IsNitroActive());
}

TEST_F(NitroAndBonusTest, GameoverClearsNitroAndTheCountdown) {
  StartCountdown();
  run->SetNitroCounter(2);
  run->ActivateNitroBooster();
  engine::BroadcastMessage(root, msg::OnGameover);
  EXPECT_EQ(run->NitroCounter(), 0);
  EXPECT_FALSE(run->Gameplaystarted());
  EXPECT_FALSE(run->IsNitroActive());
}

// Each parameter is combined in its own way: Backwash adds up (2 + 3 = 5), MaxCombo keeps the
// greatest value (4, then 2, stays 4), and Booster takes a type as an int and marks its entry,
// here 3 for DoubleCoins. The reset clears them all.
TEST_F(NitroAndBonusTest, RunParameters) {
  using P = GamePlay::RunParameters;
  run->UpdateRunParameter(P::Backwash, 2);
  run->UpdateRunParameter(P::Backwash, 3);
  run->UpdateRunParameter(P::MaxCombo, 4);
  run->UpdateRunParameter(P::MaxCombo, 2);
  run->UpdateRunParameter(P::HitsCount, 1);
  run->UpdateRunParameter(P::Booster, static_cast<int>(BoosterType::DoubleCoins));
  run->UpdateRunParameter(P::Booster, 9);  // no such booster: nothing to mark
  EXPECT_EQ(run->backwashRunCount(), 5);
  EXPECT_EQ(run->MaxRunCombo(), 4);
  EXPECT_EQ(run->HitsRunCount(), 1);
  EXPECT_TRUE(run->InitBoosters()[3]);
  run->ResetRunParameter();
  EXPECT_EQ(run->backwashRunCount(), 0);
  EXPECT_EQ(run->MaxRunCombo(), 0);
  EXPECT_EQ(run->HitsRunCount(), 0);
  EXPECT_FALSE(run->InitBoosters()[3]);
}

}  // namespace
