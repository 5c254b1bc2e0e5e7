/*
 * Moves a road bonus one physics step at a time and pays it out when the player's car touches it.
 * MyFixedUpdate advances it along z, then either pulls a coin towards the car or applies the
 * bobbing height, and MoveTo writes the result. OnTriggerEnter filters the touching object by tag
 * and hands it to Collect, which shows the flash, reports the gain and returns the object to its
 * pool. Pooled objects are reused, so ResetBonus must clear the slowdown, magnet and road-works
 * state left by the previous use.
 */
#include "traffic/bonus_activity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "road/level_root.h"
#include "traffic/road_lanes.h"
#include "traffic/spawn_manager.h"
#include "traffic/spawnable_object.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(BonusActivity)

void BonusActivity::Declare(engine::ComponentDecl<BonusActivity>& d) {
  d.Field("IsFlyPlayer", &BonusActivity::IsFlyPlayer);
  d.Field("IsLoadPlayer", &BonusActivity::IsLoadPlayer);
  d.Field("nonPoolObject", &BonusActivity::nonPoolObject);
  d.Field("bonusSpeed", &BonusActivity::bonusSpeed);
  d.Field("verticalSpeed", &BonusActivity::verticalSpeed);
  d.Field("coinsGiven", &BonusActivity::coinsGiven);
  d.Field("bonusType", &BonusActivity::bonusType);
  d.Field("verticalDistance", &BonusActivity::verticalDistance);
  d.Field("magnetMovementDuration", &BonusActivity::magnetMovementDuration);
  d.Field("magnetRadius", &BonusActivity::magnetRadius);
  d.Handle<&BonusActivity::ResetBonus>(msg::ResetBonus);
  d.Handle<&BonusActivity::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

namespace {

using T = ObjectsPool::ObjectType;
constexpr float kSlowBelowPlayerKmh = 80.0f;
constexpr float kSlowingRate = 80.0f;

bool IsZero(const Vector3G& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Both coin kinds share one flash. T::Count stands for no flash, and Collect tests for it before
// it asks the pools for an effect.
T PickupFor(T type) {
  switch (type) {
    case T::BonusMagnet: return T::PickupMagnet;
    case T::BonusShield: return T::PickupShield;
    case T::BonusNitro: return T::PickupNitro;
    case T::BonusCoin:
    case T::BonusCoinSpecial: return T::PickupCoins;
    case T::BonusGallon: return T::pickupGallon;
    default: return T::Count;  // no flash
  }
}

}  // namespace

void BonusActivity::OnCreate() {
  rb = gameObject()->GetComponent<engine::Rigidbody>();
  forwardSpeed = bonusSpeed * Utils::ToMetersPerSecs;
}

void BonusActivity::OnEnable() {
  if (SpawnManager* s = Spawner()) s->__bonuses.Add(this);
}

void BonusActivity::OnDisable() {
  // Uses the cached reference and not Spawner(), so disabling never starts a scene search. Without
  // a cached spawner there is no list to leave.
  if (SpawnManager* s = spawnManager.get()) s->__bonuses.Remove(this);
}

void BonusActivity::OnFirstFrame() {
  startPosition = transform().localPosition();
  startTime = MasterTime();
}

SpawnManager* BonusActivity::Spawner() {
  // Searched on first need and then cached; while none is found, each call searches again.
  if (!spawnManager) spawnManager = gameObject()->engine().FindObjectOfType<SpawnManager>();
  return spawnManager.get();
}

void BonusActivity::FindPlayer() {
  playerRef = gameObject()->engine().FindWithTag("Player");
  // Cleared before the lookup, so if no player is found the bonus does not go on following the
  // previous car.
  playerRb.reset();
  playerKinematics.reset();
  if (playerRef) {
    playerRb = playerRef->GetComponent<engine::Rigidbody>();
    playerKinematics = playerRef->GetComponent<PlayerDynamics>();
  }
}

void BonusActivity::OnChangePlayerCar() { FindPlayer(); }

float BonusActivity::MasterTime() const {
  TimeManager* tm = TimeManager::Instance();
  // The bobbing start time and its current time must both come from this clock, or their
  // difference would mean nothing.
  return tm != nullptr ? tm->MasterSource()->TotalTime() : engine::Time::time();
}

T BonusActivity::SpawnedType() const {
  const SpawnableObjectType* recorded = gameObject()->GetComponent<SpawnableObjectType>();
  // The type recorded on the object wins over the template's bonusType. Collect uses the result
  // for the flash, the message and the pool, so all three agree.
  return recorded != nullptr ? recorded->type : bonusType;
}

Vector3G BonusActivity::Position() const { return rb ? rb->position() : transform().position(); }

void BonusActivity::MoveTo(const Vector3G& p) {
  if (engine::Rigidbody* body = rb.get(); body != nullptr && body->isKinematic()) {
    body->MovePosition(p);
  } else if (body != nullptr) {
    body->SetPosition(p);
  } else {
    transform().SetPosition(p);
  }
}

// Turning this off does not restore the speed here; the next MyFixedUpdate sets it, at once in
// normal running or through the slowdown formula if that is active.
void BonusActivity::SetIsInRoadWorks(bool on) {
  isInRoadWorks = on;
  if (on) {
    forwardSpeed = 0.0f;
    if (rb && !rb->isKinematic()) rb->SetVelocity(Vector3G::zero);
  }
}

void BonusActivity::ResetBonus(int lane) {
  // The player's token is where the lane search starts.
  if (!playerRef || !playerRef->CompareTag("Player")) FindPlayer();
  // Drops the hint from the last placement, which may belong to a distant stretch of road, so the
  // lane search starts at the player again.
  roadHint.reset();
  Vector3G p = Position();
  p.x = RoadLanes::LaneX(lane, p.z, roadHint, playerKinematics.get());
  // Body and transform are both written: Position() reads the body when there is one, and the two
  // must agree straight after a reset.
  if (rb) rb->SetPosition(p);
  transform().SetPosition(p);
  isInRoadWorks = false;
  magnetActivated = false;
  activateSlowingDown = false;
  resetted = true;
  // Zero marks a pull that has not begun; MyFixedUpdate then records a new start point and time.
  startMagnetPoint = Vector3G::zero;
  startMagnetTime = 0.0f;
  forwardSpeed = bonusSpeed * Utils::ToMetersPerSecs;
}

// ---- each physics step ----

void BonusActivity::MyFixedUpdate() {
  if (!playerRef || !playerRef->CompareTag("Player")) FindPlayer();
  const float dt = engine::Time::fixedDeltaTime();
  Vector3G p = Position();
  const float playerVz = playerRb ? playerRb->velocity().z : 0.0f;
  const float speed = bonusSpeed * Utils::ToMetersPerSecs;

  // Road works stop just the forward travel; the magnet and the bobbing below still apply.
  if (!isInRoadWorks) {
    PlayerDynamics* pk = playerKinematics.get();
    const bool playerStopping = pk != nullptr && (pk->PlayerIsDead() || pk->PlayerIsStopping());
    if (playerStopping) activateSlowingDown = true;
    if (activateSlowingDown) {
      // Slower than the stopping car by 80 km/h, so it still reaches the
      // bonus; never backward, and without overshooting the target.
      const float target = std::max(0.0f, playerVz - kSlowBelowPlayerKmh * Utils::ToMetersPerSecs);
      // Closes a share of the gap to the target each step. The share is capped at 1, so a step of
      // 0.0125 s or longer (0.0125 * 80 = 1) lands on the target at once.
      forwardSpeed += std::min(1.0f, dt * kSlowingRate) * (target - forwardSpeed);
      forwardSpeed = std::max(0.0f, forwardSpeed);
      // The slowdown outlasts the stop that caused it. It ends once the player is no longer
      // stopping and drives at least as fast as the bonus's normal speed, so the bonus does not
      // speed away from a car that is still picking up.
      if (!playerStopping && playerVz >= forwardSpeed && playerVz >= speed) {
        activateSlowingDown = false;
        forwardSpeed = speed;
      }
    } else {
      forwardSpeed = speed;
    }
    p.z += forwardSpeed * dt;
  }

  const T type = SpawnedType();
  const bool coin = type == T::BonusCoin || type == T::BonusCoinSpecial;
  // magnetActivated keeps a pull going after the magnet itself has run out, as long as the coin
  // stays within magnetRadius.
  if (coin && (TrafficLink::Current().MagnetActive() || magnetActivated) && playerRb) {
    const Vector3G target = playerRb->position();
    if ((target - p).magnitude() < magnetRadius) {
      magnetActivated = true;
      const float now = engine::Time::time();
      if (IsZero(startMagnetPoint)) {
        startMagnetPoint = p;
        startMagnetTime = now;
      }
      const float k = std::clamp((now - startMagnetTime) / magnetMovementDuration, 0.0f, 1.0f);
      // Blends from the fixed start point to the car's present position, so the coin ends on a
      // moving car. With the default 0.3 s, k is 0.5 after 0.15 s and the coin is halfway there.
      p = startMagnetPoint + (target - startMagnetPoint) * k;
      MoveTo(p);
      // Leaves before the bobbing, which would overwrite the height of the pull.
      return;
    }
  }
  // The height is worked out from the start height and the elapsed time, not added up, so it
  // cannot drift. A verticalDistance of 0.2 swings from 0.2 below to 0.2 above.
  if (verticalSpeed != 0.0f) {
    // Only the height bobs: the bonus keeps its lane and its way along the road.
    p.y = startPosition.y + verticalDistance * std::sin((MasterTime() - startTime) * verticalSpeed);
  }
  MoveTo(p);
}

// ---- collecting ----

void BonusActivity::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  if (o == nullptr) return;
  // Other traffic can enter the trigger too; without one of these tags the bonus stays on the
  // road.
  if (!o->CompareTag("Player") && !o->CompareTag("BonusSpecialTrigger")) return;
  Collect(o);
}

void BonusActivity::Collect(engine::GameObject* collector) {
  const T type = SpawnedType();
  ObjectsPool* pools = ObjectsPool::Instance();
  const T flash = PickupFor(type);
  if (pools != nullptr && flash != T::Count) {
    const Vector3G offset = collector->transform().forward() * 1.7f + Vector3G::up;
    pools->RequestEffect(collector, offset, flash, false);
  }
  if (LevelRoot* root = LevelRoot::Existing()) {
    BonusData data;
    data.type = static_cast<int>(type);
    data.coinsToGain = coinsGiven;
    engine::BroadcastMessage(root->gameObject(), msg::OnBonusCollected, data, engine::Receivers::Optional);
  }
  SpawnManager* spawner = Spawner();
  if (spawner != nullptr) spawner->Count(&SpawnManager::Stats::bonusesCollected);
  // Flying takes precedence: a bonus with both flags set does not send the truck message.
  if (IsFlyPlayer) {
    engine::SendMessage(collector, msg::FlyPlayer, engine::Receivers::Optional);
  } else if (IsLoadPlayer) {
    engine::SendMessage(collector, msg::LoadPlayerIntoTruck, engine::Receivers::Optional);
  }
  if (!nonPoolObject) {
    // The spawner lets go of the object before the pool gets it back, and this comes last because
    // the steps above still work with the bonus. A bonus marked nonPoolObject skips the return.
    if (spawner != nullptr) spawner->Forget(gameObject());
    if (pools != nullptr) pools->NotifyDestroyingParent(gameObject(), type);
  }
}
