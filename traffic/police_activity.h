#pragma once
// PoliceActivity: what makes a traffic car a police car. Each physics step
// it sets the car's acceleration and cruising speed by its state:
//
//   Approaching     a car from the front cruises slowly until the player
//                   closes in; a car from behind races up to the player
//   KeepDistance    escorts: holds a set distance ahead of the player at the
//                   player's speed for lifeTime seconds
//   WaitingMyTurn   a car of a group follows behind until its turn comes
//   GoAway          drops back (time over for the escort) or races ahead
//                   (the player's time is up)
//   CanBeDestroyed  out of the play: the spawner takes it off the road
//
// It also steers round obstacles ahead (a ray, then a lane change to the
// clear side), and is destroyed when the player scrapes its side, rams it in
// nitro, or touches a road-block car (an interceptor) at all. An
// interceptor only sits across its lane with its siren on until the player
// is past.
//
// A group of three comes from behind, placed 10, 50 and 90 m back, with
// turns 2, 1 and 0: the farthest escorts first and hands over to the next
// when it leaves ("ActivateNextPoliceCar" to the run controller's object).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace engine
class EnemiesManager;
class OpponentDynamics;
class PlayerDynamics;

class PoliceActivity : public engine::Component {
  ENGINE_COMPONENT(PoliceActivity)
public:
  enum class EnemyState : int { Approaching = 0, KeepDistance = 1, GoAway = 2, CanBeDestroyed = 3, WaitingMyTurn = 4 };
  enum class EnterStyle : int { FromBehind = 0, FromFront = 1 };

  // Speeds (km/h) and accelerations of the states.
  static constexpr float kFromFrontAcc = 5.0f, kFromFrontSpeed = 140.0f;
  static constexpr float kFromBehindAcc = 15.0f, kFromBehindSpeed = 380.0f;
  static constexpr float kDropBackAcc = 70.0f, kDropBackSpeed = 50.0f;
  static constexpr float kTimeOverAcc = 90.0f, kTimeOverSpeed = 280.0f;
  static constexpr float kCatchUpAcc = 20.0f, kCatchUpSpeed = 380.0f;
  // Contact normals at least this sideways are a scrape along the side.
  static constexpr float kSideScrape = 0.9f;

  // ---- editor data (the template) ----
  ObjectsPool::ObjectType behaviour = ObjectsPool::ObjectType::Police;
  float clampSpeedAt = 300.0f;
  EnterStyle enterStyle = EnterStyle::FromBehind;
  float keepDistance = 30.0f;
  float lifeTime = 12.0f;
  engine::Ref<engine::GameObject> policeLights;
  engine::Ref<engine::GameObject> shadow;

  // ---- state ----
  std::vector<float> badAssBackupValues;
  float badAssRayCastTime = 0.3f;
  float badAssRayCastTimer = -1.0f;
  engine::Ref<EnemiesManager> enemiesManager;
  engine::Ref<OpponentDynamics> opponentK;
  engine::Ref<PlayerDynamics> playerKin;
  engine::Ref<engine::Rigidbody> rb;
  uint32_t ignoreLayers = 0;
  bool isChangingLane = false;
  int isMyTurn = 0;
  bool isNowSuperable = false;
  float lifeTimer = -1.0f;
  engine::Ref<engine::ParticleSystem> policeLightsParticles;
  engine::Ref<engine::AudioSource> policeSound;
  EnemyState state = EnemyState::Approaching;

  EnemyState State() const { return state; }
  bool CanBeDestroyed() const { return state == EnemyState::CanBeDestroyed; }
  int MyTurn() const { return isMyTurn; }
  void SetMyTurn(int turn) { isMyTurn = turn; }
  bool LightsOn() const { return lightsOn_; }
  bool Destroyed() const { return destroyed_; }

  // Enters the escort, when the car is ahead of the player and still on its
  // way in (a car that has left for good is not called back).
  void ActivatePolice();
  void DectivatePolice();
  // Runs one step of the state machine (the physics step calls it).
  void Step(float dt);

  // ---- messages ----
  void Initialize(bool fromMessage);
  void InitializeDistance(int index);
  void OnActivatePolice() { ActivatePolice(); }
  void OnChangeLaneEnd() { isChangingLane = false; }
  void ResetBadAss();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFixedStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

private:
  PlayerDynamics* Player();
  OpponentDynamics* Car();
  EnemiesManager* Manager();
  void SetDrive(float acceleration, float speedKmh);
  void SetLights(bool on);
  void GoAway(float acceleration, float speedKmh);
  void LeavePlay();
  void HandOver();
  void Probe();
  void Destroy(bool tellTheLevel);
  void FindParts();

  bool lightsOn_ = false;
  bool destroyed_ = false;
  // Set once the car's end has been told to the police schedule, so a car
  // removed twice (destroyed, then taken off the road) counts once.
  bool ended_ = false;
};
