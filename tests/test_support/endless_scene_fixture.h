#pragma once
// Tests on the shipped endless scene "1-Main" as the game runs it: the
// game's components and services on an engine with a manual clock
// (headless, seeded, the settings store in memory), 60 Hz frames, and the
// run controller and pages found once the scene is loaded. A test makes the
// engine (MakeEngine, with its own seed or services) and loads the scene
// (LoadScene), or does both at once (LoadScene alone); AfterFrame is where
// a test takes what each frame made (the loopback device's sound).

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/engine_setup.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/ui_manager.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/window.h"
#include "engine/settings/settings_store.h"
#include "framework/game_setup.h"
#include "player/player_dynamics.h"
#include "progress/player_data_persistant.h"
#include "run/endless_autoplay.h"
#include "run/game_play.h"
#include "test_support/shipped_scene.h"
#include "traffic/spawn_manager.h"

class EndlessSceneFixture : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { PlayerDataPersistant::DestroyInstance(); }
  void TearDown() override {
    if (engine_) engine_->NotifyAppQuit();
    engine_.reset();
    PlayerDataPersistant::DestroyInstance();
    GameSetup::SetInstance(nullptr);
  }

  engine::Engine& MakeEngine(uint64_t seed) {
    CreateEngine(seed);
    return InstallGameServices(ServiceSetup{});
  }
  // The same in two steps, for services made once the engine is there (a
  // loopback audio device).
  void CreateEngine(uint64_t seed) {
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
  }
  engine::Engine& InstallGameServices(ServiceSetup services) {
    InstallServices(*engine_, std::move(services));
    engine_->settings();  // in memory: it says so once, here
    return *engine_;
  }
  // "1-Main", loaded without a warning; `run`, `ui` and `page` are its
  // controller, pages and in-run page. Makes the engine (seed 5) when the
  // test has not.
  void LoadScene() {
    if (!engine_) MakeEngine(5);
    ASSERT_TRUE(LoadShippedScene(*engine_, engine_->scenes().BuildIndexOf("1-Main")));
    run = engine_->FindObjectOfType<GamePlay>();
    ui = engine_->FindObjectOfType<UIManager>();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(ui, nullptr);
    page = ui->inGamePage.get();
  }
  // From the map into a race in `world` by the pages' buttons, on a road
  // without traffic, bonuses or gates unless the test puts some there,
  // until the ready-go is over.
  void RaceOnEmptyRoad(int world = 0) {
    SpawnManager* spawner = run->gameObject()->GetComponent<SpawnManager>();
    ASSERT_NE(spawner, nullptr);
    spawner->objectsToSpawn.clear();
    ASSERT_TRUE(TapIntoRun(*engine_, clock_, world));
    ASSERT_TRUE(Until([&] { return run->Gameplaystarted(); }, 10.0));
  }

  void Frame() {
    clock_.Advance(kFrame);
    engine_->Tick();
    AfterFrame();
  }
  virtual void AfterFrame() {}
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) Frame();
  }
  // Frames until `done` holds, for `limit` seconds at most; whether it held.
  template <class F>
  bool Until(F done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  static bool Shown(const engine::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }
  static bool Shown(const engine::Component* c) { return c != nullptr && Shown(c->gameObject()); }
  PlayerDynamics* Car() {
    engine::GameObject* o = engine_->FindWithTag("Player");
    return o != nullptr ? o->GetComponent<PlayerDynamics>() : nullptr;
  }

  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  GamePlay* run = nullptr;
  UIManager* ui = nullptr;
  InGameUIPage* page = nullptr;
};
