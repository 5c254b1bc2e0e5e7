// One simulated frame of an endless run: the scene "1-Main" headless (null
// renderer, silent audio) with the road, the player car on the autopilot,
// the run controller, the chase camera and the traffic, bonuses and effects
// the spawner places; in the second benchmark the in-run display as well;
// in the third the traffic is kept dense (at least 20 live cars around the
// player, topped up between the timed frames). The first minute of racing
// is played before timing. Reports the time per frame (median, 99th
// percentile, worst) and the heap allocations per frame after that first
// minute (target: 0 for the road and the player). The countdown is topped up
// so the run never ends while measured. The third benchmark keeps police on
// the road all the time (a group of three from behind as soon as the last
// event is over) and the car's shield and magnet effects showing.
// Bullet allocates through its own hooks, which the engine points at its
// pools (engine/physics/bullet_memory.h); the pools take their chunks
// through operator new, so Bullet's growth is counted here as well.
//
// Pin it to one core to read the single-core figure:
//   taskset -c 2 build/rel/bench/endless_run_bench

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/engine_setup.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/render/window.h"
#include "endless_ui/in_game_ui_page.h"
#include "framework/messages.h"
#include "player/player_effects.h"
#include "run/endless_autoplay.h"
#include "run/game_play.h"
#include "traffic/enemies_manager.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/spawn_manager.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Call stacks of some counted allocations, to find where they come from:
// the first one, and then one in every ENDLESS_BENCH_TRACE_EVERY (default:
// only the first three are kept). Resolve them with addr2line -f -C.
constexpr int kTraces = 48;
void* traces[kTraces][24];
int traceDepth[kTraces];
std::atomic<int> tracesKept{0};
long traceEvery = 1;

void Count() {
  if (!counting.load(std::memory_order_relaxed)) return;
  const long n = allocations.fetch_add(1, std::memory_order_relaxed);
  const int kept = tracesKept.load(std::memory_order_relaxed);
  if (kept < kTraces && n % traceEvery == 0 && (traceEvery > 1 || kept < 3)) {
    counting = false;  // backtrace() must not count itself
    traceDepth[kept] = backtrace(traces[kept], 24);
    tracesKept = kept + 1;
    counting = true;
  }
}
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  Count();
  const size_t align = static_cast<size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Run {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<EndlessAutopilot> pilot;
  GamePlay* run = nullptr;

  bool police = false;

  explicit Run(bool display, bool withPolice = false) : police(withPolice) {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.clock = &clock;
    config.headless = true;
    config.seeded = true;
    config.seed = 17;
    engine = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    InstallServices(*engine, ServiceSetup{});
    engine->scenes().LoadNow(engine->scenes().BuildIndexOf("1-Main"));
    pilot = std::make_unique<EndlessAutopilot>(17);
    run = engine->FindObjectOfType<GamePlay>();
    TapIntoRun(*engine, clock, 0);
    for (int i = 0; i < 60 * 60; ++i) {
      Frame();  // the first minute
      // Without the display once the race runs (it has started the countdown).
      if (!display && run != nullptr && run->Gameplaystarted()) {
        if (InGameUIPage* hud = engine->FindObjectOfType<InGameUIPage>()) hud->gameObject()->SetActive(false);
      }
    }
  }
  void KeepPoliceAndEffects();
  void Frame() {
    if (run != nullptr && run->Gameplaystarted() && run->GameplayTime() < 10.0f) run->SetGameplayTime(60.0f);
    if (police && run != nullptr && run->Gameplaystarted()) KeepPoliceAndEffects();
    pilot->Drive(*engine);
    clock.Advance(kFrame);
    engine->Tick();
  }
};

void Run::KeepPoliceAndEffects() {
  if (auto* enemies = run->gameObject()->GetComponent<EnemiesManager>(); enemies != nullptr && !enemies->isPoliceActive()) {
    enemies->SpawnEnemy(EnemiesManager::EnemyType::PoliceTriple);
  }
  if (engine::GameObject* car = engine->FindWithTag("Player")) {
    if (auto* fx = car->GetComponent<PlayerEffects>(); fx != nullptr && !fx->MagnetFxOn()) {
      engine::SendMessage(car, msg::ActivateMagnetFx, true);
      engine::SendMessage(car, msg::ActivateShieldFx, true);
    }
  }
}

