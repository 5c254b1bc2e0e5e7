#pragma once
// An engine on a manual clock with the framework's component types
// registered, and the process-wide application settings put back after
// each test.

#include "engine/core/application.h"
#include "framework/register_components.h"
#include "test_support/engine_fixture.h"

class FrameworkFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFrameworkComponents();
  }
  void TearDown() override {
    engine::Application::SetPlatform(engine::Platform::Desktop);
    engine::Application::SetRunInBackground(false);
    EngineFixture::TearDown();
  }
};
