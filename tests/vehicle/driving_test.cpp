// Driving on flat ground: throttle, top speed, steering, brakes, reverse, and
// where the input comes from.

#include <cmath>

#include "vehicle_fixture.h"

using engine::InputActions;

namespace {

using DrivingTest = VehicleFixture;

// A second without input lets the suspension settle before the resting pose is read. Direction 0
// is the standing state, distinct from 1 for forwards and -1 for backwards.
TEST_F(DrivingTest, StandsOnItsWheelsAtRest) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  Seconds(1.0);
  EXPECT_TRUE(d->isGrounded());
  EXPECT_EQ(d->wheelsOnGround(), 4);
  EXPECT_EQ(d->direction(), 0);
  EXPECT_LT(d->speedKmh(), 0.2f);
  // The tyres touch the ground: the hub of a loaded wheel is one radius up.
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* wheel = d->wheels[static_cast<size_t>(i)].visual.get();
    // Stops the test here on a missing wheel object, since the next line reads its transform.
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->transform().position().y, d->wheels[static_cast<size_t>(i)].radius, 0.06f) << i;
  }
  // An up vector with y above 0.999 means a lean of less than about 2.6 degrees.
  EXPECT_GT(t->transform().up().y, 0.999f);
}

// The 5 s figures are wide bands rather than exact values, so moderate tuning of the truck does
// not break the test. The later check is tied to the truck's own topSpeed, allowing 2 percent over
// it.
TEST_F(DrivingTest, ThrottleDrivesForwardToAPlausibleSpeed) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(5.0);
  const float after5 = d->speedKmh();
  EXPECT_GT(after5, 35.0f);
  EXPECT_LT(after5, 80.0f);
  EXPECT_EQ(d->direction(), 1);
  EXPECT_GT(d->forwardSpeed(), 0.0f);
  EXPECT_GT(t->transform().position().z, 20.0f);
  EXPECT_NEAR(t->transform().position().x, 0.0f, 0.5f) << "straight ahead";
  EXPECT_GT(t->transform().up().y, 0.99f);
  // Held on, it levels off at its top speed.
  Seconds(40.0);
  EXPECT_LE(d->speedKmh(), d->topSpeed * 1.02f);
  EXPECT_GT(d->speedKmh(), d->topSpeed * 0.9f);
}

// Left is -x in this frame: a left turn takes the heading below 0 degrees
// and the truck towards -x.
TEST_F(DrivingTest, SteeringTurnsTheWayItIsAsked) {
  struct Case {
    float steer;
    float sign;  // of the heading change
  };
  // Full lock both ways plus a partial left. Half throttle for 2 s gets the truck rolling first,
  // as a standing truck would not change its heading.
  for (const Case& c : {Case{-1.0f, -1.0f}, Case{1.0f, 1.0f}, Case{-0.4f, -1.0f}}) {
    SCOPED_TRACE(c.steer);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    InputActions::Hold("Throttle", 0.5f);
    Seconds(2.0);
    InputActions::Hold("Steer", c.steer);
    Seconds(1.5);
    const float yaw = Yaw(t);
    // Multiplying by the expected sign lets one check serve both directions: a heading of -30 in a
    // left turn becomes 30, while a turn the wrong way comes out negative and fails.
    EXPECT_GT(yaw * c.sign, 10.0f);
    EXPECT_GT(t->transform().position().x * c.sign, 0.5f);
    // Together with the next check but one this keeps the angle strictly between 0 and
    // maxSteerAngle, even with the input at full lock.
    EXPECT_LT(d->steerAngle() * c.sign, 0.0f + d->maxSteerAngle) << "steered wheels turned the same way";
    EXPECT_GT(d->steerAngle() * c.sign, 0.0f);
    EXPECT_GT(t->transform().up().y, 0.95f) << "stays upright";
    // Holds are set through static calls and outlast the truck, so they are dropped before the
    // next case; the truck goes too, leaving the ground clear for the next one.
    InputActions::ReleaseAllHolds();
    engine().Destroy(t);
  }
}

// Runs four body styles, which may differ in how readily they lean. Input comes from code, in the
// order steer, throttle, brake.
TEST_F(DrivingTest, FullLockAtSpeedStaysUpright) {
  for (TruckStyle style : {TruckStyle::Delivery, TruckStyle::Bus, TruckStyle::Pickup, TruckStyle::Fire}) {
    SCOPED_TRACE(TruckBuilder::StyleName(style));
    engine::GameObject* t = Truck(style);
    engine::VehicleController* d = Drive(t);
    d->inputFromActions = false;
    d->SetInput(0.0f, 1.0f, 0.0f);
    Seconds(8.0);
    // An assertion, because a slow truck would pass the lean check without proving anything.
    ASSERT_GT(d->speedKmh(), 45.0f);
    d->SetInput(1.0f, 1.0f, 0.0f);
    float lowestUp = 1.0f;
    for (int i = 0; i < 200; ++i) {
      Frames();
      // The worst lean over the 200 frames is kept, since a truck could tip far over and recover
      // before the end. The limit of 0.9 is a lean of about 26 degrees.
      lowestUp = std::min(lowestUp, t->transform().up().y);
    }
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_GT(std::fabs(Yaw(t)), 45.0f);
    engine().Destroy(t);
  }
}

