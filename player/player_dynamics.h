#pragma once
// PlayerDynamics: the endless mode's player car. The car runs forward on its
// own toward a top speed set by its upgrade levels, nitro and drafting; the
// player only picks one of 11 lanes. Each physics step it steers its body
// toward the chosen lane's centre and pushes it forward, both by velocity
// changes. It turns contacts into front hits (speed lost, a sideways knock,
// a forced lane step) or side scrapes, runs the shield, nitro and
// collision-protection states, counts the distance driven, notices driving
// against the traffic, coasts to a stop once the time has run out, and hands
// its state to a car that replaces it.
//
// Lanes are taken across the road token under the car: lane i lies at the
// token's trasversal coordinate c(i) = 0.15 i - 0.75 (w/2 c(i) metres from
// the centre line), and the car keeps within 8 m of the centre line. On the
// straight road at x = 0 that is the lane x = w/2 c(i) and the clamp to
// [-8, 8]; on a bend the lanes bend with the road.
//
// Once the time is up the car brakes with its own acceleration and the run
// ends when it has all but stopped (below kStopSpeed); reaching a
// checkpoint before that puts it back on the throttle.
//
// Who talks to it: the run controller (start, nitro, shield, car swap, end
// of time, resurrection), the keys and the touch buttons (lane changes), the
// traffic (shielded hits, side hits), the chase camera and the draft
// detector read it.

#include "engine/core/component.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "framework/car_id.h"
#include "framework/message_args.h"
#include "math/vector3g.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
template <class T, class Erased>
class FieldSet;
}  // namespace engine
class EndlessPlayer;
class Mark;
class PlayerBackwash;

class PlayerDynamics : public engine::Component {
  ENGINE_COMPONENT(PlayerDynamics)
public:
  // The upgrade levels a car has when it is bought.
  struct PlayerGameData {
    int maxAcceleration = 0;
    int maxMaxSpeed = 0;
    int maxResistance = 0;
    int maxNitroSpeed = 0;

    static void Declare(engine::FieldSet<PlayerGameData, PlayerGameData>& f);
  };

  enum class PlayerDataType : int { Acceleration = 0, MaxSpeed = 1, Resistance = 2, nitroSpeed = 3 };

  static constexpr int kLaneCount = 11;
  static constexpr int kMiddleLane = kLaneCount / 2;
  // Forward speed below which a car whose time is up has stopped, m/s.
  static constexpr float kStopSpeed = 1.0f;
  // Half the width the car keeps to around the road's centre line, m.
  static constexpr float kMaxLateral = 8.0f;
  static constexpr float kStartSpeedKmh = 20.0f;
  // Contacts whose normal points this much up or down are the road, not traffic.
  static constexpr float kGroundNormalY = 0.7f;

  PlayerDynamics();

  // ---- state (in the order the car keeps it) ----
  bool firstFrame = true;
  engine::Ref<EndlessPlayer> playerData;
  engine::Ref<engine::GameObject> cameraRef;
  bool inputLeft = false;
  bool inputRight = false;
  bool isStopping = false;
  bool isDead = false;
  float avoidFrequentCollisionTime = -1.0f;
  int prevLane = kMiddleLane;
  float distance = 0.0f;
  Vector3G startDistance;
  float maxSpeed = 0.0f;
  bool backupShieldOn = false;
  float backupPlayerMass = 100.0f;
  bool shieldOn = false;
  bool nitroActive = false;
  bool backwashOn = false;
  bool draftOn = false;
  float nitroRatio = 0.0f;
  bool goOneLaneDx = false;
  bool goOneLaneSx = false;
  bool isOnLane = true;
  int isChangingLane = -1;
  bool wrongDirection = false;
  float nitroSpeed = 420.0f;
  float playerOldSpeed = 0.0f;
  Vector3G prevVel;
  int currentLane = kMiddleLane;
  float timeLostForHit = -1.0f;
  bool _stateInNitro = false;
  float collisionPosition = 0.0f;
  float backwardDistance = 0.0f;
  engine::Ref<PlayerBackwash> playerBackwash;
  float keepSpeedTimer = -1.0f;
  float collisionProtectionTimer = -1.0f;
  engine::Ref<engine::Rigidbody> rb;

  // ---- editor data (the car template) ----
  PlayerGameData playerGData;
  bool analogicInput = false;
  CarId carId = CarId::None;
  int forceOnLane = -1;
  float speedReductionHit = 0.5f;
  bool justStarted = false;
  // The collider that turns pass-through in nitro; the first collider of
  // the car (not "FlyCollider") when unset.
  engine::Ref<engine::Collider> carCollider;

