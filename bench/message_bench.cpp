// Named-message delivery: a broadcast over 1,000 objects of 3 receiving
// components each, and a send to one object. Reports nanoseconds per
// receiving component and heap allocations per delivery (target: 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/clock.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"

namespace {
std::atomic<long> allocations{0};
}

// Replaces the global allocator for the whole executable, so allocations inside the engine count
// as well as those made here. The default array form forwards to this one. Zero bytes are
// requested as one because malloc(0) may return null, which would look like a failure.
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms must release it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const engine::Message<int> Tick{"BenchTick"};

class Receiver : public engine::Component {
  ENGINE_COMPONENT(Receiver)
public:
  void BenchTick(int v) { sum += v; }
  long sum = 0;
};
ENGINE_DEFINE_COMPONENT(Receiver)
void Receiver::Declare(engine::ComponentDecl<Receiver>& d) { d.Handle<&Receiver::BenchTick>(Tick); }

// The tree has 10 groups of 99 objects under the root; the groups carry no receivers, so a
// broadcast has 990 x 3 = 2,970 to reach. The clock is declared before the engine, which holds a
// pointer to it, so it is destroyed after the engine.
struct World {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::GameObject* root = nullptr;
  engine::GameObject* single = nullptr;

  World() {
    engine::EngineConfig config;
    config.clock = &clock;
    engine = std::make_unique<engine::Engine>(config);
    root = engine->CreateObject("root");
    // A shallow tree like the level root's: groups of objects under it.
    for (int g = 0; g < 10; ++g) {
      engine::GameObject* group = engine->CreateObject("group", root);
      for (int i = 0; i < 99; ++i) {
        engine::GameObject* o = engine->CreateObject("o", group);
        for (int c = 0; c < 3; ++c) o->AddComponent<Receiver>();
      }
    }
    single = engine->CreateObject("single");
    for (int c = 0; c < 3; ++c) single->AddComponent<Receiver>();
  }
};

void BM_Broadcast1000x3(benchmark::State& state) {
  World w;
  // Runs before the first counter reading, so one-time allocations stay out of the result. Its
  // return value is the receiver count used as the divisor below.
  int receivers = engine::BroadcastMessage(w.root, Tick, 1);  // warm-up
  const long before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::BroadcastMessage(w.root, Tick, 1));
  }
  // Taken before the counters are filled in, since adding those may allocate.
  const long allocs = allocations.load() - before;
  state.counters["receivers"] = receivers;
  // Rate plus invert gives seconds per receiver: 1,000 broadcasts to 2,970 receivers in 0.0297 s
  // come to 0.00000001 s, printed as 10n.
  state.counters["ns_per_receiver"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * receivers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_broadcast"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Broadcast1000x3);

void BM_SendToOne(benchmark::State& state) {
  World w;
  engine::SendMessage(w.single, Tick, 1);
  const long before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SendMessage(w.single, Tick, 1));
  }
  const long allocs = allocations.load() - before;
  // The 3 must match the number of receivers World puts on `single`.
  state.counters["ns_per_receiver"] = benchmark::Counter(static_cast<double>(state.iterations()) * 3,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_send"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SendToOne);

}  // namespace

BENCHMARK_MAIN();
