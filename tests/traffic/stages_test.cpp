// The road's long-range structure: stages and their ambients, road works
// with their coins and barriers, and the checkpoint gates.

#include "traffic_fixture.h"

#include "engine/physics/box_collider.h"
#include "road/endless_track.h"
#include "road/level_object.h"
#include "road/mile_stone.h"
#include "road/mile_stone_actuate.h"
#include "road/track_controller.h"

namespace {

// Drives stage changes, road works and checkpoint gates by calling their methods directly with
// made-up distances, rather than by letting a car drive. Stage tests build their own world object
// through Stages and feed CheckDistance a rising distance; the probe on that object records each
// ambient announced. Road-works tests move only the z reported by the stage link and call OnUpdate
// by hand, then compare the recorded obstacle messages with the objects the spawner has live. Gate
// tests pass colliders straight to the trigger and read the checkpoint count from the link.
class StagesTest : public TrafficFixture {
protected:
  // A world object with a track (no blocks) and its stage controller.
  TrackController* Stages(std::vector<StageConfiguration> stages) {
    engine::GameObject* world = engine().CreateObject("THISISWORLD9");
    EndlessTrack* track = world->AddComponent<EndlessTrack>();
    // The stages must be in place before the controller is fetched and the frame below runs, so
    // that it never starts on an empty list.
    track->stageConfiguration = std::move(stages);
    world->AddComponent<TrafficProbe>();
    TrackController* c = world->GetOrAddComponent<TrackController>();
    Step(kFrame);
    return c;
  }
  // Left at -1, the single-ambient bounds mean the stage keeps one ambient for its whole length.
  static StageConfiguration Stage(std::vector<TrackID> ids, float min, float max, float singleMin = -1.0f,
                                  float singleMax = -1.0f) {
    StageConfiguration s;
    s.ambientIdList = std::move(ids);
    s.minDurationInMeters = min;
    s.maxDurationInMeters = max;
    s.minSingleAmbientDurationInMeters = singleMin;
    s.maxSingleAmbientDurationInMeters = singleMax;
    return s;
  }
};

TEST_F(StagesTest, EachStageEndsAtItsLengthAndTheThresholdsAccumulate) {
  TrackController* c =
      Stages({Stage({TrackID::WORLD1_A}, 700, 750), Stage({TrackID::WORLD1_B}, 1000, 1000)});
  TrafficProbe* heard = c->gameObject()->GetComponent<TrafficProbe>();
  c->OnStartGame();
  // The length is drawn from the stage's range, so the test keeps the drawn value and measures
  // later thresholds against it.
  const float first = c->currentAmbientLength;
  EXPECT_GE(first, 700.0f);
  EXPECT_LE(first, 750.0f);
  float changedAt = -1.0f;
  // Even the longest draw puts the second change near 750 + 1000 = 1750 m, so 3000 m is ample and
  // the loop normally ends on the second ambient.
  for (float d = 0.0f; d < 3000.0f && heard->ambients.size() < 2; d += 1.0f) {
    c->CheckDistance(d);
    if (heard->ambients.size() == 1 && changedAt < 0.0f) changedAt = d;
  }
  ASSERT_EQ(heard->ambients.size(), 2u);
  EXPECT_GE(changedAt, 700.0f);
  // The extra metre comes from the 1 m steps: a stage of 749.5 m is noticed at 750.
  EXPECT_LE(changedAt, 751.0f);
  EXPECT_EQ(heard->ambients[0], TrackID::WORLD1_B) << "an ambient of the second stage";
  EXPECT_EQ(heard->ambients[1], TrackID::WORLD1_A) << "the list wraps to the first stage";
  // Thresholds are running totals, not lengths of single stages. With a first draw of 720 the
  // total is now at least 720 + 1000 + 700 = 2420.
  EXPECT_GE(c->currentAmbientLength, first + 1000.0f + 700.0f);
  EXPECT_EQ(c->AmbientChanges(), 2);
  // A new run starts over at stage 0 with one ambient.
  c->OnGameover();
  EXPECT_EQ(c->currentConfigurationIndex, 0);
  EXPECT_FLOAT_EQ(c->nextSingleAmbientLength, -1.0f);
}

TEST_F(StagesTest, AStageWithoutSingleAmbientBoundsNeverSwitchesWithinItself) {
  TrackController* c = Stages({Stage({TrackID::WORLD1_A, TrackID::WORLD1_B}, 100000, 100000)});
  TrafficProbe* heard = c->gameObject()->GetComponent<TrafficProbe>();
  c->OnStartGame();
  // Stops at half the stage's length, so a stage change cannot account for an ambient heard here.
  for (float d = 0.0f; d < 50000.0f; d += 10.0f) c->CheckDistance(d);
  EXPECT_TRUE(heard->ambients.empty());

  // With bounds it switches within the stage, from the stage's own list.
  TrackController* d = Stages({Stage({TrackID::WORLD1_A}, 500, 500),
                               Stage({TrackID::WORLD1_A, TrackID::WORLD1_B}, 100000, 100000, 300, 300)});
  TrafficProbe* more = d->gameObject()->GetComponent<TrafficProbe>();
  d->OnStartGame();
  for (float m = 0.0f; m < 5000.0f; m += 1.0f) d->CheckDistance(m);
  // One stage change at 500 m, then a switch due at once (the length grew
  // from -1) and every 300 m after it.
  EXPECT_GE(more->ambients.size(), 15u);
  for (TrackID id : more->ambients) EXPECT_TRUE(id == TrackID::WORLD1_A || id == TrackID::WORLD1_B);
}

TEST_F(StagesTest, RoadWorksStartWithTwoSpecialCoinsThenABarrierEvery14m) {
  // Has to be set before the race starts; the next test shows that no road works come without it.
  GameCore::Instance()->CurrentWorldInfo().includeRoadBlock = true;
  works->RaceStarted();
  // From here on probe is the one on the controller object, where the road-works manager sits, and
  // no longer the one on the root.
  probe = controller->AddComponent<TrafficProbe>();
  float z = 0.0f;
  int lane = -1;
  float startedAt = -1.0f, endedAt = -1.0f;
  // Gives up after 2000 steps of 0.5 m, which is 1000 m; the assertions after the loop then report
  // which end was not reached.
  for (int i = 0; i < 2000 && endedAt < 0.0f; ++i) {
    z += 0.5f;
    stageLink->z = z;
    works->OnUpdate();
    if (works->RoadWorksRunning() && startedAt < 0.0f) {
      startedAt = z;
      // The lane is read while the works run, because it goes back to -1 once they end.
      lane = works->RoadWorksLane();
    }
    if (startedAt >= 0.0f && !works->RoadWorksRunning()) endedAt = z;
  }
  ASSERT_GE(startedAt, 0.0f);
  ASSERT_GE(endedAt, 0.0f);
  EXPECT_GE(endedAt - startedAt, 100.0f);
  EXPECT_LE(endedAt - startedAt, 181.0f);
  EXPECT_GE(lane, 0);
  EXPECT_LT(lane, 5);
  // The shortest stretch accepted, 100 m, gives 100 / 14.5 + 1, about 7.9; less the tolerance of
  // 1.5 that is 6.4, so seven is the least whole number.
  ASSERT_GE(probe->obstacles.size(), 7u);
  EXPECT_EQ(probe->avoided, std::vector<int>{lane}) << "the traffic is told to leave the lane";
  for (size_t i = 0; i < probe->obstacles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probe->obstacles[i].selectedLane, lane);
    EXPECT_EQ(static_cast<T>(probe->obstacles[i].obstaclesType), i < 2 ? T::BonusCoinSpecial : T::RoadBlocker);
  }
  // Spacing counts as 14.5 m because z moves in half metres. A stretch of 145 m expects 11
  // obstacles, and 10 or 12 still pass.
  EXPECT_NEAR(static_cast<float>(probe->obstacles.size()), (endedAt - startedAt) / 14.5f + 1.0f, 1.5f);
  EXPECT_EQ(works->RoadWorksLane(), -1) << "the lane is open again";
  // The spawner stood them in the lane, the coins standing still.
  EXPECT_EQ(LiveOfType(T::BonusCoinSpecial), 2);
  // At least five barriers are live at once, more than the quantity of 4 in the fixture's pool
  // entry.
  EXPECT_EQ(LiveOfType(T::RoadBlocker), static_cast<int>(probe->obstacles.size()) - 2);
  for (const auto& o : spawner->ActiveOpponents()) {
    EXPECT_NEAR(o->transform().position().x, GameCore::lanes[static_cast<size_t>(lane)] * 8.75f, 1e-3f);
    if (BonusActivity* b = o->GetComponent<BonusActivity>()) EXPECT_TRUE(b->IsInRoadWorks());
  }
}

