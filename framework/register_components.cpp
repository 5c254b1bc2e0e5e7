/*
 * Adds five framework component types to the engine's component registry, one template call per
 * type, so another component that scene files name needs its own call here.
 */
#include "framework/register_components.h"

#include "engine/core/component_type.h"
#include "framework/finite_state_machine.h"
#include "framework/game_core.h"
#include "framework/managers_root.h"
#include "framework/objects_pool.h"
#include "framework/time_manager.h"

void RegisterFrameworkComponents() {
  engine::ComponentRegistry::Register<FiniteStateMachine>();
  engine::ComponentRegistry::Register<TimeManager>();
  engine::ComponentRegistry::Register<ManagersRoot>();
  engine::ComponentRegistry::Register<ObjectsPool>();
  engine::ComponentRegistry::Register<GameCore>();
}
