/*
 * Static calls read and write the TimeState of whichever engine is current at that moment; nothing
 * is cached here. Real time is the exception, worked out at the call from InputRecording or the
 * engine's clock.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/input_recording.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
// Summed as a double and narrowed only on return: near 100000 seconds a float moves in steps of
// about 0.008.
float Time::time() { return static_cast<float>(T().gameTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
  // Read the clock itself, not the frame's reading: real-time waits and the
  // game's own clocks measure time spent inside a frame too.
  if (const std::optional<double> t = InputRecording::ClockAtCall()) return *t;
  // Subtracting startReal makes this count from engine start: a clock at 105.5 with a start of 100
  // gives 5.5. The InputRecording value above is returned without that subtraction.
  Engine& e = Engine::Current();
  return e.clock().Now() - e.time().startReal;
}

float Time::timeScale() { return T().timeScale; }

void Time::SetTimeScale(float scale) {
  // Zero passes, which is how a game pauses. NaN needs the isfinite test because it compares false
  // with everything.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Warning("Time scale must be a finite value of 0 or more; ignored");
    return;
  }
  T().timeScale = scale;
}

float Time::fixedDeltaTime() { return T().fixedDeltaTime; }

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    Log::Warning("The physics step length must be above 0; ignored");
    return;
  }
  T().fixedDeltaTime = seconds;
}

float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
uint64_t Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }

void Time::SetMaximumDeltaTime(float seconds) {
  // Refused without a warning, unlike the other setters; the old cap stays.
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  T().maximumDeltaTime = seconds;
}

}  // namespace engine
