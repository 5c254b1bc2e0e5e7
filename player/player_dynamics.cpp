/*
 * Turns lane choices, upgrade levels and run events into velocity changes on one rigidbody. Most
 * message handlers only set flags, timers and signs, which OnFixedStep reads: it picks the target
 * lane, adds sideways and forward pushes, then checks for the end of the run and the road's edge.
 * OnUpdate measures the distance that the step and the hit code rely on, and OnCollisionEnter
 * answers contacts with the velocity saved at the end of the last step. OnFirstFrame has to set
 * the tuning before upgrade levels are turned into numbers. The sign of forwardAcc carries the
 * throttle state: negative means braking to a stop.
 */
#include "player/player_dynamics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_core.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "framework/time_manager.h"
#include "math/quaterniong.h"
#include "math/utils.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/run_link.h"
#include "player/speed_rules.h"
#include "road/mark.h"

ENGINE_DEFINE_COMPONENT(PlayerDynamics)

namespace {

// Named by nobody in the endless mode's table, but handled all the same.
const engine::Message<bool> kOnBackwashActive{"OnBackwashActive"};
const engine::Message<> kRemovePreviousEffects{"RemovePreviousEffects"};
const engine::Message<> kLimitMaxSpeed{"LimitMaxSpeed"};
const engine::Message<> kResumeInStoppingState{"ResumeInStoppingState"};

// The looks and sounds of the car are its effects' business, and missions
// count lane changes and deaths; a car without them still drives, so these
// need no receiver.
constexpr engine::Receivers kCosmetic = engine::Receivers::Optional;

// Contacts can neither lift nor spin a running car; its heading is written by OnFixedStep from the
// sideways speed instead.
constexpr engine::RigidbodyConstraints kRunning =
    engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Does nothing when there is no level root, so a car outside a level can call it.
void BroadcastToRoot(const engine::MessageName& message, engine::Receivers receivers) {
  if (engine::GameObject* root = LevelRootLink::Object()) engine::BroadcastMessage(root, message, receivers);
}

}  // namespace

void PlayerDynamics::PlayerGameData::Declare(engine::FieldSet<PlayerGameData, PlayerGameData>& f) {
  f.Field("maxAcceleration", &PlayerGameData::maxAcceleration);
  f.Field("maxMaxSpeed", &PlayerGameData::maxMaxSpeed);
  f.Field("maxResistance", &PlayerGameData::maxResistance);
  f.Field("maxNitroSpeed", &PlayerGameData::maxNitroSpeed);
}

// Values loaded for sideAcc, sideAcc2, forwardAcc and initialMaxSpeed last only until
// OnFirstFrame, which overwrites all four. The min/max pairs and limitMaxSpeed are not declared
// here and come from PutInForceTuning.
void PlayerDynamics::Declare(engine::ComponentDecl<PlayerDynamics>& d) {
  d.Field("playerGData", &PlayerDynamics::playerGData);
  d.Field("analogicInput", &PlayerDynamics::analogicInput);
  d.Field("carId", &PlayerDynamics::carId);
  d.Field("forceOnLane", &PlayerDynamics::forceOnLane);
  d.Field("speedReductionHit", &PlayerDynamics::speedReductionHit);
  d.Field("carCollider", &PlayerDynamics::carCollider);
  d.Field("minSideAccRatio", &PlayerDynamics::minSideAccRatio);
  d.Field("maxSideAccRatio", &PlayerDynamics::maxSideAccRatio);
  d.Field("laneDelta", &PlayerDynamics::laneDelta);
  d.Field("laneDelta2", &PlayerDynamics::laneDelta2);
  d.Field("startSideAccLane", &PlayerDynamics::startSideAccLane);
  d.Field("endSideAccLane", &PlayerDynamics::endSideAccLane);
  d.Field("planeSideAcc", &PlayerDynamics::planeSideAcc);
  d.Field("planeSideAcc2", &PlayerDynamics::planeSideAcc2);
  d.Field("sideAcc", &PlayerDynamics::sideAcc);
  d.Field("sideAcc2", &PlayerDynamics::sideAcc2);
  d.Field("forwardAcc", &PlayerDynamics::forwardAcc);
  d.Field("forwardAccNitro", &PlayerDynamics::forwardAccNitro);
  d.Field("grip", &PlayerDynamics::grip);
  d.Field("rotCoeff", &PlayerDynamics::rotCoeff);
  d.Field("maxSpeedInc", &PlayerDynamics::maxSpeedInc);
  d.Field("initialMaxSpeed", &PlayerDynamics::initialMaxSpeed);
  d.Field("backwardAcc", &PlayerDynamics::backwardAcc);

  d.Handle<&PlayerDynamics::OnStartGame>(msg::OnStartGame);
  d.Handle<&PlayerDynamics::ShiftPlayerForward>(msg::ShiftPlayerForward);
  d.Handle<&PlayerDynamics::OnStartPlayerRun>(msg::OnStartPlayerRun);
  d.Handle<&PlayerDynamics::LimitMaxSpeed>(kLimitMaxSpeed);
  d.Handle<&PlayerDynamics::RestoreMaxSpeed>(msg::RestoreMaxSpeed);
  d.Handle<&PlayerDynamics::RaceStarted>(msg::RaceStarted);
  d.Handle<&PlayerDynamics::OnStartRunning>(msg::OnStartRunning);
  d.Handle<&PlayerDynamics::OnLeftInputDown>(msg::OnLeftInputDown);
  d.Handle<&PlayerDynamics::OnLeftInputUp>(msg::OnLeftInputUp);
  d.Handle<&PlayerDynamics::OnRightInputDown>(msg::OnRightInputDown);
  d.Handle<&PlayerDynamics::OnRightInputUp>(msg::OnRightInputUp);
  d.Handle<&PlayerDynamics::OnNitroActive>(msg::OnNitroActive);
  d.Handle<&PlayerDynamics::OnNitroUpdate>(msg::OnNitroUpdate);
  d.Handle<&PlayerDynamics::OnShieldActive>(msg::OnShieldActive);
  d.Handle<&PlayerDynamics::OnEquipBooster>(msg::OnEquipBooster);
  d.Handle<&PlayerDynamics::OnBackwashActive>(kOnBackwashActive);
  d.Handle<&PlayerDynamics::OnCollisionProtectionActivation>(msg::OnCollisionProtectionActivation);
  d.Handle<&PlayerDynamics::OnLateralcollision>(msg::OnLateralcollision);
  d.Handle<&PlayerDynamics::OnCheckpointEnter>(msg::OnCheckpointEnter);
  d.Handle<&PlayerDynamics::OnTimeEnded>(msg::OnTimeEnded);
  d.Handle<&PlayerDynamics::PlayerIsResurrected>(msg::PlayerIsResurrected);
  d.Handle<&PlayerDynamics::ResumeInStoppingState>(kResumeInStoppingState);
  d.Handle<&PlayerDynamics::OnReset>(msg::OnReset);
  d.Handle<&PlayerDynamics::OnDead>(msg::OnDead);
  d.Handle<&PlayerDynamics::OnGameover>(msg::OnGameover);
  d.Handle<&PlayerDynamics::OnChangePlayerCar>(msg::OnChangePlayerCar);
  d.Handle<&PlayerDynamics::ActivateDipper>(msg::ActivateDipper);
  d.Handle<&PlayerDynamics::RemovePreviousEffects>(kRemovePreviousEffects);
}

