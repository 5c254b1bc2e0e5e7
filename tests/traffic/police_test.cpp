// The police of an endless run on the shipped scene, headless on a manual
// clock, with the road otherwise empty (no traffic, bonuses or police of the
// run's own schedule) and the countdown kept high: one car waiting ahead,
// a group of three from behind taking turns, the time running out, the
// side scrape that destroys a police car, road-block cars, barriers, and
// the schedule's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "framework/messages.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "run/game_play.h"
#include "test_support/endless_scene_fixture.h"
#include "traffic/enemies_manager.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/police_activity.h"
#include "traffic/road_block_activity.h"
#include "traffic/seek_player_activity.h"
#include "traffic/spawn_manager.h"

namespace {

using State = PoliceActivity::EnemyState;
using Type = EnemiesManager::EnemyType;

class PoliceTest : public EndlessSceneFixture {
protected:
  void SetUp() override {
    EndlessSceneFixture::SetUp();
    MakeEngine(3);
    LoadScene();
    if (HasFatalFailure()) return;
    police = run->gameObject()->GetComponent<EnemiesManager>();
    ASSERT_NE(police, nullptr);
    // An empty road, and no police but the test's.
    police->spawnPolicePercentage = 0;
    RaceOnEmptyRoad(0);
    if (HasFatalFailure()) return;
    run->SetGameplayTime(600.0f);
    // Up to cruising speed.
    Seconds(4.0);
  }
  // The police cars on the road, ordered by their turn.
  std::vector<PoliceActivity*> Chasers() {
    std::vector<PoliceActivity*> all, out;
    engine_->FindObjectsOfType<PoliceActivity>(all);
    for (PoliceActivity* p : all) {
      if (p->behaviour == ObjectsPool::ObjectType::Police) out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->MyTurn() < b->MyTurn(); });
    return out;
  }
  float Gap(PoliceActivity* p) {
    return p->gameObject()->transform().position().z - Car()->transform().position().z;
  }
  // The player's car no longer touches anything: a group racing up from
  // behind through the road's bends would otherwise scrape it now and then.
  void Untouchable() {
    engine::GameObject* look = Car()->gameObject()->Find("player/ROOT");
    ASSERT_NE(look, nullptr);
    look->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  }
  bool SirenOn(PoliceActivity* p) {
    auto* s = p->gameObject()->GetComponent<engine::AudioSource>();
    return s != nullptr && s->isPlaying();
  }

  EnemiesManager* police = nullptr;
};

TEST_F(PoliceTest, ACarFromTheFrontWaitsEscortsForItsTimeThenDropsBack) {
  // The escort seeks the player's lane and drops back right in front of the
  // car, which the test does not steer round.
  Untouchable();
  police->SpawnEnemy(Type::PoliceSingle);
  EXPECT_EQ(police->policeAlreadyActive, 1);
  std::vector<PoliceActivity*> cars = Chasers();
  ASSERT_EQ(cars.size(), 1u);
  PoliceActivity* car = cars[0];
  EXPECT_EQ(car->enterStyle, PoliceActivity::EnterStyle::FromFront);
  EXPECT_GT(Gap(car), 150.0f);
  EXPECT_EQ(car->State(), State::Approaching);
  EXPECT_FALSE(car->LightsOn());
  // It cruises at 140 km/h while the player closes in.
  Seconds(2.0);
  EXPECT_EQ(car->State(), State::Approaching);
  EXPECT_NEAR(car->opponentK->CurrentMaxSpeed(), 140.0f, 0.1f);

  // Within its distance it escorts, lights and siren on, at the player's speed.
  ASSERT_TRUE(Until([&] { return car->State() == State::KeepDistance; }, 20.0));
  EXPECT_LT(Gap(car), car->keepDistance);
  EXPECT_GT(Gap(car), 0.0f);
  EXPECT_TRUE(car->LightsOn());
  EXPECT_TRUE(SirenOn(car));
  Seconds(3.0);
  const float playerKmh = Car()->Speed() / Utils::ToMetersPerSecs;
  EXPECT_NEAR(car->opponentK->CurrentMaxSpeed(), std::min(playerKmh, car->clampSpeedAt), 15.0f);
  EXPECT_GT(Gap(car), 0.0f) << "still ahead while it escorts";

  // After its time it drops to 50 km/h, falls behind and leaves the road.
  ASSERT_TRUE(Until([&] { return car->State() == State::GoAway; }, car->lifeTime));
  EXPECT_NEAR(car->opponentK->CurrentMaxSpeed(), 50.0f, 0.1f);
  ASSERT_TRUE(Until([&] { return police->policeAlreadyActive == 0; }, 10.0));
  EXPECT_FALSE(car->gameObject()->activeInHierarchy()) << "back in its pool";
  EXPECT_FALSE(SirenOn(car));
}

