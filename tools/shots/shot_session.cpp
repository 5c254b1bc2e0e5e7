/*
 * Keeps one engine on a clock that moves only when Frames advances it, so game time does not
 * depend on how long drawing takes. The constructor makes the engine and registers the components;
 * Open then adds the window, the services and the scene. Open has to come before Shot, because it
 * finds the render service that takes the request.
 */
#include "tools/shots/shot_session.h"

#include <cstdio>

#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"

ShotSession::ShotSession(const std::string& who, const std::string& folder, int width, int height, uint64_t seed)
    : who_(who), folder_(folder), width_(width), height_(height) {
  engine::EngineConfig config;
  config.clock = &clock_;
  config.seeded = true;
  config.seed = seed;
  engine_ = std::make_unique<engine::Engine>(config);
  RegisterGameComponents();
}

// Defined here, where Engine is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
ShotSession::~ShotSession() = default;

bool ShotSession::Open(const std::string& scene) {
  std::string error;
  engine::WindowConfig windowConfig;
  windowConfig.width = width_;
  windowConfig.height = height_;
  windowConfig.hidden = true;
  std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig, &error);
  if (!window) {
    std::fprintf(stderr, "%s: no window: %s\n", who_.c_str(), error.c_str());
    return false;
  }
  ServiceSetup setup;
  setup.window = std::move(window);
  InstallServices(*engine_, std::move(setup));
  render_ = engine_->GetService<engine::RenderService>();
  if (!engine_->scenes().LoadNow(engine_->scenes().BuildIndexOf(scene))) {
    std::fprintf(stderr, "%s: the scene '%s' could not be loaded\n", who_.c_str(), scene.c_str());
    return false;
  }
  return true;
}

void ShotSession::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    clock_.Advance(1.0 / 60.0);
    engine_->Tick();
  }
}

void ShotSession::Shot(const std::string& name) {
  const std::string path = folder_ + "/" + name;
  if (render_ != nullptr) render_->RequestScreenshot(path);
  Frames(1);
  std::printf("%s\n", path.c_str());
}
