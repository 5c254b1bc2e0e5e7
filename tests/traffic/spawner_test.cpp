// The spawner: its schedule, the lane search (with no lane free at all),
// coin rows, clean-up behind and far ahead, a continue, and nitro.

#include "traffic_fixture.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/audio/register_audio_components.h"
#include "engine/base/log.h"
#include "player/endless_player.h"
#include "road/block_records.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/track_branch.h"
#include "traffic/road_lanes.h"

namespace {

class SpawnerTest : public TrafficFixture {
protected:
  void StartRun() {
    spawner->UpdateTrafficDataByPlayerLevel();
    spawner->OnStartGame();
  }
  // One schedule pass with the car at z.
  void PassAt(float z) {
    PutPlayer(z, 0.0f);
    spawner->UpdateSchedule();
  }
};

TEST_F(SpawnerTest, KindsBecomeDueOneSpacingOnAndCheckpointsAreAlwaysPlaced) {
  Kind(T::TrafficVehicle, 1, 0);
  Kind(T::Checkpoint, 0, 0);
  StartRun();
  PassAt(0.0f);
  EXPECT_TRUE(spawner->ActiveOpponents().empty()) << "the first pass only schedules";
  // Traffic spacing 80 m from the table: due at 80 - 1; the checkpoint 1300 m on.
  EXPECT_FLOAT_EQ(spawner->objectsToSpawn[0].NextSpawnObjectDistance(), 79.0f);
  EXPECT_FLOAT_EQ(spawner->NextCheckpointPosition(), 1300.0f);
  PassAt(78.0f);
  EXPECT_EQ(LiveOfType(T::TrafficVehicle), 0);
  PassAt(96.0f);  // more than 15 m past the start's 80 m
  ASSERT_EQ(LiveOfType(T::TrafficVehicle), 1);
  const engine::GameObject* car = spawner->ActiveOpponents().back().get();
  EXPECT_NEAR(car->transform().position().z - 96.0f, 200.0f, 3.0f) << "placed 200 m ahead";
  EXPECT_EQ(spawner->stats.trafficSpawned, 1);

  // The checkpoint comes when due even while traffic is held back by the 15 m rule.
  PassAt(1299.5f);
  const int cars = LiveOfType(T::TrafficVehicle);
  PassAt(1300.0f);
  EXPECT_EQ(LiveOfType(T::Checkpoint), 1);
  EXPECT_EQ(LiveOfType(T::TrafficVehicle), cars) << "less than 15 m since the last spawn";
  const engine::GameObject* gate = nullptr;
  for (const auto& o : spawner->ActiveOpponents()) {
    if (o->GetComponent<SpawnableObjectType>()->type == T::Checkpoint) gate = o.get();
  }
  ASSERT_NE(gate, nullptr);
  EXPECT_NEAR(gate->transform().position().z, 1500.0f, 1.0f) << "1500 m from where the run started scheduling";
  EXPECT_NEAR(gate->transform().position().x, 0.0f, 1e-3f) << "across the road's centre";
}

TEST_F(SpawnerTest, OfTwoKindsDueTheLowerPriorityNumberWinsAndAnAlwaysKindWaits) {
  Kind(T::BonusShield, 3, 0);
  Kind(T::BonusMagnet, 2, 0);
  StartRun();
  spawner->shieldVal = {100, 100, 100, 100};
  spawner->magnetVal = {100, 100, 100, 100};
  spawner->UpdateTrafficDataByPlayerLevel();
  PassAt(0.0f);
  PassAt(100.0f);
  EXPECT_EQ(LiveOfType(T::BonusMagnet), 1);
  EXPECT_EQ(LiveOfType(T::BonusShield), 0) << "dropped until its next due point";
  EXPECT_FLOAT_EQ(spawner->objectsToSpawn[0].NextSpawnObjectDistance(), 199.0f);

  // An always-spawn kind due while spawning is held back waits, and blocks the rest.
  spawner->objectsToSpawn[0].alwaysSpawn = true;
  PassAt(199.5f);
  PassAt(205.0f);  // less than 15 m since the last spawn at 199.5
  EXPECT_EQ(LiveOfType(T::BonusShield), 1) << "placed on the step it was due";
  spawner->objectsToSpawn[0].SetNextSpawnObjectDistance(210.0f);
  spawner->objectsToSpawn[1].SetNextSpawnObjectDistance(210.0f);
  PassAt(210.0f);  // both due, 10.5 m since the last spawn: the shield waits
  EXPECT_EQ(LiveOfType(T::BonusShield), 1);
  EXPECT_EQ(LiveOfType(T::BonusMagnet), 1) << "nothing else spawns while an always kind waits";
  PassAt(216.0f);
  EXPECT_EQ(LiveOfType(T::BonusShield), 2) << "the waiting kind goes first once allowed";
}

TEST_F(SpawnerTest, ACoinRowIsFiveCoinsInOneLaneAndSpecialAgainstTheTraffic) {
  for (int wrong = 0; wrong < 2; ++wrong) {
    SCOPED_TRACE(wrong);
    spawner->DestroyAllObjects();
    link->wrongLanes.clear();
    if (wrong != 0) link->wrongLanes = {3};
    SpawnableObjectClass coins(T::BonusCoin, 2, 150, 180, 180, 200);
    PutPlayer(1000.0f, 0.0f);
    spawner->SpawnObject(coins, 5, 5.0f, 3, Vector3G::zero);
    ASSERT_EQ(spawner->ActiveOpponents().size(), 5u);
    const float laneX = GameCore::lanes[3] * 8.75f;
    int special = 0;
    for (size_t i = 0; i < 5; ++i) {
      const engine::GameObject* coin = spawner->ActiveOpponents()[i].get();
      EXPECT_NEAR(coin->transform().position().x, laneX, 1e-3f);
      EXPECT_NEAR(coin->transform().position().z, 1205.0f + 5.0f * static_cast<float>(i), 1e-3f);
      special += coin->GetComponent<SpawnableObjectType>()->type == T::BonusCoinSpecial ? 1 : 0;
    }
    if (wrong != 0) {
      EXPECT_EQ(special, 5);
    } else {
      EXPECT_LE(special, 1) << "at most the last coin of a row with the traffic";
    }
    EXPECT_GT(spawner->FreeLaneTime(3), 0.0f) << "the lane cools down";
  }
}

TEST_F(SpawnerTest, TheLaneSearchEndsAndPlacesNothingWhenNoLaneIsFree) {
  engine::LogCapture log;
  Kind(T::TrafficVehicle, 1, 0);
  StartRun();
  // Lanes 0 to 3 cool down after coin rows; lane 4 is under road works.
  SpawnableObjectClass coins(T::BonusCoin, 2, 150, 180, 180, 200);
  for (int lane = 0; lane < 4; ++lane) spawner->SpawnObject(coins, 1, 0.0f, lane, Vector3G::zero);
  GameCore::Instance()->CurrentWorldInfo().includeRoadBlock = true;
  stageLink->z = 0.0f;
  works->StartRoadWorks(0.0f);
  const int closed = works->RoadWorksLane();
  ASSERT_GE(closed, 0);
  for (int lane = 0; lane < 5; ++lane) {
    if (lane != closed) spawner->SpawnObject(coins, 1, 0.0f, lane, Vector3G::zero);
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(spawner->ChooseFreeLane(false), -1);
  const size_t before = spawner->ActiveOpponents().size();
  EXPECT_EQ(spawner->SpawnObject(spawner->objectsToSpawn[0], 1, 0.0f, -1, Vector3G::zero), nullptr);
  EXPECT_EQ(spawner->ActiveOpponents().size(), before);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  // Once the cool-downs run out every open lane is drawn again, and never the closed one.
  Frames(120);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(spawner->ChooseFreeLane(false));
  EXPECT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn.count(closed), 0u);
  EXPECT_EQ(drawn.count(-1), 0u);
}

TEST_F(SpawnerTest, APoliceCarNeverStartsInThePlayersLane) {
  dynamics->SetCurrentLane(4);  // traffic lane 2
  for (int i = 0; i < 100; ++i) EXPECT_NE(spawner->ChooseFreeLane(true), 2);
}

TEST_F(SpawnerTest, CleanUpTakesBackWhatIsBehindBlownOffOrFarAhead) {
  OpponentDynamics* behind = CarInLane(1, 20.0f);
  OpponentDynamics* blown = CarInLane(2, 30.0f);
  OpponentDynamics* ahead = CarInLane(3, 60.0f);
  SpawnableObjectClass coins(T::BonusCoin, 2, 150, 180, 180, 200);
  spawner->SpawnObject(coins, 1, 0.0f, 0, Vector3G(0, 0, -150.0f));  // a coin 55 m ahead
  ASSERT_EQ(spawner->ActiveOpponents().size(), 4u);
  engine::GameObject* coin = spawner->ActiveOpponents().back().get();

  // The car passes the first car by 9 m: taken back; the coin (26 m behind) stays.
  PutPlayer(81.0f - 2.0f, 0.0f);
  behind->OpponentRigidbody()->SetPosition(Vector3G(behind->transform().position().x, 0, 70.0f));
  coin->GetComponent<engine::Rigidbody>()->SetPosition(Vector3G(0, 0, 53.0f));
  blown->OpponentRigidbody()->SetPosition(Vector3G(0, 11.0f, 120.0f));
  ahead->OpponentRigidbody()->SetPosition(Vector3G(ahead->transform().position().x, 0, 200.0f));
  for (int i = 0; i < 4; ++i) spawner->CleanUpPass();
  EXPECT_FALSE(behind->gameObject()->activeSelf());
  EXPECT_FALSE(blown->gameObject()->activeSelf()) << "blown off the road";
  EXPECT_TRUE(ahead->gameObject()->activeSelf());
  EXPECT_TRUE(coin->activeSelf()) << "26 m behind is not yet 30 m";
  EXPECT_EQ(pools->PoolOf(T::TrafficVehicle)->FreeCount(), pools->PoolOf(T::TrafficVehicle)->Count() - 1);

  // A car that stayed ahead all along and is 250 m ahead once the run is past 200 m.
  ahead->MyFixedUpdate();  // it has seen the player behind it
  dynamics->distance = 250.0f;
  ahead->OpponentRigidbody()->SetPosition(Vector3G(ahead->transform().position().x, 0, 79.0f + 251.0f));
  for (int i = 0; i < 4; ++i) spawner->CleanUpPass();
  EXPECT_FALSE(ahead->gameObject()->activeSelf()) << "far ahead and never overtaken";
  EXPECT_TRUE(coin->activeSelf());
  PutPlayer(90.0f, 0.0f);
  for (int i = 0; i < 4; ++i) spawner->CleanUpPass();
  EXPECT_FALSE(coin->activeSelf()) << "more than 30 m behind";
  EXPECT_TRUE(spawner->ActiveOpponents().empty());
}

TEST_F(SpawnerTest, AContinueClearsTrafficButKeepsBonusesAndGates) {
  Kind(T::Checkpoint, 0, 0);
  StartRun();
  CarInLane(1);
  CarInLane(3);
  SpawnableObjectClass coins(T::BonusCoin, 2, 150, 180, 180, 200);
  spawner->SpawnObject(coins, 5, 5.0f, 2, Vector3G::zero);
  spawner->SpawnObject(spawner->objectsToSpawn[0], 1, 0.0f, -1, Vector3G::zero);
  const float last = spawner->LastPositionSpawn();
  spawner->PlayerIsResurrected();
  EXPECT_EQ(LiveOfType(T::TrafficVehicle), 0);
  EXPECT_EQ(LiveOfType(T::BonusCoin) + LiveOfType(T::BonusCoinSpecial), 5);
  EXPECT_EQ(LiveOfType(T::Checkpoint), 1);
  EXPECT_FLOAT_EQ(spawner->LastPositionSpawn(), last + 80.0f);
  // The end of the run takes everything back.
  engine::BroadcastMessage(root, msg::OnGameover);
  EXPECT_TRUE(spawner->ActiveOpponents().empty());
  EXPECT_FALSE(spawner->Started());
  EXPECT_EQ(pools->PoolOf(T::BonusCoin)->FreeCount(), pools->PoolOf(T::BonusCoin)->Count());
}

TEST_F(SpawnerTest, InTheFirstHalfOfANitroTrafficComesEveryFifteenMetresAndNoNitroBonus) {
  Kind(T::TrafficVehicle, 1, 0);
  SpawnableObjectClass& nitro = Kind(T::BonusNitro, 0, 0);
  nitro.avoidSpecialEvents = false;  // so that only the nitro rule holds it back
  StartRun();
  spawner->nitroVal = {10, 10, 10, 10};
  spawner->UpdateTrafficDataByPlayerLevel();
  link->nitro = true;
  spawner->SetNitroTrafficMultiplier(0.002f);
  PassAt(0.0f);
  int spawned = 0;
  for (float z = 1.0f; z <= 300.0f; z += 1.0f) {
    PassAt(z);
    spawned = LiveOfType(T::TrafficVehicle);
    // Traffic leaves the list only through clean-up, so counting is enough.
  }
  // From z = 96 (15 m past the start's 80) one car every 16 one-metre steps.
  EXPECT_EQ(spawned, 13);
  EXPECT_EQ(LiveOfType(T::BonusNitro), 0) << "a nitro bonus is neither queued nor kept in nitro";
}

TEST_F(SpawnerTest, AfterABoughtNitroKindsThatAvoidItResumeAtTheSameDistanceFromTheCar) {
  SpawnableObjectClass& coins = Kind(T::BonusCoin, 2, 0);
  coins.avoidSpecialEvents = true;
  StartRun();
  PassAt(0.0f);
  const float due = coins.NextSpawnObjectDistance();
  spawner->SaveDistancesForSpecialCar(50.0f);
  link->nitro = true;
  for (float z = 50.0f; z < 600.0f; z += 10.0f) PassAt(z);
  EXPECT_FLOAT_EQ(coins.NextSpawnObjectDistance(), due) << "not rescheduled during the nitro";
  link->nitro = false;
  spawner->RestoreDistancesForSpecialCar(600.0f);
  EXPECT_FLOAT_EQ(coins.NextSpawnObjectDistance(), due + 550.0f);
}

TEST_F(SpawnerTest, EachCheckpointSpreadsTheTrafficByOneStepUpToTheLimit) {
  Kind(T::TrafficVehicle, 1, 0);
  StartRun();
  SpawnableObjectClass& traffic = spawner->objectsToSpawn[0];
  EXPECT_FLOAT_EQ(traffic.endMinSpawnDistance, 80.0f);
  spawner->OnChangeVehicleSpawnData();
  EXPECT_FLOAT_EQ(traffic.endMinSpawnDistance, 84.0f);
  EXPECT_FLOAT_EQ(traffic.startMaxSpawnDistance, 137.0f);
  for (int i = 0; i < 100; ++i) spawner->OnChangeVehicleSpawnData();
  EXPECT_FLOAT_EQ(traffic.endMinSpawnDistance, 205.0f);
  EXPECT_FLOAT_EQ(traffic.endMaxSpawnDistance, 255.0f);
  spawner->RaceStarted();
  EXPECT_FLOAT_EQ(traffic.endMinSpawnDistance, 80.0f) << "a new race starts from the table again";
}

}  // namespace

