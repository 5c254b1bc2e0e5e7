#pragma once
// PlayerController: on every player object of every role (each truck, each
// person on foot, each helicopter). It reacts to the route's trigger volumes
// by their tags, keeps the player's headlights, body and cut-scene camera,
// and places, freezes and attaches the player when control changes hands.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
class Rigidbody;
class VehicleFollowCamera;
class Animator;
class AudioSource;
}  // namespace engine

class PlayerController : public engine::Component {
  ENGINE_COMPONENT(PlayerController)
public:
  engine::Ref<engine::GameObject> confettiParticles, headlights;
  engine::Ref<engine::VehicleFollowCamera> truckFollowCamera;
  float Distance = 8.0f, hight = 3.5f, tpsOffsety = 1.0f;
  bool isChangeBehavior = false;
  int BehaviorIndex = 0;
  engine::Ref<engine::GameObject> PlayertpsChildTransform, cutsceneCamera;
  engine::Ref<engine::Animator> doorOpenCloseAnimator;
  engine::Ref<engine::GameObject> enterPosition, exitPosition;
  engine::Ref<engine::Rigidbody> rb;
  bool enterGate = false;
  engine::Ref<engine::Animator> animator;
  bool isChangeXrotationValue = false;
  float xMini = -60.0f, xMax = 60.0f;
  bool isUsedFireparttcles = false;
  engine::Ref<engine::GameObject> fireParticles;
  float fireParticlesMiniSpeed = 5.0f, FireparticlesMaxSpeed = 20.0f, FireParticlesSpeed = 2.0f;
  bool headlighton = false, seatBeltCheck = false, isFire = false;

  void OnEnable() override;
  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void headlightsControls();
  void DoorOpenClose(const std::string& paraName);
  void setParents(engine::GameObject* parent, bool ischangecameraValue, float camDistance);
  void setPosition(engine::GameObject* position, bool Iskinatic);
  void SetFireFighter();
  void EnableDisableCutSceneCamera(bool state);
  // The water jet (the fire-fighter's hose).
  void StartFireParticles();
  void StopFireParticles();

  // The body frozen (kinematic) or free; nothing happens without a body.
  void SetFrozen(bool frozen);
  bool frozen() const;
  // Moves the player there, standing still: a placement never keeps the
  // speed it had.
  void PlaceAt(const Vector3G& position, const QuaternionG& rotation);

private:
  engine::Routine SelectBehaviourSoon();
  engine::Tween jetTween_;
};
