// Fuel: the setter's rules, regeneration over wall-clock time on a clock the
// test moves, and the stored time of the countdown.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "progress/fuel_man.h"
#include "store_fixture.h"

namespace {

using namespace std::chrono_literals;

// Each test moves time by adding to now; FuelMan reads it through the installed clock, so hours
// pass without waiting. Fuel and stamp react either to SetFuel or to the next Frame, which is why
// the tests call Frame after moving the clock.
class FuelTest : public StoreFixture {
protected:
  void SetUp() override {
    StoreFixture::SetUp();
    now = FuelMan::TimePoint{} + std::chrono::hours(24 * 365 * 56);  // some day in 2026
    FuelMan::SetClock([this] { return now; });
  }
  void TearDown() override {
    // The clock is static and its lambda captures this fixture, so it has to be removed before the
    // fixture dies.
    FuelMan::SetClock(nullptr);
    StoreFixture::TearDown();
  }
  // Only adds the component and runs no frame, so a test can still prepare a log capture or call
  // the setter before the first one.
  FuelMan* MakeFuel() {
    fuel = engine().CreateObject("Fuel")->AddComponent<FuelMan>();
    return fuel;
  }
  void Frame() { Step(1.0 / 60.0); }

  FuelMan::TimePoint now;
  FuelMan* fuel = nullptr;
};

TEST_F(FuelTest, ANewPlayerStartsWithTenAndNoCountdown) {
  MakeFuel();
  Frame();
  EXPECT_EQ(fuel->Fuel(), 10);
  EXPECT_FALSE(fuel->CountdownVisible());
  // The gauge measures against the cap of 5 and is not limited to 1: 10 / 5 gives 2.
  EXPECT_FLOAT_EQ(fuel->GaugeFill(), 2.0f);
  EXPECT_EQ(engine().settings().GetInt("FUELKEY", -1), 10);
}

TEST_F(FuelTest, SetterClampsStoresAndRestartsTheCountdownAtFourOrLess) {
  MakeFuel();
  Frame();
  fuel->SetFuel(-3);
  EXPECT_EQ(fuel->Fuel(), 0);
  EXPECT_EQ(engine().settings().GetInt("FUELKEY", -1), 0);
  now += 3min;
  fuel->SetFuel(4);
  EXPECT_TRUE(fuel->CountdownVisible());
  EXPECT_EQ(fuel->FuelTimeStamp(), now) << "a change at 4 or less restarts the countdown";
  now += 1min;
  fuel->SetFuel(5);
  EXPECT_FALSE(fuel->CountdownVisible());
  // The stamp is still the one from the change to 4, a minute ago.
  EXPECT_EQ(fuel->FuelTimeStamp(), now - 1min) << "5 does not restart it";
  fuel->SetFuel(130);
  EXPECT_EQ(fuel->Fuel(), 130) << "bought bundles may go past the cap";
}

TEST_F(FuelTest, OneUnitComesBackPerTenMinutesUpToFive) {
  MakeFuel();
  Frame();
  fuel->SetFuel(3);
  now += 1s;
  // One period is ten minutes: after 1 s it shows 9:59, after 9:59 it shows 0:01 with the fuel
  // unchanged, and at exactly 10:00 the unit arrives.
  Frame();
  EXPECT_EQ(fuel->CountdownText(), "9:59");
  now += 9min + 58s;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 3);
  EXPECT_EQ(fuel->CountdownText(), "0:01");
  now += 1s;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 4);
  EXPECT_EQ(fuel->FuelTimeStamp(), now) << "the countdown restarts from the expiry";
  now += 10min;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 5);
  EXPECT_FALSE(fuel->CountdownVisible());
  // The text is kept to show that three more hours at 5 leave it untouched.
  const std::string shown = fuel->CountdownText();
  now += 3h;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 5) << "nothing above the cap";
  EXPECT_EQ(fuel->CountdownText(), shown) << "at 5 the countdown is not computed";
}

