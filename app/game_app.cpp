#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/demo/foundation_demo.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "framework/register_components.h"
#include "framework/time_manager.h"

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

void RegisterAllComponents() {
  RegisterFrameworkComponents();
  RegisterDemoComponents();
}

// The headless demo: the run framework at work on a simulated clock.
int RunFoundationDemo(const GameOptions& options) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.dataDir = options.dataDir;
  config.headless = true;
  config.seeded = true;
  config.seed = options.seed.value_or(1);
  engine::Engine engine(config);
  RegisterAllComponents();
  DemoJournal::Clear();
  const int sceneIndex = engine.scenes().BuildIndexOf(options.scene.empty() ? "FoundationDemo" : options.scene);
  if (sceneIndex < 0 || !engine.scenes().LoadNow(sceneIndex)) {
    std::fprintf(stderr, "game: cannot load the demo scene\n");
    return 1;
  }
  const int frames = options.frames.value_or(360);
  std::printf("Foundation demo: %d frames at 60 frames per second of simulated time (seed %llu)\n", frames,
              static_cast<unsigned long long>(config.seed));
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    clock.Advance(kHeadlessFrame);
    engine.Tick();
  }
  for (const std::string& line : DemoJournal::Lines()) std::printf("%s\n", line.c_str());

  const auto* light = engine.FindObjectOfType<DemoTrafficLight>();
  const auto* cars = engine.FindObjectOfType<DemoCars>();
  const auto* listener = engine.FindObjectOfType<DemoPauseListener>();
  const float gameTime = TimeManager::Instance()->MasterSource()->TotalTime();
  std::printf("The window, physics, rendering and sound come with the engine services.\n");
  std::printf(
      "{\"demo\":\"foundation\",\"frames\":%d,\"realSeconds\":%.3f,\"masterClockSeconds\":%.3f,"
      "\"lightChanges\":%d,\"carsPassed\":%d,\"carsWaiting\":%d,\"pauses\":%d,\"resumes\":%d}\n",
      frames, engine::Time::realtimeSinceStartup(), gameTime, light ? light->changes() : 0, cars ? cars->passed() : 0,
      cars ? cars->waiting() : 0, listener ? listener->pauses : 0, listener ? listener->resumes : 0);
  return 0;
}

}  // namespace

int RunGame(const GameOptions& options) { return RunFoundationDemo(options); }