PlayerDynamics::PlayerDynamics() = default;

// ---- properties and helpers ----

Vector3G PlayerDynamics::TokenTangent() const {
  return playerData ? playerData->TokenTangent() : Vector3G::forward;
}

float PlayerDynamics::TokenTrasversal() const { return playerData ? playerData->TokenTrasversal() : 0.0f; }

float PlayerDynamics::Speed() const { return rb ? rb->velocity().z : 0.0f; }

engine::Rigidbody* PlayerDynamics::PlayerRigidbody() {
  // Looked up on demand, so a caller may ask for the body before the first frame has run.
  FetchBody();
  return rb.get();
}

void PlayerDynamics::FetchBody() {
  if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody>();
}

// An assigned collider wins over the search. If nothing suitable is found the reference stays null
// and the next call searches again.
void PlayerDynamics::FetchCollider() {
  if (carCollider) return;
  std::vector<engine::Collider*> colliders;
  gameObject()->GetComponentsInChildren<engine::Collider>(colliders, true);
  for (engine::Collider* c : colliders) {
    if (c->gameObject()->name() == "FlyCollider") continue;
    carCollider = c;
    return;
  }
}

// A trigger collider overlaps other bodies instead of being stopped by them. Nitro and collision
// protection share this one switch, so whichever ends must check that the other no longer needs
// it.
void PlayerDynamics::SetPassThrough(bool passThrough) {
  FetchCollider();
  if (carCollider) carCollider->SetIsTrigger(passThrough);
}

float PlayerDynamics::Now() const {
  TimeManager* time = TimeManager::Instance();
  return time != nullptr ? time->MasterSource()->TotalTime() : 0.0f;
}

void PlayerDynamics::SendToRunController(const engine::MessageName& message) const {
  if (engine::GameObject* controller = RunLink::Current().RunControllerObject()) {
    engine::SendMessage(controller, message);
  }
}

// Upgrades run in ten equal steps, so index 0 gives the minimum and index 10 the maximum; the
// index is not clamped. With the tuning in force, acceleration level 5 is 14 + 3.6 x 5 = 32, and
// resistance level 5 is 0.75 - 0.07 x 5 = 0.40 s.
float PlayerDynamics::GetDataFromPlayerDataIndex(PlayerDataType type, int index) const {
  auto at = [index](float min, float max) { return min + (max - min) / 10.0f * static_cast<float>(index); };
  switch (type) {
    case PlayerDataType::Acceleration: return at(forwardAccMin, forwardAccMax);
    case PlayerDataType::MaxSpeed: return at(maxSpeedMin, maxSpeedMax);
    case PlayerDataType::Resistance: return at(resistanceMin, resistanceMax);
    case PlayerDataType::nitroSpeed: return at(nitroSpeedMin, nitroSpeedMax);
  }
  // Reached only by a value cast from outside the enum.
  return 0.0f;
}

