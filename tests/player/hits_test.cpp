// Contacts: front hits (speed lost, a knock outward, a forced lane step
// inward, a spell of weak acceleration), side scrapes, the shield, the
// half-second guard, and a real crash into slower traffic.

#include <cmath>

#include "engine/physics/collision.h"
#include "player_fixture.h"

namespace {

// Feeds hand-made contacts to OnCollisionEnter and checks speed, lane, sounds and the hit count;
// the last two tests let the physics bring the car to a blocker instead. Speed changes show at
// once, the forced lane step only after the next Step. The car and its counts carry over between
// the cases of one test, so loops compare with earlier counts and wait out the half-second guard
// before touching again. SetUp makes only the other body; the tests build the car themselves.
class HitTest : public PlayerFixture {
protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    other = engine().CreateObject("Other");
    otherProbe = other->AddComponent<Probe>();
    otherCollider = other->AddComponent<engine::BoxCollider>();
  }
  // The car settled in `lane` at speed.
  void InLane(int lane) {
    dynamics->SetCurrentLane(lane);
    Frames(150);
    ASSERT_NEAR(X(), LaneCentre(lane), 0.2f);
  }
  // A contact whose first point's normal (from the other body toward the
  // car) is `normal`.
  void Touch(const Vector3G& normal) {
    engine::Collision c;
    c.collider = otherCollider;
    c.gameObject = other;
    engine::ContactPoint point;
    point.normal = normal;
    point.otherCollider = otherCollider;
    c.contacts.push_back(point);
    dynamics->OnCollisionEnter(c);
  }
  // The normal points back along -z, so the other body is ahead of the car.
  void Front() { Touch(Vector3G(0, 0, -1)); }
  // Past the half-second guard.
  void Wait() { Frames(30); }

  engine::GameObject* other = nullptr;
  Probe* otherProbe = nullptr;
  engine::BoxCollider* otherCollider = nullptr;
};

TEST_F(HitTest, AFrontHitInAnOuterLaneKnocksOutwardAndStepsInward) {
  struct Case {
    int lane;
    float knock;  // sign of the sideways push
    int next;
  };
  for (const Case c : {Case{0, -1.0f, 1}, Case{10, 1.0f, 9}}) {
    SCOPED_TRACE(c.lane);
    // Both cases share one car; a second MakeCar would put another on the road.
    if (car == nullptr) MakeCar(20.0f, 40.0f);
    InLane(c.lane);
    Wait();
    const Vector3G before = dynamics->prevVel;
    const int hits = run->hits;
    Front();
    EXPECT_NEAR(Vz(), before.z * 0.5f, 1e-3f);
    // 2500 N s on 100 kg.
    EXPECT_NEAR(body->velocity().x, before.x * 0.5f + c.knock * 25.0f, 1e-2f);
    EXPECT_EQ(run->hits, hits + 1);
    EXPECT_EQ(carProbe->Count("PlayPlayerSound"), run->hits);
    Step(kFrame);
    // The edge lanes have one neighbour, so the step can only go inward: 0 to 1, 10 to 9.
    EXPECT_EQ(dynamics->CurrentLane(), c.next);
    Frames(150);
  }
}

TEST_F(HitTest, InTheMiddleLanesEitherSideComesUpAndTheStepAlwaysOpposesTheKnock) {
  MakeCar(20.0f, 40.0f);
  int left = 0, right = 0;
  for (int i = 0; i < 40; ++i) {
    InLane(5);
    Wait();
    Front();
    // Read before the Step, which starts the lane change and so steers against the knock.
    const float vx = body->velocity().x;
    Step(kFrame);
    if (vx < 0.0f) {
      ++left;
      EXPECT_EQ(dynamics->CurrentLane(), 6);
    } else {
      ++right;
      EXPECT_EQ(dynamics->CurrentLane(), 4);
    }
  }
  // With even odds about 20 of the 40 knocks go each way; asking for more than 10 leaves room for
  // chance.
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
}

TEST_F(HitTest, RecoveryCutsTheAccelerationToATenthForTheResistanceTime) {
  struct Case {
    int resistance;
    float seconds;
  };
  for (const Case c : {Case{10, 0.05f}, Case{1, 0.68f}}) {
    SCOPED_TRACE(c.resistance);
    run->resistance = c.resistance;
    if (car == nullptr) MakeCar(20.0f, 40.0f);
    Frames(100);
    Wait();
    Front();
    EXPECT_NEAR(dynamics->timeLostForHit, c.seconds, 1e-4f);
    EXPECT_TRUE(dynamics->IsOnCollisionEffect());
    // ForwardAcceleration still reports the full value during the spell; only a tenth of it
    // reaches the speed.
    const float acc = dynamics->ForwardAcceleration();
    const float v0 = Vz();
    Step(kFrame);
    EXPECT_NEAR(Vz() - v0, 0.1f * acc * kFrame, 2e-3f);
    const int steps = FramesUntil([&] { return !dynamics->IsOnCollisionEffect(); });
    // The Step above already used one, hence steps + 1. 0.05 s is 2.5 steps, so 3; 0.68 s is 34,
    // and the 1e-3 stops rounding error from making it 35.
    EXPECT_NEAR(steps + 1, std::ceil(c.seconds / kFrame - 1e-3), 1.0);
    const float v1 = Vz();
    Step(kFrame);
    EXPECT_NEAR(Vz() - v1, acc * kFrame, 2e-3f);
    Frames(200);
  }
}