// Live traffic cars now.
int LiveTraffic(SpawnManager* spawner) { return spawner != nullptr ? spawner->__opponents.Count() : 0; }

// Tops the road up to `cars` traffic cars, 30 to 190 m ahead in every lane.
void DenseTraffic(SpawnManager* spawner, int cars) {
  if (spawner == nullptr) return;
  SpawnableObjectClass kind(ObjectsPool::ObjectType::TrafficVehicle, 1, 80, 80, 80, 80);
  for (int i = 0; LiveTraffic(spawner) < cars && i < cars; ++i) {
    const int lane = spawner->ChooseFreeLane(false);
    if (lane < 0) return;
    const float ahead = 30.0f + static_cast<float>((LiveTraffic(spawner) * 37) % 160);
    spawner->SpawnObject(kind, 1, 0.0f, lane, Vector3G(0.0f, 0.0f, ahead - SpawnManager::kSpawnAhead));
  }
}

void Measure(benchmark::State& state, bool display, bool police = false, int denseTraffic = 0) {
  // One engine at a time: the managers are reached through process-wide
  // singletons.
  auto owned = std::make_unique<Run>(display, police);
  Run& r = *owned;
  SpawnManager* spawner = r.engine->FindObjectOfType<SpawnManager>();
  long trafficSum = 0;
  int trafficMin = 1 << 30;
  if (denseTraffic > 0) {
    // A minute more with the road full, so the pools have grown to it.
    for (int i = 0; i < 60 * 60; ++i) {
      DenseTraffic(spawner, denseTraffic);
      r.Frame();
    }
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  long frames = 0;
  long framesAllocating = 0;
  allocations = 0;
  tracesKept = 0;
  if (const char* every = std::getenv("ENDLESS_BENCH_TRACE_EVERY")) traceEvery = std::max(1L, std::atol(every));
  counting = true;
  for (auto _ : state) {
    if (denseTraffic > 0) {
      counting = false;
      DenseTraffic(spawner, denseTraffic);
      counting = true;
    }
    const int live = LiveTraffic(spawner);
    trafficSum += live;
    trafficMin = std::min(trafficMin, live);
    const long before = allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    r.Frame();
    const auto t1 = std::chrono::steady_clock::now();
    counting = false;
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (allocations.load(std::memory_order_relaxed) != before) ++framesAllocating;
    counting = true;
    ++frames;
  }
  counting = false;
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.empty() ? 0.0 : us.back();
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations.load()) / frames : 0.0;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["traffic_mean"] = frames > 0 ? static_cast<double>(trafficSum) / frames : 0.0;
  state.counters["traffic_min"] = frames > 0 ? trafficMin : 0;
  for (int i = 0; i < tracesKept.load(); ++i) {
    std::fprintf(stderr, "allocation %d:\n", i);
    backtrace_symbols_fd(traces[i], traceDepth[i], STDERR_FILENO);
  }
}
void BM_EndlessRunFrame(benchmark::State& state) { Measure(state, false); }
void BM_EndlessRunFrameWithDisplay(benchmark::State& state) { Measure(state, true); }
void BM_EndlessRunFrameWithPoliceAndEffects(benchmark::State& state) { Measure(state, false, true); }
BENCHMARK(BM_EndlessRunFrame)->Iterations(18000)->Unit(benchmark::kMicrosecond);
void BM_EndlessRunFrameDenseTraffic(benchmark::State& state) { Measure(state, false, false, 24); }
BENCHMARK(BM_EndlessRunFrameWithDisplay)->Iterations(18000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndlessRunFrameWithPoliceAndEffects)->Iterations(18000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndlessRunFrameDenseTraffic)->Iterations(18000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
