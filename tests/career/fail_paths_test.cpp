// Each mode has levels with a closed road: an autopilot told to drive (or
// land) into it ends the level failed, with the failed panel up, the game
// stopped and nothing unlocked or paid for the level.

#include <gtest/gtest.h>

#include "career/career_autopilot.h"
#include "career_fixture.h"
#include "menu/level_selection.h"

namespace {

struct Level {
  int mode, level;
};

class FailPathTest : public CareerFixture, public ::testing::WithParamInterface<Level> {};

TEST_P(FailPathTest, IntoTheFailZoneEndsFailedWithThePanel) {
  const int mode = GetParam().mode;
  const int number = GetParam().level;
  ASSERT_TRUE(engine().scenes().LoadNow(engine().scenes().BuildIndexOf("mainMenu")));
  Frames(3);
  constant::currentMode = mode;
  constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
  LevelSelection* levels = engine().FindObjectOfType<LevelSelection>(true);
  ASSERT_NE(levels, nullptr);
  levels->levelbtnclicked(number);

  CareerAutopilot pilot;
  pilot.intoFailZone = true;
  int frames = 0;
  while (pilot.result() == CareerAutopilot::Result::Playing && frames < 60 * 300) {
    pilot.Drive(engine());
    Frame();
    ++frames;
  }
  pilot.Release();
  ASSERT_EQ(pilot.result(), CareerAutopilot::Result::Failed) << pilot.status();
  EXPECT_TRUE(Shown(gameplay()->levelFailedPanel));
  EXPECT_FALSE(Shown(gameplay()->levelCompletePanel));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(gameplay()->totalcoins, 0);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, number + 1, mode), 0);
  // A later "Finished" in the same attempt changes nothing.
  gameplay()->winGame();
  EXPECT_FALSE(Shown(gameplay()->levelCompletePanel));
}

// A closed road in each mode: career 12, rescue 13, air rescue 7 (landing on
// it), and career 18 at night.
INSTANTIATE_TEST_SUITE_P(Levels, FailPathTest,
                         ::testing::Values(Level{1, 12}, Level{2, 13}, Level{3, 7}, Level{5, 18}),
                         [](const ::testing::TestParamInfo<Level>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
                         });

}  // namespace
