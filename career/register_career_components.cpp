/*
 * Fills the engine's component registry with the career's component types in one pass, so that
 * scene data can name them. Types that have a header of their own are mostly listed directly,
 * while some groups are added by helper functions that keep their own lists. The code holds no
 * state and makes no choices: each line stands for one type or one group.
 */
#include "career/register_career_components.h"

#include "career/arrow_controller.h"
#include "career/auto_typing.h"
#include "career/career_icons.h"
#include "career/change_controls.h"
#include "career/check_points.h"
#include "career/cut_scene_controller.h"
#include "career/delivery_van.h"
#include "career/door_handler.h"
#include "career/effect_lifetime.h"
#include "career/truck_door.h"
#include "career/fire_controls.h"
#include "career/lift_controller.h"
#include "career/parking_points.h"
#include "career/passanger_move.h"
#include "career/traffic_controller.h"
#include "engine/timeline/register_timeline_components.h"
#include "career/envirnment_controller.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_builder.h"
#include "career/level_controller.h"
#include "career/level_small_parts.h"
#include "career/level_ui_parts.h"
#include "career/scaling_object.h"
#include "career/kerb_assist.h"
#include "career/siren_light_controller.h"
#include "career/route_step.h"
#include "career/controls_hint.h"
#include "career/player_controller.h"
#include "career/route_marker.h"
#include "engine/core/component_type.h"
#include "engine/ui/ui_operations.h"

// Has to run before the first scene that names one of these types is loaded. A new component class
// needs its line here as well as its ENGINE_DEFINE_COMPONENT, since defining the class does not
// add it to this list.
void RegisterCareerComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GameManager>();
  ComponentRegistry::Register<GamePlayscript>();
  ComponentRegistry::Register<AutoTyping>();
  ComponentRegistry::Register<LevelController>();
  ComponentRegistry::Register<PlayerController>();
  ComponentRegistry::Register<ChangeControls>();
  ComponentRegistry::Register<checkPoints>();
  ComponentRegistry::Register<arrowController>();
  ComponentRegistry::Register<EnvirnmentController>();
  // This type and the next three have no header of their own name among the includes, so an
  // include that looks unused may be the one that declares them.
  ComponentRegistry::Register<ChangeMaterialTexture>();
  ComponentRegistry::Register<changeMaterialWithShader>();
  ComponentRegistry::Register<ColorShaderChange>();
  ComponentRegistry::Register<Skybox>();
  ComponentRegistry::Register<RouteStep>();
  ComponentRegistry::Register<LevelBuilder>();
  ComponentRegistry::Register<KerbAssist>();
  ComponentRegistry::Register<ParkingPoints>();
  ComponentRegistry::Register<doorHandler>();
  ComponentRegistry::Register<Gateopen>();
  ComponentRegistry::Register<DeliveryVan>();
  ComponentRegistry::Register<trafficController>();
  ComponentRegistry::Register<CutSceneController>();
  ComponentRegistry::Register<EnableObjectAfterDelay>();
  ComponentRegistry::Register<PassangerMove>();
  ComponentRegistry::Register<PassengerDoor>();
  ComponentRegistry::Register<LiftController>();
  ComponentRegistry::Register<FireControls>();
  ComponentRegistry::Register<BulletFire>();
  ComponentRegistry::Register<DestroyEnemy>();
  ComponentRegistry::Register<TruckDoor>();
  ComponentRegistry::Register<EffectLifetime>();
  ComponentRegistry::Register<RouteMarker>();
  ComponentRegistry::Register<ControlsHint>();
  // The timeline components belong to the engine, yet they are registered along with the career's
  // own.
  engine::RegisterTimelineComponents();
  // These two calls add groups of types, so a part missing from the list here may be registered
  // inside one of them.
  RegisterLevelUiParts();
  RegisterLevelSmallParts();
  ComponentRegistry::Register<SirenLightController>();
  ComponentRegistry::Register<ScalingObjectFromEnvirnment>();
  RegisterCareerIcons();
}