namespace {

// The road ahead of a fork, as traffic sees it: a trunk token, then two
// exits turning 30 degrees apart. The chain has started only the right
// exit's road (the left one is cleared), so the player's car will take it;
// the fork's own token links list the left road first. The right road runs
// on into a token of the next block, which no link inside a block reaches.
class RoadAheadTest : public SpawnerTest {
protected:
  Mark* Token(const char* name, Vector3G at, float heading, float length) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPositionAndRotation(at, QuaternionG::Euler(0.0f, heading, 0.0f));
    Mark* m = o->AddComponent<Mark>();
    m->type = Mark::MarkType::Rect;
    m->lengthOrRadius = length;
    m->width = 17.5f;
    m->UpdateMatrices();
    return m;
  }
  void SetUp() override {
    SpawnerTest::SetUp();
    const float rad = 30.0f * 3.14159265f / 180.0f;
    trunkToken = Token("Trunk", Vector3G(0, 0, 0), 0.0f, 100.0f);
    leftToken = Token("Left", Vector3G(0, 0, 100), -30.0f, 300.0f);
    rightToken = Token("Right", Vector3G(0, 0, 100), 30.0f, 200.0f);
    const Vector3G rightEnd(200.0f * std::sin(rad), 0.0f, 100.0f + 200.0f * std::cos(rad));
    onwardToken = Token("Onward", rightEnd, 0.0f, 400.0f);
    trunkToken->nextLinks = {engine::Ref<Mark>(leftToken), engine::Ref<Mark>(rightToken)};
    trunk.AddToken(trunkToken);
    left.AddToken(leftToken);
    right.AddToken(rightToken);
    right.AddToken(onwardToken);

    engine::GameObject* forkObject = engine().CreateObject("Fork");
    EndlessBlock* fork = forkObject->AddComponent<EndlessBlock>();
    for (int i = 0; i < 3; ++i) {
      fork->links.emplace_back(engine().CreateObject("Link", forkObject)->AddComponent<EndlessBlockLink>());
    }
    fork->links[2]->branch = &rightBlocks;  // exit 1; exit 0's road is gone
    forkNode = std::make_unique<BlockNode>(forkObject);
    trunkBlocks.trackBranch = &trunk;
    trunkBlocks.head = trunkBlocks.tail = forkNode.get();
    rightBlocks.trackBranch = &right;
    rightBlocks.prev = &trunkBlocks;
    left.Clear();

    EndlessPlayer* tracker = player->GetComponent<EndlessPlayer>();
    tracker->activeBranch = &trunkBlocks;
    tracker->lastToken = trunkToken;
    dynamics->playerData = tracker;
    rightX = [=](float z) { return (z - 100.0f) * std::tan(rad); };
  }

