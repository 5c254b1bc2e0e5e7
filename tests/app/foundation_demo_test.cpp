// The headless foundation demo: the same scene with the same seed, run
// twice, ends in the same state; and the story it tells is the expected one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/demo/foundation_demo.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_dump.h"
#include "framework/register_components.h"
#include "test_support/shipped_scene.h"

namespace {

struct DemoRun {
  nlohmann::json state;
  std::vector<std::string> story;
};

DemoRun RunDemo(uint64_t seed, int frames) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = seed;
  engine::Engine engine(config);
  RegisterFrameworkComponents();
  RegisterDemoComponents();
  DemoJournal::Clear();
  EXPECT_TRUE(LoadShippedScene(engine, engine.scenes().BuildIndexOf("FoundationDemo")));
  for (int i = 0; i < frames; ++i) {
    clock.Advance(1.0 / 60.0);
    engine.Tick();
  }
  return {engine::DescribeScenes(engine), DemoJournal::Lines()};
}

bool Told(const std::vector<std::string>& story, const std::string& part) {
  for (const std::string& line : story) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(FoundationDemoTest, SameSeedSameEndState) {
  const DemoRun a = RunDemo(77, 400);
  const DemoRun b = RunDemo(77, 400);
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.story, b.story);
  const DemoRun c = RunDemo(78, 400);
  EXPECT_NE(a.story, c.story);  // the cars arrive at other times
}

TEST(FoundationDemoTest, PauseStopsTheMasterClockForItsRealSeconds) {
  const DemoRun run = RunDemo(1, 360);
  EXPECT_TRUE(Told(run.story, "[  2.50] 'TrafficLight' hears OnPause"));
  EXPECT_TRUE(Told(run.story, "[  2.50] master clock resumed"));
  // The light keeps its own times on the master clock across the pause.
  EXPECT_TRUE(Told(run.story, "[  2.00] light turns amber after 2.00 s"));
  EXPECT_TRUE(Told(run.story, "[  2.75] light turns red after 0.75 s"));
  EXPECT_TRUE(Told(run.story, "[  4.25] light turns green after 1.50 s"));
}

}  // namespace