TEST_F(StagesTest, AWorldWithoutRoadBlocksNeverHasRoadWorks) {
  works->RaceStarted();
  for (float z = 0.0f; z < 5000.0f; z += 1.0f) {
    stageLink->z = z;
    works->OnUpdate();
    ASSERT_FALSE(works->RoadWorksRunning());
  }
  // The count also catches works that began and ended inside one update, which the check in the
  // loop would miss.
  EXPECT_EQ(works->RoadWorksStarted(), 0);
}

TEST_F(StagesTest, ACheckpointCountsOncePerPassageHoweverManyCollidersTouchIt) {
  engine::GameObject* gate = engine().CreateObject("Gate", root);
  MileStoneActuate* trigger = gate->AddComponent<MileStoneActuate>();
  engine::GameObject* second = engine().CreateObject("FlyCollider", player);
  auto* extra = second->AddComponent<engine::BoxCollider>();
  engine::Collider* body = player->GetComponentInChildren<engine::Collider>(true);
  trigger->OnTriggerEnter(body);
  trigger->OnTriggerEnter(extra);
  EXPECT_EQ(stageLink->checkpoints, 1);
  // Only the body leaves; the extra collider is still inside, and that one exit is enough for the
  // next entry to count.
  trigger->OnTriggerExit(body);
  trigger->OnTriggerEnter(body);
  EXPECT_EQ(stageLink->checkpoints, 2) << "out and in again counts again";
  // Traffic does not count.
  OpponentDynamics* car = CarInLane(2);
  // The gate is emptied first, so the unchanged count is due to the car being traffic and not to a
  // passage still open.
  trigger->OnTriggerExit(body);
  trigger->OnTriggerEnter(car->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(stageLink->checkpoints, 2);
}

TEST_F(StagesTest, AGateIsFiledWhereItStandsWithRoomForItsRadius) {
  engine::GameObject* o = engine().CreateObject("Milestone");
  o->AddComponent<LevelObject>();
  MileStone* m = o->AddComponent<MileStone>();
  // The radius is set before OnInit, which works out the box from it.
  m->radius = 10.0f;
  o->transform().SetPosition(Vector3G(1, 2, 500));
  m->OnInit();
  const BoundsG& b = o->GetComponent<LevelObject>()->Bounds();
  EXPECT_NEAR(b.center().z, 500.0f, 1e-4f);
  // Extents are half sizes, so a radius of 10 gives a box 20 m wide in x.
  EXPECT_NEAR(b.extents().x, 10.0f, 1e-4f) << "anything within the radius lies in the box";
}

}  // namespace
