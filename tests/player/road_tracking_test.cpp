// Following the generated road: several tokens and blocks crossed in one
// frame, the branch taken at a fork, a branch end with no way on yet, the
// distance counted and the difficulty it gives, starting and ending.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "player/endless_player.h"
#include "player/register_player_components.h"
#include "player_fixture.h"
#include "road/chain_fixture.h"
#include "road/endless_block_link.h"

namespace {

using road_test::BlockWriter;
using road_test::Fork;
using road_test::Straight;

// Moves a bare EndlessPlayer, without the physics body or dynamics of the full car, to chosen
// points and checks where on the road it believes it is. Each MoveTo() is a jump followed by a
// single frame, so the tracker has to catch up over any distance in one update. Two tests write
// blocks and let the ChainFixture generate the track; the other two build a TrackBranch by hand
// and call StartRunning() themselves. Probes on the car and the camera count the block, branch and
// running messages.
class RoadTrackingTest : public ChainFixture {
protected:
  void SetUp() override {
    ChainFixture::SetUp();
    RegisterPlayerComponents();
    engine::ComponentRegistry::Register<Probe>();
    // The camera hears the running and block messages too, so it exists, tagged and with a probe,
    // before a test starts a run.
    camera = engine().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    cameraProbe = camera->AddComponent<Probe>();
  }
  // The car is made before the track, which finds it by its tag.
  EndlessPlayer* MakeCar(float z) {
    car = engine().CreateObject("Player");
    car->SetTag("Player");
    car->transform().SetPosition(Vector3G(0, 0, z));
    player = car->AddComponent<EndlessPlayer>();
    probe = car->AddComponent<Probe>();
    return player;
  }
  void MoveTo(const Vector3G& p) {
    car->transform().SetPosition(p);
    Step(1.0 / 60.0);
  }

