// A career level from the menu's hand-over to the result panel: the
// autopilot plays level 1 of each mode through the screen's buttons and the
// action layer, the reward is paid, Next unlocks and opens level 2, and the
// keys survive the game being started again.

#include <gtest/gtest.h>

#include "career/career_autopilot.h"
#include "career/level_script.h"
#include "career_fixture.h"
#include "menu/level_selection.h"
#include "test_support/shipped_scene.h"

namespace {

struct Level {
  int mode, level;
};

class PlaythroughTest : public CareerFixture, public ::testing::WithParamInterface<Level> {};

TEST_P(PlaythroughTest, AutopilotWinsPaysAndNextOpensTheNextLevel) {
  const int mode = GetParam().mode;
  const int number = GetParam().level;
  // The menu seeds the keys and hands over through its level button.
  ASSERT_TRUE(LoadShippedScene(engine(), engine().scenes().BuildIndexOf("mainMenu")));
  Frames(3);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 1, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, number + 1, mode), 0);
  constant::currentMode = mode;
  constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
  LevelSelection* levels = engine().FindObjectOfType<LevelSelection>(true);
  ASSERT_NE(levels, nullptr);
  levels->levelbtnclicked(number);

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
  EXPECT_GE(gameplay()->totalcoins, 140);
  EXPECT_LE(gameplay()->totalcoins, 366);
  // With a seat-belt check on the way the buckled-up autopilot earns 100 more.
  const std::optional<LevelScript> script = LevelScript::Load(GAME_DATA_DIR, mode == 5 ? 1 : mode, number);
  ASSERT_TRUE(script.has_value());
  bool belt = false;
  for (const LevelStep& step : script->steps) belt = belt || step.kind == "seatbelt";
  const int paid = gameplay()->totalcoins + (belt ? 100 : 0);
  EXPECT_EQ(constant::getSavedInt(constant::coins), paid);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, number + 1, mode), 0);  // only Next unlocks

  gameplay()->nextbtnpressed();
  gameplay()->nextbtnpressed();  // a second press advances nothing
  EXPECT_EQ(constant::currentLevel, number + 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, number + 1, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::modeName, 3), 0);  // not past level 4
  Seconds(2.5);  // the loading bar reloads the level scene
  ASSERT_NE(gameplay(), nullptr);
  EXPECT_EQ(gameplay()->levelNo, number + 1);
  EXPECT_NE(GameManager::instance()->currentlevel.get(), nullptr);

  // Started again: the keys are still there.
  Open();
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, number + 1, mode), 1);
  EXPECT_EQ(constant::getSavedInt(constant::coins), paid);
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 1), 1);
}

// Level 1 of every mode and the other written career levels.
INSTANTIATE_TEST_SUITE_P(Levels, PlaythroughTest,
                         ::testing::Values(Level{1, 1}, Level{2, 1}, Level{3, 1}, Level{5, 1}, Level{1, 2}, Level{1, 3}),
                         [](const ::testing::TestParamInfo<Level>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
                         });

}  // namespace
