// Behaviour presets: the table, the global selection, and that each preset
// changes how every truck drives, also when selected mid-drive.

#include <cmath>

#include "engine/base/log.h"
#include "vehicle_fixture.h"

using engine::VehicleBehavior;

namespace {

// The selected preset is global state shared by all trucks, so a measurement is one closed cycle:
// select, build, drive, read the speed, destroy the truck and reset the selection. Tests can then
// compare several calls in any order. Tests that need another manoeuvre use a lambda of their own,
// which selects its preset before building the truck.
class PresetsTest : public VehicleFixture {
protected:
  // Speed after `seconds` of full throttle from rest with `preset` selected
  // (and, when `switchTo` >= 0, a switch to that preset halfway).
  float SpeedAfter(int preset, double seconds, int switchTo = -1) {
    VehicleBehavior::Select(preset);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    // Input from actions is switched off so that the values given to SetInput stay in force for
    // the whole run.
    d->inputFromActions = false;
    d->SetInput(0.0f, 1.0f, 0.0f);
    if (switchTo >= 0) {
      Seconds(seconds * 0.5);
      VehicleBehavior::Select(switchTo);
      Seconds(seconds * 0.5);
    } else {
      Seconds(seconds);
    }
    // Read before the truck is destroyed, because the controller goes with it.
    const float v = d->speedKmh();
    engine().Destroy(t);
    Frames();
    VehicleBehavior::Reset();
    return v;
  }
};

TEST_F(PresetsTest, TableHasTheNamedPresetsAndSelectionIsChecked) {
  ASSERT_GE(VehicleBehavior::count(), 4);
  EXPECT_EQ(VehicleBehavior::IndexOf("Standard"), 0);
  EXPECT_EQ(VehicleBehavior::IndexOf("Heavy truck"), 1);
  EXPECT_EQ(VehicleBehavior::IndexOf("Responsive"), 2);
  EXPECT_EQ(VehicleBehavior::IndexOf("Fire truck"), 3);
  EXPECT_EQ(VehicleBehavior::IndexOf("Rocket"), -1);
  EXPECT_EQ(VehicleBehavior::selected(), 0);

  EXPECT_TRUE(VehicleBehavior::Select(2));
  EXPECT_EQ(VehicleBehavior::selected(), 2);
  EXPECT_STREQ(VehicleBehavior::current().name, "Responsive");
  // One index below the range, the first one past its end, and one far outside.
  for (int bad : {-1, VehicleBehavior::count(), 99}) {
    engine::LogCapture cap;
    EXPECT_FALSE(VehicleBehavior::Select(bad));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no preset"));
    EXPECT_EQ(VehicleBehavior::selected(), 2) << "a bad index keeps the current preset";
  }
  // Unlike Select, which refuses a bad index, preset() answers a too high one with the last entry.
  EXPECT_STREQ(VehicleBehavior::preset(99).name, VehicleBehavior::preset(VehicleBehavior::count() - 1).name);
}

TEST_F(PresetsTest, PresetsChangePowerMeasurably) {
  const float standard = SpeedAfter(0, 4.0);
  const float heavy = SpeedAfter(1, 4.0);
  const float responsive = SpeedAfter(2, 4.0);
  // The margins keep small differences from passing as an effect: with a standard speed of 40 the
  // responsive truck must exceed 46 and the heavy one stay below 34.
  EXPECT_GT(responsive, standard * 1.15f);
  EXPECT_LT(heavy, standard * 0.85f);
}

TEST_F(PresetsTest, ASelectionMidDriveTakesEffectAtOnce) {
  const float standard = SpeedAfter(0, 4.0);
  // Two seconds on the standard preset, then two on the heavy one. The result must lie between the
  // two pure runs; a switch that waited for a new truck would give the standard speed.
  const float switched = SpeedAfter(0, 4.0, 1);
  EXPECT_LT(switched, standard * 0.95f);
  EXPECT_GT(switched, SpeedAfter(1, 4.0));
}

// Stiffer springs sag less: the loaded truck stands higher.
TEST_F(PresetsTest, SuspensionFollowsThePreset) {
  auto restHeight = [this](int preset) {
    VehicleBehavior::Select(preset);
    engine::GameObject* t = Truck();
    // The truck needs time to sink onto its springs before its height means anything.
    Seconds(1.0);
    const float y = t->transform().position().y;
    engine().Destroy(t);
    Frames();
    return y;
  };
  const float standard = restHeight(0);
  const float fire = restHeight(3);
  EXPECT_GT(fire - standard, 0.015f);
}

// A tighter circle with more grip and lock at the same speed.
TEST_F(PresetsTest, ResponsiveTurnsTighterThanHeavy) {
  auto turned = [this](int preset) {
    VehicleBehavior::Select(preset);
    engine::GameObject* t = Truck();
    engine::VehicleController* d = Drive(t);
    d->inputFromActions = false;
    // Two seconds straight ahead build up speed; only then does full left lock follow, so the yaw
    // comes from the last second alone.
    d->SetInput(0.0f, 0.4f, 0.0f);
    Seconds(2.0);
    d->SetInput(-1.0f, 0.3f, 0.0f);
    Seconds(1.0);
    // A left turn gives a negative yaw. Negated, -40 becomes 40 and the larger number is the
    // tighter turn.
    const float yaw = -Yaw(t);
    engine().Destroy(t);
    Frames();
    return yaw;
  };
  EXPECT_GT(turned(2), turned(1) + 5.0f);
}

}  // namespace
