#pragma once
// TimeSource: a pausable, scalable game clock driven by real time.
//
// The endless mode measures gameplay time with these clocks instead of the
// engine's frame time. Each frame the TimeManager steps every registered
// clock; a step is the real time since the previous step, clamped to
// maxDeltaTime *before* the multiplier is applied, so one slow frame can
// never throw the game forward by more than a twelfth of a second.
//
// Pausing is reference counted (the pause page, the save-me page and the
// platform's pause notice can overlap). Real time spent paused is kept out of
// the clock, so resuming does not produce a large step. The master clock
// (TimeManager's) also drives the engine's global time scale.

class TimeSource {
public:
  TimeSource();
  virtual ~TimeSource() = default;
  TimeSource(const TimeSource&) = delete;
  TimeSource& operator=(const TimeSource&) = delete;

  float TotalTime() const { return totalTime; }
  // The last step, already scaled; 0 while paused.
  float DeltaTime() const { return pauseCounter > 0 ? 0.0f : deltaTime; }
  // Reads 0 while paused, whatever is stored.
  float TimeMultiplier() const { return pauseCounter > 0 ? 0.0f : timeMultiplier; }
  // Negative values are stored as 0. On the master clock the global time
  // scale follows at once, even while paused.
  void SetTimeMultiplier(float value);
  bool IsPaused() const { return pauseCounter > 0; }
  // True when this is TimeManager's master clock.
  bool IsMaster() const;

  void Pause();
  // No lower bound: an unmatched Resume drives the count below 0, and later
  // Pause calls only bring it back towards 0.
  void Resume();
  // Restarts the clock at 0 from now. The pause count and the clamp are kept.
  void Reset();
  // One step; does nothing while paused.
  void Update();

  // Called when the clock really pauses / resumes (not on nested calls).
  virtual void OnPause() {}
  virtual void OnResume() {}

private:
  float lastPauseTime = 0.0f;
  float totalPauseTime = 0.0f;
  float realTime = 0.0f;
  float totalTime = 0.0f;
  float deltaTime = 0.0f;
  float timeMultiplier = 1.0f;
  int pauseCounter = 0;
  float maxDeltaTime = 1.0f / 12.0f;
  // Set only while the pause actions of a first Pause run, so a Pause made
  // from inside them (a receiver of "OnPause", say) only counts.
  bool lockPause = false;
};
