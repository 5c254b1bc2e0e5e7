// A fixed sample of the written levels, from the middle and the end of each
// mode (night career included), played by the autopilot from the menu's
// hand-over: each is won within its level's time and pays. The whole set of
// 80 runs with tools/play_all_levels.py.

#include <gtest/gtest.h>

#include "career/career_autopilot.h"
#include "career/level_script.h"
#include "career_fixture.h"
#include "menu/level_selection.h"

namespace {

struct Level {
  int mode, level;
};

class LevelSampleTest : public CareerFixture, public ::testing::WithParamInterface<Level> {};

TEST_P(LevelSampleTest, AutopilotWinsWithinTheLevelTime) {
  const int mode = GetParam().mode;
  const int number = GetParam().level;
  const std::optional<LevelScript> script = LevelScript::Load(GAME_DATA_DIR, mode == 5 ? 1 : mode, number);
  ASSERT_TRUE(script.has_value());
  ASSERT_TRUE(engine().scenes().LoadNow(engine().scenes().BuildIndexOf("mainMenu")));
  Frames(3);
  constant::currentMode = mode;
  constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
  LevelSelection* levels = engine().FindObjectOfType<LevelSelection>(true);
  ASSERT_NE(levels, nullptr);
  levels->levelbtnclicked(number);

  CareerAutopilot pilot;
  double played = 0.0;
  int frames = 0;
  while (pilot.result() == CareerAutopilot::Result::Playing && frames < 60 * 600) {
    pilot.Drive(engine());
    Frame();
    ++frames;
    if (gameplay() != nullptr) played += engine::Time::deltaTime();
  }
  pilot.Release();
  ASSERT_EQ(pilot.result(), CareerAutopilot::Result::Won) << pilot.status();
  EXPECT_LE(played, script->time) << "won, but after the level's time ran out";
  EXPECT_EQ(gameplay()->levelNo, number);
  EXPECT_EQ(level()->levelTime, script->time);
  EXPECT_TRUE(Shown(gameplay()->levelCompletePanel));
  // The autopilot buckles up: a seat-belt check on the way pays 100 more.
  bool belt = false;
  for (const LevelStep& step : script->steps) belt = belt || step.kind == "seatbelt";
  EXPECT_EQ(constant::getSavedInt(constant::coins), gameplay()->totalcoins + (belt ? 100 : 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSampleTest,
                         ::testing::Values(Level{1, 5}, Level{1, 20}, Level{2, 12}, Level{2, 20}, Level{3, 10},
                                           Level{5, 14}),
                         [](const ::testing::TestParamInfo<Level>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
                         });

}  // namespace
