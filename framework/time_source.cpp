/*
 * Keeps game time by subtracting the accumulated paused time from the engine's real time and
 * measuring the gap between steps. Pause and Resume move a counter, and only the outermost pair
 * records times and runs the hooks. The master clock is recognised by asking TimeManager, and it
 * alone also sets the global time scale and notifies the manager.
 */
#include "framework/time_source.h"

#include <algorithm>

#include "engine/core/time.h"
#include "framework/time_manager.h"

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

TimeSource::TimeSource() = default;

bool TimeSource::IsMaster() const {
  // Instance can create the manager when none exists, and returns null once quitting with no live
  // one; no clock counts as master then.
  TimeManager* manager = TimeManager::Instance();
  return manager != nullptr && manager->MasterSource().get() == this;
}

void TimeSource::SetTimeMultiplier(float value) {
  timeMultiplier = std::max(value, 0.0f);
  if (IsMaster()) engine::Time::SetTimeScale(timeMultiplier);
}

void TimeSource::Pause() {
  if (pauseCounter == 0 && !lockPause) {
    lockPause = true;
    lastPauseTime = Now();
    if (IsMaster()) {
      engine::Time::SetTimeScale(0.0f);
      TimeManager::OnGamePaused();
    }
    OnPause();
    lockPause = false;
  }
  // Counted after the hooks, so IsPaused still reads false inside them; lockPause is what stops a
  // nested Pause from starting over.
  ++pauseCounter;
}

void TimeSource::Resume() {
  --pauseCounter;
  if (pauseCounter != 0) return;
  // Paused at 10 s and resumed at 14 s, this adds 4, which Update then subtracts from real time.
  totalPauseTime += Now() - lastPauseTime;
  if (IsMaster()) {
    engine::Time::SetTimeScale(timeMultiplier);
    TimeManager::OnGameResumed();
  }
  OnResume();
}

void TimeSource::Reset() {
  const float now = Now();
  // If the clock is reset while paused, the coming Resume counts only the pause time after the
  // reset.
  lastPauseTime = now;
  totalPauseTime = 0.0f;
  realTime = now;
  totalTime = 0.0f;
  deltaTime = 0.0f;
  timeMultiplier = 1.0f;
}

void TimeSource::Update() {
  if (pauseCounter > 0) return;
  // A fresh clock still has realTime 0, so its first step is one whole clamp.
  const float newReal = Now() - totalPauseTime;
  const float elapsed = newReal - realTime;
  // Stores the unclamped time, so whatever the clamp cuts off is dropped rather than caught up in
  // later steps.
  realTime = newReal;
  // A 0.5 s gap with multiplier 2 gives 2 * 1/12, about 0.167 s.
  deltaTime = timeMultiplier * std::min(elapsed, maxDeltaTime);
  totalTime += deltaTime;
}
