// The engine demo scene: the same seed gives the same run, the autopilot's
// actions move the car into the trigger zone (which changes the text), and
// with a window the frame is a real picture.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/demo/engine_demo.h"
#include "app/demo/engine_demo_autopilot.h"
#include "app/engine_setup.h"
#include "test_support/shipped_scene.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input_actions.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/ui/text.h"

namespace {

// The bodies stand in the order the engine visits its objects, so two runs can be compared index
// by index.
struct DemoResult {
  std::vector<Vector3G> bodies;
  int zoneEntries = 0;
  bool sawInsideText = false;
};

DemoResult RunDemo(uint64_t seed, int frames) {
  // Declared before the engine, so it is destroyed after the engine that reads it.
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = seed;
  config.headless = true;
  engine::Engine engine(config);
  RegisterGameComponents();
  InstallServices(engine, ServiceSetup{});
  EXPECT_TRUE(LoadShippedScene(engine, engine.scenes().BuildIndexOf("EngineDemo")));
  EngineDemoAutopilot pilot;
  DemoResult run;
  // The pilot acts before the tick that uses its input. Each pass advances the clock by a fixed
  // 1/60 s, so 420 frames are 7 s of game time however fast the machine is.
  for (int i = 0; i < frames; ++i) {
    pilot.Drive(engine);
    clock.Advance(1.0 / 60.0);
    engine.Tick();
    // Remembers that the text was seen in any frame, since it may have changed again by the last
    // one.
    run.sawInsideText = run.sawInsideText ||
                        engine.Find("HUD/ZoneText")->GetComponent<engine::Text>()->text() == "In the zone!";
  }
  // The holds are released through a static call, not through this engine, so one left down could
  // reach the next run.
  engine::InputActions::ReleaseAllHolds();
  engine.ForEachObject(
      [&](engine::GameObject* o) {
        if (o->name() == "Box" || o->name() == "Player") run.bodies.push_back(o->transform().position());
        return true;
      },
      true);
  run.zoneEntries = engine.FindObjectOfType<DemoZone>()->entries;
  return run;
}

TEST(EngineDemoTest, SameSeedSameBodyPositions) {
  const DemoResult a = RunDemo(5, 420);
  const DemoResult b = RunDemo(5, 420);
  ASSERT_EQ(a.bodies.size(), 201u);
  // Must stop the test on a mismatch, because the loop below indexes both lists by the size of the
  // first.
  ASSERT_EQ(a.bodies.size(), b.bodies.size());
  for (size_t i = 0; i < a.bodies.size(); ++i) {
    // Compared exactly, with no tolerance: the smallest drift between the two runs fails.
    EXPECT_EQ(a.bodies[i].x, b.bodies[i].x) << i;
    EXPECT_EQ(a.bodies[i].y, b.bodies[i].y) << i;
    EXPECT_EQ(a.bodies[i].z, b.bodies[i].z) << i;
  }
  const DemoResult c = RunDemo(6, 10);
  EXPECT_NE(a.bodies[0].x, c.bodies[0].x);  // another seed, another layout
}

TEST(EngineDemoTest, DrivingThroughTheZoneChangesTheText) {
  const DemoResult run = RunDemo(5, 240);
  EXPECT_GE(run.zoneEntries, 1);
  EXPECT_TRUE(run.sawInsideText);
}

TEST(EngineDemoTest, OffscreenFrameIsARealPicture) {
  // The final 0 keeps a driver already set in the environment. It has to come before the window is
  // created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Create({}, &error);
  if (!window) GTEST_SKIP() << "no GL context: " << error;
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = 5;
  engine::Engine engine(config);
  RegisterGameComponents();
  ServiceSetup setup;
  setup.window = std::move(window);
  InstallServices(engine, std::move(setup));
  ASSERT_TRUE(LoadShippedScene(engine, engine.scenes().BuildIndexOf("EngineDemo")));
  for (int i = 0; i < 30; ++i) {
    clock.Advance(1.0 / 60.0);
    engine.Tick();
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  auto* render = engine.GetService<engine::RenderService>();
  ASSERT_TRUE(render->ReadPixels(rgba, w, h));
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto pixel = [&](int x, int y) {
    // Four bytes a pixel, row by row: with a width of 1280, pixel (640, 20) starts at byte (20 *
    // 1280 + 640) * 4 = 104960.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  std::set<int> colours;
  for (int y = 0; y < h; y += 16) {
    for (int x = 0; x < w; x += 16) {
      const auto c = pixel(x, y);
      // Keeps 16 steps per channel so that slight shading doesn't count as a new colour: (200,
      // 100, 50) becomes 12, 6, 3, packed as 3171.
      colours.insert((c[0] / 16) << 8 | (c[1] / 16) << 4 | (c[2] / 16));
    }
  }
  EXPECT_GT(colours.size(), 30u);  // sky, grass, boxes, car, widgets
  const auto sky = pixel(640, 20), ground = pixel(640, 700);
  EXPECT_GT(sky[2], sky[0]);  // blue above
  EXPECT_NE(sky, ground);
}

}  // namespace
