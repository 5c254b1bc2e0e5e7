/*
 * Steps the registered clocks each frame and turns application pause and focus notices into
 * changes of the master clock's pause count. The two notices are tracked by separate flags, so
 * each adds at most one pause and the clock runs again only when both are undone. When the master
 * really pauses or resumes, it calls back into the static methods here, which broadcast to the
 * level root.
 */
#include "framework/time_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"

ENGINE_DEFINE_COMPONENT(TimeManager)

void TimeManager::Declare(engine::ComponentDecl<TimeManager>& d) { d.Field("manageFocus", &TimeManager::manageFocus); }

// masterSource is declared before sources in the class, so it already exists when it is copied
// into the list as the first clock stepped.
TimeManager::TimeManager() : masterSource(std::make_shared<TimeSource>()), sources{masterSource} {}

void TimeManager::OnCreate() {
  appIsPaused = false;
  appIsFocused = true;
}

void TimeManager::AddSource(std::shared_ptr<TimeSource> source) {
  // Null is ignored, but duplicates are kept: add a clock once, or its second step in a frame
  // replaces DeltaTime with the tiny gap since the first.
  if (source) sources.push_back(std::move(source));
}

void TimeManager::RemoveSource(const TimeSource* source) {
  // Matches by address and erases one entry; an unknown pointer changes nothing.
  auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == source; });
  if (it != sources.end()) sources.erase(it);
}

void TimeManager::OnUpdate() {
  for (const std::shared_ptr<TimeSource>& source : sources) source->Update();
}

void TimeManager::OnAppPause(bool pause) {
  // Comparing with the previous state makes repeated notices harmless to the reference count,
  // which needs one Resume per Pause.
  const bool wasPaused = appIsPaused;
  appIsPaused = pause;
  if (pause && !wasPaused) {
    masterSource->Pause();
  } else if (!pause && wasPaused) {
    masterSource->Resume();
  }
}

void TimeManager::OnAppFocus(bool focus) {
  // Returns before appIsFocused is touched, so a notice ignored here leaves no trace for a later
  // one to compare with.
  if (engine::Application::runInBackground() || !manageFocus ||
      engine::Application::platform() == engine::Platform::Android) {
    return;
  }
  const bool wasFocused = appIsFocused;
  appIsFocused = focus;
  if (wasFocused && !focus) {
    masterSource->Pause();
  } else if (!wasFocused && focus) {
    masterSource->Resume();
  }
}

void TimeManager::OnGamePaused() {
  // With no level root there is nobody to tell, and the clock's pause still stands.
  if (engine::GameObject* root = LevelRootLink::Object()) {
    engine::BroadcastMessage(root, msg::OnPause, engine::Receivers::Optional);
  }
}

void TimeManager::OnGameResumed() {
  if (engine::GameObject* root = LevelRootLink::Object()) {
    engine::BroadcastMessage(root, msg::OnResume, engine::Receivers::Optional);
  }
}
