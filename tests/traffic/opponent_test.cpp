// Traffic cars: lanes and speeds, the signalled lane change and the one-car
// rule, side and front contacts, the outer lanes, head-on crashes and rams.

#include "traffic_fixture.h"

#include <cmath>

#include "engine/physics/collision.h"

namespace {

class OpponentTest : public TrafficFixture {
protected:
  // A contact with `other` whose normal (from it toward the car) is `normal`.
  static engine::Collision Contact(engine::GameObject* other, const Vector3G& normal, const Vector3G& point) {
    engine::Collision c;
    c.gameObject = other;
    c.rigidbody = other->GetComponent<engine::Rigidbody>();
    engine::ContactPoint p;
    p.normal = normal;
    p.point = point;
    c.contacts.push_back(p);
    return c;
  }
  static float LaneX(int lane) { return GameCore::lanes[static_cast<size_t>(lane)] * 8.75f; }
  // A car placed in `lane`, `ahead` m in front of the player's, knocked one
  // lane left by a car two lanes to its right; null when either is missing.
  OpponentDynamics* KnockedLeft(int lane, float ahead) {
    OpponentDynamics* car = CarInLane(lane, ahead);
    OpponentDynamics* knocker = CarInLane(lane + 2, ahead);
    if (car == nullptr || knocker == nullptr) return nullptr;
    const Vector3G at = car->transform().position();
    car->OnCollisionEnter(Contact(knocker->gameObject(), Vector3G(-1, 0, 0), at + Vector3G(1, 0, 0)));
    return car;
  }
  int FreeEffects(T type) const { return pools->PoolOf(type)->FreeCount(); }
};

TEST_F(OpponentTest, ACarTakesItsLaneAndSpeedAndOncomingLanesRunTheOtherWay) {
  link->wrongLanes = {3, 4};
  OpponentDynamics* with = CarInLane(1);
  OpponentDynamics* against = CarInLane(4);
  ASSERT_NE(with, nullptr);
  ASSERT_NE(against, nullptr);
  EXPECT_NEAR(with->transform().position().x, LaneX(1), 1e-3f);
  EXPECT_NEAR(with->OpponentRigidbody()->velocity().z, 150.0f / 3.6f, 1e-3f);
  EXPECT_NEAR(against->OpponentRigidbody()->velocity().z, -120.0f / 3.6f, 1e-3f);
  EXPECT_FLOAT_EQ(with->transform().localScale().x, GameCore::Instance()->CurrScaleValue());
  Frames(30);
  EXPECT_NEAR(with->transform().position().x, LaneX(1), 0.2f) << "it keeps to its lane";
  EXPECT_GT(with->transform().position().z, 60.0f);
  EXPECT_LT(against->transform().position().z, 25.0f) << "coming toward the player";
  EXPECT_LT(against->OpponentRigidbody()->velocity().z, -30.0f);
  // Once 8 m behind the player the clean-up takes it back to its pool.
  Frames(60);
  EXPECT_FALSE(against->gameObject()->activeSelf());
}

TEST_F(OpponentTest, ArrowsBlinkOnTheTargetSideBeforeTheCarMovesOver) {
  OpponentDynamics* car = CarInLane(2, 60.0f);
  ASSERT_NE(car, nullptr);
  // Plan a change, as a reset does one time in five (the car is within
  // its distance of the player at once).
  car->PlanLaneChangeAhead();
  int blinkFrames = 0;
  int toggles = 0;
  bool lastShown = false;
  engine::GameObject* arrow = nullptr;
  int startLane = car->CurrentLane();
  int movedAt = -1;
  for (int f = 0; f < 150 && movedAt < 0; ++f) {
    Step(kFrame);
    if (car->ArrowsBlinking()) {
      ++blinkFrames;
      if (arrow == nullptr) arrow = car->gameObject()->Find(car->BlinkArrowSide() < 0 ? "arrow_left" : "arrow_right");
      const bool shown = arrow->activeSelf();
      toggles += shown != lastShown ? 1 : 0;
      lastShown = shown;
    }
    if (car->CurrentLane() != startLane) movedAt = f;
  }
  ASSERT_GE(movedAt, 0) << "the car changed lanes";
  EXPECT_EQ(car->CurrentLane() - startLane, car->BlinkArrowSide()) << "toward the side that blinked";
  EXPECT_LE(blinkFrames, 51) << "at most the signalling time before the move";
  EXPECT_GE(toggles, 1);
  Frames(100);
  EXPECT_NEAR(car->transform().position().x, LaneX(car->CurrentLane()), 0.3f) << "and it arrives";
  EXPECT_FALSE(car->ArrowsBlinking()) << "the arrows stop once there";
  EXPECT_FALSE(car->gameObject()->Find("arrow_left")->activeSelf());
  EXPECT_FALSE(car->gameObject()->Find("arrow_right")->activeSelf());
}

TEST_F(OpponentTest, OnlyOneCarAtATimeCommitsToALaneChange) {
  OpponentDynamics* near = CarInLane(1, 60.0f);
  OpponentDynamics* far = CarInLane(3, 60.0f);
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  // A new car's first change is forced (it does not wait for the player and
  // silences nobody); let both make it.
  near->ChangeLaneForRoadWorks();
  far->ChangeLaneForRoadWorks();
  Frames(300);
  ASSERT_FALSE(near->ArrowsBlinking());
  // Now an ordinary plan each: the near car is within its distance of the
  // player at once, the far one is not yet.
  near->OpponentRigidbody()->SetPosition(Vector3G(near->transform().position().x, 0, 80.0f));
  far->OpponentRigidbody()->SetPosition(Vector3G(far->transform().position().x, 0, 400.0f));
  const int nearLane = near->CurrentLane();
  near->PlanLaneChangeAhead();
  far->PlanLaneChangeAhead();
  EXPECT_TRUE(far->CanChangeLane());
  Step(kFrame);
  EXPECT_TRUE(near->LaneChosen());
  EXPECT_TRUE(near->ArrowsBlinking());
  EXPECT_FALSE(far->CanChangeLane()) << "the other car dropped its plan";
  const int farLane = far->CurrentLane();
  far->OpponentRigidbody()->SetPosition(Vector3G(far->transform().position().x, 0, 90.0f));
  Frames(100);
  EXPECT_EQ(far->CurrentLane(), farLane) << "and never changes lanes";
  EXPECT_NE(near->CurrentLane(), nearLane);
}

TEST_F(OpponentTest, ASideHitInAnOuterLaneCrushesTheCarElsewhereItIsPushedOneLane) {
  struct Case {
    int lane;
    float normalX;
    bool destroyed;
    int toLane;
  };
  for (const Case c : {Case{0, 1.0f, true, 0}, Case{4, -1.0f, true, 4}, Case{2, 1.0f, false, 3},
                       Case{2, -1.0f, false, 1}}) {
    SCOPED_TRACE(c.lane);
    SCOPED_TRACE(c.normalX);
    spawner->DestroyAllObjects();
    probe->destroyed.clear();
    probe->missions.clear();
    OpponentDynamics* car = CarInLane(c.lane, 10.0f);
    ASSERT_NE(car, nullptr);
    const Vector3G at = car->transform().position();
    car->OnCollisionEnter(Contact(player, Vector3G(c.normalX, 0, 0), at - Vector3G(c.normalX, 0, 0)));
    EXPECT_EQ(car->IsExploded(), c.destroyed);
    EXPECT_EQ(car->CurrentLane(), c.toLane);
    EXPECT_EQ(probe->Missions(MissionType::MoveAwayTraffic), 1);
    if (c.destroyed) {
      EXPECT_EQ(probe->destroyed.size(), 1u) << "the player crushed it";
      EXPECT_EQ(probe->Missions(MissionType::DestroyTraffic), 1);
      EXPECT_LT(FreeEffects(T::CarExplosion), pools->PoolOf(T::CarExplosion)->Count());
    } else {
      EXPECT_TRUE(car->IsChangingLaneCollision());
      EXPECT_NEAR(car->OpponentRigidbody()->velocity().x, 4.0f * c.normalX, 1e-3f) << "4000 over 1000 kg";
    }
  }
  EXPECT_EQ(spawner->stats.sideCollisions, 4);
}

TEST_F(OpponentTest, ACarKnockedTowardWhatHoldsThatLaneIsKnockedBackOnlyByThat) {
  struct Case {
    float secondNormalX;  // of the next side contact, from the other toward the car
    int toLane;
  };
  // Knocked left from lane 2 by a car to its right, then touched again:
  // from the left it has met what holds lane 1 and goes back; from the
  // right (the knocker again) it keeps going.
  for (const Case c : {Case{1.0f, 2}, Case{-1.0f, 1}}) {
    SCOPED_TRACE(c.secondNormalX);
    spawner->DestroyAllObjects();
    OpponentDynamics* car = KnockedLeft(2, 10.0f);
    ASSERT_NE(car, nullptr);
    const Vector3G at = car->transform().position();
    ASSERT_EQ(car->CurrentLane(), 1);
    ASSERT_TRUE(car->IsChangingLaneCollision());
    const Vector3G side(-c.secondNormalX, 0, 0);
    car->OnCollisionEnter(Contact(player, Vector3G(c.secondNormalX, 0, 0), at + side));
    EXPECT_EQ(car->CurrentLane(), c.toLane);
    EXPECT_FALSE(car->IsExploded());
    EXPECT_NEAR(car->OpponentRigidbody()->velocity().x, c.secondNormalX > 0.0f ? 0.0f : -4.0f, 1e-3f)
        << "pushed back the way it came, or left going";
  }
}

TEST_F(OpponentTest, ACarKnockedTowardThePlayerAgainstTheWallLetsItDriveOn) {
  // The road's left wall as the road blocks build it (0.5 m thick, its
  // inside 8.675 m left of the middle); the player's car in the outer lane
  // beside it, a car level with it in the next lane knocked toward it by a
  // car on its right.
  engine::GameObject* wall = engine().CreateObject("WallLeft");
  wall->transform().SetPosition(Vector3G(-8.925f, 0.5f, 200.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(0.5f, 1.0f, 400.0f));
  const float speed = 150.0f / 3.6f;
  PutPlayer(0.0f, speed, LaneX(0));
  OpponentDynamics* car = KnockedLeft(1, 0.0f);
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(car->CurrentLane(), 0);

  int touching = 0;
  for (int f = 0; f < 150; ++f) {
    Step(kFrame);
    const Vector3G gap = car->transform().position() - player->transform().position();
    touching += std::fabs(gap.x) < 2.0f && std::fabs(gap.z) < 4.5f ? 1 : 0;
  }
  EXPECT_LT(touching, 15) << "frames side by side with the player's car";
  EXPECT_EQ(car->CurrentLane(), 1) << "it settled in the lane it came from";
  EXPECT_NEAR(car->transform().position().x, LaneX(1), 0.3f);
  EXPECT_GT(playerBody->velocity().z, 0.9f * speed) << "the player's car was not held against the wall";
  EXPECT_GT(car->OpponentRigidbody()->velocity().z, 0.9f * speed) << "and the car goes on at its lane's speed";
  EXPECT_FALSE(car->IsExploded());
}

TEST_F(OpponentTest, ACarThatRunsIntoABarrierInItsLaneMovesOverAndDrivesOn) {
  // A road-works barrier still standing in lane 2 (the works are over, so
  // nothing told the car to leave the lane), 80 m on; the car 20 m in front
  // of the player's, which follows at 20 m/s in lane 0.
  PutPlayer(0.0f, 20.0f, LaneX(0));
  OpponentDynamics* car = CarInLane(2, 20.0f);
  ASSERT_NE(car, nullptr);
  SpawnObstacleData d;
  d.obstaclesType = static_cast<int>(T::RoadBlocker);
  d.selectedLane = 2;
  spawner->SpawnSingleObstacle(d);
  engine::GameObject* barrier = nullptr;
  for (const auto& o : spawner->ActiveOpponents()) {
    if (o && o->GetComponent<SpawnableObjectType>()->type == T::RoadBlocker) barrier = o.get();
  }
  ASSERT_NE(barrier, nullptr);
  const Vector3G at = barrier->transform().position() - Vector3G(0, 0, 120.0f);
  if (auto* body = barrier->GetComponent<engine::Rigidbody>()) body->SetPosition(at);
  barrier->transform().SetPosition(at);

  const int passed = FramesUntil([&] { return car->transform().position().z > at.z + 10.0f; }, 200);
  ASSERT_GE(passed, 0) << "it got past the barrier within 4 s";
  EXPECT_NE(car->CurrentLane(), 2);
  EXPECT_TRUE(barrier->activeInHierarchy()) << "the barrier was still there";
  Frames(100);
  EXPECT_GT(car->OpponentRigidbody()->velocity().z, 0.9f * 150.0f / 3.6f) << "back at its lane's speed";
  EXPECT_NEAR(car->transform().position().x, LaneX(car->CurrentLane()), 0.3f);
}

TEST_F(OpponentTest, AFrontHitKnocksTheCarAsideAndSoftensItsSteeringForAWhile) {
  OpponentDynamics* car = CarInLane(2, 5.0f);
  ASSERT_NE(car, nullptr);
  const Vector3G at = car->transform().position();
  car->OnCollisionEnter(Contact(player, Vector3G(0, 0, 1), at - Vector3G(0, 0, 2.5f)));
  EXPECT_FALSE(car->IsExploded());
  EXPECT_FLOAT_EQ(car->SideAcc(), 20.0f);
  EXPECT_FLOAT_EQ(car->BackCollisionTime(), 1.5f);
  EXPECT_NEAR(std::fabs(car->OpponentRigidbody()->velocity().x), 2.5f, 1e-3f);
  EXPECT_EQ(probe->Missions(MissionType::BumpOnTraffic), 1);
  EXPECT_LT(FreeEffects(T::Sparks), pools->PoolOf(T::Sparks)->Count()) << "sparks where they touched";
  EXPECT_LT(FreeEffects(T::Smoke), pools->PoolOf(T::Smoke)->Count());
  // A second hit while it recovers changes nothing.
  car->OnCollisionEnter(Contact(player, Vector3G(0, 0, 1), at));
  EXPECT_FLOAT_EQ(car->BackCollisionTime(), 1.5f);
  Frames(80);
  EXPECT_FLOAT_EQ(car->SideAcc(), 180.0f) << "steering back to normal after 1.5 s";
  EXPECT_EQ(spawner->stats.frontCollisions, 2);
}

TEST_F(OpponentTest, AnOncomingCarHitHeadOnByThePlayerIsDestroyedAtOnce) {
  link->wrongLanes = {3, 4};
  // In its oncoming lane, and knocked from there into a lane of the traffic
  // (still coming the other way).
  for (const bool knockedOver : {false, true}) {
    SCOPED_TRACE(knockedOver);
    spawner->DestroyAllObjects();
    probe->missions.clear();
    link->coinsShown = 0;
    OpponentDynamics* car = CarInLane(3, 5.0f);
    ASSERT_NE(car, nullptr);
    if (knockedOver) car->SetCurrentLane(2);
    car->OnCollisionEnter(Contact(player, Vector3G(0, 0, 1), car->transform().position()));
    EXPECT_TRUE(car->IsExploded());
    EXPECT_EQ(probe->Missions(MissionType::DestroyTraffic), 1);
    EXPECT_EQ(link->coinsShown, car->coinsForCrashNormal);
  }
}

TEST_F(OpponentTest, RamsInNitroAlternateBetweenExplodingAndSquashing) {
  link->nitro = true;
  std::vector<OpponentDynamics*> cars = {CarInLane(0, 10.0f), CarInLane(2, 10.0f), CarInLane(4, 10.0f)};
  engine::Collider* playerCollider = player->GetComponentInChildren<engine::Collider>(true);
  for (OpponentDynamics* car : cars) car->OnTriggerEnter(playerCollider);
  EXPECT_FALSE(cars[0]->IsExploded());
  EXPECT_TRUE(cars[0]->IsSquashing());
  EXPECT_TRUE(cars[1]->IsExploded());
  EXPECT_FALSE(cars[2]->IsExploded());
  EXPECT_TRUE(cars[2]->IsSquashing());
  EXPECT_EQ(probe->Missions(MissionType::DestroyCarsWithNitro), 3);
  EXPECT_EQ(probe->destroyed.size(), 3u);
  EXPECT_EQ(spawner->stats.carsDestroyed, 3);
  Frames(40);
  EXPECT_FALSE(cars[0]->gameObject()->activeSelf()) << "a squashed car goes after 0.5 s";
  EXPECT_NEAR(cars[0]->transform().localScale().y, 0.4f * GameCore::Instance()->CurrScaleValue(), 1e-3f);
  EXPECT_TRUE(cars[1]->gameObject()->activeSelf()) << "an exploded one flies until the clean-up takes it";
  EXPECT_GT(cars[1]->transform().position().y, 1.0f);
}

}  // namespace
