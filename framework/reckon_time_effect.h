#pragma once
// ReckonTimeEffect: slow motion. A queue of timed ramps, each moving the
// master clock's multiplier - and with it the global time scale and the
// physics step - from one factor to another. Ramps run front first, one
// after another, timed on the effect's own clock, which slow motion does not
// slow but a pause stops. The last ramp's end factor stays in force.
//
// The run controller adds it to its object; nothing in the endless mode
// queues ramps yet, it is there for slow-motion moments to use.
//
// Two guards the plain arithmetic lacks: a ramp of duration 0 or less jumps
// to its end factor at once, and the physics step is always the step from
// before the first ramp times the current factor - so a ramp queued while
// the game is already slowed cannot leave the step shortened for good - and
// is never set to 0 (at factor 0 the time scale stops physics anyway).

#include <deque>
#include <memory>

#include "framework/singleton.h"
#include "framework/time_source.h"

class ReckonTimeEffect : public Singleton<ReckonTimeEffect> {
  ENGINE_COMPONENT(ReckonTimeEffect)
public:
  class InterpEffect {
  public:
    float duration = 0.0f;
    float timeFactorStart = 1.0f;
    float timeFactorEnd = 1.0f;
    float startTime = 0.0f;  // the effect clock's total time at creation
    std::shared_ptr<::TimeSource> timesource;
    float prevFixedDeltaTime = 0.02f;  // the physics step at factor 1

    // Starts now on `clock`; `baseFixedDeltaTime` is the physics step at
    // factor 1.
    InterpEffect(float duration, float timeFactorStart, float timeFactorEnd, std::shared_ptr<::TimeSource> clock,
                 float baseFixedDeltaTime);
    // Sets the master clock's multiplier and the physics step for now; true
    // once the ramp is over.
    bool Update();
    // t x c / d + b.
    static float InterpLinear(float t, float b, float c, float d);
  };

  std::deque<InterpEffect> interpEffects;
  std::shared_ptr<::TimeSource> myTimeSource;
  float baseFixedDeltaTime = -1.0f;

  const std::shared_ptr<::TimeSource>& TimeSource();

  void AddInterpEffect(float duration, float timeFactorStart, float timeFactorEnd);
  // Drops the queue and ramps from the current multiplier back to 1.
  void ReturnToNormal(float duration);
  // Multiplier 1 and the original physics step at once; the queue emptied.
  void RemoveAllInterpEffects();
  // The master clock runs slower than real time (a paused one included).
  bool IsRallenty() const;

  // ---- messages ----
  void OnPause();
  void OnResume();

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

private:
  void NoteBaseStep();
};