// Lane 5 gives 0, the centre line, and lane 7 gives 0.15 x 7 - 0.75 = 0.30. The clamp keeps a bad
// lane number on the outermost lane.
float PlayerDynamics::LaneCoefficient(int lane) {
  return 0.15f * static_cast<float>(std::clamp(lane, 0, kLaneCount - 1)) - 0.75f;
}

// Works by projection: the car's position becomes token coordinates, the along-road part l is
// kept, the across-road part is replaced by the lane's, and the result goes back to world space.
// The body's position is preferred to the transform's because the steering acts on the body.
float PlayerDynamics::LaneX(int lane, float fallback) const {
  Mark* token = playerData ? playerData->LastToken() : nullptr;
  if (token == nullptr) return fallback;
  const Vector3G p = rb ? rb->position() : transform().position();
  float l = 0.0f, t = 0.0f;
  token->WorldToToken(p, l, t);
  Vector3G q, tangent;
  // A negative lane asks for coordinate 0, the centre line, which LaneCoefficient could not
  // deliver because it would clamp -1 to lane 0.
  token->TokenToWorld(l, lane < 0 ? 0.0f : LaneCoefficient(lane), q, tangent);
  // Along the lane's line to the car's z (the token may be turned a little).
  if (std::fabs(tangent.z) > 1e-4f) return q.x + (p.z - q.z) * tangent.x / tangent.z;
  // Here the lane runs almost square to z, and sliding along it would divide by nearly zero, so
  // the projected point is used as it is. Otherwise a point at x 2, z 100 with tangent (0.1, 0, 1)
  // and the car at z 103 gives 2 + 3 x 0.1 = 2.3.
  return q.x;
}

float PlayerDynamics::RoadCentreX() const { return LaneX(-1, 0.0f); }

// Replaces the defaults of the member declarations, so it must run before
// GetDataFromPlayerDataIndex reads the ranges. Resistance runs downward on purpose of its use: it
// is the time lost after a front hit, and a higher level loses less.
void PlayerDynamics::PutInForceTuning() {
  sideAcc = 220.0f;
  sideAcc2 = 40.0f;
  nitroSpeedMin = 380.0f;
  nitroSpeedMax = 500.0f;
  forwardAccMin = 14.0f;
  forwardAccMax = 50.0f;
  maxSpeedMin = 233.0f;
  maxSpeedMax = 270.0f;
  resistanceMin = 0.75f;
  resistanceMax = 0.05f;
  limitMaxSpeed = 425.0f;
}

// ---- first frame and frame ----

void PlayerDynamics::OnFirstFrame() {
  // Sized for the world's lane count; a car on a road with no world (a test
  // road, a picture) keeps its size.
  if (GameCore* core = engine::Engine::Current().FindObjectOfType<GameCore>()) {
    const float s = core->CurrScaleValue();
    transform().SetLocalScale(Vector3G(s, s, s));
  }
  FetchBody();
  FetchCollider();
  playerBackwash = gameObject()->GetComponent<PlayerBackwash>();
  cameraRef = engine::Engine::Current().FindWithTag("MainCamera");
  PutInForceTuning();

  // A car with no id, or whose levels cannot be read, drives with the level 0 values: acceleration
  // 14, top speed 233 km/h and nitro speed 380 km/h.
  RunLink::CarLevels levels;
  if (carId != CarId::None && RunLink::Current().ReadCarLevels(carId, levels)) {
    forwardAcc = GetDataFromPlayerDataIndex(PlayerDataType::Acceleration, levels.acceleration);
    initialMaxSpeed = GetDataFromPlayerDataIndex(PlayerDataType::MaxSpeed, levels.maxSpeed);
    nitroSpeed = GetDataFromPlayerDataIndex(PlayerDataType::nitroSpeed, levels.nitroSpeed);
  } else {
    forwardAcc = forwardAccMin;
    initialMaxSpeed = maxSpeedMin;
    nitroSpeed = nitroSpeedMin;
  }

  maxSpeed = initialMaxSpeed;
  distance = 0.0f;
  backupPlayerMass = 100.0f;
  prevLane = currentLane;
  playerData = gameObject()->GetComponent<EndlessPlayer>();

  if (isStopping) {
    // A car swapped in after the time ran out goes on coasting.
    forwardAcc = -std::fabs(forwardAcc);
    // playerOldSpeed is used directly as a z velocity, so it is in m/s, unlike maxSpeed. It is
    // cleared afterwards so that it is spent only once.
    if (rb) rb->SetVelocity(Vector3G(0.0f, 0.0f, playerOldSpeed));
    playerOldSpeed = 0.0f;
  }
  // The nitro is requested from the run controller, not switched on here, and the flag is dropped
  // so that the request goes out once.
  if (_stateInNitro) {
    SendToRunController(msg::ActivateNitro);
    _stateInNitro = false;
  }
}