  TrackBranch trunk, left, right;
  BlocksBranch trunkBlocks, rightBlocks;
  std::unique_ptr<BlockNode> forkNode;
  Mark *trunkToken = nullptr, *leftToken = nullptr, *rightToken = nullptr, *onwardToken = nullptr;
  std::function<float(float)> rightX;
};

TEST_F(RoadAheadTest, LanesPastAForkLieOnTheRoadThePlayerWillTakeAndGoOnIntoTheNextBlock) {
  const float centre = GameCore::lanes[2] * RoadLanes::kHalfBand;
  struct Case {
    float z;
    float x;
    const char* where;
  };
  const float onwardX = 200.0f * 0.5f;
  for (const Case& c : {Case{50.0f, centre, "before the fork"}, Case{200.0f, rightX(200.0f) + centre, "past the fork"},
                        Case{260.0f, rightX(260.0f) + centre, "near the right road's end"},
                        Case{600.0f, onwardX + centre, "on the next block's token"}}) {
    engine::Ref<Mark> hint;
    EXPECT_NEAR(RoadLanes::LaneX(2, c.z, hint, dynamics), c.x, 0.05f) << c.where;
  }
  // A car keeps its hint from step to step: walking back from the road
  // beyond the fork, once the player is on it, it finds the trunk again.
  player->GetComponent<EndlessPlayer>()->activeBranch = &rightBlocks;
  engine::Ref<Mark> hint(onwardToken);
  EXPECT_NEAR(RoadLanes::LaneX(2, 50.0f, hint, dynamics), centre, 0.05f);
  EXPECT_EQ(hint.get(), trunkToken);
}