TEST_F(FuelTest, AnHourAwayGivesExactlyOneUnit) {
  MakeFuel();
  Frame();
  fuel->SetFuel(3);
  // An hour holds six periods, but one frame gives one unit and sets the stamp to now. The other
  // fifty minutes are dropped, not paid out over the next frames.
  now += 1h;  // the frame loop did not run meanwhile
  Frame();
  EXPECT_EQ(fuel->Fuel(), 4);
  EXPECT_EQ(fuel->FuelTimeStamp(), now);
  now += 1s;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 4);
  EXPECT_EQ(fuel->CountdownText(), "9:59");
}

TEST_F(FuelTest, TheCountdownSurvivesARestart) {
  MakeFuel();
  Frame();
  fuel->SetFuel(2);
  // The settings have to be flushed before the engine is replaced, since the new one can only know
  // what was saved. Seven of the ten minutes are then gone, which leaves 3:00.
  engine().settings().Save();
  // The game is closed for seven minutes and started again.
  MakeEngine();
  now += 7min;
  MakeFuel();
  Frame();
  EXPECT_EQ(fuel->Fuel(), 2);
  EXPECT_EQ(fuel->CountdownText(), "3:00");
  now += 3min;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 3);
  FuelMan::TimePoint parsed;
  ASSERT_TRUE(FuelMan::ParseTime(engine().settings().GetString("FUELTIMEKEY"), parsed));
  EXPECT_EQ(parsed, now);
}

TEST_F(FuelTest, AnUnreadableTimeIsReportedAndGivesFive) {
  engine().settings().SetInt("FUELKEY", 1);
  engine().settings().SetString("FUELTIMEKEY", "yesterday-ish");
  MakeFuel();
  // The capture starts after the component is made and before its first frame, because that frame
  // reads the stored time. The count becomes 5 although 1 was stored, so the player does not lose
  // by a broken time.
  engine::LogCapture log;
  Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "yesterday-ish"));
  EXPECT_EQ(fuel->Fuel(), 5);
  EXPECT_FALSE(fuel->CountdownVisible());
}

TEST_F(FuelTest, ATimeInTheFutureDoesNotHoldTheCountdown) {
  engine().settings().SetInt("FUELKEY", 0);
  // Taken literally, a stamp five hours ahead would mean a wait of 5 h 10 min. The countdown
  // starts afresh at 10:00 instead, and the unit comes after ten minutes.
  engine().settings().SetString("FUELTIMEKEY", FuelMan::FormatTime(now + 5h));
  MakeFuel();
  Frame();
  EXPECT_EQ(fuel->CountdownText(), "10:00");
  now += 10min;
  Frame();
  EXPECT_EQ(fuel->Fuel(), 1);
}

TEST_F(FuelTest, TheStoredCountIsReadBeforeTheFirstFrame) {
  // A pick-up can reach a fuel keeper that has not had its first frame.
  engine().settings().SetInt("FUELKEY", 7);
  MakeFuel();
  // No Frame has run yet, so Fuel() itself must already know the stored 7. Starting from any other
  // count would overwrite the player's fuel with a wrong sum.
  fuel->SetFuel(fuel->Fuel() + 1);
  EXPECT_EQ(fuel->Fuel(), 8);
  EXPECT_EQ(engine().settings().GetInt("FUELKEY", -1), 8);
}

TEST_F(FuelTest, TimeTextRoundTripsAndRefusesOtherText) {
  FuelMan::TimePoint t;
  ASSERT_TRUE(FuelMan::ParseTime(FuelMan::FormatTime(now), t));
  // The text holds whole seconds, so the comparison drops anything finer.
  EXPECT_EQ(t, std::chrono::time_point_cast<std::chrono::seconds>(now));
  // Refused are the empty text, a month 13, a blank in place of the T with no Z, and a valid time
  // with something after it.
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-01-01 00:00:00", "2026-01-01T00:00:00Zjunk"}) {
    EXPECT_FALSE(FuelMan::ParseTime(bad, t)) << bad;
  }
}

}  // namespace