TEST_F(PoliceTest, AGroupFromBehindEscortsInTurnsFarthestFirst) {
  Untouchable();
  police->SpawnEnemy(Type::PoliceTriple);
  EXPECT_EQ(police->policeAlreadyActive, 3);
  std::vector<PoliceActivity*> cars = Chasers();
  ASSERT_EQ(cars.size(), 3u);
  // Turn 0 is the one placed farthest back, with the longest distance.
  EXPECT_LT(Gap(cars[0]), Gap(cars[1]));
  EXPECT_LT(Gap(cars[1]), Gap(cars[2]));
  EXPECT_LT(Gap(cars[2]), 0.0f);
  EXPECT_FLOAT_EQ(cars[0]->keepDistance, 20.0f);
  EXPECT_FLOAT_EQ(cars[2]->keepDistance, 50.0f);
  for (PoliceActivity* c : cars) EXPECT_TRUE(c->LightsOn()) << "cars from behind come with lights on";

  ASSERT_TRUE(Until([&] { return cars[0]->State() == State::KeepDistance; }, 20.0));
  EXPECT_GT(Gap(cars[0]), 0.0f);
  // The others wait their turn.
  ASSERT_TRUE(Until([&] { return cars[1]->State() == State::WaitingMyTurn; }, 10.0));
  EXPECT_NE(cars[2]->State(), State::KeepDistance);

  // The first one's time runs out: the next in order takes over when it is
  // ahead of the player, and stays where it is otherwise.
  ASSERT_TRUE(Until([&] { return cars[0]->State() == State::GoAway; }, cars[0]->lifeTime + 1.0));
  const bool nextAhead = Gap(cars[1]) > 0.0f;
  Frame();
  if (nextAhead) {
    EXPECT_EQ(cars[1]->State(), State::KeepDistance);
  } else {
    EXPECT_NE(cars[1]->State(), State::KeepDistance);
  }
  EXPECT_NE(cars[2]->State(), State::KeepDistance) << "not its turn yet";
}

TEST_F(PoliceTest, WhenTheTimeRunsOutEveryPoliceCarRacesOffAhead) {
  Untouchable();
  police->SpawnEnemy(Type::PoliceTriple);
  std::vector<PoliceActivity*> cars = Chasers();
  ASSERT_EQ(cars.size(), 3u);
  ASSERT_TRUE(Until([&] { return cars[0]->State() == State::KeepDistance; }, 20.0));
  run->SetGameplayTime(0.0f);
  ASSERT_TRUE(Until([&] { return Car()->PlayerIsStopping(); }, 2.0));
  // The run's end holds the game (the save-me offer): step the police
  // behaviour itself.
  for (PoliceActivity* c : cars) c->Step(0.02f);
  // The escort races off ahead at 280 km/h; a car still well behind is out
  // of the play at once.
  EXPECT_EQ(cars[0]->State(), State::GoAway);
  EXPECT_NEAR(cars[0]->opponentK->CurrentMaxSpeed(), 280.0f, 0.1f);
  for (PoliceActivity* c : cars) {
    if (Gap(c) > -30.0f) {
      EXPECT_EQ(c->State(), State::GoAway);
    } else {
      EXPECT_EQ(c->State(), State::CanBeDestroyed);
    }
  }
}