TEST_F(RoadAheadTest, ARoadBlockAheadOfAForkStandsAcrossALaneOfThePlayersRoad) {
  engine::RegisterAudioComponents();  // the road-block car's siren
  ObjectsPool::PoolData interceptors;
  interceptors.objType = T::PoliceInterceptor;
  interceptors.obj_Templates = {engine::TemplateRef("pool_police_interceptor")};
  interceptors.quantity = 1;
  pools->AddNewItems({interceptors});
  spawner->ActivateBlockRoad(1);
  // The block comes four seconds after it is called.
  engine::GameObject* block = nullptr;
  for (int frame = 0; frame < 300 && block == nullptr; ++frame) {
    Frames(1);
    for (const auto& o : spawner->ActiveOpponents()) {
      const auto* t = o ? o->GetComponent<SpawnableObjectType>() : nullptr;
      if (t != nullptr && t->type == T::PoliceInterceptor) block = o.get();
    }
  }
  ASSERT_NE(block, nullptr);
  const Vector3G p = block->transform().position();
  ASSERT_GT(p.z, 150.0f);
  // Across the road, which runs 30 degrees off z here.
  EXPECT_NEAR(p.x, rightX(p.z) + GameCore::lanes[1] * RoadLanes::kHalfBand / std::cos(30.0f * 3.14159265f / 180.0f), 0.1f);
}

}  // namespace
