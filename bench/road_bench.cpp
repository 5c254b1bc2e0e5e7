// The endless road's costs: one frame of block-chain upkeep at steady state
// on the shipped world (target: at most 20 us), and a box query of the
// road-object index among 2,000 objects.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/register_components.h"
#include "road/endless_track.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/register_road_components.h"
#include "road/testing/road_test_driver.h"

namespace {

// A headless game with one player car and one endless world. The clock is declared before the
// engine because the engine's config points at it: members are destroyed in reverse order, so the
// clock outlives the engine. The driver and track pointers own nothing.
struct Road {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  RoadTestDriver* driver = nullptr;
  EndlessTrack* track = nullptr;

  Road() {
    engine::EngineConfig config;
    config.clock = &clock;
    config.seeded = true;
    config.seed = 99;
    engine = std::make_unique<engine::Engine>(config);
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::Log::SetEchoToStderr(false);
    GameCore* core = GameCore::Instance();
    core->gameWorldTemplate = engine::TemplateRef("endless_world");
    core->SetCurrentWorld(0);
    engine::GameObject* car = engine->CreateObject("Player");
    car->SetTag("Player");
    driver = car->AddComponent<RoadTestDriver>();
    // Frame moves the car itself through Advance, so the benchmark decides when and how far it
    // goes.
    driver->driveEachFrame = false;
    engine::GameObject* world = core->CreateWorld(0);
    track = world->GetComponent<EndlessTrack>();
    engine::SendMessage(world, msg::OnStartGame);
    // Warm up: the first kilometres fill every pool and cache.
    for (int i = 0; i < 60 * 20; ++i) Frame();
  }
  // Turns the echo on outright; it does not restore an earlier setting.
  ~Road() { engine::Log::SetEchoToStderr(true); }

  // What the chain does in one frame at 300 km/h and 60 frames a second.
  void Frame() {
    // 300 km/h is 83.3 m/s, or about 1.39 m a frame, so the 1,200 warm-up frames cover about 1.7
    // km.
    driver->Advance(300.0f / 3.6f / 60.0f);
    // Called directly after the move, without an engine tick, so the timing holds the chain's work
    // at the new position and not a whole engine frame.
    track->OnUpdate();
  }
};

void BM_ChainUpkeepFrame(benchmark::State& state) {
  Road road;
  for (auto _ : state) road.Frame();
  // Read from the driver at the end, so the warm-up distance is included.
  state.counters["km"] = road.driver->TrackPos() / 1000.0;
}
BENCHMARK(BM_ChainUpkeepFrame)->Unit(benchmark::kMicrosecond);

// The same frames, timed one by one: the dearest frames are those that
// place a block (a fork places one and opens two branches).
void BM_ChainUpkeepWorstFrame(benchmark::State& state) {
  Road road;
  double worst = 0;
  int over = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    road.Frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, us);
    // A frame of exactly 20 us is not counted as over.
    over += us > 20.0 ? 1 : 0;
  }
  state.counters["worstFrameUs"] = worst;
  state.counters["framesOver20us"] = over;
}
// The count is fixed because both counters depend on how many frames run: 36,000 frames are ten
// minutes at 60 a second, about 50 km of road.
BENCHMARK(BM_ChainUpkeepWorstFrame)->Unit(benchmark::kMicrosecond)->Iterations(36000);

struct Index {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  LevelRoot* root = nullptr;
  std::vector<BoundsG> queries;

  Index() {
    engine::EngineConfig config;
    config.clock = &clock;
    engine = std::make_unique<engine::Engine>(config);
    engine::GameObject* level = engine->CreateObject("Level");
    root = level->AddComponent<LevelRoot>();
    root->worldBoundsMin = {-1000, -20, -1000};
    root->worldBoundsMax = {1000, 20, 1000};
    // The bounds are set before this call, and the objects are initialized after it; keep that
    // order.
    root->Initialize();
    // The fixed seed repeats the same objects and query boxes from run to run.
    engine::Random rng(5);
    const char* categories[] = {"tokens", "traffic", "bonus", "scenery"};
    for (int i = 0; i < 2000; ++i) {
      engine::GameObject* o = engine->CreateObject("o", level);
      const Vector3G c(rng.Range(-990.0f, 990.0f), 0, rng.Range(-990.0f, 990.0f));
      o->transform().SetPosition(c);
      auto* lo = o->AddComponent<LevelObject>();
      // Category and layer bit both follow i % 4, giving 500 objects of each kind; object 5 is
      // "traffic" with mask 2.
      lo->category = categories[i % 4];
      lo->layersMask = 1 << (i % 4);
      lo->Initialize();
      lo->SetBounds(BoundsG(c, Vector3G(rng.Range(1.0f, 12.0f), 2, rng.Range(1.0f, 20.0f))));
    }
    // The boxes are made ahead, so random numbers stay out of the timed loop.
    for (int i = 0; i < 256; ++i) {
      queries.emplace_back(Vector3G(rng.Range(-950.0f, 950.0f), 0, rng.Range(-950.0f, 950.0f)), Vector3G(100, 10, 100));
    }
  }
};

void BM_QuadtreeBoxQuery(benchmark::State& state) {
  Index index;
  std::vector<LevelObject*> found;
  // Clearing keeps the capacity, so the vector does not grow while timed unless a query finds more
  // than 256 objects.
  found.reserve(256);
  size_t i = 0, hits = 0, queries = 0;
  const char* category = state.range(0) == 0 ? "" : "tokens";
  for (auto _ : state) {
    found.clear();
    // The & 255 wraps the counter over the 256 boxes (256 gives 0 again), so it must change with
    // their number. The mask -1 has every bit set and so overlaps each object's layer bit.
    index.root->Query(index.queries[i++ & 255], category, -1, found);
    hits += found.size();
    ++queries;
    benchmark::DoNotOptimize(found.data());
  }
  // A mean per query, so it can be compared between runs of different lengths.
  state.counters["found"] = static_cast<double>(hits) / static_cast<double>(queries);
}
BENCHMARK(BM_QuadtreeBoxQuery)->Arg(0)->Arg(1)->ArgName("tokensOnly")->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
