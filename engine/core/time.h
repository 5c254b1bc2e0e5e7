#pragma once
// Frame time as the game sees it. One instance lives in the Engine and is
// advanced at the start of every frame; `Time::` reads the current engine's.
//
// - real time: seconds since the engine started, from the real clock; runs
//   while the game is paused.
// - unscaled delta: real frame time, capped at maximumDeltaTime.
// - scaled delta and game time: unscaled delta times the global time scale.
// - physics: a fixed step driven by an accumulator on scaled time; at time
//   scale 0 no steps run. At most maxStepsPerFrame steps run per frame and
//   the rest of the backlog is dropped, so a slow frame cannot make physics
//   jump or spiral.

#include <cstdint>

namespace engine {

struct TimeState {
  double realTime = 0.0;      // seconds since start, real clock
  double startReal = 0.0;     // clock reading at start
  double lastReal = 0.0;      // clock reading at the previous frame
  double gameTime = 0.0;      // scaled seconds since start
  double unscaledTime = 0.0;  // sum of unscaled deltas
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxStepsPerFrame = 8;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;  // scaled time at the current or last physics step
  bool inFixedStep = false;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
};

// Static accessors over the current engine's TimeState.
class Time {
public:
  static float deltaTime();
  static float unscaledDeltaTime();
  // Inside a physics step this is the step length, as game code expects.
  static float smoothDeltaTime() { return deltaTime(); }
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  // Values of 0 or below (or not finite) are refused with a warning: a zero
  // step length must never reach the physics solver.
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static bool inFixedTimeStep();
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