void PlayerDynamics::OnUpdate() {
  // The first call only clears the flag, so distance and traffic direction are first worked out
  // one update later.
  if (firstFrame) {
    firstFrame = false;
    return;
  }
  RunLink& link = RunLink::Current();
  // Distance is progress along world z, not path length. It keeps counting while the car coasts
  // after the time is up, and holds its last value when play has not started and the car is not
  // stopping.
  if (rb && (link.GameplayStarted() || isStopping)) distance = rb->position().z - startDistance.z;

  // The multiplier is touched only when the direction changes, not on every frame spent against
  // the traffic. Two car lanes share one traffic lane index: lanes 6 and 7 both give 3.
  const bool against = link.IsInWrongDirection(CurrLaneTraffic());
  if (against && !wrongDirection) {
    link.IncreaseWrongDirectionMultiplier();
  } else if (!against && wrongDirection) {
    link.ResetWrongDirectionMultiplier();
  }
  wrongDirection = against;

  // A negative timer means no protection is running. If nitro is active when it expires, the call
  // below leaves the collider pass-through, and the end of the nitro starts the protection afresh.
  if (collisionProtectionTimer >= 0.0f) {
    TimeManager* time = TimeManager::Instance();
    collisionProtectionTimer -= time != nullptr ? time->MasterSource()->DeltaTime() : engine::Time::deltaTime();
    if (collisionProtectionTimer < 0.0f) OnCollisionProtectionActivation(false);
  }
}

// ---- the physics step ----

void PlayerDynamics::SteerInLanes(int step, float x, float dt, float& c) {
  // Signed distance in metres to the target lane's centre. The target moves on only when this is
  // under 0.5, so a held key carries the car across one lane at a time.
  const float e = LaneX(currentLane, x) - x;
  isOnLane = std::fabs(e) < 0.5f;
  int wanted = currentLane;
  if (step > 0 && currentLane < kLaneCount - 1) {
    wanted = currentLane + 1;
  } else if (step < 0 && currentLane > 0) {
    wanted = currentLane - 1;
  }
  // isChangingLane remembers the lane where the change began, or -1. The change is reported when
  // no further lane is wanted, not when the car arrives: holding right from lane 5 until the
  // target is 7, then letting go, reports |5 - 7| = 2. Reaching the outermost lane with the key
  // still held reports it too.
  if (isChangingLane < 0 && wanted != currentLane) {
    isChangingLane = currentLane;
  } else if (isChangingLane >= 0 && wanted == currentLane) {
    const int moved = std::abs(isChangingLane - currentLane);
    if (engine::GameObject* root = LevelRootLink::Object()) {
      engine::BroadcastMessage(root, msg::OnLaneChanged, moved, kCosmetic);
    }
    isChangingLane = -1;
  }
  // While the car sits on its lane with no key down, prevLane and currentLane are equal; they
  // differ only during a change. OnLateralcollision relies on this to know whether there is a lane
  // to return to.
  if (isOnLane) {
    prevLane = currentLane;
    currentLane = wanted;
  } else if (wanted == prevLane) {
    currentLane = wanted;  // turning back to the lane just left
  }
  // The sideways strength grows with the car's z, from minSideAccRatio at startSideAccLane to
  // maxSideAccRatio at endSideAccLane. Between 400 and 4800 the halfway mark is z = 2600. A zero
  // span skips the division and uses the full ratio.
  const float z = rb->position().z;
  const float span = endSideAccLane - startSideAccLane;
  const float ramp = span != 0.0f ? std::clamp((z - startSideAccLane) / span, 0.0f, 1.0f) : 1.0f;
  const float ratio = minSideAccRatio + (maxSideAccRatio - minSideAccRatio) * ramp;
  // A strong push far from the centre, a weak one close to it and none within laneDelta2, so the
  // car settles instead of swinging about the line. At 2 m off, with ratio 1.5, sideAcc 220 and a
  // 0.02 s step, c is 6.6 m/s.
  if (std::fabs(e) > laneDelta) {
    c = dt * Sign(e) * ratio * sideAcc;
  } else if (std::fabs(e) > laneDelta2) {
    c = dt * Sign(e) * ratio * sideAcc2;
  } else {
    c = 0.0f;
  }
}

// Free steering aims at the outermost lane on the pressed side. With no key the target is the
// car's own x, so d is 0 and only the grip in OnFixedStep slows the sideways motion. currentLane
// and prevLane are left alone.
void PlayerDynamics::SteerFreely(int step, float x, float dt, float& c) {
  const float target = step > 0 ? LaneX(kLaneCount - 1, x) : (step < 0 ? LaneX(0, x) : x);
  const float d = target - x;
  if (std::fabs(d) > laneDelta) {
    c = dt * Sign(d) * planeSideAcc * minSideAccRatio;
  } else if (std::fabs(d) > laneDelta2) {
    c = dt * Sign(d) * planeSideAcc2 * minSideAccRatio;
  } else {
    c = 0.0f;
  }
  // Either outer lane may have the smaller x, depending on how the token is turned, and std::clamp
  // needs its bounds in order; hence the min and max.
  const float left = LaneX(0, x), right = LaneX(kLaneCount - 1, x);
  Vector3G p = rb->position();
  const float clamped = std::clamp(p.x, std::min(left, right), std::max(left, right));
  if (clamped != p.x) {
    p.x = clamped;
    rb->SetPosition(p);
  }
}

