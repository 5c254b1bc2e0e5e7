#pragma once
// One place that knows every service and every component type of the game:
// the executable, the tests and the benchmarks build their engines here, so
// a headless test runs the same services as the window (with the null
// renderer and silent audio).

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_service.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

struct ServiceSetup {
  // With a window: the real renderer draws into it. Without: the null one.
  std::unique_ptr<engine::Window> window;
  bool silent = true;      // no audio device
  // When set, the sound goes here instead (tests: the loopback device).
  std::unique_ptr<engine::AudioService> audio;
  bool readSdlInput = false;  // pump SDL's event queue (needs SDL)
};

// Registers every component type scene files may name. Safe to call again.
void RegisterGameComponents();

// Adds input, physics, tweens, audio, rendering and widgets, in frame order.
void InstallServices(engine::Engine& engine, ServiceSetup setup);

// The resolution the 3D scene is drawn with: `quality` (an
// engine::GraphicsQuality value, from --quality) when given; otherwise the
// player's setting when `followPlayerSetting`, else the full resolution.
void ApplyGraphicsQuality(engine::Engine& engine, std::optional<int> quality, bool followPlayerSetting);
