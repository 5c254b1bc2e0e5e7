#pragma once
// Drives the engine demo's car through the action layer, the way a player
// would: throttle on, steer for the yellow zone, through it, round again.
// Used by the headless demo and by tests.

namespace engine {
class Engine;
}

class EngineDemoAutopilot {
public:
  // Call once per frame, before the engine's frame.
  void Drive(engine::Engine& engine);
  float distance() const { return distance_; }

private:
  bool passedZone_ = false;
  float distance_ = 0.0f;
  bool havePrevious_ = false;
  float lastX_ = 0.0f, lastZ_ = 0.0f;
};
