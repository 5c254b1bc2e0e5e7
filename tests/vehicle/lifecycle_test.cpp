// What the game does to a truck besides driving it: freezing it for a start
// panel or a cut-scene, placing it, hiding and showing it, and carrying it
// on a moving parent.

#include <algorithm>
#include <cmath>

#include "vehicle_fixture.h"

using engine::InputActions;

namespace {

using LifecycleTest = VehicleFixture;

// The truck is driven above 15 km/h before the freeze, so a speed of zero afterwards shows that
// the freeze cleared it and not that it never moved.
TEST_F(LifecycleTest, FrozenIgnoresInputAndKeepsStill) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(2.0);
  ASSERT_GT(d->speedKmh(), 15.0f);
  Body(t)->SetIsKinematic(true);
  // The pose is taken one frame after the switch, so the comparison below covers only frames that
  // began frozen.
  Frames();
  const Vector3G frozenAt = t->transform().position();
  const QuaternionG frozenRot = t->transform().rotation();
  InputActions::Hold("Steer", 1.0f);
  Seconds(2.0);
  EXPECT_EQ(t->transform().position(), frozenAt);
  EXPECT_EQ(t->transform().rotation(), frozenRot);
  EXPECT_EQ(d->speedKmh(), 0.0f);
  EXPECT_EQ(d->direction(), 0);
  EXPECT_EQ(d->throttleInput(), 0.0f) << "input is ignored while frozen";
  EXPECT_TRUE(d->isGrounded()) << "the wheels still find the ground";

  // Released with the throttle still held: it pulls away from rest.
  InputActions::Release("Steer");
  Body(t)->SetIsKinematic(false);
  Frames();
  // One frame after release the speed must be under 3 km/h. It was above 15 before the freeze, so
  // a velocity kept through the freeze would fail here.
  EXPECT_LT(d->speedKmh(), 3.0f) << "released from rest, not with the old speed";
  Seconds(2.0);
  EXPECT_GT(d->speedKmh(), 15.0f);
  EXPECT_EQ(d->direction(), 1);
}

// Start points are rarely at the exact ride height: a truck released a
// little high drops onto its springs, one released a little low is pushed
// up, and neither is thrown about.
TEST_F(LifecycleTest, ReleasedAboveOrIntoTheGroundSettlesWithoutJumping) {
  // The truck rests with its origin near y = 0, so 0.6 hangs it in the air and the two negative
  // heights press it into the ground.
  for (float y : {0.6f, -0.15f, -0.35f}) {
    SCOPED_TRACE(y);
    engine::GameObject* t = Truck(TruckStyle::Delivery, false);
    // Frozen before the teleport, it holds the odd height through the ten frames and is let go
    // only at the second switch.
    Body(t)->SetIsKinematic(true);
    Drive(t)->Teleport(Vector3G(0, y, 0), QuaternionG::identity);
    Frames(10);
    Body(t)->SetIsKinematic(false);
    // The start value of -10 lies below each start height, so the first sample replaces it.
    // Starting the upward speed at 0 means that falling is not counted.
    float highest = -10.0f, fastestUp = 0.0f, fastestTurn = 0.0f;
    // 150 frames of 0.02 s make three seconds. Sampling every frame catches a short hop that would
    // be over by the final checks.
    for (int i = 0; i < 150; ++i) {
      Frames();
      highest = std::max(highest, t->transform().position().y);
      fastestUp = std::max(fastestUp, Body(t)->velocity().y);
      fastestTurn = std::max(fastestTurn, Body(t)->angularVelocity().magnitude());
    }
    // The limit is 0.85 for the drop from 0.6, and 0.25 for both low starts, because those may
    // rise to ride height.
    EXPECT_LT(highest, std::max(y, 0.0f) + 0.25f);
    EXPECT_LT(fastestUp, 2.5f);
    EXPECT_LT(fastestTurn, 0.5f);
    EXPECT_NEAR(t->transform().position().y, 0.0f, 0.08f) << "at ride height";
    EXPECT_LT(Body(t)->velocity().magnitude(), 0.2f);
    EXPECT_GT(t->transform().up().y, 0.999f);
    engine().Destroy(t);
    Frames();
  }
}

