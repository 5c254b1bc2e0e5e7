// A long drive on the shipped road: 50 km at 300 km/h at 60 frames a second,
// forks taken at random, the ambient changing every 5 km. No block instance is destroyed, the number of live
// blocks stays bounded, and once the first kilometre is behind, nothing at
// all is allocated. This executable counts every operator new, which is why
// it has a folder of its own.

#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "framework/register_components.h"
#include "road/endless_block.h"
#include "road/endless_track.h"
#include "road/register_road_components.h"
#include "road/testing/road_test_driver.h"
#include "test_support/engine_fixture.h"

namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
// Where the first allocations after arming came from, for the failure text.
constexpr int kTraces = 4;
constexpr int kDepth = 24;
void* traces[kTraces][kDepth];
int traceDepth[kTraces];

void Count() {
  if (!armed.load(std::memory_order_relaxed)) return;
  const long n = counted.fetch_add(1, std::memory_order_relaxed);
  if (n < kTraces) {
    armed = false;  // backtrace() must not count itself
    traceDepth[n] = backtrace(traces[n], kDepth);
    armed = true;
  }
}

}  // namespace

// Every form of operator new is replaced, so none reaches the default one
// (whose storage the default delete would then free).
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
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
  Count();
  const size_t align = static_cast<size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SoakTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::ClearResourceCache();
    GameSetup::SetInstance(nullptr);
  }
  void TearDown() override {
    engine::Log::SetEchoToStderr(true);
    EngineFixture::TearDown();
    GameSetup::SetInstance(nullptr);
  }
};

TEST_F(SoakTest, FiftyKilometresAtTopSpeed) {
  void* warm[2];
  backtrace(warm, 2);  // loads the unwinder before counting starts

  GameCore* core = GameCore::Instance();
  core->gameWorldTemplate = engine::TemplateRef("endless_world");
  core->SetCurrentWorld(0);
  engine::GameObject* car = engine().CreateObject("Player");
  car->SetTag("Player");
  auto* driver = car->AddComponent<RoadTestDriver>();
  driver->speedKmh = 300;
  driver->seed = 20240611;
  driver->OnCreate();
  engine::GameObject* world = core->CreateWorld(0);
  ASSERT_NE(world, nullptr);
  EndlessTrack* track = world->GetComponent<EndlessTrack>();
  ASSERT_NE(track, nullptr);

  engine::Log::SetEchoToStderr(false);  // forks and cleared branches are logged; no need to see them
  engine::SendMessage(world, msg::OnStartGame);
  ASSERT_TRUE(driver->IsRunning());

  std::vector<engine::Ref<engine::GameObject>> instances;
  auto collect = [&]() {
    instances.clear();
    for (const auto& list : track->blocksCache) instances.insert(instances.end(), list.begin(), list.end());
  };

  const double dt = 1.0 / 60.0;
  int maxLive = 0;
  long frames = 0;
  size_t objectsAtFirstKm = 0;
  int ambientChanges = 0;
  bool secondAmbientSeen = false;
  while (driver->TrackPos() < 50000.0f && frames < 40000) {
    if (!armed && driver->TrackPos() > 1000.0f) {
      collect();
      objectsAtFirstKm = engine().ObjectCount();
      armed = true;
    }
    Step(dt);
    ++frames;
    // Every 5 km the ambient changes (end block, start block, new blocks).
    if (frames % 3600 == 1800) {
      engine::SendMessage(world, msg::ChangeAmbient, (frames / 3600) % 2 == 0 ? TrackID::WORLD1_B : TrackID::WORLD1_A);
      ++ambientChanges;
    }
    maxLive = std::max(maxLive, track->LiveBlockCount());
    if (frames % 60 == 0) {
      const auto& second = track->ambientsBlockListIndexes[1];
      for (int id = second.minIndex; id <= second.maxIndex; ++id) {
        for (const auto& i : track->blocksCache[static_cast<size_t>(id)]) secondAmbientSeen |= i->activeSelf();
      }
    }
  }
  armed = false;
  const long allocations = counted.load();
  engine::Log::SetEchoToStderr(true);

  EXPECT_GE(driver->TrackPos(), 50000.0f);
  EXPECT_LE(frames, 36100);  // 300 km/h all the way: no stops
  EXPECT_EQ(driver->StuckFrames(), 0);
  EXPECT_GT(driver->BranchChanges(), 30) << "forks were taken";
  EXPECT_TRUE(secondAmbientSeen) << "the road changed ambient " << ambientChanges << " times";
  for (const auto& b : instances) EXPECT_TRUE(b) << "a block instance was destroyed";
  size_t now = 0;
  for (const auto& list : track->blocksCache) now += list.size();
  EXPECT_EQ(now, instances.size()) << "the cache grew after the first kilometre";
  EXPECT_EQ(engine().ObjectCount(), objectsAtFirstKm);
  EXPECT_LE(maxLive, 14) << "live blocks stay bounded";
  EXPECT_EQ(allocations, 0) << "allocations after the first kilometre";
  for (long i = 0; i < std::min<long>(allocations, kTraces); ++i) {
    std::fprintf(stderr, "allocation %ld:\n", i);
    backtrace_symbols_fd(traces[i], traceDepth[i], STDERR_FILENO);
  }
  std::fprintf(stderr, "soak: %ld frames, %d branch changes, %d block changes, at most %d live blocks, %zu instances\n",
               frames, driver->BranchChanges(), driver->BlockChanges(), maxLive, instances.size());
}

}  // namespace
