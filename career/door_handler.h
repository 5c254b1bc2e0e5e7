#pragma once
// doorHandler: a door or a gate. A door fires its animator's "open" or
// "close" when shown; a gate (on the rotating trigger volume tagged "gate",
// with its model as a child) swings to its open angles when a player comes
// in and back to its closed angles 3 s after the player has left.
// Gateopen: lets other moving things (a delivery van leaving a yard) open a
// gate once, the first time they are inside its volume; they never close it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "math/vector3g.h"

namespace engine {
class Animator;
}

class doorHandler : public engine::Component {
  ENGINE_COMPONENT(doorHandler)
public:
  engine::Ref<engine::Animator> dooranimator;
  bool isOpenDoor = false;
  bool isCloseDoor = false;
  bool isGate = true;
  float GateSpeed = 1.0f;
  Vector3G openGateValue{0, 90, 0};
  Vector3G closeGateValue{0, 0, 0};

  void OnEnable() override;
  void OpenGate();
  void CloseGate();
  // Opening (or open) and not yet closing.
  bool isOpen() const { return open_; }

private:
  engine::Routine CloseSoon();
  void Swing(const Vector3G& angles);
  engine::Tween swing_;
  engine::RoutineHandle closing_;
  bool open_ = false;
};

class Gateopen : public engine::Component {
  ENGINE_COMPONENT(Gateopen)
public:
  bool enterGate = false;
  void OnTriggerStay(engine::Collider* other) override;
};