// Runs once with a free body and once with a frozen one, as Teleport has to clear the motion in
// both states.
TEST_F(LifecycleTest, TeleportStopsItDeadAtThePose) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    InputActions::Hold("Throttle", 1.0f);
    InputActions::Hold("Steer", 0.5f);
    Seconds(3.0);
    InputActions::ReleaseAllHolds();
    // The truck must really be turning here, or the zero spin expected after the teleport would
    // prove nothing.
    ASSERT_GT(Body(t)->angularVelocity().magnitude(), 0.05f);
    Body(t)->SetIsKinematic(frozen);
    const Vector3G target(40, 0.02f, -25);
    const QuaternionG facing = QuaternionG::Euler(0, 90, 0);
    d->Teleport(target, facing);
    // No frame has run since Teleport, so the call itself must have zeroed speed, spin and
    // steering.
    EXPECT_EQ(d->speedKmh(), 0.0f);
    EXPECT_EQ(Body(t)->velocity(), Vector3G::zero);
    EXPECT_EQ(Body(t)->angularVelocity(), Vector3G::zero);
    EXPECT_EQ(d->steerAngle(), 0.0f);
    Frames();
    EXPECT_LT(Vector3G::Distance(t->transform().position(), target), 0.05f);
    Body(t)->SetIsKinematic(false);
    Seconds(1.0);
    // The wider tolerance leaves room for settling on the springs, since the target is 0.02 above
    // ride height.
    EXPECT_LT(Vector3G::Distance(t->transform().position(), target), 0.15f);
    EXPECT_NEAR(Yaw(t), 90.0f, 0.5f);
    EXPECT_LT(d->speedKmh(), 0.5f);
    engine().Destroy(t);
    Frames();
  }
}

TEST_F(LifecycleTest, HiddenAndShownItResumesCleanly) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(2.0);
  const Vector3G hiddenAt = t->transform().position();
  t->SetActive(false);
  Seconds(1.0);
  // Unlike a frozen truck, a hidden one reports no ground contact, although it has not moved.
  EXPECT_FALSE(d->isGrounded());
  EXPECT_EQ(t->transform().position(), hiddenAt);
  InputActions::Release("Throttle");
  t->SetActive(true);
  Frames();
  EXPECT_TRUE(d->isGrounded());
  EXPECT_LT(d->speedKmh(), 3.0f) << "shown again at rest";
  Seconds(1.0);
  EXPECT_LT(Vector3G::Distance(t->transform().position(), hiddenAt), 0.3f);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(2.0);
  EXPECT_GT(d->speedKmh(), 15.0f);
  EXPECT_GT(t->transform().up().y, 0.99f);
  // Hidden and shown within one frame works too.
  t->SetActive(false);
  t->SetActive(true);
  Seconds(1.0);
  // Only one second has passed since the truck was shown again, so the bound is lower than the 15
  // used after two seconds.
  EXPECT_GT(d->speedKmh(), 10.0f);
}

TEST_F(LifecycleTest, FrozenUnderAMovingParentItFollows) {
  engine::GameObject* t = Truck();
  engine::GameObject* lift = engine().CreateObject("Lift");
  lift->transform().SetPosition(Vector3G(0, 0, 0));
  Body(t)->SetIsKinematic(true);
  t->SetParent(lift);
  // Taken after the parenting, so it is the offset from the lift that has to stay constant.
  const Vector3G local = t->transform().localPosition();
  for (int i = 0; i < 50; ++i) {
    // The last pass, i = 49, puts the lift at x = 5.0 and y = 2.5, turned by 49 degrees. The truck
    // stands almost on the lift's pivot, so the turn hardly shifts it.
    lift->transform().SetPosition(Vector3G(0.1f * static_cast<float>(i + 1), 0.05f * static_cast<float>(i + 1), 0));
    lift->transform().SetEulerAngles(Vector3G(0, static_cast<float>(i), 0));
    Frames();
  }
  EXPECT_LT(Vector3G::Distance(t->transform().localPosition(), local), 1e-4f);
  EXPECT_NEAR(t->transform().position().x, 5.0f, 0.3f);
  EXPECT_NEAR(Body(t)->position().y, t->transform().position().y, 1e-4f) << "the body goes along";
  // Set down again and released, it drives off.
  lift->transform().SetPositionAndRotation(Vector3G(5, 0, 0), QuaternionG::identity);
  Frames();
  // The lift is level and unturned again by now, so the truck faces +z and the distance check can
  // use z. It leaves the parent while still frozen and is released after that.
  t->SetParent(nullptr);
  Body(t)->SetIsKinematic(false);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(2.0);
  EXPECT_EQ(Drive(t)->direction(), 1);
  EXPECT_GT(t->transform().position().z, 5.0f);
}

TEST_F(LifecycleTest, WithoutARigidbodyItWarnsOnceAndDoesNothing) {
  engine::GameObject* o = engine().CreateObject("Cart");
  // The capture starts before the component is added, so a warning from the adding or from any of
  // the five frames is counted.
  engine::LogCapture cap;
  auto* d = o->AddComponent<engine::VehicleController>();
  Frames(5);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "needs a Rigidbody"));
  EXPECT_EQ(d->speedKmh(), 0.0f);
  EXPECT_FALSE(d->isGrounded());
  // Without a body there is no motion to clear, but the object itself must still be moved.
  d->Teleport(Vector3G(1, 2, 3), QuaternionG::identity);
  EXPECT_EQ(o->transform().position(), Vector3G(1, 2, 3));
}

}  // namespace
