#pragma once
// ChangeControls: a switch trigger on the route that hands control to
// another role (truck, on foot, helicopter) when a player touches it, with
// the placement, stance, attachment and freezing its settings ask for.

#include "career/control_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

class ChangeControls : public engine::Component {
  ENGINE_COMPONENT(ChangeControls)
public:
  controlType changeControls = controlType::CarControls;
  bool isDisableCurrentPlayer = false;
  bool isDisableAllPlayers = false;
  bool isEnableControls = false;
  bool isusedChangeControlsPosition = false;
  bool isLockedTpsplayerControls = false;
  bool isGetFromPlayer = false;
  bool isFireButtonControls = false;
  bool isKinaticfalse = false;
  bool isKinatictrue = false;
  bool isEnableMiniMapOnDisable = false;
  bool isChangeParticle = false;
  bool isEnableCutSceneCamera = false;
  bool isEnableHeliFirebtn = false;
  bool isshowMessageOnDisable = false;
  int messageIndex = 0;
  bool isSetCameraVale = false;
  float distanceCamera = 5.0f;
  engine::Ref<engine::GameObject> PositionForChangeController;
  bool isUsedcontrolsIndex = false;
  int index = 0;
  engine::UiEventList onTrigerEnter;
  bool isShowTargetArrowThis = false;
  // Ours: switch on the first contact only (a switch the new player stands
  // in, such as the fire truck's basket, must not fire again under it).
  bool switchOnce = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider* other) override;

  // The switch itself (also run by the delayed path).
  void Switch();

private:
  engine::Routine PointArrowSoon();
  engine::Routine DelayedSwitch(engine::Ref<engine::GameObject> touching, float delay);
  bool switched_ = false;
};
