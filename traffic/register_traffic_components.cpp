/*
 * Hands the traffic component classes to the engine's ComponentRegistry, one templated call per
 * type, and keeps no state of its own. A new component needs both the include that declares its
 * class and a Register line below; the include alone registers nothing.
 */
#include "traffic/register_traffic_components.h"

#include "engine/core/component_type.h"
#include "traffic/auto_move_and_rotate.h"
#include "traffic/bonus_activity.h"
#include "traffic/effect_activity.h"
#include "traffic/enemies_manager.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/run_object.h"
#include "traffic/police_activity.h"
#include "traffic/road_block_activity.h"
#include "traffic/rotation_around.h"
#include "traffic/seek_player_activity.h"
#include "traffic/spawn_manager.h"
#include "traffic/spawnable_object.h"

void RegisterTrafficComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<OpponentDynamics>();
  ComponentRegistry::Register<SpawnManager>();
  ComponentRegistry::Register<SpawnableObjectType>();
  ComponentRegistry::Register<BonusActivity>();
  ComponentRegistry::Register<EffectActivity>();
  ComponentRegistry::Register<AutoMoveAndRotate>();
  ComponentRegistry::Register<RunObject>();
  // RunObjectManager and ExplosionActuate have no header of their own: run_object.h declares them
  // beside RunObject, so that one include serves three of these calls.
  ComponentRegistry::Register<RunObjectManager>();
  ComponentRegistry::Register<ExplosionActuate>();
  ComponentRegistry::Register<AutoMoveAndRotatescripts>();
  ComponentRegistry::Register<TriggerAutoMoveAndRotate>();
  ComponentRegistry::Register<EnemiesManager>();
  ComponentRegistry::Register<PoliceActivity>();
  ComponentRegistry::Register<SeekPlayerActivity>();
  ComponentRegistry::Register<RoadBlockActivity>();
  ComponentRegistry::Register<RotationAround>();
}