// The order matters: the forward push is computed first and then overridden by the catch-up and
// hit rules before it is applied. A car with no token under it leaves before any push, so its
// timers, top speed and end-of-run check wait as well.
void PlayerDynamics::OnFixedStep() {
  if (isDead) return;
  FetchBody();
  engine::Rigidbody* body = rb.get();
  if (body == nullptr) return;
  RunLink& link = RunLink::Current();
  const float dt = engine::Time::fixedDeltaTime();
  Vector3G v = body->velocity();

  // 1. Steering only while racing, and not once a stopping car is crawling.
  if ((isStopping && v.z <= kStartSpeedKmh * Utils::ToMetersPerSecs) || !link.IsRacing()) {
    // The flags are set again only by a new key-down message, so a key held through this point has
    // to be pressed again.
    inputLeft = inputRight = false;
  }
  // A lane of 0 or more pins the target and drops the keys; -1 turns this off.
  if (forceOnLane >= 0) {
    currentLane = forceOnLane;
    inputLeft = inputRight = false;
  }

  // 2. A forced step wins over the keys; both keys together cancel out.
  int step = 0;
  // Forced steps last a single physics step and are cleared here whether or not the car could
  // change lane.
  if (goOneLaneDx || goOneLaneSx) {
    step = goOneLaneDx ? (goOneLaneSx ? 0 : 1) : -1;
    goOneLaneDx = goOneLaneSx = false;
  } else {
    step = (inputRight ? 1 : 0) + (inputLeft ? -1 : 0);
  }
  if (step != 0 && playerBackwash) playerBackwash->SetBackwashFlyierCanBeShown(false);

  // 4. Nothing to steer by off the road.
  if (!playerData || playerData->LastToken() == nullptr) return;

  // 5. Lateral push, then grip.
  const float x = body->position().x;
  float c = 0.0f;
  if (!analogicInput) {
    SteerInLanes(step, x, dt, c);
  } else {
    SteerFreely(step, x, dt, c);
  }
  // Grip takes a share of the sideways speed each step, 0.02 x 16 = 32 % at a 0.02 s step. It
  // balances the strong push at ratio x sideAcc / grip, 1.5 x 220 / 16 or about 20.6 m/s, which
  // bounds how fast the car crosses lanes. A dt x grip above 1 would reverse the motion instead of
  // damping it.
  c -= dt * v.x * grip;

  // 6. Top speed.
  TopSpeedState topState;
  topState.maxSpeedKmh = maxSpeed;
  topState.nitroSpeedKmh = nitroSpeed;
  topState.draftDeltaKmh = playerBackwash ? playerBackwash->draftDeltaSpeed : 0.0f;
  topState.nitroRatio = nitroRatio;
  topState.nitroActive = nitroActive;
  topState.backwashOn = backwashOn;
  topState.draftOn = draftOn;
  topState.justStarted = justStarted;
  // The speeds going in are km/h, while the result is m/s, the unit of the body's velocity that
  // ForwardPush compares it with.
  const float top = TopSpeedMetersPerSecond(topState, kStartSpeedKmh);
  if (!justStarted && draftOn && cameraRef) {
    cameraRef->transform().Translate(Vector3G(0.0f, 0.0f, 400.0f * dt), engine::Space::World);
  }

  // 7. Forward push.
  PushState push;
  push.speed = v.z;
  push.topSpeed = top;
  push.dt = dt;
  // Negative while the car is stopping, because OnTimeEnded flips the sign.
  push.forwardAcc = forwardAcc;
  push.forwardAccNitro = forwardAccNitro;
  push.backwardAcc = backwardAcc;
  push.draftAcceleration = playerBackwash ? playerBackwash->draftAcceleration : forwardAcc;
  push.altBackwash = link.AltBackwashActive();
  push.nitroActive = nitroActive;
  push.backwashOn = backwashOn;
  push.draftOn = draftOn;
  push.isStopping = isStopping;
  float f = ForwardPush(push);

  // 8. After a resurrection the car catches up at nitro pace.
  if (keepSpeedTimer >= 0.0f) {
    keepSpeedTimer -= dt;
    // Replaces the normal push only up to maxSpeed; above it the push worked out in step 7 stands.
    // With forwardAccNitro at 75 and a 0.02 s step this adds 1.5 m/s.
    if (v.z <= maxSpeed * Utils::ToMetersPerSecs) f = dt * forwardAccNitro;
    if (keepSpeedTimer < 0.0f) keepSpeedTimer = -1.0f;
  }
  // 9. A front hit leaves a tenth of the push for a while.
  if (timeLostForHit >= 0.0f) {
    timeLostForHit -= dt;
    // Comes after the catch-up rule, so a hit also cuts that push to a tenth.
    f *= 0.1f;
    if (timeLostForHit < 0.0f) timeLostForHit = -1.0f;
  }

  // 10.-12.
  body->AddForce(Vector3G(c, 0.0f, f), engine::ForceMode::VelocityChange);
  // maxSpeedInc is km/h gained per second. The cap also pulls down a higher speed handed over by
  // Reset.
  maxSpeed = std::min(maxSpeed + dt * maxSpeedInc, limitMaxSpeed);
  v = body->velocity();
  // The car's nose follows its sideways speed: 20 m/s x 0.01 against a fixed 1 ahead is a yaw of
  // about 11 degrees. The fixed 1 keeps the direction valid when the car stands still.
  body->MoveRotation(QuaternionG::LookRotation(Vector3G(v.x * rotCoeff, 0.0f, 1.0f), Vector3G::up));

  // 13. The time is up and the car has stopped.
  if (isStopping && !isDead && v.z < kStopSpeed) EndOfRun();

  // 14. Rolling back behind the place of the last front hit is damped.
  const float back = distance - collisionPosition;
  // Both tests are needed: more than 2 m behind the hit, and farther behind than at the last step.
  // A car 3 m back that is already driving forward again is not slowed.
  if (back < -2.0f && back < backwardDistance) {
    v = body->velocity();
    v.z *= 0.8f;
    body->SetVelocity(v);
  }
  backwardDistance = back;

  // 15. Never off the road.
  const float centre = RoadCentreX();
  Vector3G p = body->position();
  const float clamped = std::clamp(p.x, centre - kMaxLateral, centre + kMaxLateral);
  if (clamped != p.x) {
    p.x = clamped;
    body->SetPosition(p);
  }
  // Kept for OnCollisionEnter, since the contact itself may have changed the body's velocity by
  // the time that runs.
  prevVel = body->velocity();
}

