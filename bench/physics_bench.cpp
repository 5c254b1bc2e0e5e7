// One physics step with 200 dynamic boxes on a ground: 100 stacks of two, so
// every box touches the ground or another box. Includes the whole service
// step: transform sync, Bullet's step, write-back and contact dispatch.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

void BM_PhysicsStep200Boxes(benchmark::State& state) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.headless = true;
  engine::Engine e(config);
  e.AddService(std::make_unique<engine::PhysicsWorld>());
  engine::PhysicsWorld* world = e.GetService<engine::PhysicsWorld>();
  engine::GameObject* ground = e.CreateObject("Ground");
  ground->transform().SetPosition(Vector3G(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(100, 1, 100));
  int n = 0;
  for (int x = 0; x < 10; ++x) {
    for (int z = 0; z < 10; ++z) {
      for (int level = 0; level < 2; ++level) {
        engine::GameObject* box = e.CreateObject("Box" + std::to_string(n++));
        box->transform().SetPosition(Vector3G(x * 1.5f - 7.0f, 0.5f + level * 1.0f, z * 1.5f - 7.0f));
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
      }
    }
  }
  // Let the stacks settle first; the measured steps are the steady state.
  for (int i = 0; i < 100; ++i) world->OnFixedStep(0.02f);
  for (auto _ : state) world->OnFixedStep(0.02f);
  state.counters["bodies"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep200Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
