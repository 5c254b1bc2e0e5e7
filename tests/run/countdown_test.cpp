// The countdown: its start, the checkpoint extensions (whole seconds, the
// list, then the derived extension), the 1.5 s of grace after each refill,
// the floor at 0, and the end of time, which nitro holds back.

#include "run_fixture.h"

namespace {

// The tests move the run by fixed frames and often set the remaining time directly, so a refill or
// the end of time is reached without waiting for it.
class CountdownTest : public RunFixture {};

TEST_F(CountdownTest, ExtensionsFollowTheListThenTheDerivedValue) {
  Step(kFrame);
  // The in-run page starts the run's time (one second more at every
  // checkpoint from now on), then the race starts.
  run->OnInitGameplayTime();
  run->RaceStarted();
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  ASSERT_EQ(run->CheckpointCounter(), 1);
  // With 0 s left at each checkpoint the countdown becomes the extension.
  const int expected[] = {21, 18, 16, 15, 14, 14, 13, 13, 13};
  // The time is put back to 0 before each refill, so nothing carries over and an expected number
  // is the extension plus the one extra second: 21 is 20 + 1. The counter enters the loop at 1,
  // hence k + 2 after pass k.
  for (int k = 0; k < 9; ++k) {
    run->SetGameplayTime(0.0f);
    run->OnUpdateGameplayTime(false);
    EXPECT_FLOAT_EQ(run->GameplayTime(), static_cast<float>(expected[k])) << "checkpoint " << k + 1;
    EXPECT_FLOAT_EQ(run->InitGameplayTime(), run->GameplayTime());
    EXPECT_FLOAT_EQ(run->GameplayTimeForCheckpoint(), run->GameplayTime());
    EXPECT_FLOAT_EQ(run->FreezeGameplayTimeTimer(), 1.5f);
    EXPECT_EQ(run->CheckpointCounter(), k + 2);
  }
}

TEST_F(CountdownTest, TheFractionLeftAtACheckpointIsDropped) {
  Step(kFrame);
  struct Case {
    float left;
    float expected;  // 1 + 20 + whole seconds left
  };
  // Starting the run anew puts the counter back to 1, so all three cases get the same 20 s
  // extension; otherwise the second case would get the next, shorter one. 3.9 s left counts as 3
  // and gives 1 + 20 + 3 = 24.
  for (const Case c : {Case{3.9f, 24.0f}, Case{0.99f, 21.0f}, Case{12.0f, 33.0f}}) {
    run->OnInitGameplayTime();
    run->RaceStarted();
    run->SetGameplayTime(c.left);
    run->OnUpdateGameplayTime(false);
    EXPECT_FLOAT_EQ(run->GameplayTime(), c.expected) << c.left;
  }
}

TEST_F(CountdownTest, DerivedExtensionShrinksToItsFloor) {
  run->checkpointTimeList = {30, 10};
  run->checkpointInitTime = 12;
  run->checkpointDecreaseTime = 2.5f;
  run->checkpointMinTime = 6.7f;
  Step(kFrame);
  run->OnInitGameplayTime();
  run->RaceStarted();
  // Counter 1 from the list (10); then 12, 9 (of 9.5), 7 and the floor of 6.
  const int expected[] = {11, 13, 10, 8, 7, 7};
  // The 0.5 s left is cut to 0, so the result is the extension cut to whole seconds plus 1. At the
  // third checkpoint 12 - 2.5 = 9.5 gives 9 + 1 = 10; at the fifth 12 - 7.5 = 4.5 lies below 6.7,
  // which gives 6 + 1 = 7.
  for (int e : expected) {
    run->SetGameplayTime(0.5f);
    run->OnUpdateGameplayTime(false);
    EXPECT_FLOAT_EQ(run->GameplayTime(), static_cast<float>(e)) << "counter " << run->CheckpointCounter() - 1;
  }
}

TEST_F(CountdownTest, JustStartedKeepsTheCountdown) {
  Step(kFrame);
  run->OnResetGameplayTime();
  // A refill leaves whole seconds, so the .3 would be lost if the call below added time.
  run->SetGameplayTime(7.3f);
  run->OnUpdateGameplayTime(true);
  EXPECT_FLOAT_EQ(run->GameplayTime(), 7.3f);
  EXPECT_EQ(run->CheckpointCounter(), 1);
}

TEST_F(CountdownTest, GraceAfterARefillThenItRunsDownToZero) {
  MakeCar();
  StartCountdown();
  EXPECT_TRUE(run->Gameplaystarted());
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  // 1.5 s of grace: 75 frames of 20 ms and one more before it moves.
  Frames(76);
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  Frames(2);
  EXPECT_LT(run->GameplayTime(), 25.0f);
  EXPECT_GT(run->GameplayTime(), 24.9f);
  // Less than one 20 ms frame is left, so a plain subtraction would end at -0.01.
  run->SetGameplayTime(0.01f);
  Frames(3);
  EXPECT_FLOAT_EQ(run->GameplayTime(), 0.0f) << "never below 0";
  EXPECT_FALSE(run->Gameplaystarted());
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 1);
  EXPECT_EQ(cameraProbe->Count("OnTimeEnded"), 1) << "the root's broadcast reaches everything below it";
  Frames(10);
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 1) << "once per countdown";
}