TEST_F(PoliceTest, ScrapingASideDestroysAPoliceCarAFrontOrRearContactDoesNot) {
  struct Case {
    const char* what;
    Vector3G normal;
    bool destroyed;
  };
  const Case cases[] = {
      {"scrape from the left", Vector3G(1, 0, 0), true},
      {"scrape from the right", Vector3G(-1, 0, 0), true},
      {"nearly sideways", Vector3G(0.92f, 0, 0.39f), true},
      {"rear", Vector3G(0, 0, 1), false},
      {"front corner", Vector3G(0.6f, 0, -0.8f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    police->SpawnEnemy(Type::PoliceSingle);
    std::vector<PoliceActivity*> cars = Chasers();
    ASSERT_FALSE(cars.empty());
    PoliceActivity* car = cars.back();
    engine::Collision hit;
    hit.gameObject = Car()->gameObject();
    hit.rigidbody = Car()->PlayerRigidbody();
    hit.contacts.push_back({car->transform().position(), c.normal});
    car->OnCollisionEnter(hit);
    EXPECT_EQ(car->Destroyed(), c.destroyed);
    if (c.destroyed) {
      EXPECT_TRUE(car->opponentK->IsExploded());
      EXPECT_FALSE(car->LightsOn());
      EXPECT_EQ(police->policeAlreadyActive, 0) << "the event is over";
      // Blown off the road, it is taken off once and counted once.
      Seconds(2.0);
      EXPECT_EQ(police->policeAlreadyActive, 0);
    } else {
      EXPECT_EQ(police->policeAlreadyActive, 1);
      car->DectivatePolice();
      car->DectivatePolice();
      EXPECT_EQ(police->policeAlreadyActive, 0);
      engine_->FindObjectOfType<SpawnManager>()->GiveBack(car->gameObject(), ObjectsPool::ObjectType::Police);
    }
  }
  EXPECT_EQ(police->stats.policeDestroyed, 3);
}

TEST_F(PoliceTest, ARoadBlockPutsThreeCarsInThreeLanesAndTouchingOneWrecksIt) {
  police->SpawnEnemy(Type::RoadBlock);
  EXPECT_EQ(police->stats.roadBlockSequences, 1);
  std::vector<int> lanes;
  ASSERT_TRUE(Until([&] { return police->roadBlockLaneDistance < 0.0f; }, 20.0));
  Seconds(5.0);
  EXPECT_EQ(police->stats.roadBlocks, 3);
  for (int i = 0; i < 3; ++i) lanes.push_back(police->roadBlockLanes[static_cast<size_t>(i)]);
  std::sort(lanes.begin(), lanes.end());
  EXPECT_TRUE(std::adjacent_find(lanes.begin(), lanes.end()) == lanes.end()) << "three different lanes";

  std::vector<PoliceActivity*> all;
  engine_->FindObjectsOfType<PoliceActivity>(all);
  PoliceActivity* blocker = nullptr;
  for (PoliceActivity* p : all) {
    if (p->behaviour == ObjectsPool::ObjectType::PoliceInterceptor) blocker = p;
  }
  ASSERT_NE(blocker, nullptr);
  EXPECT_TRUE(SirenOn(blocker));
  engine::Collision hit;
  hit.gameObject = Car()->gameObject();
  hit.contacts.push_back({blocker->transform().position(), Vector3G(0, 0, 1)});
  blocker->OnCollisionEnter(hit);
  EXPECT_TRUE(blocker->Destroyed()) << "a road-block car is wrecked by any touch";
  EXPECT_EQ(police->policeAlreadyActive, 0) << "road-block cars are no chase";
}

TEST_F(PoliceTest, DrivingThroughABarrierCostsSpeedByItsDamage) {
  engine::GameObject* barrier = engine_->CreateObject("Barrier");
  auto* block = barrier->AddComponent<RoadBlockActivity>();
  struct Case {
    RoadBlockActivity::DamageLevel level;
    float before, after;
  };
  for (const Case& c : {Case{RoadBlockActivity::DamageLevel::High, 30.0f, 25.5f},
                        Case{RoadBlockActivity::DamageLevel::Medium, 30.0f, 27.0f},
                        Case{RoadBlockActivity::DamageLevel::Low, 40.0f, 38.0f},
                        Case{RoadBlockActivity::DamageLevel::High, 4.0f, 4.0f}}) {
    barrier->SetActive(false);
    barrier->SetActive(true);
    block->damageLevel = c.level;
    engine::Rigidbody* body = Car()->PlayerRigidbody();
    body->SetVelocity(Vector3G(0, 0, c.before));
    const int hits = police->stats.roadBlocksHit;
    block->HitBy(Car());
    EXPECT_NEAR(body->velocity().z, c.after, 1e-3f) << c.before;
    EXPECT_EQ(police->stats.roadBlocksHit, hits + 1);
    block->HitBy(Car());  // once per barrier
    EXPECT_NEAR(body->velocity().z, c.after, 1e-3f);
  }
}

TEST_F(PoliceTest, TheScheduleRollsFindsNoEventWithOneCountAndWaitsForTheLastEvent) {
  // No roll for police: no schedule.
  police->spawnPolicePercentage = 0;
  police->OnStartGame();
  EXPECT_FALSE(police->spawningActive);
  EXPECT_LT(police->nextPoliceDistance, 0.0f);
  // With police, the next event is due within the configuration's range.
  police->spawnPolicePercentage = 100;
  police->OnStartGame();
  ASSERT_TRUE(police->spawningActive);
  const auto* c = police->Configuration();
  ASSERT_NE(c, nullptr);
  EXPECT_GE(police->nextPoliceDistance, c->minSpawnDistance);
  EXPECT_LE(police->nextPoliceDistance, c->maxSpawnDistance);

  // A count of one (none left once scheduled) ends the schedule when due.
  police->policeCount = 0;
  police->nextPoliceDistance = Car()->Distance() - 1.0f;
  Frame();
  EXPECT_LT(police->nextPoliceDistance, 0.0f);
  EXPECT_EQ(police->stats.policeEvents, 0);

  // No second event while the first one's cars are in play.
  police->SpawnEnemy(Type::PoliceSingle);
  police->SpawnEnemy(Type::PoliceTriple);
  EXPECT_EQ(police->policeAlreadyActive, 1);
  EXPECT_EQ(Chasers().size(), 1u);
  // A run without configurations has no police.
  police->policeSpawnData.clear();
  police->OnStartGame();
  EXPECT_FALSE(police->spawningActive);
}

TEST_F(PoliceTest, AnEscortMovesIntoThePlayersLaneAfterItsWait) {
  police->SpawnEnemy(Type::PoliceSingle);
  PoliceActivity* car = Chasers().front();
  ASSERT_TRUE(Until([&] { return car->State() == State::KeepDistance; }, 20.0));
  auto* seek = car->gameObject()->GetComponent<SeekPlayerActivity>();
  ASSERT_NE(seek, nullptr);
  ASSERT_TRUE(Until([&] { return car->opponentK->CurrentLane() == Car()->CurrLaneTraffic(); },
                    seek->maxChangeLaneTimer + 1.0));
  // Brushed on the way: it keeps out for a second.
  engine::SendMessage(car->gameObject(), msg::OnLateralcollision);
  EXPECT_GT(seek->deactivateTimer, 0.9f);
}

}  // namespace
