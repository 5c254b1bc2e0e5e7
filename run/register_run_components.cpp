#include "run/register_run_components.h"

#include "engine/core/component_type.h"
#include "progress/register_progress_components.h"
#include "run/checkpoint_placer.h"
#include "run/game_play.h"

void RegisterRunComponents() {
  RegisterProgressComponents();
  engine::ComponentRegistry::Register<GamePlay>();
  engine::ComponentRegistry::Register<CheckpointPlacer>();
}
