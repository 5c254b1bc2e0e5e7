#pragma once
// GameManager: the level scene's registry. Every career component finds the
// level's controller, the active player, the cameras and the other
// single-instance pieces through it. One per level scene; `instance` reads
// empty once that scene is gone.

#include "career/control_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class VehicleFollowCamera;
class OrbitCamera;
class HeliFollowCamera;
class MinimapView;
}  // namespace engine

class GamePlayscript;
class AutoTyping;
class LevelController;
class PlayerController;
class arrowController;
class LiftController;
class EnvirnmentController;

class GameManager : public engine::Component {
  ENGINE_COMPONENT(GameManager)
public:
  static GameManager* instance() { return instance_.get(); }

  engine::Ref<GamePlayscript> gameplay;
  engine::Ref<AutoTyping> autotyping;
  engine::Ref<engine::VehicleFollowCamera> truckFollowCamera;
  engine::Ref<engine::OrbitCamera> tpsCamera;
  // The helicopter's own follow camera; the registry keeps it with the others
  // so the active role's camera is the one that is on.
  engine::Ref<engine::HeliFollowCamera> heliCamera;
  engine::Ref<engine::GameObject> changeParticle;
  engine::Ref<LevelController> currentlevel;
  engine::Ref<PlayerController> playerController;
  controlType controltype = controlType::CarControls;
  engine::Ref<LiftController> liftcontroller;
  engine::Ref<engine::MinimapView> minimaprender;
  engine::Ref<EnvirnmentController> envirnmentconroller;
  engine::Ref<arrowController> arrowControl;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

private:
  static engine::Ref<GameManager> instance_;
};