// ---- contacts ----

void PlayerDynamics::OnCollisionEnter(const engine::Collision& collision) {
  // The road under the car is no obstacle: a car whose collider reaches down
  // to the road's ground boxes must not take every touch for a crash.
  if (!collision.contacts.empty() && std::fabs(collision.contacts.front().normal.y) >= kGroundNormalY) return;
  // For half a second after a contact that got past the nitro, shield and backwash test below,
  // further contacts are dropped entirely, without sound, effect or count.
  const float now = Now();
  if (now - avoidFrequentCollisionTime < 0.5f) return;
  if (playerBackwash) engine::SendMessage(gameObject(), msg::PalyerHasCollided);
  // A normal within about 26 degrees of the x axis is a side scrape. A collision without contact
  // points counts as a front hit.
  const bool side = !collision.contacts.empty() && std::fabs(collision.contacts.front().normal.x) >= 0.9f;

  // A shielded front hit ends here, with no speed loss and no run hit. The struck object is told
  // which collider hit it, hence the fetch first. Side scrapes go on below even with the shield
  // up.
  if (!side && shieldOn) {
    RunLink::Current().AddShieldHit();
    FetchCollider();
    if (collision.gameObject != nullptr) {
      engine::SendMessage(collision.gameObject, msg::OnPlayerWithShieldCollison, carCollider.get(),
                          engine::Receivers::Optional);
    }
    return;
  }

  ObjectsPool* pools = engine::Engine::Current().FindObjectOfType<ObjectsPool>();
  if (side) {
    // The effect goes on the side opposite to the normal: a normal toward +x puts it at the car's
    // left.
    const float toSide = collision.contacts.front().normal.x > 0.0f ? -1.0f : 1.0f;
    if (pools != nullptr) {
      pools->RequestEffect(gameObject(), Vector3G(toSide, 1.0f, 0.0f), ObjectsPool::ObjectType::SideCollision, false);
    }
  } else {
    if (pools != nullptr) {
      pools->RequestEffect(gameObject(), Vector3G::up + transform().forward() * 1.5f,
                           ObjectsPool::ObjectType::FrontCollision, false);
    }
    // The reference point for the roll-back damping in OnFixedStep.
    collisionPosition = distance;
  }
  engine::SendMessage(gameObject(), msg::PlayPlayerSound, PlayerSoundsType::Hit, engine::Receivers::Optional);
  RunLink& link = RunLink::Current();
  if (!side) link.AddRunHit();

  // Sound, effect and hit count have already happened; these states only spare the car the penalty
  // and do not start the half-second pause.
  if (nitroActive || isDead || backwashOn || shieldOn) return;
  avoidFrequentCollisionTime = now;
  // A scrape starts the pause but costs neither speed nor lane.
  if (side) return;

  FetchBody();
  if (!rb) return;
  // Scales the velocity from before the contact: 60 m/s becomes 30 at the default ratio of 0.5.
  rb->SetVelocity(prevVel * speedReductionHit);
  timeLostForHit = GetDataFromPlayerDataIndex(PlayerDataType::Resistance, link.ResistanceLevel(carId));
  // Knocked outward, while the next step moves the target a lane inward.
  const bool toLeft = currentLane == 0 || (currentLane != kLaneCount - 1 && engine::Random::Global().Range(1, 101) > 50);
  // In the outermost lanes the side is fixed, so the forced step always has a lane to go to: lane
  // 0 is knocked left and steers to 1, lane 10 is knocked right and steers to 9. The impulse is
  // divided by the mass, so a body of mass 100 gains 25 m/s.
  if (toLeft) {
    rb->AddForce(Vector3G(-2500.0f, 0.0f, 0.0f), engine::ForceMode::Impulse);
    goOneLaneDx = true;
  } else {
    rb->AddForce(Vector3G(2500.0f, 0.0f, 0.0f), engine::ForceMode::Impulse);
    goOneLaneSx = true;
  }
}

