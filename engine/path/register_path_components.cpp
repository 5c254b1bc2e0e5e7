/*
 * Hands the three path component types to ComponentRegistry one after another, so that scene files
 * can name them.
 */
#include "engine/path/register_path_components.h"

#include "engine/core/component_type.h"
#include "engine/path/path.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"

namespace engine {

void RegisterPathComponents() {
  ComponentRegistry::Register<Path>();
  ComponentRegistry::Register<PathFollower>();
  ComponentRegistry::Register<WheelSpinner>();
}

}  // namespace engine