TEST_F(CountdownTest, ACheckpointRefillStartsAnotherGrace) {
  MakeCar();
  StartCountdown();
  // 200 frames are 4 s, of which the grace takes 1.5 s, so about 22.5 s are left and the refill
  // gives 20 + 22 = 42.
  Frames(200);
  const float before = run->GameplayTime();
  engine::SendMessage(controller, msg::OnUpdateGameplayTime, false);
  const float after = run->GameplayTime();
  EXPECT_FLOAT_EQ(after, 20.0f + std::trunc(before)) << "no extra second before the run's time was initialised";
  Frames(75);
  EXPECT_FLOAT_EQ(run->GameplayTime(), after);
}

TEST_F(CountdownTest, NoTimeEndsWhileInNitroItEndsTheFrameAfter) {
  MakeCar();
  StartCountdown();
  run->SetNitroCounter(1);
  run->ActivateNitroBooster();
  ASSERT_TRUE(run->IsNitroActive());
  run->SetGameplayTime(0.0f);
  // 100 frames are 2 s, longer than the 1.5 s grace, so it is the nitro that holds the end back
  // here.
  Frames(100);
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 0);
  EXPECT_TRUE(run->Gameplaystarted());
  const int frames = FramesUntil([&] { return !run->IsNitroActive(); }, 400);
  ASSERT_GE(frames, 0);
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 0) << "not in the frame the nitro ends";
  Step(kFrame);
  EXPECT_EQ(rootProbe->Count("OnTimeEnded"), 1);
}

TEST_F(CountdownTest, ADeadCarStopsTheCountdown) {
  PlayerDynamics* car = MakeCar();
  StartCountdown();
  // Long enough to outlast the grace, so the countdown is already moving when the car dies.
  Frames(100);
  car->SetPlayerIsDead(true);
  const float left = run->GameplayTime();
  Frames(50);
  EXPECT_FLOAT_EQ(run->GameplayTime(), left);
}

TEST_F(CountdownTest, ARunStartsWithTwentyFiveSecondsAndResetCounters) {
  MakeCar();
  run->SetNitroCounter(3);
  run->SetCoinsCollected(40);
  run->OnInitGameplayTime();
  EXPECT_EQ(run->CoinsCollected(), 0);
  EXPECT_EQ(run->CheckpointCounter(), 1) << "a car that has not driven starts the count";
  StartCountdown();
  EXPECT_EQ(run->NitroCounter(), 0);
  EXPECT_EQ(run->CheckpointCounter(), 1);
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  EXPECT_FLOAT_EQ(run->InitGameplayTime(), 25.0f);
  EXPECT_FLOAT_EQ(run->FreezeGameplayTimeTimer(), 1.5f);
  EXPECT_TRUE(run->WasGameplayStarted());
}

TEST_F(CountdownTest, SaveMeRunsAFreshCountdownAtOnce) {
  MakeCar();
  StartCountdown();
  run->SetGameplayTime(0.0f);
  Frames(2);
  ASSERT_FALSE(run->Gameplaystarted());
  run->OnSaveMeHelpingHandPressed(10.0f);
  EXPECT_FLOAT_EQ(run->GameplayTime(), 11.0f);
  EXPECT_TRUE(run->Gameplaystarted());
  EXPECT_TRUE(run->RestartWithSaveMe());
  EXPECT_EQ(rootProbe->Count("PlayerIsResurrected"), 1);
  EXPECT_EQ(run->player->keepSpeedTimer, 2.0f);
  // 5 frames are 0.1 s; a grace of 1.5 s would still hold the time at 11 here.
  Frames(5);
  EXPECT_LT(run->GameplayTime(), 11.0f) << "no grace after a continue";
}

}  // namespace