// ---- end of the run ----

void PlayerDynamics::EndOfRun() {
  engine::Log::Warning("TIME OVER!!!");
  // Cleared first, so the step's stop test cannot end the same run again. The acceleration gets
  // its sign back so that a later run pushes forward.
  isStopping = false;
  forwardAcc = std::fabs(forwardAcc);
  if (engine::Rigidbody* body = rb.get()) {
    body->AddTorque(Vector3G(0.0f, 10.0f, 0.0f), engine::ForceMode::Impulse);
    Vector3G v = body->velocity();
    v.z = 0.0f;
    body->SetVelocity(v);
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  }
  BroadcastToRoot(msg::PlayerIsDead, kCosmetic);
  // This class handles OnDead as well, setting isDead, which stops further physics steps.
  engine::SendMessage(gameObject(), msg::OnDead);
  if (cameraRef) engine::SendMessage(cameraRef.get(), msg::StopShakeCamera);
  RunLink& link = RunLink::Current();
  // The score is the distance in world units, cut to a whole number, while the recorded run is the
  // same distance scaled by ToCarMeters. Both are stored before the controller is asked to go back
  // to the default car.
  link.SetRunScore(static_cast<int>(distance));
  isDead = true;
  link.RecordRunMeters(static_cast<int>(distance * Utils::ToCarMeters));
  SendToRunController(msg::BackToDefaultCar);
}

// ---- messages ----

