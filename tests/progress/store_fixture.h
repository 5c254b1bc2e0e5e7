#pragma once
// An engine on a manual clock whose settings live in a file of its own, so
// that saving really writes (an in-memory store keeps its changes pending).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"

class StoreFixture : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("progress_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    MakeEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A new engine on the same settings file: the game launched again.
  void MakeEngine() {
    engine_.reset();
    engine::EngineConfig config;
    config.clock = &clock_;
    config.seeded = true;
    config.seed = 99;
    config.settingsPath = (dir_ / "settings.db").string();
    engine_ = std::make_unique<engine::Engine>(config);
  }
  engine::Engine& engine() { return *engine_; }
  void Step(double dt) {
    clock_.Advance(dt);
    engine_->Tick();
  }

private:
  std::filesystem::path dir_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};
