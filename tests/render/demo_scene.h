#pragma once
// A small town by a road, built in code: rolling grass, a curved road, 200
// box buildings in a pastel palette, trees, a sun and, at night, street
// lamps, lit windows and car head lights. Shared by the offscreen tests and
// the frame-rate benchmark.

#include "engine/core/engine.h"

namespace demo {

struct DemoOptions {
  bool night = false;
  int buildings = 200;
  bool particles = true;
};

// The plain case: a 400 m grass plane, 200 coloured boxes in rows either
// side of the view, a sun and the sky.
engine::GameObject* BuildBoxField(engine::Engine& engine);

// Builds into the engine's active scene (making one if there is none) and
// returns the camera's object.
engine::GameObject* BuildDemoScene(engine::Engine& engine, const DemoOptions& options = {});

}  // namespace demo
