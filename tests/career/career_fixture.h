#pragma once
// An engine with every game service (headless) and the game's own data, on
// a manual clock and a settings file of its own; StartLevel opens the level
// scene the way the menu hands over to it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/player_controller.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input_actions.h"
#include "engine/render/window.h"
#include "common/constant.h"
#include "test_support/shipped_scene.h"

class CareerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    settingsPath_ = std::string(TEST_BINARY_DIR) + "/career_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    std::filesystem::remove(settingsPath_);
    Open();
  }
  void TearDown() override {
    engine::InputActions::ReleaseAllHolds();
    engine_.reset();
    constant::ResetPlayThrough();
  }

  // A new engine on the same settings file: the game started again.
  void Open() {
    engine_.reset();
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.settingsPath = settingsPath_;
    config.seeded = true;
    config.seed = 11;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    InstallServices(*engine_, ServiceSetup{});
  }

  engine::Engine& engine() { return *engine_; }
  void Frame() {
    clock_.Advance(1.0 / 60.0);
    engine_->Tick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  // The level scene for that mode and number, as the menu's level button
  // opens it, run until the player stands at the start.
  void StartLevel(int mode, int level) {
    constant::currentMode = mode;
    constant::currentLevel = level;
    constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
    ASSERT_TRUE(LoadShippedScene(engine(), 2));
    Seconds(0.5);
    ASSERT_NE(GameManager::instance(), nullptr);
    ASSERT_NE(gameplay(), nullptr);
    ASSERT_NE(GameManager::instance()->currentlevel.get(), nullptr) << "no level object for " << mode << "-" << level;
  }

  GamePlayscript* gameplay() { return GamePlayscript::instance(); }
  PlayerController* player() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr ? gm->playerController.get() : nullptr;
  }
  LevelController* level() { return GameManager::instance()->currentlevel.get(); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

  engine::ManualClock clock_;
  std::string settingsPath_;
  std::unique_ptr<engine::Engine> engine_;
};
