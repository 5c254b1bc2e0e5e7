#pragma once
// An engine on a manual clock with a real renderer on an offscreen window.
// Tests that need GL skip (with the reason) only when no GL 3.3 context can
// be made at all on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "test_support/engine_fixture.h"

class GlFixture : public EngineFixture {
public:
  struct Frame;

protected:
  void SetUp() override {
    // The offscreen driver needs no X server; an explicit choice (x11 under
    // Xvfb) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::RegisterRenderComponents();
    engine::RenderSettings::Reset();
    EngineFixture::SetUp();
    std::string error;
    engine::WindowConfig config;
    config.width = Width();
    config.height = Height();
    auto window = engine::Window::Create(config, &error);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context on this machine: " << error;
    auto service = std::make_unique<engine::RenderService>(std::move(window));
    render_ = service.get();
    engine().AddService(std::move(service));
    ASSERT_TRUE(render_->drawing()) << "the renderer did not start";
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::RenderSettings::Reset();
  }
  virtual int Width() const { return 1280; }
  virtual int Height() const { return 720; }

  engine::RenderService& render() { return *render_; }
  std::string OutPath(const std::string& name) const { return std::string(TEST_BINARY_DIR) + "/" + name; }

public:
  struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Mean colour of a block, 0..255.
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
      std::array<double, 3> sum{0, 0, 0};
      int n = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++n;
        }
      }
      for (double& s : sum) s /= n > 0 ? n : 1;
      return sum;
    }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  };

protected:
  Frame Read() {
    Frame f;
    EXPECT_TRUE(render_->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }

private:
  engine::RenderService* render_ = nullptr;
};
