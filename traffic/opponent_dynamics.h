#pragma once
// OpponentDynamics: a traffic car (and the driving part of a police car) of
// the endless run. It holds one traffic lane and cruises at its own speed
// (the other way in the oncoming lanes of two-way worlds), may signal with
// blinking arrows and change lanes once ahead of the player - one car at a
// time commits to a change - gets knocked aside or destroyed by contacts,
// and explodes or is squashed when the player rams it in nitro.
//
// The spawner places and resets the cars, drives them each physics step
// (MyFixedUpdate) and removes them; a car links itself into the spawner's
// list of live cars while it is enabled. Police behaviour steers police
// cars through the lane and speed operations here.
//
// Lanes are traffic lanes 0 ... laneCount - 1 across the road token under
// the car (RoadLanes); the outer lanes are the first and the last.

#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "framework/list_node_g.h"
#include "framework/message_args.h"
#include "math/vector3g.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class BoxCollider;
}  // namespace engine
class Mark;
class SpawnManager;

class OpponentDynamics : public ListNodeG<OpponentDynamics> {
  ENGINE_COMPONENT(OpponentDynamics)
public:
  using OpponentId = ::OpponentId;

  // ---- editor data (the car template) ----
  std::vector<engine::Ref<engine::GameObject>> tunnelLights;
  engine::Ref<engine::GameObject> sphereObj;
  OpponentId vehicleId = OpponentId::TrafficGeneric;
  float forwardAcc = 5.0f;           // x 10 m/s^2
  float maxSpeed = 150.0f;           // km/h, with the traffic
  float maxSpeedBackwards = 120.0f;  // km/h, against it
  float grip = 16.0f;
  float sideAcc = 180.0f;
  float sideAcc2 = 40.0f;
  float laneDelta = 0.5f;
  float laneDelta2 = 0.1f;
  float rotCoeff = 0.01f;
  int coinsForCrashNormal = 1;
  float arrowChangeLaneTime = 1.0f;
  float blinkArrowTime = 0.2f;
  float minChangeLaneDistance = 100.0f;
  float maxChangeLaneDistance = 150.0f;

  // Crashes alternate between exploding and squashing, across all cars.
  static inline bool isDestroy = false;

  // ---- properties ----
  bool PlayerIsDead() const { return isDead; }
  int PreviousLane() const { return prevLane; }
  void SetPreviousLane(int lane) { prevLane = lane; }
  bool IsExploded() const { return exploded; }
  void SetIsExploded(bool on) { exploded = on; }
  bool IsBonus() const { return isBonus; }
  void SetIsBonus(bool on) { isBonus = on; }
  void SetLaneDirection(float direction) { forwardDirectionOnLane = direction; }
  float LaneDirection() const { return forwardDirectionOnLane; }
  float MinDistanceFromFromPlayer() const { return minPlayerDistance; }
  // Car z - player z now; 0 without a player.
  float CurrentDistanceFromFromPlayer() const;
  int CurrentLane() const { return _currentLane; }
  // Clamped to the world's lanes.
  void SetCurrentLane(int lane);
  bool IsPoliceCar() const { return isPolice; }
  engine::Rigidbody* OpponentRigidbody() const { return rb.get(); }
  float CurrentMaxSpeed() const { return currentMaxSpeed; }
  // The lane-change plan, for the display of the arrows and for tests.
  int FinalTargetLane() const { return finalTargetLane; }
  bool LaneChosen() const { return laneChoosen; }
  bool CanChangeLane() const { return canChangeLane; }
  bool ArrowsBlinking() const { return beginArrowBlink; }
  int BlinkArrowSide() const { return blinkArrowSide; }
  bool MovementBegun() const { return beginMovement; }
  bool IsChangingLane() const { return isChangingLane; }
  bool IsChangingLaneCollision() const { return isChangingLaneCollision; }
  float BackCollisionTime() const { return backCollisionTime; }
  float SideAcc() const { return sideAcc; }
  // True while a squash is shrinking the car.
  bool IsSquashing() const { return squashTimer >= 0.0f; }

