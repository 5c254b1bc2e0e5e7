// Whole frames of the engine demo scene: headless (null renderer, physics,
// widgets without drawing), and drawn at 1280x720 with its widgets through
// SDL's offscreen driver. Run pinned to two cores to match the phone-class
// target: taskset -c 0,1 build/rel/bench/engine_demo_bench

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

#include "app/demo/engine_demo_autopilot.h"
#include "app/engine_setup.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"

namespace {

struct DemoWorld {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  EngineDemoAutopilot pilot;

  explicit DemoWorld(std::unique_ptr<engine::Window> window) {
    engine::EngineConfig config;
    config.clock = &clock;
    config.seeded = true;
    config.seed = 3;
    engine = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    ServiceSetup setup;
    setup.window = std::move(window);
    InstallServices(*engine, std::move(setup));
    engine->scenes().LoadNow(engine->scenes().BuildIndexOf("EngineDemo"));
    for (int i = 0; i < 60; ++i) Frame();  // settle the boxes, warm the caches
  }
  void Frame() {
    pilot.Drive(*engine);
    clock.Advance(1.0 / 60.0);
    engine->Tick();
  }
};

void BM_EngineDemoFrameHeadless(benchmark::State& state) {
  DemoWorld world(nullptr);
  for (auto _ : state) world.Frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineDemoFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_EngineDemoFrameDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<engine::Window> window = engine::Window::Create({});
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  DemoWorld world(std::move(window));
  for (auto _ : state) {
    world.Frame();
    glFinish();  // count the frame as drawn, not just queued
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineDemoFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