  engine::GameObject* car = nullptr;
  EndlessPlayer* player = nullptr;
  Probe* probe = nullptr;
  engine::GameObject* camera = nullptr;
  Probe* cameraProbe = nullptr;
};

TEST_F(RoadTrackingTest, ACarCrossingSeveralTokensAndBlocksInAFrameIsCarriedThroughThemAll) {
  BlockWriter five("five");
  std::string last;
  // Each straight is joined to the one before it, giving a block of five 20 m tokens, 100 m in
  // all.
  for (int i = 0; i < 5; ++i) last = five.Straight("T" + std::to_string(i), 20, last);
  five.Exit(last).Layer("Easy", 0, 100);
  WriteBlock("five", five);
  MakeCar(5.0f);
  MakeTrack({{TrackID::WORLD1_A, {"five"}}}, 1, 400);
  StartRun();
  ASSERT_EQ(player->ActiveBranch(), track->FirstBranch());
  EXPECT_EQ(probe->Count("OnStartRunning"), 1);
  EXPECT_EQ(probe->Count("OnBlockChanged"), 1);
  EXPECT_EQ(cameraProbe->Count("OnStartRunning"), 1);
  EXPECT_EQ(cameraProbe->Count("OnBlockChanged"), 1);
  Step(1.0 / 60.0);
  // The car stands at z = 5 on a 20 m token: 5 / 20 = 0.25.
  EXPECT_NEAR(player->TokenLongitudinal(), 0.25f, 1e-4f);

  MoveTo(Vector3G(2.0f, 0, 255.0f));  // block 3, its third token
  // 255 m is two whole blocks (10 tokens), two more tokens (40 m) and 15 m into the next: index
  // 12, at 15 / 20 = 0.75.
  EXPECT_EQ(player->LastTokenIndex(), 12);
  EXPECT_NEAR(player->TokenLongitudinal(), 0.75f, 1e-3f);
  EXPECT_NEAR(player->TrackPos(), 255.0f, 1e-2f);
  // One message came from the start and one from each of the two block borders crossed in this
  // jump, so blocks passed within a frame are not skipped.
  EXPECT_EQ(probe->Count("OnBlockChanged"), 3);
  EXPECT_EQ(player->ActiveBlock()->component->firstToken.get(),
            player->ActiveBranch()->trackBranch->Token(10));
  // The sideways position is a fraction of the half width, so 2 m on a 17.5 m road gives about
  // 0.23.
  EXPECT_NEAR(player->TokenTrasversal(), 2.0f / 8.75f, 1e-3f);
  EXPECT_EQ(player->ActiveBlock()->prev, player->prevBlock);
}

TEST_F(RoadTrackingTest, AtAForkTheCarTakesTheFirstExitAndItsBlocks) {
  WriteBlock("fork", Fork("fork", 40, 200, 10, {"s"}));
  WriteBlock("s", Straight("s", 100));
  MakeCar(5.0f);
  MakeTrack({{TrackID::WORLD1_A, {"fork", "s"}}}, 1, 250);
  engine::LogCapture log;
  StartRun();
  // Along the road until the first fork is near.
  EndlessBlock* fork = nullptr;
  float z = 5.0f;
  for (int i = 0; i < 200 && fork == nullptr; ++i) {
    for (BlockNode* n = player->ActiveBlock(); n != nullptr && fork == nullptr; n = n->next) {
      // A fork counts only once its first exit has a branch, since the drive below needs that road
      // to exist.
      if (n->component->IsFork() && n->component->Exit(0)->branch != nullptr) fork = n->component.get();
    }
    if (fork == nullptr) MoveTo(Vector3G(0, 0, z += 20.0f));
  }
  ASSERT_NE(fork, nullptr);
  BlocksBranch* first = fork->Exit(0)->branch;
  // Down the first exit's road, past the fork's own tokens into the block
  // after it, in a few long frames.
  const float forkStart = player->ActiveBranch()->trackBranch->GetTrackPosition(fork->firstToken.get(), 0.0f);
  const int blocksBefore = probe->Count("OnBlockChanged");
  Vector3G p, t;
  const float past = fork->GetEndTrackPosition(0) + 5.0f;
  // The bound lies one stride beyond the goal, so the last point visited is at or past it,
  // wherever the 35 m strides fall.
  for (float s = player->TrackPos(); s < past + 35.0f; s += 35.0f) {
    // For the first 40 m of the fork the point is taken from the branch the car is on, after that
    // from the exit's own road.
    if (s < forkStart + 40.0f) {
      player->ActiveBranch()->trackBranch->EvaluateAt(s, 0.2f, p, t);
    } else {
      first->trackBranch->EvaluateAt(s, 0.2f, p, t);
    }
    MoveTo(p);
  }
  EXPECT_EQ(player->ActiveBranch(), first);
  EXPECT_EQ(probe->Count("OnBranchChanged"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Choosed link #0, Token L0"));
  // The fork itself belongs to the branch before, so the first block of the exit's branch is the
  // one after it.
  EXPECT_EQ(player->ActiveBlock(), first->head);
  EXPECT_GT(probe->Count("OnBlockChanged"), blocksBefore);
  // Each point was taken at 0.2 across the road, and the change of branch must not disturb that.
  EXPECT_NEAR(player->TokenTrasversal(), 0.2f, 1e-3f);
}

TEST_F(RoadTrackingTest, ABranchEndWithNoWayOnLeavesTheCarOnItsLastTokenWithoutHanging) {
  MakeCar(5.0f);
  Step(1.0 / 60.0);
  TrackBranch branch;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* o = engine().CreateObject("Dead end " + std::to_string(i));
    o->transform().SetPosition(Vector3G(0, 0, 50.0f * i));
    Mark* m = o->AddComponent<Mark>();
    m->lengthOrRadius = 50.0f;
    m->width = 17.5f;
    m->UpdateMatrices();
    branch.AddToken(m);
  }
  // Only the road is filled in and there are no block nodes, so the tracker has to manage without
  // an active block.
  BlocksBranch blocks;
  blocks.trackBranch = &branch;
  player->StartRunning(&blocks);
  MoveTo(Vector3G(0, 0, 550.0f));
  EXPECT_EQ(player->LastTokenIndex(), 1);
  EXPECT_EQ(player->LastToken(), branch.Token(1));
  // The position on the last token is not held at 1: that token starts at 50 m, so z = 550 reads
  // (550 - 50) / 50 = 10.
  EXPECT_NEAR(player->TokenLongitudinal(), 10.0f, 1e-3f);
  EXPECT_EQ(probe->Count("OnBranchChanged"), 0);
  // Still there, still tracking, the frame after.
  MoveTo(Vector3G(0, 0, 600.0f));
  EXPECT_EQ(player->LastTokenIndex(), 1);
  EXPECT_NEAR(player->TrackPos(), 600.0f, 1e-2f);
}

TEST_F(RoadTrackingTest, MetersDifficultyAndTheEndOfRunning) {
  MakeCar(0.0f);
  Step(1.0 / 60.0);
  TrackBranch branch;
  engine::GameObject* o = engine().CreateObject("Long");
  Mark* m = o->AddComponent<Mark>();
  m->lengthOrRadius = 5000.0f;
  m->width = 17.5f;
  m->UpdateMatrices();
  branch.AddToken(m);
  BlocksBranch blocks;
  blocks.trackBranch = &branch;
  player->StartRunning(&blocks);
  struct Case {
    float z;
    int difficulty;
  };
  // The values fit one point per 20 m with halves going to the even number and a ceiling of 100:
  // 30 m is 1.5 and gives 2, 50 m is 2.5 and also gives 2, 1990 m is 99.5 and gives 100.
  for (const Case c : {Case{10, 0}, Case{30, 2}, Case{50, 2}, Case{1990, 100}, Case{2000, 100}, Case{4000, 100}}) {
    SCOPED_TRACE(c.z);
    MoveTo(Vector3G(0, 0, c.z));
    EXPECT_NEAR(player->SessionMeters(), c.z, 1e-2f);
    EXPECT_EQ(player->GetDifficultyValue(), c.difficulty);
  }
  // The count restarts here; behind that point the metres read 0.
  player->OnTutorialEnd();
  MoveTo(Vector3G(0, 0, 3000));
  EXPECT_EQ(player->Meters(), 0.0f);
  // SessionMeters() keeps its sign where Meters() stops at 0: the count restarted at z = 4000, so
  // z = 3000 is -1000.
  EXPECT_NEAR(player->SessionMeters(), -1000.0f, 1e-2f);
  MoveTo(Vector3G(0, 0, 4100));
  EXPECT_NEAR(player->Meters(), 100.0f, 1e-2f);
  // After the car has died the count stands still, the tracking does not.
  engine::SendMessage(car, engine::Message<>("OnDie"));
  MoveTo(Vector3G(0, 0, 4300));
  EXPECT_NEAR(player->SessionMeters(), 100.0f, 1e-2f);
  EXPECT_NEAR(player->TrackPos(), 4300.0f, 1e-2f);

  // Ending the run switches the car off and drops its branch, which leaves the track position at
  // 0.
  player->EndRunning();
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(player->ActiveBranch(), nullptr);
  EXPECT_EQ(player->TrackPos(), 0.0f);
  EXPECT_EQ(probe->Count("OnEndRunning"), 1);
  EXPECT_EQ(cameraProbe->Count("OnEndRunning"), 1);
  // The same car can run again: starting switches it back on and clears the death from above.
  player->StartRunning(&blocks);
  EXPECT_TRUE(car->activeSelf());
  EXPECT_FALSE(player->IsDied());
}

}  // namespace
