#pragma once
// BonusActivity: a collectable on the endless road - coins and special
// coins, magnet, shield, nitro and fuel cans, and the carriers that make the
// player's car fly or board a truck. The player's car (or an object tagged
// "BonusSpecialTrigger") collects it by touching its trigger: a pickup flash
// at the car, "OnBonusCollected" through the level root, and the bonus goes
// back to its pool. Until then it rolls forward at its own speed, bobs, and
// a coin flies into the car when the magnet is on and it comes within reach.
//
// The spawner places and resets it ("ResetBonus" with its lane) and moves
// it each physics step (MyFixedUpdate); it links itself into the spawner's
// list of live bonuses while enabled.

#include "engine/core/object.h"
#include "framework/list_node_g.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"
#include "math/vector3g.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine
class Mark;
class PlayerDynamics;
class SpawnManager;

class BonusActivity : public ListNodeG<BonusActivity> {
  ENGINE_COMPONENT(BonusActivity)
public:
  using BonusData = ::BonusData;

  // ---- editor data (the template) ----
  bool IsFlyPlayer = false;
  bool IsLoadPlayer = false;
  bool nonPoolObject = false;
  float bonusSpeed = 125.0f;  // km/h forward
  float verticalSpeed = 0.0f;  // bobbing rate, rad/s; 0: none
  int coinsGiven = 0;
  // The kind this bonus is when no spawner recorded one.
  ObjectsPool::ObjectType bonusType = ObjectsPool::ObjectType::BonusCoin;

  float verticalDistance = 0.2f;
  float magnetMovementDuration = 0.3f;
  float magnetRadius = 25.0f;

  // ---- state ----
  bool MagnetActivated() const { return magnetActivated; }
  bool SlowingDown() const { return activateSlowingDown; }
  bool IsInRoadWorks() const { return isInRoadWorks; }
  // Standing still in a road-works lane; setting it stops the bonus.
  void SetIsInRoadWorks(bool on);
  bool Resetted() const { return resetted; }
  float ForwardSpeed() const { return forwardSpeed; }
  // The kind the bonus was placed as.
  ObjectsPool::ObjectType SpawnedType() const;

  void MyFixedUpdate();
  void ResetBonus(int lane);
  void OnChangePlayerCar();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider* other) override;

private:
  void FindPlayer();
  SpawnManager* Spawner();
  void Collect(engine::GameObject* collector);
  Vector3G Position() const;
  void MoveTo(const Vector3G& p);
  float MasterTime() const;

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Rigidbody> playerRb;
  engine::Ref<PlayerDynamics> playerKinematics;
  engine::Ref<engine::GameObject> playerRef;
  engine::Ref<SpawnManager> spawnManager;
  engine::Ref<Mark> roadHint;
  Vector3G startPosition;
  float startTime = 0.0f;
  Vector3G startMagnetPoint;
  float startMagnetTime = 0.0f;
  bool magnetActivated = false;
  bool activateSlowingDown = false;
  bool resetted = false;
  bool isInRoadWorks = false;
  float forwardSpeed = 0.0f;  // m/s
};