TEST_F(HitTest, ASideScrapeOnlyShowsAndSoundsWithOrWithoutTheShield) {
  MakeCar(20.0f, 40.0f);
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield);
    dynamics->OnShieldActive(shield);
    InLane(3);
    Wait();
    const float vz = Vz();
    const int sounds = carProbe->Count("PlayPlayerSound");
    const int hits = run->hits;
    // Mostly sideways, with the other body on the left without the shield and on the right with
    // it; 0.1 along z is too little to count as a front hit.
    Touch(Vector3G(shield ? -0.95f : 1.0f, 0, 0.1f));
    EXPECT_EQ(carProbe->Count("PlayPlayerSound"), sounds + 1);
    EXPECT_FLOAT_EQ(Vz(), vz);
    EXPECT_EQ(run->hits, hits);
    EXPECT_FALSE(dynamics->IsOnCollisionEffect());
    Step(kFrame);
    EXPECT_EQ(dynamics->CurrentLane(), 3);
    EXPECT_EQ(otherProbe->Count("OnPlayerWithShieldCollison"), 0);
  }
}

TEST_F(HitTest, AShieldedFrontHitIsTheOtherCarsProblem) {
  MakeCar(20.0f, 40.0f);
  Frames(50);
  dynamics->OnShieldActive(true);
  EXPECT_TRUE(body->hasInfiniteMass());
  EXPECT_EQ(carProbe->Count("ActivateShieldFx"), 1);
  const float vz = Vz();
  Front();
  EXPECT_EQ(otherProbe->Count("OnPlayerWithShieldCollison"), 1);
  EXPECT_EQ(otherProbe->lastCollider, collider);
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 0);
  EXPECT_EQ(run->hits, 0);
  EXPECT_FLOAT_EQ(Vz(), vz);
  dynamics->OnShieldActive(false);
  EXPECT_FALSE(body->hasInfiniteMass());
  // The 100 kg must survive the spell of infinite mass.
  EXPECT_FLOAT_EQ(body->mass(), 100.0f);
}

TEST_F(HitTest, TouchingTheRoadUnderneathIsNoHit) {
  MakeCar(20.0f, 40.0f);
  Frames(50);
  const float vz = Vz();
  Touch(Vector3G(0, 1, 0));
  // The vertical part outweighs the others, whichever way it points, so neither the 0.3 nor the
  // 0.2 makes this a hit.
  Touch(Vector3G(0.3f, -0.9f, 0.2f));
  EXPECT_EQ(run->hits, 0);
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 0);
  EXPECT_FLOAT_EQ(Vz(), vz);
}

TEST_F(HitTest, ContactsWithinHalfASecondOfAHitAreIgnored) {
  MakeCar(20.0f, 40.0f);
  Frames(50);
  Front();
  ASSERT_EQ(run->hits, 1);
  Frames(10);  // 0.2 s
  Front();
  Touch(Vector3G(1, 0, 0));
  EXPECT_EQ(run->hits, 1);
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 1);
  // 0.6 s from the first hit but 0.4 s from the ignored contacts, so those must not restart the
  // guard.
  Frames(20);  // 0.6 s
  Front();
  EXPECT_EQ(run->hits, 2);
}

TEST_F(HitTest, RunningIntoSlowerTrafficIsAFrontHit) {
  MakeCar(20.0f, 40.0f);
  Frames(10);
  MakeBlocker(Vector3G(LaneCentre(5), 0, 80.0f), 10.0f);
  const int frames = FramesUntil([&] { return run->hits > 0; }, 500);
  ASSERT_GE(frames, 0) << "no contact";
  EXPECT_LT(Vz(), 30.0f);
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 1);
  Step(kFrame);
  // From the middle the step may go either way, so only leaving lane 5 is certain.
  EXPECT_NE(dynamics->CurrentLane(), 5);
}

TEST_F(HitTest, InNitroTheCarPassesThroughTraffic) {
  MakeCar(20.0f, 40.0f);
  Frames(10);
  dynamics->OnNitroActive(true);
  EXPECT_TRUE(collider->isTrigger());
  MakeBlocker(Vector3G(LaneCentre(5), 0, 80.0f), 10.0f);
  Frames(150);
  // The blocker starts at z = 80 in the same lane; with the lane check below, this shows the car
  // went through it and not round it.
  EXPECT_GT(body->position().z, 200.0f);
  EXPECT_EQ(run->hits, 0);
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 0);
  EXPECT_EQ(dynamics->CurrentLane(), 5);
}

}  // namespace
