/*
 * Registers the progress and traffic component types through their own functions, then adds
 * GamePlay itself.
 */
#include "run/register_run_components.h"

#include "engine/core/component_type.h"
#include "progress/register_progress_components.h"
#include "run/game_play.h"
#include "traffic/register_traffic_components.h"

void RegisterRunComponents() {
  RegisterProgressComponents();
  RegisterTrafficComponents();
  engine::ComponentRegistry::Register<GamePlay>();
}