void PlayerDynamics::OnStartGame() {
  nitroRatio = 0.0f;
  inputLeft = inputRight = false;
  isStopping = false;
  isDead = false;
  nitroActive = false;
  backwashOn = false;
  // At -1 even a contact at time 0 passes the half-second test, as 0 - (-1) = 1.
  avoidFrequentCollisionTime = -1.0f;
  // A run left in nitro or protection must not start the next one
  // pass-through.
  collisionProtectionTimer = -1.0f;
  SetPassThrough(false);
  transform().SetPositionAndRotation(Vector3G::zero, QuaternionG::identity);
  FetchBody();
  if (rb) {
    // Body and transform are both moved, so that neither still holds the place where the last run
    // ended.
    rb->SetPosition(Vector3G::zero);
    rb->SetRotation(QuaternionG::identity);
    rb->SetVelocity(Vector3G(0.0f, 0.0f, 60.0f));
  }
  maxSpeed = initialMaxSpeed;
  currentLane = prevLane = kMiddleLane;
  engine::SendMessage(gameObject(), msg::ActivateNitroFx, false, kCosmetic);
  // The car stays pinned at the start until OnStartPlayerRun restores the running constraints.
  if (rb) rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void PlayerDynamics::ShiftPlayerForward() {
  distance = 0.0f;
  const Vector3G start(0.0f, 0.0f, 20.0f);
  transform().SetPosition(start);
  FetchBody();
  if (rb) rb->SetPosition(start);
}

void PlayerDynamics::OnStartPlayerRun() {
  FetchBody();
  if (rb) rb->SetConstraints(kRunning);
}

// Sets the zero point for the distance OnUpdate measures, and cancels any catch-up push left from
// a resurrection.
void PlayerDynamics::RaceStarted() {
  FetchBody();
  startDistance = rb ? rb->position() : transform().position();
  keepSpeedTimer = -1.0f;
}

void PlayerDynamics::OnStartRunning() {
  forwardAcc = std::fabs(forwardAcc);
  engine::SendMessage(gameObject(), msg::ActivateNitroFx, false, kCosmetic);
}

void PlayerDynamics::Reset(float initSpeed, const Vector3G& initRBspeed, const Vector3G& newStartDistance,
                           int currLane) {
  FetchBody();
  playerData = gameObject()->GetComponent<EndlessPlayer>();
  playerBackwash = gameObject()->GetComponent<PlayerBackwash>();
  prevLane = currentLane;
  engine::SendMessage(gameObject(), msg::ActivateNitroFx, false, kCosmetic);
  if (playerBackwash) engine::SendMessage(gameObject(), msg::ActivateDraftParticles, false);
  // Has to come before startDistance is assigned: it writes this car's own position there, and the
  // swapped-in car must go on counting from the old car's start.
  RaceStarted();
  maxSpeed = initSpeed;
  startDistance = newStartDistance;
  if (rb) rb->SetVelocity(initRBspeed);
  // Without this a front hit before the first physics step would scale a stale velocity.
  prevVel = initRBspeed;
  currentLane = currLane;
}

void PlayerDynamics::OnNitroActive(bool active) {
  if (cameraRef) engine::SendMessage(cameraRef.get(), msg::OnNitroCameraEvent, active);
  if (active) {
    // Saved before the shield is dropped below, which clears shieldOn.
    backupShieldOn = shieldOn;
    RunLink::Current().ResetScoreMultiplier();
  }
  nitroRatio = 0.0f;
  backwashOn = false;
  if (shieldOn) OnShieldActive(false);
  // Must be updated before the end branch runs: with nitroActive still true, OnShieldActive(true)
  // would only note the shield for later and not raise it.
  nitroActive = active;
  nitroRatio = active ? 1.0f : 0.0f;
  engine::SendMessage(gameObject(), msg::ActivateNitroFx, active, kCosmetic);
  if (active) {
    SetPassThrough(true);
  } else {
    // The car stays pass-through for the protection time, so it does not turn solid while
    // overlapping traffic.
    OnCollisionProtectionActivation(true);
    SendToRunController(msg::EndExtendGameplay);
    if (backupShieldOn) {
      backupShieldOn = false;
      OnShieldActive(true);
    }
  }
}

void PlayerDynamics::OnShieldActive(bool active) {
  if (active && nitroActive) {
    // Shown at once, raised when the nitro ends.
    backupShieldOn = true;
    engine::SendMessage(gameObject(), msg::ActivateShieldFx, true, kCosmetic);
    return;
  }
  shieldOn = active;
  engine::SendMessage(gameObject(), msg::ActivateShieldFx, active, kCosmetic);
  FetchBody();
  if (!rb) return;
  if (active) {
    // A second activation finds the mass already infinite; saving that would leave the car
    // infinitely heavy after the shield ends.
    if (!rb->hasInfiniteMass()) backupPlayerMass = rb->mass();
    rb->SetMass(std::numeric_limits<float>::infinity());
  } else {
    // Also runs when no shield was up, and then sets the last saved mass, or 100 if none was
    // saved.
    rb->SetMass(backupPlayerMass);
  }
}

void PlayerDynamics::OnEquipBooster(BoosterType type) {
  if (type == BoosterType::Shield) OnShieldActive(true);
}

void PlayerDynamics::OnBackwashActive(bool active) {
  backwashOn = active;
  nitroRatio = active ? 1.0f : 0.0f;
}

void PlayerDynamics::OnCollisionProtectionActivation(bool active) {
  if (active) {
    SetPassThrough(true);
    collisionProtectionTimer = RunLink::Current().CollisionProtectionTime();
    return;
  }
  // Nitro still needs the pass-through collider, so switching protection off is ignored until the
  // nitro ends.
  if (nitroActive) return;
  collisionProtectionTimer = -1.0f;
  SetPassThrough(false);
}

// A car hit during a lane change is sent back to the lane it left. One settled in its lane moves
// over by one: lanes 0 and 1 go right, the others left, so lane 7 becomes 6 and the result stays
// within 0 to 10. The keys are dropped so that a held one does not steer straight back.
void PlayerDynamics::OnLateralcollision() {
  inputLeft = inputRight = false;
  if (prevLane != currentLane) {
    currentLane = prevLane;
  } else {
    currentLane += currentLane < 2 ? 1 : -1;
  }
}

void PlayerDynamics::OnCheckpointEnter() {
  // Ignored unless the car is coasting, so a checkpoint cannot revive a run that EndOfRun has
  // already closed.
  if (!isStopping) return;
  isStopping = false;
  forwardAcc = std::fabs(forwardAcc);
}

void PlayerDynamics::OnTimeEnded() {
  // Ended through its own handler, so that the collider, the effects and a shield put aside for
  // the nitro are dealt with before the braking starts.
  if (nitroActive) OnNitroActive(false);
  nitroRatio = 0.0f;
  backwashOn = false;
  RunLink::Current().ResetScoreMultiplier();
  isStopping = true;
  // Off the throttle and braking with the car's own acceleration.
  forwardAcc = -std::fabs(forwardAcc);
  BroadcastToRoot(msg::OnNitroEnd, engine::Receivers::Required);
}

void PlayerDynamics::PlayerIsResurrected() {
  isStopping = false;
  isDead = false;
  FetchBody();
  // Lifts the full freeze that EndOfRun put on the body.
  if (rb) rb->SetConstraints(kRunning);
}

// Clears only the run's flags and distance; the car's position, velocity and lane stay as they
// are.
void PlayerDynamics::OnReset() {
  isOnLane = true;
  isStopping = false;
  isDead = false;
  distance = 0.0f;
}

void PlayerDynamics::OnGameover() {
  engine::SendMessage(gameObject(), msg::ActivateNitroFx, false, kCosmetic);
  inputLeft = inputRight = false;
}

void PlayerDynamics::ActivateDipper() { RunLink::Current().ActivateSuperDipper(CurrLaneTraffic()); }

// Nitro itself is not ended here: nitroActive and the pass-through collider keep their state.
void PlayerDynamics::RemovePreviousEffects() {
  nitroRatio = 0.0f;
  backwashOn = false;
  OnShieldActive(false);
}
