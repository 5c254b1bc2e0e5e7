#pragma once
// A test fixture with an engine on a manual clock: Step(dt) advances the
// clock by exactly dt and runs one frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"

class EngineFixture : public ::testing::Test {
protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.clock = &clock_;
    config.seeded = true;
    config.seed = 1234;
    config.dataDir = DataDir();
    engine_ = std::make_unique<engine::Engine>(config);
  }
  void TearDown() override { engine_.reset(); }

  // The data folder the engine reads; the game's own by default.
  virtual std::string DataDir() const { return std::string(); }

  engine::Engine& engine() { return *engine_; }
  engine::ManualClock& clock() { return clock_; }
  void Step(double dt) {
    clock_.Advance(dt);
    engine_->Tick();
  }
  void Steps(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
  }

private:
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};