// The brake also drives backwards from a standstill, so it is released as soon as the direction is
// no longer forwards. Holding it longer would turn the stop into reversing.
TEST_F(DrivingTest, BrakingStopsWithinAShortDistanceAndStays) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(6.0);
  const float speed = d->speedKmh();
  ASSERT_GT(speed, 50.0f);
  InputActions::Release("Throttle");
  InputActions::Hold("Brake", 1.0f);
  const float startZ = t->transform().position().z;
  int frames = 0;
  // The frame cap ends the loop if the truck fails to stop; the distance check below would then
  // catch it.
  while (d->direction() > 0 && frames < 500) {
    Frames();
    ++frames;
    // The second half allows for the frame in which the truck comes to rest.
    EXPECT_TRUE(d->isBraking() || d->direction() <= 0);
  }
  InputActions::Release("Brake");
  const float v = speed / 3.6f;
  const float distance = t->transform().position().z - startZ;
  // About v^2 / 2a at the truck's 7 m/s^2, with room for the grip.
  EXPECT_LT(distance, v * v / (2.0f * 5.0f));
  EXPECT_GT(distance, v * v / (2.0f * 9.0f));
  Seconds(2.0);
  EXPECT_LT(d->speedKmh(), 0.5f) << "no pedal: it stays put";
  EXPECT_EQ(d->direction(), 0);
}

// Backwards by the brake at a standstill, by the reverse action, or by a
// negative throttle from code.
TEST_F(DrivingTest, ReversingGivesDirectionMinusOne) {
  struct Case {
    const char* name;
    const char* action;
    bool fromCode;
  };
  // All three routes must end in the same state, so the checks below are shared and just the input
  // differs.
  for (const Case& c : {Case{"brake", "Brake", false}, Case{"reverse", "Reverse", false}, Case{"code", "", true}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    if (c.fromCode) {
      // Code input counts once reading from the actions is switched off.
      d->inputFromActions = false;
      d->SetInput(0.0f, -1.0f, 0.0f);
    } else {
      InputActions::Hold(c.action, 1.0f);
    }
    Seconds(4.0);
    EXPECT_EQ(d->direction(), -1);
    EXPECT_LT(d->forwardSpeed(), 0.0f);
    EXPECT_LT(t->transform().position().z, -3.0f);
    EXPECT_GT(d->speedKmh(), 10.0f);
    EXPECT_LE(d->speedKmh(), d->reverseTopSpeed * 1.02f);
    // Throttle while rolling back brakes first, then drives forward.
    InputActions::ReleaseAllHolds();
    // Throttle is given both ways, so this step works for every case: the truck reads one source
    // and disregards the other.
    d->SetInput(0.0f, 1.0f, 0.0f);
    InputActions::Hold("Throttle", 1.0f);
    // A few frames in, the truck is still rolling backwards, so the throttle has to act as a brake
    // at this point.
    Frames(5);
    EXPECT_TRUE(d->isBraking());
    Seconds(4.0);
    EXPECT_EQ(d->direction(), 1);
    InputActions::ReleaseAllHolds();
    engine().Destroy(t);
  }
}

// At speed the reverse action slows the truck instead of engaging reverse. Three frames are far
// too few to stop it, so the direction must still read 1 while it brakes.
TEST_F(DrivingTest, BrakeWhileRollingForwardNeverReverses) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  InputActions::Hold("Throttle", 1.0f);
  Seconds(3.0);
  InputActions::Release("Throttle");
  InputActions::Hold("Reverse", 1.0f);  // brakes first
  Frames(3);
  EXPECT_TRUE(d->isBraking());
  EXPECT_EQ(d->direction(), 1);
}

// Actions (the default) or code, never both; the action names are fields.
TEST_F(DrivingTest, InputComesFromActionsOrFromCode) {
  struct Case {
    const char* name;
    bool fromActions;
    const char* throttleAction;  // held at 1
    float codeThrottle;
    bool moves;
  };
  // The two "ignore" cases give full throttle to the source that is not selected and nothing to
  // the other, so a truck that mixed the two would move and fail.
  const Case cases[] = {
      {"actions", true, "Throttle", 0.0f, true},
      {"actions ignore code", true, nullptr, 1.0f, false},
      {"renamed action", true, "Fire", 0.0f, true},
      {"code", false, nullptr, 1.0f, true},
      {"code ignores actions", false, "Throttle", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    d->inputFromActions = c.fromActions;
    // The name is compared as a std::string because comparing the two char pointers would compare
    // addresses, not text.
    if (std::string(c.name) == "renamed action") d->throttleAction = "Fire";
    if (c.throttleAction != nullptr) InputActions::Hold(c.throttleAction, 1.0f);
    // Set in every case, with 0 where code should have no say, so that both sources have a known
    // value.
    d->SetInput(0.0f, c.codeThrottle, 0.0f);
    Seconds(2.0);
    // Both sides are booleans: having passed 10 km/h after 2 s must match whether the case expects
    // movement. The speed is printed to help when it does not.
    EXPECT_EQ(d->speedKmh() > 10.0f, c.moves) << d->speedKmh();
    EXPECT_EQ(d->throttleInput() > 0.5f, c.moves);
    InputActions::ReleaseAllHolds();
    engine().Destroy(t);
  }
}

// Steer is limited to 1 and the negative brake to 0. NaN needs its own treatment, since
// comparisons with it are false and a plain clamp may let it through; the throttle reads 0
// instead.
TEST_F(DrivingTest, CodeInputIsClampedAndNotANumberIsIgnored) {
  engine::GameObject* t = Truck();
  engine::VehicleController* d = Drive(t);
  d->inputFromActions = false;
  d->SetInput(5.0f, std::nanf(""), -3.0f);
  Frames();
  EXPECT_EQ(d->steerInput(), 1.0f);
  EXPECT_EQ(d->throttleInput(), 0.0f);
  EXPECT_EQ(d->brakeInput(), 0.0f);
}

}  // namespace
