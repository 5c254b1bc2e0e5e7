// Driving on flat ground: throttle, top speed, steering, brakes, reverse, and
// where the input comes from.

#include <cmath>

#include "vehicle_fixture.h"

using engine::InputActions;
using engine::TruckStyle;

namespace {

using DrivingTest = VehicleFixture;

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
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->transform().position().y, d->wheels[static_cast<size_t>(i)].radius, 0.06f) << i;
  }
  EXPECT_GT(t->transform().up().y, 0.999f);
}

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
  std::printf("speed after 5 s %.1f, after 45 s %.1f km/h\n", after5, d->speedKmh());
}

}  // namespace
