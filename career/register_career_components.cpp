#include "career/register_career_components.h"

#include "career/arrow_controller.h"
#include "career/auto_typing.h"
#include "career/career_icons.h"
#include "career/change_controls.h"
#include "career/check_points.h"
#include "career/cut_scene_controller.h"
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
#include "career/siren_light_controller.h"
#include "career/route_step.h"
#include "career/controls_hint.h"
#include "career/player_controller.h"
#include "career/route_marker.h"
#include "engine/core/component_type.h"
#include "engine/ui/ui_operations.h"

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
  ComponentRegistry::Register<ChangeMaterialTexture>();
  ComponentRegistry::Register<changeMaterialWithShader>();
  ComponentRegistry::Register<ColorShaderChange>();
  ComponentRegistry::Register<Skybox>();
  ComponentRegistry::Register<RouteStep>();
  ComponentRegistry::Register<LevelBuilder>();
  ComponentRegistry::Register<ParkingPoints>();
  ComponentRegistry::Register<doorHandler>();
  ComponentRegistry::Register<Gateopen>();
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
  engine::RegisterTimelineComponents();
  RegisterLevelUiParts();
  RegisterLevelSmallParts();
  ComponentRegistry::Register<SirenLightController>();
  ComponentRegistry::Register<ScalingObjectFromEnvirnment>();
  RegisterCareerIcons();

  using engine::UiOperations;
  using G = GamePlayscript;
  UiOperations::Register<G>("OkBtnPressed", &G::OkBtnPressed);
  UiOperations::Register<G>("StartEnginPressed", &G::StartEnginPressed);
  UiOperations::Register<G>("PausebtnPressed", &G::PausebtnPressed);
  UiOperations::Register<G>("ResumeBtnPressed", &G::ResumeBtnPressed);
  UiOperations::Register<G>("Restartbtn", &G::Restartbtn);
  UiOperations::Register<G>("homebtnpressed", &G::homebtnpressed);
  UiOperations::Register<G>("nextbtnpressed", &G::nextbtnpressed);
  UiOperations::Register<G>("headlightbtnpressed", &G::headlightbtnpressed);
  UiOperations::Register<G>("sirenLoopButonPressed", &G::sirenLoopButonPressed);
  UiOperations::Register<G>("busHorn", &G::busHorn);
  UiOperations::Register<G>("SeatBeltPressed", &G::SeatBeltPressed);
  UiOperations::Register<G>("ResponePositonPlayer", &G::ResponePositonPlayer);
  UiOperations::Register<G>("resetPlayer", &G::resetPlayer);
  UiOperations::Register<G>("LiftUpBtnPressed", &G::LiftUpBtnPressed);
  UiOperations::Register<G>("LiftDownBtnPressed", &G::LiftDownBtnPressed);
  UiOperations::Register<G>("FireBtnPointerDown", &G::FireBtnPointerDown);
  UiOperations::Register<G>("FireBtnPointerUp", &G::FireBtnPointerUp);
  UiOperations::Register<doorHandler>("OpenGate", &doorHandler::OpenGate);
  UiOperations::Register<doorHandler>("CloseGate", &doorHandler::CloseGate);
  UiOperations::Register<PassangerMove>("disbaleme", &PassangerMove::disbaleme);
  UiOperations::Register<BulletFire>("FireBullet", &BulletFire::FireBullet);
  using S = ScalingObjectFromEnvirnment;
  UiOperations::Register<S>("startToEndScale", &S::startToEndScale);
  UiOperations::Register<S>("backtoEndScale", &S::backtoEndScale);
  UiOperations::Register<trafficController>("PauseResumeTireMovement", &trafficController::PauseResumeTireMovement);
  UiOperations::Register<G>("EnableDisableControls", static_cast<void (G::*)(bool)>(&G::EnableDisableControls));
  UiOperations::Register<G>("enableMiniMap", &G::enableMiniMap);
  UiOperations::Register<G>("activeFaidinout", &G::activeFaidinout);
  UiOperations::Register<G>("CutSceneCanvas", &G::CutSceneCanvas);
  UiOperations::Register<G>("tutPanelSetting", &G::tutPanelSetting);
  UiOperations::Register<AutoTyping>("IngameMessageOkPressed", &AutoTyping::IngameMessageOkPressed);
  UiOperations::Register<LevelController>("EnableCutScenes", &LevelController::EnableCutScenes);
  UiOperations::Register<EnvirnmentController>("ChangeMaterial", &EnvirnmentController::ChangeMaterial);
  UiOperations::Register<LevelController>("DisableAllLevelObjects", &LevelController::DisableAllLevelObjects);
  UiOperations::Register<LevelController>("EnableAllLevelObjects", &LevelController::EnableAllLevelObjects);
  UiOperations::Register<PlayerController>("headlightsControls", &PlayerController::headlightsControls);
  UiOperations::Register<PlayerController>("DoorOpenClose", &PlayerController::DoorOpenClose);
  UiOperations::Register<arrowController>("setTarget", &arrowController::setTarget);
}
