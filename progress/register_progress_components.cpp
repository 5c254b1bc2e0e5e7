/*
 * Hands four component types to the engine's registry by template argument, so a further progress
 * component needs its own include and Register line here.
 */
#include "progress/register_progress_components.h"

#include "engine/core/component_type.h"
#include "progress/fuel_man.h"
#include "progress/rank_man.h"
#include "progress/sounds_man.h"
#include "progress/ui_rank_item.h"

void RegisterProgressComponents() {
  engine::ComponentRegistry::Register<FuelMan>();
  engine::ComponentRegistry::Register<RankMan>();
  engine::ComponentRegistry::Register<SoundsMan>();
  engine::ComponentRegistry::Register<UIRankItem>();
}
