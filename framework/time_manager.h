#pragma once
// TimeManager: owner of the endless mode's master clock and of every other
// registered clock, which it steps once per frame before any other per-frame
// update runs. Everything else reads the master as
// TimeManager::Instance()->MasterSource().
//
// It also turns the platform's pause and focus notices into master-clock
// pauses, and tells the level root when the game pauses and resumes
// ("OnPause" / "OnResume", no receiver required).

#include <memory>
#include <vector>

#include "framework/singleton.h"
#include "framework/time_source.h"

class TimeManager : public Singleton<TimeManager> {
  ENGINE_COMPONENT(TimeManager)
public:
  // Ahead of every other per-frame update, so the master DeltaTime is current.
  static constexpr int kExecutionOrder = -1000;

  TimeManager();

  // Editor data: pause the game while the application has no focus.
  bool manageFocus = true;

  const std::shared_ptr<TimeSource>& MasterSource() const { return masterSource; }
  void AddSource(std::shared_ptr<TimeSource> source);
  void RemoveSource(const TimeSource* source);

  // Called by the master clock when it really pauses / resumes.
  static void OnGamePaused();
  static void OnGameResumed();

  void OnCreate() override;
  void OnUpdate() override;
  void OnAppPause(bool pause) override;
  void OnAppFocus(bool focus) override;

private:
  bool appIsPaused = false;
  bool appIsFocused = true;
  // Made with the component rather than at creation, so a clock handed out
  // before the creation hook (an inactive manager) is still the one stepped.
  std::shared_ptr<TimeSource> masterSource;
  std::vector<std::shared_ptr<TimeSource>> sources;
};
