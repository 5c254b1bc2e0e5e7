#pragma once
// PassangerMove: on a passenger. Enabled as a pick-up it walks the
// passenger along its path to the active truck's enter point and, at the
// truck's boarding volume ("enterPassanger"), gets in; enabled as a drop it
// gets out and walks away after 1.5 s. A cut-scene switches passengers on
// (and for a drop first puts them at the truck's exit point).
//
// PassengerDoor: the boarding volume. It stays at the active player's enter
// point, so whichever truck is driven, its door is where passengers go.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class Animator;
class GameObject;
}

class PassangerMove : public engine::Component {
  ENGINE_COMPONENT(PassangerMove)
public:
  engine::Ref<engine::GameObject> endPosition;
  float movingSpeed = 1.5f;  // the path follower's speed is what counts
  engine::Ref<engine::GameObject> Passanger;
  engine::Ref<engine::Animator> animator;
  Vector3G saveRotation;
  bool isDropPassanger = false;

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
  // The end of the boarding animation: the passenger is inside.
  void disbaleme();
  bool boarded() const { return boarded_; }
  bool arrived() const { return arrived_; }

private:
  engine::GameObject* Body() const;
  void Freeze();
  engine::Routine WalkOffSoon();
  engine::Routine InsideSoon();
  bool boarded_ = false;
  bool arrived_ = false;
};

class PassengerDoor : public engine::Component {
  ENGINE_COMPONENT(PassengerDoor)
public:
  void OnLateUpdate() override;
};
