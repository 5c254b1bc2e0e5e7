// Frames per second at 1280x720 through the SDL offscreen driver (EGL,
// llvmpipe): 200 boxes on a grass plane under the sky, and the demo town
// (200 box buildings with windows, trees, cars, road and terrain) by day
// and by night (14 street lamps and 4 pairs of head lights).
// Each iteration is one whole engine frame, finished on the GPU side
// (glFinish), so the figure is what a player would see. Run pinned to two
// cores: taskset -c 0,1 ./render_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "render/demo_scene.h"

namespace {

enum class Scene { Boxes, TownDay, TownNight };

void Run(benchmark::State& state, Scene scene) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::RegisterRenderComponents();
  engine::EngineConfig config;
  config.seeded = true;
  engine::Engine engine(config);
  std::string error;
  auto window = engine::Window::Create({}, &error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  auto service = std::make_unique<engine::RenderService>(std::move(window));
  engine::RenderService* render = service.get();
  engine.AddService(std::move(service));
  if (scene == Scene::Boxes) {
    demo::BuildBoxField(engine);
  } else {
    demo::BuildDemoScene(engine, {.night = scene == Scene::TownNight});
  }
  // Warm up: shader compilation and first uploads are not frames.
  for (int i = 0; i < 5; ++i) engine.Tick();
  glFinish();
  for (auto _ : state) {
    engine.Tick();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = render->stats().drawCalls;
  state.counters["triangles"] = render->stats().triangles;
}

void BM_Boxes(benchmark::State& state) { Run(state, Scene::Boxes); }
void BM_TownDay(benchmark::State& state) { Run(state, Scene::TownDay); }
void BM_TownNight(benchmark::State& state) { Run(state, Scene::TownNight); }

BENCHMARK(BM_Boxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TownDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TownNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
