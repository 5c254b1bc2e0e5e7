#include "run/register_run_components.h"

#include "engine/core/component_type.h"
#include "progress/register_progress_components.h"
#include "run/checkpoint_placer.h"
#include "run/endless_run_starter.h"
#include "run/game_play.h"
#include "run/run_hud.h"

void RegisterRunComponents() {
  RegisterProgressComponents();
  engine::ComponentRegistry::Register<GamePlay>();
  engine::ComponentRegistry::Register<CheckpointPlacer>();
  engine::ComponentRegistry::Register<RunHud>();
  engine::ComponentRegistry::Register<EndlessRunStarter>();
}