  // ---- operations ----
  void MyFixedUpdate();
  void OnReset();
  void OnResetVehicle();
  void OnStartGame();
  void OnDead() { isDead = true; }
  void ActiveSuperDipper(int pCurrLane);
  void OnChangeLaneDipper();
  void ChangeLaneForRoadWorks();
  void OnPauseChangeLaneUpdate();
  void OnChangeLanePolice(int deltaLane);
  void SetupPoliceParameters(float forwardAccel, float maxspeed);
  void OnLateralcollision();
  void OnPlayerWithShieldCollison(engine::Collider* other);
  void OnActivateLights(bool active);
  void OnOpponentDestroyed();
  void CarDestroy();
  void carDestroyByScale();
  void DestroyVehicle(engine::Collider* other);
  // Plans a lane change for when the car comes within its distance of the
  // player (a reset does it for one car in five on one-way roads).
  void PlanLaneChangeAhead();
  // The planned lane change's pieces, public for the spawner and tests.
  void ResetChangeLane();
  void EndChangeLane();
  // Whether lane `lane` is clear ahead by the probe ray.
  bool LaneProbeClear(int lane) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

private:
  SpawnManager* Spawner();
  engine::GameObject* PlayerObject();
  engine::Rigidbody* PlayerBody();
  float Now() const;
  float FixedDt() const;
  // `slope` (when given) gets the lane's sideways slope there, dx/dz.
  float LaneWorldX(int lane, float* slope = nullptr);
  void PlanLaneChange();
  void RunLaneChangePlan(float dt);
  void BlinkArrows(float dt);
  void ShowArrow(int side, bool shown);
  int WalkLanes(int side);
  bool LaneIsFree(int lane);
  void MoveToLane(int lane);
  void RegisterMission(MissionType type);
  void BroadcastDestroyed();
  // Knocked one lane toward `dir` (+1 right, -1 left), with the push.
  void KnockAside(float dir, float now);
  // Whether the car's lane lies on `side` of it (+1 right, -1 left).
  bool HeadingToward(float side);
  void HitEffects(const Vector3G& contactPoint, const Vector3G& offset);
  void SetColliderEnabled(bool on);
  Vector3G BoxSize() const;

  engine::Ref<SpawnManager> spawnManager;
  engine::Ref<engine::GameObject> playerRef;
  engine::Ref<engine::Rigidbody> playerBody;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::BoxCollider> box;
  engine::Ref<engine::GameObject> arrowLeft;
  engine::Ref<engine::GameObject> arrowRight;
  engine::Ref<Mark> roadHint;
  bool isDead = false;
  float lastCollisionTime = -1.0f;
  float lastLateralCollisionTime = -1.0f;
  float lastFxCollisionTime = -1.0f;
  int prevLane = 0;
  Vector3G startPosition;
  bool isChangingLane = false;
  bool isChangingLaneCollision = false;
  float backCollisionTime = -1.0f;
  float backupSideAcc = 180.0f;
  bool exploded = false;
  bool isBonus = false;
  float forwardDirectionOnLane = 1.0f;
  uint32_t ignoreLayers = 0;
  float minPlayerDistance = std::numeric_limits<float>::max();
  bool canChangeLane = true;
  bool laneAlreadyChanged = true;
  bool laneChoosen = false;
  bool forceChangeLane = true;
  int finalTargetLane = -1;
  bool beginArrowBlink = false;
  bool beginMovement = false;
  float changeLaneArrowTimer = -1.0f;
  float blinkArrowTimer = -1.0f;
  int blinkArrowSide = 1;
  float changeLaneDistance = -1.0f;
  float changeLaneTime = -1.0f;
  int _currentLane = 0;
  bool isPolice = false;
  float currentMaxSpeed = 150.0f;
  // Timers of the destruction, on real time (frame by frame, no routine).
  float colliderOffTimer = -1.0f;
  float squashTimer = -1.0f;
  float squashStartHeight = 1.0f;
  float deactivateTimer = -1.0f;
};
