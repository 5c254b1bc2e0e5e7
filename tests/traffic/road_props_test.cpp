// Props of the shipped road blocks that move or react: rubbish on the road's
// edge that a car bursts (its double from the world's cache, debris off the
// player's nose), and the snow world's cable car running between its
// stations. The blocks are the generated ones, driven through by real
// physics.

#include "traffic_fixture.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "player/player_effects.h"
#include "traffic/auto_move_and_rotate.h"
#include "traffic/road_lanes.h"
#include "traffic/run_object.h"

namespace {

class RoadPropsTest : public TrafficFixture {
protected:
  void SetUp() override {
    TrafficFixture::SetUp();
    // The world keeps the doubles, as the shipped world template does (its
    // road chain is not wanted here).
    world = engine().CreateObject(GameCore::Instance()->TrackObjectName());
    manager = world->AddComponent<RunObjectManager>();
    RunObjectManager::AnimatedObstacle burst;
    burst.type = RunObject::ObjectType::Trash;
    burst.templ = engine::TemplateRef("run_trash_burst");
    burst.cacheSize = 4;
    manager->animatedObstacles.push_back(burst);
  }

  // A shipped block, far from the fixture's road so its props meet nothing else.
  engine::GameObject* Block(const char* name) {
    engine::GameObject* block = engine().Instantiate(engine::TemplateRef(name));
    EXPECT_NE(block, nullptr) << name;
    Frames(1);
    return block;
  }

  // Drives `car` along z through the prop at `at`, in its x, at 30 m/s.
  void DriveThrough(engine::GameObject* car, const Vector3G& at) {
    auto* body = car->GetComponent<engine::Rigidbody>();
    for (float z = at.z - 8.0f; z < at.z + 8.0f; z += 0.6f) {
      const Vector3G p(at.x, 0.0f, z);
      car->transform().SetPosition(p);
      if (body != nullptr) body->SetPosition(p);
      Frames(1);
    }
  }

  engine::GameObject* world = nullptr;
  RunObjectManager* manager = nullptr;
};

TEST_F(RoadPropsTest, RubbishBurstsUnderACarAndOnlyThePlayersCarThrowsDebris) {
  engine::LogCapture log;
  engine::GameObject* block = Block("block_world1_a_avenue");
  std::vector<RunObject*> piles;
  block->GetComponentsInChildren<RunObject>(piles, true);
  ASSERT_EQ(piles.size(), 2u) << "two piles in the avenue";
  for (RunObject* pile : piles) {
    EXPECT_NE(pile->GetComponent<ExplosionActuate>(), nullptr);
    auto* trigger = pile->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // It reaches into the outer lane, where a car drives.
    const float edge = std::fabs(pile->transform().localPosition().x) - trigger->size().x * 0.5f;
    EXPECT_LT(edge, std::fabs(GameCore::lanes.front()) * RoadLanes::kHalfBand + 0.9f);
  }
  const int freeBefore = manager->FreeCount(RunObject::ObjectType::Trash);
  ASSERT_EQ(freeBefore, 4);
  // The shipped player car, standing in for the fixture's plain one.
  player->SetTag("Untagged");
  engine::GameObject* shipped = engine().Instantiate(engine::TemplateRef("endless_car_01"));
  ASSERT_NE(shipped, nullptr);
  shipped->SetTag("Player");
  shipped->GetComponent<PlayerDynamics>()->SetEnabled(false);
  shipped->transform().SetPosition(Vector3G(0, 0, -50));
  Frames(1);
  PlayerEffects* fx = shipped->GetComponent<PlayerEffects>();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->debris) << "the player car template has its debris";
  const int debrisBefore = PlayerEffects::debrisThrown;
  const int hitsBefore = RunObject::hitsTotal;

  // A traffic car bursts the first pile: its look goes, a double stands in
  // its place; no debris, that is the player's car only.
  OpponentDynamics* car = CarInLane(0, 1000.0f);
  ASSERT_NE(car, nullptr);
  car->SetEnabled(false);  // moved by the test
  DriveThrough(car->gameObject(), piles[0]->transform().position());
  EXPECT_TRUE(piles[0]->animationStarted);
  EXPECT_FALSE(piles[0]->GetComponent<engine::MeshRenderer>()->enabled());
  ASSERT_TRUE(piles[0]->animatedInstance);
  EXPECT_TRUE(piles[0]->animatedInstance->activeInHierarchy());
  EXPECT_NEAR((piles[0]->animatedInstance->transform().position() - piles[0]->transform().position()).magnitude(),
              0.0f, 1e-3f);
  EXPECT_EQ(PlayerEffects::debrisThrown, debrisBefore);

  // The player's car through the second: a burst, and debris off its nose.
  DriveThrough(shipped, piles[1]->transform().position());
  EXPECT_TRUE(piles[1]->animationStarted);
  EXPECT_EQ(PlayerEffects::debrisThrown, debrisBefore + 1);
  EXPECT_TRUE(fx->debris->isPlaying());
  // Back through the burst one: it stays burst, no second double.
  DriveThrough(shipped, piles[0]->transform().position());
  EXPECT_EQ(RunObject::hitsTotal, hitsBefore + 2);
  EXPECT_EQ(manager->FreeCount(RunObject::ObjectType::Trash), freeBefore - 2);

  // The block leaves the road: the piles are whole again, the doubles go back.
  engine::BroadcastMessage(block, msg::OnPopFromTrack, engine::Receivers::Optional);
  for (RunObject* pile : piles) {
    EXPECT_FALSE(pile->animationStarted);
    EXPECT_TRUE(pile->GetComponent<engine::MeshRenderer>()->enabled());
  }
  EXPECT_EQ(manager->FreeCount(RunObject::ObjectType::Trash), freeBefore);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(RoadPropsTest, TheCableCarRunsToAndFroBetweenItsStations) {
  engine::GameObject* block = Block("block_world3_b_straight");
  std::vector<TriggerAutoMoveAndRotate*> cabins;
  block->GetComponentsInChildren<TriggerAutoMoveAndRotate>(cabins, true);
  ASSERT_EQ(cabins.size(), 1u);
  engine::Transform& cabin = cabins[0]->transform();
  float lowest = 1e9f, highest = -1e9f;
  int turns = 0;
  bool way = cabins[0]->ispositive;
  // Two minutes: 110 m between the stations at 6 m/s, three round trips.
  for (int i = 0; i < 6000; ++i) {
    Frames(1);
    lowest = std::min(lowest, cabin.localPosition().z);
    highest = std::max(highest, cabin.localPosition().z);
    if (cabins[0]->ispositive != way) {
      ++turns;
      way = cabins[0]->ispositive;
    }
  }
  EXPECT_GE(turns, 4) << "it turns back at each station";
  EXPECT_GT(lowest, -4.0f) << "never beyond the first station";
  EXPECT_LT(highest, 114.0f) << "never beyond the second";
  EXPECT_GT(highest - lowest, 90.0f) << "it goes the whole way";
}

}  // namespace
