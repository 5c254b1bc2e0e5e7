/*
 * Drives the master clock's multiplier and the physics step through a queue of ramps. Each frame
 * OnUpdate runs the front ramp, which works out its factor from the time elapsed on the effect's
 * own clock, applies it, and is dropped once it reports that it is over. The physics step from
 * before the first ramp is recorded once and handed to each ramp, so steps are scaled from that
 * base and not from an already scaled value.
 */
#include "framework/reckon_time_effect.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/time.h"
#include "framework/messages.h"
#include "framework/time_manager.h"

ENGINE_DEFINE_COMPONENT(ReckonTimeEffect)

namespace {
TimeSource* Master() {
  TimeManager* manager = TimeManager::Instance();
  return manager != nullptr ? manager->MasterSource().get() : nullptr;
}
}  // namespace

void ReckonTimeEffect::Declare(engine::ComponentDecl<ReckonTimeEffect>& d) {
  d.Handle<&ReckonTimeEffect::OnPause>(msg::OnPause);
  d.Handle<&ReckonTimeEffect::OnResume>(msg::OnResume);
}

// ---- one ramp ----

ReckonTimeEffect::InterpEffect::InterpEffect(float duration, float timeFactorStart, float timeFactorEnd,
                                             std::shared_ptr<::TimeSource> clock, float baseFixedDeltaTime)
    : duration(duration),
      timeFactorStart(timeFactorStart),
      timeFactorEnd(timeFactorEnd),
      startTime(clock ? clock->TotalTime() : 0.0f),
      timesource(std::move(clock)),
      prevFixedDeltaTime(baseFixedDeltaTime) {}

float ReckonTimeEffect::InterpEffect::InterpLinear(float t, float b, float c, float d) { return t * c / d + b; }

bool ReckonTimeEffect::InterpEffect::Update() {
  // Without a clock the elapsed time equals the duration, so the ramp ends on its first update.
  const float elapsed = timesource ? timesource->TotalTime() - startTime : duration;
  // Held at the end factor once the time is up (a ramp that waited behind
  // another may start late), and a ramp with no duration is over at once.
  float factor = timeFactorEnd;
  if (duration > 0.0f && elapsed < duration) {
    // From 1 to 0.2 over 2 seconds, 0.5 seconds in: 1 + 0.5 * (0.2 - 1) / 2 = 0.8. With a base
    // step of 0.02 the physics step becomes 0.016.
    factor = timeFactorStart + std::max(elapsed, 0.0f) * (timeFactorEnd - timeFactorStart) / duration;
  }
  factor = std::max(factor, 0.0f);
  ::TimeSource* master = Master();
  if (master != nullptr) master->SetTimeMultiplier(factor);
  const float step = factor * prevFixedDeltaTime;
  if (step > 0.0f) engine::Time::SetFixedDeltaTime(step);
  if (elapsed >= duration || !(duration > 0.0f)) {
    if (master != nullptr) master->SetTimeMultiplier(timeFactorEnd);
    return true;
  }
  return false;
}

// ---- the queue ----

const std::shared_ptr<TimeSource>& ReckonTimeEffect::TimeSource() {
  // Made on first use by whichever caller comes first, so a ramp can be queued or a pause handled
  // before OnFirstFrame.
  if (!myTimeSource) {
    myTimeSource = std::make_shared<::TimeSource>();
    // From now, so its first step is a frame and not a whole clamp.
    myTimeSource->Reset();
    if (TimeManager* manager = TimeManager::Instance()) manager->AddSource(myTimeSource);
  }
  return myTimeSource;
}

void ReckonTimeEffect::OnFirstFrame() { TimeSource(); }

void ReckonTimeEffect::OnDestroy() {
  if (!interpEffects.empty()) RemoveAllInterpEffects();
  if (myTimeSource) {
    if (TimeManager* manager = TimeManager::Instance()) manager->RemoveSource(myTimeSource.get());
  }
}

void ReckonTimeEffect::NoteBaseStep() {
  // A negative value means not recorded yet. Later calls must not overwrite it, as the current
  // step may already be scaled by a ramp.
  if (baseFixedDeltaTime < 0.0f) baseFixedDeltaTime = engine::Time::fixedDeltaTime();
}

void ReckonTimeEffect::AddInterpEffect(float duration, float timeFactorStart, float timeFactorEnd) {
  NoteBaseStep();
  // The ramp takes its start time here, when queued, so time spent waiting behind another ramp
  // counts towards its duration.
  interpEffects.emplace_back(duration, timeFactorStart, timeFactorEnd, TimeSource(), baseFixedDeltaTime);
}

void ReckonTimeEffect::ReturnToNormal(float duration) {
  NoteBaseStep();
  interpEffects.clear();
  ::TimeSource* master = Master();
  // Starting from the multiplier in force avoids a jump in speed when a ramp is cut short.
  const float current = master != nullptr ? master->TimeMultiplier() : 1.0f;
  interpEffects.emplace_back(duration, current, 1.0f, TimeSource(), baseFixedDeltaTime);
}

void ReckonTimeEffect::RemoveAllInterpEffects() {
  // Inside the class the plain name TimeSource means the method, so the type needs the leading
  // colons.
  if (::TimeSource* master = Master()) master->SetTimeMultiplier(1.0f);
  if (baseFixedDeltaTime > 0.0f) engine::Time::SetFixedDeltaTime(baseFixedDeltaTime);
  interpEffects.clear();
}

bool ReckonTimeEffect::IsRallenty() const {
  ::TimeSource* master = Master();
  return master != nullptr && master->TimeMultiplier() < 1.0f;
}

void ReckonTimeEffect::OnPause() { TimeSource()->Pause(); }
void ReckonTimeEffect::OnResume() { TimeSource()->Resume(); }

void ReckonTimeEffect::OnUpdate() {
  if (interpEffects.empty()) return;
  ::TimeSource* master = Master();
  // While the master clock is paused no ramp may touch its multiplier or the physics step.
  if (master != nullptr && master->IsPaused()) return;
  if (interpEffects.front().Update()) interpEffects.pop_front();
}
