#include "traffic/register_traffic_components.h"

#include "engine/core/component_type.h"
#include "traffic/bonus_activity.h"
#include "traffic/effect_activity.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/spawn_manager.h"
#include "traffic/spawnable_object.h"

void RegisterTrafficComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<OpponentDynamics>();
  ComponentRegistry::Register<SpawnManager>();
  ComponentRegistry::Register<SpawnableObjectType>();
  ComponentRegistry::Register<BonusActivity>();
  ComponentRegistry::Register<EffectActivity>();
}
