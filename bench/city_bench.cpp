// Frames per second in the mission city at 1280x720 through the SDL
// offscreen driver (EGL, llvmpipe), by day and by night: the day or night
// scene as the game loads it, and a camera at street level following a
// truck (with its head lights on at night) along a route across town. Each
// iteration is one whole engine frame, finished on the GPU side (glFinish).
// Run from a Release build pinned to two cores: taskset -c 0,1 ./city_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "career/city/city_builder.h"
#include "career/city/register_city_components.h"
#include "career/city/tools/preview_truck.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

// The point `distance` metres along a polyline (clamped to its ends), and
// the direction there.
Vector3G Along(const std::vector<Vector3G>& pts, float distance, Vector3G* dir) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const float len = Vector3G::Distance(pts[i], pts[i + 1]);
    if (distance <= len || i + 2 == pts.size()) {
      *dir = (pts[i + 1] - pts[i]).normalized();
      return Vector3G::Lerp(pts[i], pts[i + 1], std::clamp(distance / std::max(len, 1e-3f), 0.0f, 1.0f));
    }
    distance -= len;
  }
  *dir = Vector3G(0, 0, 1);
  return pts.empty() ? Vector3G() : pts.back();
}

void Run(benchmark::State& state, bool night) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  RegisterRenderComponents();
  RegisterCityComponents();
  EngineConfig config;
  config.seeded = true;
  Engine engine(config);
  std::string error;
  auto window = Window::Create({}, &error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  auto service = std::make_unique<RenderService>(std::move(window));
  RenderService* render = service.get();
  engine.AddService(std::move(service));
  if (!engine.scenes().LoadNow(night ? 4 : 3)) {
    state.SkipWithError("the city scene did not load");
    return;
  }
  CityBuilder* city = engine.FindObjectOfType<CityBuilder>();
  if (city == nullptr || city->layout() == nullptr) {
    state.SkipWithError("no city in the scene");
    return;
  }
  // Across town and back: the depot to the school, then to the hospital.
  const CityLayout& layout = *city->layout();
  std::vector<Vector3G> path = layout.ShortestRoute("depot", "school").points;
  const std::vector<Vector3G> back = layout.ShortestRoute("school", "hospital").points;
  path.insert(path.end(), back.begin(), back.end());
  float length = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) length += Vector3G::Distance(path[i], path[i + 1]);

  GameObject* truck = MakePreviewTruck(engine, night, std::make_shared<Material>("Standard"));
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->fieldOfView = 60.0f;

  float travelled = 0;
  auto place = [&] {
    Vector3G dir;
    const Vector3G p = Along(path, std::fmod(travelled, length), &dir);
    truck->transform().SetPosition(p);
    truck->transform().SetRotation(QuaternionG::LookRotation(dir));
    cam->transform().SetPosition(p - dir * 11.0f + Vector3G(0, 4.2f, 0));
    cam->transform().LookAt(p + dir * 25.0f + Vector3G(0, 1.5f, 0));
    travelled += 0.45f;  // about 50 km/h at 30 frames a second
  };
  // Warm up: shader compilation and first uploads are not frames.
  for (int i = 0; i < 5; ++i) {
    place();
    engine.Tick();
  }
  glFinish();
  for (auto _ : state) {
    place();
    engine.Tick();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = render->stats().drawCalls;
  state.counters["triangles"] = render->stats().triangles;
  state.counters["lights"] = render->stats().lightsInView;
  state.counters["drawn"] = render->stats().renderersDrawn;
}

void BM_CityDay(benchmark::State& state) { Run(state, false); }
void BM_CityNight(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_CityDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(8.0);
BENCHMARK(BM_CityNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(8.0);

}  // namespace

BENCHMARK_MAIN();
