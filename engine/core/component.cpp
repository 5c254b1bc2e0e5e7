/*
 * Passes a component's calls on to its game object and to the engine's routine service, with the
 * component itself as the routines' owner.
 */
#include "engine/core/component.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() { Kill(); }

Transform& Component::transform() const { return go_->transform(); }

const std::string& Component::name() const { return go_->name(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again, or any value after destruction, does nothing, so SyncComponent
  // runs only on a real change.
  if (destroyed_ || enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject::SyncComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The null test must come before activeInHierarchy, which is called through the pointer.
  if (destroyed_ || go_ == nullptr || !go_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + (go_ ? go_->name() : std::string()) +
               "' is inactive!");
    return {};
  }
  return go_->engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (go_ != nullptr && handle) go_->engine().routines().Stop(this, handle);
}

void Component::StopAllRoutines() {
  if (go_ != nullptr) go_->engine().routines().StopAll(this);
}

}  // namespace engine
