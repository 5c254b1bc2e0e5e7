// The run-state table: what entering each state sends and to whom, a repeated
// request, leaving a pause, and the states the car's steering depends on.

#include "run_fixture.h"

namespace {

using S = GamePlay::GameplayStates;

// Drives GamePlay::ChangeState with a car present and reads from the probes what each change sent,
// and to which object.
class RunStatesTest : public RunFixture {
protected:
  void SetUp() override {
    RunFixture::SetUp();
    MakeCar();
    // Setting up the car may already have sent messages, and the tests count from zero. Only the
    // name lists are cleared; the other probe fields keep their values.
    for (RunProbe* p : {rootProbe, worldProbe, cameraProbe}) p->heard.clear();
  }
};

TEST_F(RunStatesTest, StartResetsThenStartsRootAndWorldAndPlacesTheCar) {
  run->ChangeState(S::Offgame);  // where a prepared level waits
  EXPECT_FALSE(car->activeSelf());
  // Going to Offgame sends OnGameover itself, so the lists are emptied again to leave only what
  // Start sends.
  for (RunProbe* p : {rootProbe, worldProbe}) p->heard.clear();
  run->ChangeState(S::Start);
  EXPECT_EQ(run->GameState(), S::Start);
  EXPECT_TRUE(car->activeSelf()) << "the car is shown before it hears the start";
  const std::vector<std::string> rootOrder{"OnGameover", "OnStartGame", "ShiftPlayerForward", "OnStartPlayerRun"};
  // Compares the whole list, so an extra, missing or misplaced message fails. The world gets only
  // the first two; the shift and the run start go to the root alone.
  EXPECT_EQ(rootProbe->heard, rootOrder);
  EXPECT_EQ(worldProbe->heard, (std::vector<std::string>{"OnGameover", "OnStartGame"}));
  EXPECT_NEAR(car->transform().position().z, 20.0f, 1e-4f) << "the car's own answer to ShiftPlayerForward";
}

TEST_F(RunStatesTest, RacingFromReadyRestartsThePoliceOtherwiseNot) {
  // Racing is entered first from the initial state and then from ReadyToRace. Only the second way
  // sends the restart, so the count goes from 0 to 1.
  run->ChangeState(S::Racing);
  EXPECT_EQ(rootProbe->Count("RestartEnemiesManager"), 0);
  run->ChangeState(S::ReadyToRace);
  run->ChangeState(S::Racing);
  EXPECT_EQ(rootProbe->Count("RestartEnemiesManager"), 1);
  EXPECT_TRUE(rootProbe->lastFlag);
  EXPECT_EQ(run->GameState(), S::Racing);
}

TEST_F(RunStatesTest, ARepeatedRequestChangesNothing) {
  run->ChangeState(S::Offgame);
  rootProbe->heard.clear();
  // The car is shown by hand, so that if the second request ran the Offgame entry again, it would
  // hide the car and be noticed.
  car->SetActive(true);
  run->ChangeState(S::Offgame);
  EXPECT_TRUE(rootProbe->heard.empty());
  EXPECT_TRUE(car->activeSelf());
}

TEST_F(RunStatesTest, GameOverEndsTheWorldOnlyFromRacing) {
  run->ChangeState(S::ReadyToRace);
  // No race was under way, so root and world hear nothing. After Racing, the same request sends
  // each of them one OnGameover.
  run->ChangeState(S::GameOver);
  EXPECT_EQ(rootProbe->Count("OnGameover"), 0);
  run->ChangeState(S::Racing);
  run->ChangeState(S::GameOver);
  EXPECT_EQ(rootProbe->Count("OnGameover"), 1);
  EXPECT_EQ(worldProbe->Count("OnGameover"), 1);
  EXPECT_EQ(run->GameState(), S::GameOver);
}

TEST_F(RunStatesTest, OffgameEndsEverythingAndHidesTheCar) {
  run->ChangeState(S::Racing);
  run->ChangeState(S::Offgame);
  EXPECT_EQ(run->GameState(), S::Offgame);
  EXPECT_EQ(rootProbe->Count("OnGameover"), 1);
  EXPECT_EQ(worldProbe->Count("OnGameover"), 1);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(run->CarNitroTimer(), -1.0f);
}

TEST_F(RunStatesTest, LeavingAPauseResumesTheMasterClock) {
  run->ChangeState(S::Racing);
  run->ChangeState(S::Paused);
  EXPECT_EQ(run->GameState(), S::Paused);
  auto master = TimeManager::Instance()->MasterSource();
  master->Pause();  // the pause page's part
  // Makes sure the clock really stopped; otherwise the check after Racing would also pass on a
  // clock that had never been paused.
  ASSERT_TRUE(master->IsPaused());
  run->ChangeState(S::Racing);
  EXPECT_FALSE(master->IsPaused());
  EXPECT_EQ(run->GameState(), S::Racing);
}

TEST_F(RunStatesTest, TheCarSteersOnlyWhileRacing) {
  PlayerDynamics* d = run->player.get();
  run->ChangeState(S::ReadyToRace);
  engine::SendMessage(car, msg::OnRightInputDown);
  // 30 frames are 0.6 s, the same time the accepted press below gets to finish its lane change, so
  // a car that still has not moved did ignore the input.
  Frames(30);
  EXPECT_EQ(d->CurrentLane(), PlayerDynamics::kMiddleLane);
  run->ChangeState(S::Racing);
  engine::SendMessage(car, msg::OnRightInputDown);
  Frames(2);
  engine::SendMessage(car, msg::OnRightInputUp);
  Frames(30);
  EXPECT_EQ(d->CurrentLane(), PlayerDynamics::kMiddleLane + 1);
}

TEST_F(RunStatesTest, LeavingTheRunEndsRootAndWorldAndHidesTheCar) {
  // Has the same visible effect as entering Offgame, but without a state change. ReactivatePlayer
  // then brings the car back.
  run->ResetEnvironment();
  EXPECT_EQ(rootProbe->Count("OnGameover"), 1);
  EXPECT_EQ(worldProbe->Count("OnGameover"), 1);
  EXPECT_FALSE(car->activeSelf());
  run->ReactivatePlayer();
  EXPECT_TRUE(car->activeSelf());
}

TEST_F(RunStatesTest, WrongDirectionOnTwoWayWorldsAndByTheAnswer) {
  // A reference into the current setup, so the loop changes the world that GamePlay looks at.
  // SetUp makes a new setup for each test, so the edits end with this one.
  GameSetup::WorldInfo& w = GameCore::Instance()->CurrentWorldInfo();
  struct Case {
    TrafficDirection direction;
    TrafficDirection answer;
    int lane;
    bool wrong;
  };
  // On TwoWay worlds lane 2 is right and lanes 3 and 5 are wrong, whatever the answer; on AskUser
  // the answer decides. The OneWay and TwoWay rows carry the opposite answer, so using it by
  // mistake would turn the result around in the first two rows.
  const Case cases[] = {
      {TrafficDirection::OneWay, TrafficDirection::TwoWay, 3, false},
      {TrafficDirection::TwoWay, TrafficDirection::OneWay, 3, true},
      {TrafficDirection::TwoWay, TrafficDirection::OneWay, 2, false},
      {TrafficDirection::TwoWay, TrafficDirection::OneWay, 5, true},
      {TrafficDirection::AskUser, TrafficDirection::TwoWay, 4, true},
      {TrafficDirection::AskUser, TrafficDirection::OneWay, 4, false},
      {TrafficDirection::AvoidLaneCustom, TrafficDirection::TwoWay, 4, false},
  };
  for (const Case& c : cases) {
    w.trafficDirection = c.direction;
    GameCore::Instance()->SetAskUserDir(c.answer);
    EXPECT_EQ(run->IsInWrongDirection(c.lane), c.wrong)
        << static_cast<int>(c.direction) << " / " << static_cast<int>(c.answer) << " lane " << c.lane;
  }
}

}  // namespace