  // ---- tuning (serialized, but the first frame puts the values in force) ----
  float minSideAccRatio = 1.5f;
  float maxSideAccRatio = 1.5f;
  float laneDelta = 0.5f;
  float laneDelta2 = 0.1f;
  float startSideAccLane = 400.0f;
  float endSideAccLane = 4800.0f;
  float planeSideAcc = 180.0f;
  float planeSideAcc2 = 40.0f;
  float sideAcc = 180.0f;
  float sideAcc2 = 40.0f;
  float forwardAcc = 15.0f;
  float forwardAccNitro = 75.0f;
  float nitroSpeedMin = 0.5f;
  float nitroSpeedMax = 0.15f;
  float forwardAccMin = 15.0f;
  float forwardAccMax = 25.0f;
  float maxSpeedMin = 250.0f;
  float maxSpeedMax = 350.0f;
  float resistanceMin = 0.5f;
  float resistanceMax = 0.15f;
  float grip = 16.0f;
  float rotCoeff = 0.01f;
  float maxSpeedInc = 0.0f;
  float limitMaxSpeed = 420.0f;
  float initialMaxSpeed = 250.0f;
  float backwardAcc = -75.0f;

  // ---- properties ----
  bool IsOnCollisionEffect() const { return timeLostForHit >= 0.0f; }
  bool WrongDirection() const { return wrongDirection; }
  int CurrentLane() const { return currentLane; }
  void SetCurrentLane(int lane) { currentLane = lane; }
  int CurrLaneTraffic() const { return currentLane / 2; }
  float ForwardAcceleration() const { return forwardAcc; }
  float Distance() const { return distance; }
  const Vector3G& StartDistance() const { return startDistance; }
  Vector3G TokenTangent() const;
  float TokenTrasversal() const;
  bool PlayerIsDead() const { return isDead; }
  void SetPlayerIsDead(bool dead) { isDead = dead; }
  bool PlayerIsStopping() const { return isStopping; }
  void SetPlayerIsStopping(bool stopping) { isStopping = stopping; }
  // Forward (z) velocity, m/s; 0 without a body.
  float Speed() const;
  bool NitroActive() const { return nitroActive; }
  bool ShieldOn() const { return shieldOn; }
  bool BackwashOn() const { return backwashOn; }
  bool DraftOn() const { return draftOn; }
  void SetDraftOn(bool on) { draftOn = on; }
  // The top speed, km/h.
  float CurrentSpeed() const { return maxSpeed; }
  bool IsOnLane() const { return isOnLane; }
  int PrevLane() const { return prevLane; }
  engine::Rigidbody* PlayerRigidbody();
  void SetForceOneLaneDx(bool on) { goOneLaneDx = on; }
  void SetForceOneLaneSx(bool on) { goOneLaneSx = on; }
  void SetKeepSpeedTimer(float seconds) { keepSpeedTimer = seconds; }
  void SetPlayerOldSpeed(float speed) { playerOldSpeed = speed; }
  void SetStateInNitro(bool on) { _stateInNitro = on; }

  // min + (max - min) / 10 x index of the type's tuning pair; 0 for other types.
  float GetDataFromPlayerDataIndex(PlayerDataType type, int index) const;
  // The lane coefficient c(i), -0.75 ... 0.75; lanes outside 0..10 are clamped.
  static float LaneCoefficient(int lane);
  // World x of lane `lane` (of the road's centre line for lane -1) across
  // the token under the car, at the car's z; `fallback` without a token.
  float LaneX(int lane, float fallback) const;
  // World x of the road's centre line at the car, 0 without a token.
  float RoadCentreX() const;

  // ---- operations the run controller calls ----
  // The start countdown: top speed held at 20 km/h until RestoreMaxSpeed.
  void LimitMaxSpeed() { justStarted = true; }
  void RestoreMaxSpeed() { justStarted = false; }
  // The new car of a car swap takes over the old one's top speed, velocity,
  // start of the counted distance and lane.
  void Reset(float initSpeed, const Vector3G& initRBspeed, const Vector3G& newStartDistance, int currLane);
  void ResumeInStoppingState() { isStopping = true; }

  // ---- messages ----
  void OnStartGame();
  void ShiftPlayerForward();
  void OnStartPlayerRun();
  void RaceStarted();
  void OnStartRunning();
  void OnLeftInputDown() { inputLeft = true; }
  void OnLeftInputUp() { inputLeft = false; }
  void OnRightInputDown() { inputRight = true; }
  void OnRightInputUp() { inputRight = false; }
  void OnNitroActive(bool active);
  void OnNitroUpdate(float ratio) { nitroRatio = ratio; }
  void OnShieldActive(bool active);
  void OnEquipBooster(BoosterType type);
  void OnBackwashActive(bool active);
  void OnCollisionProtectionActivation(bool active);
  void OnLateralcollision();
  void OnCheckpointEnter();
  void OnTimeEnded();
  void PlayerIsResurrected();
  void OnReset();
  void OnDead() { isDead = true; }
  void OnGameover();
  void OnChangePlayerCar() {}
  void ActivateDipper();
  void RemovePreviousEffects();

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

private:
  void FetchBody();
  void FetchCollider();
  void SetPassThrough(bool passThrough);
  void PutInForceTuning();
  void SteerInLanes(int step, float x, float dt, float& c);
  void SteerFreely(int step, float x, float dt, float& c);
  float ForwardChange(float vz, float dt) const;
  void EndOfRun();
  void SendToRunController(const engine::MessageName& message) const;
  float Now() const;
};
