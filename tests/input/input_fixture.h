#pragma once
// An engine on a manual clock with an input service that reads injected
// events only (no SDL_Init), at 60 frames per second.

#include <memory>

#include "engine/input/input_service.h"
#include "test_support/engine_fixture.h"

class InputFixture : public EngineFixture {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputServiceConfig config;
    config.useSdl = false;
    config.screenWidth = 800;
    config.screenHeight = 600;
    auto service = std::make_unique<engine::InputService>(config);
    input_ = service.get();
    engine().AddService(std::move(service));
  }

  engine::InputService& input() { return *input_; }
  void Frame() { Step(kFrame); }
  void Frames(int n) { Steps(n, kFrame); }

private:
  engine::InputService* input_ = nullptr;
};
