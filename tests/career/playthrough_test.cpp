// A career level from the menu's hand-over to the result panel: the
// autopilot plays level 1 of each mode through the screen's buttons and the
// action layer, the reward is paid, Next unlocks and opens level 2, and the
// keys survive the game being started again.

#include <gtest/gtest.h>

#include "career/career_autopilot.h"
#include "career_fixture.h"
#include "menu/level_selection.h"

namespace {

class PlaythroughTest : public CareerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PlaythroughTest, AutopilotWinsLevelOnePaysAndNextOpensLevelTwo) {
  const int mode = GetParam();
  // The menu seeds the keys and hands over through its level button.
  ASSERT_TRUE(engine().scenes().LoadNow(engine().scenes().BuildIndexOf("mainMenu")));
  Frames(3);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 1, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 2, mode), 0);
  constant::currentMode = mode;
  constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
  LevelSelection* levels = engine().FindObjectOfType<LevelSelection>(true);
  ASSERT_NE(levels, nullptr);
  levels->levelbtnclicked(1);

  CareerAutopilot pilot;
  int frames = 0;
  while (pilot.result() == CareerAutopilot::Result::Playing && frames < 60 * 300) {
    pilot.Drive(engine());
    Frame();
    ++frames;
  }
  pilot.Release();
  ASSERT_EQ(pilot.result(), CareerAutopilot::Result::Won) << pilot.status();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(gameplay()->levelCompletePanel));
  const int paid = gameplay()->totalcoins;
  EXPECT_GE(paid, 140);
  EXPECT_LE(paid, 366);
  EXPECT_EQ(constant::getSavedInt(constant::coins), paid);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 2, mode), 0);  // only Next unlocks

  gameplay()->nextbtnpressed();
  gameplay()->nextbtnpressed();  // a second press advances nothing
  EXPECT_EQ(constant::currentLevel, 2);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 2, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::modeName, 3), 0);  // level 2 is not past 4
  Seconds(2.5);  // the loading bar reloads the level scene
  ASSERT_NE(gameplay(), nullptr);
  EXPECT_EQ(gameplay()->levelNo, 2);
  EXPECT_NE(GameManager::instance()->currentlevel.get(), nullptr);

  // Started again: the keys are still there.
  Open();
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 2, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::coins), paid);
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlaythroughTest, ::testing::Values(1, 2, 3, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
