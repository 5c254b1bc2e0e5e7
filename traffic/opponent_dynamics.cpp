/*
 * Drives one car of the traffic or the police. _currentLane is the lane the car wants, not the one
 * it is in: planned changes, messages and knocks rewrite it, and MyFixedUpdate then pushes the
 * body toward that lane's centre and up to speed. Contacts end in a knock aside, an explosion or a
 * squash, and from then on the timers in OnUpdate take over from the driving. OnReset makes a used
 * car fresh again and reads _currentLane for position, direction and speed, so the lane has to be
 * set before it runs.
 */
#include "traffic/opponent_dynamics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "road/level_root.h"
#include "traffic/bonus_activity.h"
#include "traffic/road_lanes.h"
#include "traffic/spawn_manager.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(OpponentDynamics)

void OpponentDynamics::Declare(engine::ComponentDecl<OpponentDynamics>& d) {
  d.Field("tunnelLights", &OpponentDynamics::tunnelLights);
  d.Field("sphereObj", &OpponentDynamics::sphereObj);
  d.Field("vehicleId", &OpponentDynamics::vehicleId);
  d.Field("forwardAcc", &OpponentDynamics::forwardAcc);
  d.Field("maxSpeed", &OpponentDynamics::maxSpeed);
  d.Field("maxSpeedBackwards", &OpponentDynamics::maxSpeedBackwards);
  d.Field("grip", &OpponentDynamics::grip);
  d.Field("sideAcc", &OpponentDynamics::sideAcc);
  d.Field("sideAcc2", &OpponentDynamics::sideAcc2);
  d.Field("laneDelta", &OpponentDynamics::laneDelta);
  d.Field("laneDelta2", &OpponentDynamics::laneDelta2);
  d.Field("rotCoeff", &OpponentDynamics::rotCoeff);
  d.Field("coinsForCrashNormal", &OpponentDynamics::coinsForCrashNormal);
  d.Field("arrowChangeLaneTime", &OpponentDynamics::arrowChangeLaneTime);
  d.Field("blinkArrowTime", &OpponentDynamics::blinkArrowTime);
  d.Field("minChangeLaneDistance", &OpponentDynamics::minChangeLaneDistance);
  d.Field("maxChangeLaneDistance", &OpponentDynamics::maxChangeLaneDistance);
  // These run when a message reaches the car's object, so a plain search for callers finds few of
  // them. A renamed or removed handler has to be changed here as well.
  d.Handle<&OpponentDynamics::OnReset>(msg::OnReset);
  d.Handle<&OpponentDynamics::OnResetVehicle>(msg::OnResetVehicle);
  d.Handle<&OpponentDynamics::OnStartGame>(msg::OnStartGame);
  d.Handle<&OpponentDynamics::OnDead>(msg::OnDead);
  d.Handle<&OpponentDynamics::OnChangeLaneDipper>(msg::OnChangeLaneDipper);
  d.Handle<&OpponentDynamics::ChangeLaneForRoadWorks>(msg::ChangeLaneForRoadWorks);
  d.Handle<&OpponentDynamics::OnPauseChangeLaneUpdate>(msg::OnPauseChangeLaneUpdate);
  d.Handle<&OpponentDynamics::OnChangeLanePolice>(msg::OnChangeLanePolice);
  d.Handle<&OpponentDynamics::OnLateralcollision>(msg::OnLateralcollision);
  d.Handle<&OpponentDynamics::OnPlayerWithShieldCollison>(msg::OnPlayerWithShieldCollison);
  d.Handle<&OpponentDynamics::OnActivateLights>(msg::OnActivateLights);
  d.Handle<&OpponentDynamics::OnOpponentDestroyed>(msg::OnOpponentDestroyed);
}

namespace {

// Missions and shadows hear these; a run plays without them.
constexpr engine::Receivers kSideShow = engine::Receivers::Optional;
// A contact counts as a side hit when its normal lies within about 26 degrees of the x axis (the
// arc cosine of 0.9). Other contacts that are not the road count as front or rear hits.
constexpr float kSideNormal = 0.9f;
// Contacts whose normal points this much up or down are the road under the car.
constexpr float kGroundNormalY = 0.7f;
// Sideways distance to the lane's centre below which a lane move counts as finished.
constexpr float kLaneReached = 0.5f;
constexpr float kProbeLength = 50.0f;
constexpr float kSideImpulse = 4000.0f;
constexpr float kFrontImpulse = 2500.0f;
// Planned lane changes and front or rear hits swap sideAcc for one of these two values for a
// while. EndChangeLane and the end of backCollisionTime bring the normal value back from
// backupSideAcc.
constexpr float kGentleSideAcc = 80.0f;
constexpr float kHitSideAcc = 20.0f;
constexpr float kRecoverAfterHit = 1.5f;
// A share of the car's height at the moment of the squash, not an absolute height.
constexpr float kSquashHeight = 0.4f;
constexpr float kSquashSeconds = 0.2f;
constexpr float kSquashDeactivate = 0.5f;
constexpr float kExplodedColliderOff = 1.0f;

int Rand100() { return engine::Random::Global().Range(0, 100); }

}  // namespace

// ---- creation and the live list ----

void OpponentDynamics::OnCreate() {
  engine::GameObject* o = gameObject();
  rb = o->GetComponent<engine::Rigidbody>();
  box = o->GetComponent<engine::BoxCollider>();
  if (!box) box = o->GetComponentInChildren<engine::BoxCollider>(true);
  startPosition = transform().position();
  // The value that sideAcc returns to after a lane change, a hit or a reset. Code that means to
  // change the steering for good has to change this copy too, or the next reset undoes it.
  backupSideAcc = sideAcc;
  currentMaxSpeed = maxSpeed;
  ignoreLayers = engine::Layers::GetMask({"Ignore Raycast", "Blocks", "Bonus", "Player"});
  arrowLeft = o->Find("arrow_left");
  arrowRight = o->Find("arrow_right");
  if (!sphereObj) sphereObj = o->Find("sphereObj");
  // Looked up once at creation. The flag switches off oncoming driving, planned lane changes and
  // the knock and crash handling for police cars, and adds the bend correction in MyFixedUpdate.
  isPolice = TrafficObjects::HasComponentNamed(o, "PoliceActivity");
  if (sphereObj) sphereObj->SetActive(false);
  ShowArrow(-1, false);
  ShowArrow(1, false);
}

// Membership in the spawner's list follows the active state, so a car that is switched off after a
// squash leaves the list and joins it again when it is reused.
void OpponentDynamics::OnEnable() {
  if (SpawnManager* s = Spawner()) s->__opponents.Add(this);
}

// Takes the cached reference instead of calling Spawner(), so switching a car off never starts a
// search through the scene.
void OpponentDynamics::OnDisable() {
  if (SpawnManager* s = spawnManager.get()) s->__opponents.Remove(this);
}

SpawnManager* OpponentDynamics::Spawner() {
  if (!spawnManager) spawnManager = gameObject()->engine().FindObjectOfType<SpawnManager>();
  return spawnManager.get();
}

engine::GameObject* OpponentDynamics::PlayerObject() {
  // The cached object is given up when it is gone or no longer carries the tag. The cached body
  // goes with it, so that PlayerBody fetches the one of the new player object.
  if (!playerRef || !playerRef->CompareTag("Player")) {
    playerRef = gameObject()->engine().FindWithTag("Player");
    playerBody.reset();
  }
  return playerRef.get();
}

engine::Rigidbody* OpponentDynamics::PlayerBody() {
  if (!playerBody) {
    if (engine::GameObject* p = PlayerObject()) playerBody = p->GetComponent<engine::Rigidbody>();
  }
  return playerBody.get();
}

// Collision times are compared with each other, so they all have to come from this clock. The
// engine's time stands in when there is no TimeManager.
float OpponentDynamics::Now() const {
  TimeManager* tm = TimeManager::Instance();
  return tm != nullptr ? tm->MasterSource()->TotalTime() : engine::Time::time();
}

float OpponentDynamics::FixedDt() const { return engine::Time::fixedDeltaTime(); }

void OpponentDynamics::SetCurrentLane(int lane) {
  // At least one lane is assumed, because std::clamp needs an upper bound that is not below the
  // lower one. Callers lean on this clamp: a knock from lane 0 to -1 simply stays in lane 0.
  const int n = std::max(1, RoadLanes::LaneCount());
  _currentLane = std::clamp(lane, 0, n - 1);
}

// Positive while the car is ahead of the player along z, negative once it has been passed, and
// zero when there is no player.
float OpponentDynamics::CurrentDistanceFromFromPlayer() const {
  auto* self = const_cast<OpponentDynamics*>(this);
  engine::Rigidbody* p = self->PlayerBody();
  if (p == nullptr) return 0.0f;
  return transform().position().z - p->position().z;
}

// World x of the lane's centre at the car's own z, since the lanes bend with the road. When asked
// for, slope receives how far the lane runs sideways per unit of z; MyFixedUpdate multiplies it by
// the forward speed to get a sideways speed.
float OpponentDynamics::LaneWorldX(int lane, float* slope) {
  const float z = rb ? rb->position().z : transform().position().z;
  PlayerDynamics* player = nullptr;
  if (engine::GameObject* p = PlayerObject()) player = p->GetComponent<PlayerDynamics>();
  return RoadLanes::LaneX(lane, z, roadHint, player, slope);
}

Vector3G OpponentDynamics::BoxSize() const {
  // A car without a box gets a typical car's measures, so the effect offsets in OnCollisionEnter
  // still have something to work with.
  if (!box) return Vector3G(1.9f, 1.45f, 4.3f);
  const Vector3G s = box->size();
  const Vector3G k = transform().localScale();
  return Vector3G(s.x * k.x, s.y * k.y, s.z * k.z);
}

// ---- reset ----

void OpponentDynamics::OnReset() {
  GameCore* core = GameCore::Instance();
  const float scale = core != nullptr ? core->CurrScaleValue() : 1.0f;
  // Also undoes the flattened height that a squash leaves behind.
  transform().SetLocalScale(Vector3G(scale, scale, scale));

  forwardDirectionOnLane = 1.0f;
  currentMaxSpeed = maxSpeed;
  // Direction and speed follow from the lane held at this moment. A later move or knock into
  // another lane leaves them alone, which is why OnCollisionEnter tests the direction as well as
  // the lane.
  if (!isPolice && TrafficLink::Current().IsInWrongDirection(_currentLane)) {
    forwardDirectionOnLane = -1.0f;
    currentMaxSpeed = maxSpeedBackwards;
  }
  exploded = false;
  isDead = false;
  isChangingLane = isChangingLaneCollision = false;
  // A negative value means the timer is off. A squashTimer left at zero or more would keep
  // MyFixedUpdate from driving the car.
  colliderOffTimer = squashTimer = deactivateTimer = -1.0f;
  sideAcc = backupSideAcc;
  // OnLateralcollision sends the car back to this lane.
  prevLane = _currentLane;
  if (sphereObj) sphereObj->SetActive(false);
  const float speed = currentMaxSpeed * Utils::ToMetersPerSecs * forwardDirectionOnLane;
  if (engine::Rigidbody* body = rb.get()) {
    Vector3G p = body->position();
    p.x = LaneWorldX(_currentLane);
    p.y = 0.0f;
    // The car is put one fixed step further along its direction, where its new speed would carry
    // it. At 20 m/s and a step of 0.02 s that is 0.4 m, backwards along z for an oncoming car.
    p.z += speed * FixedDt();
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetPosition(p);
    body->SetRotation(QuaternionG::LookRotation(Vector3G(0.0f, 0.0f, forwardDirectionOnLane)));
    body->SetVelocity(Vector3G(0.0f, 0.0f, speed));
    body->SetAngularVelocity(Vector3G::zero);
    body->SetUseGravity(false);
    // Placed, not driven here: no tunnelling check over the jump.
    engine::SendMessage(gameObject(), msg::OnBallRespawn, p, engine::Receivers::Optional);
  }
  // -1 in lastCollisionTime means no hit yet. Contacts with anything but the player, and rams in
  // OnTriggerEnter, are ignored while it holds a time.
  backCollisionTime = lastCollisionTime = -1.0f;
  SetColliderEnabled(true);
  minPlayerDistance = std::numeric_limits<float>::max();

  // Has to come before PlanLaneChangeAhead, which starts the arrow timers that this call switches
  // off.
  ResetChangeLane();
  canChangeLane = false;
  laneAlreadyChanged = true;
  const bool oneWay = core != nullptr && core->CurrentWorldInfo().trafficDirection == TrafficDirection::OneWay;
  // About one car in five gets a plan, on one-way roads and never a police car. The roll stands
  // first in the test, so each reset draws a number from the shared generator whatever the road or
  // the car.
  if (Rand100() > 80 && oneWay && !isPolice) PlanLaneChangeAhead();
  if (engine::Rigidbody* body = rb.get()) {
    // Locked again only now, after the new pose has been written. From here on the car keeps its
    // height, and contacts can't turn it over.
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  }
  engine::BroadcastMessage(gameObject(), msg::ActivateShadow, true, kSideShow);
  OnActivateLights(false);
}

// OnStartGame comes second on purpose: it overrides the position and speed OnReset has just set,
// so the car ends up at rest at startPosition with its state cleared.
void OpponentDynamics::OnResetVehicle() {
  if (isPolice) engine::SendMessage(gameObject(), msg::ResetBadAss, kSideShow);
  OnReset();
  OnStartGame();
}

void OpponentDynamics::OnStartGame() {
  if (engine::Rigidbody* body = rb.get()) {
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetPosition(startPosition);
    engine::SendMessage(gameObject(), msg::OnBallRespawn, startPosition, engine::Receivers::Optional);
    body->SetRotation(QuaternionG::identity);
    body->SetVelocity(Vector3G::zero);
    body->SetAngularVelocity(Vector3G::zero);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  }
  backCollisionTime = lastCollisionTime = -1.0f;
}

void OpponentDynamics::SetColliderEnabled(bool on) {
  if (engine::BoxCollider* b = box.get()) {
    b->SetEnabled(on);
    // Made solid whichever way it is switched, so a collider that was turned into a trigger
    // elsewhere collides again after a reset.
    b->SetIsTrigger(false);
  }
}

// ---- driving ----

void OpponentDynamics::MyFixedUpdate() {
  // A wreck is left to physics. A squashed car is not driven either, from the start of the squash
  // until OnUpdate switches it off or a reset clears the timer.
  if (exploded || squashTimer >= 0.0f) return;
  engine::Rigidbody* body = rb.get();
  if (body == nullptr) return;
  const float dt = FixedDt();
  const Vector3G p = body->position();
  float slope = 0.0f;
  const float e = LaneWorldX(_currentLane, &slope) - p.x;
  // First the move is marked as done, with a message to the police car's other components. The
  // knock flag is cleared on a later step, when no move is pending and the car is still near its
  // lane.
  if (std::fabs(e) < kLaneReached) {
    if (isChangingLane) {
      isChangingLane = false;
      if (isPolice) engine::SendMessage(gameObject(), msg::OnChangeLaneEnd, kSideShow);
    } else {
      isChangingLaneCollision = false;
    }
  }
  // Signed, so it falls below zero once the player has passed the car.
  if (engine::Rigidbody* player = PlayerBody()) minPlayerDistance = std::min(minPlayerDistance, p.z - player->position().z);

  const bool pulledBonus = gameObject()->CompareTag("Bonus") && TrafficLink::Current().MagnetActive();
  const Vector3G v = body->velocity();
  if (!pulledBonus) {
    float f = 0.0f;
    // Steering has three zones: full sideAcc beyond laneDelta, the weaker sideAcc2 down to
    // laneDelta2, and nothing closer in. There the grip term alone damps the sideways speed, which
    // keeps the car from swinging about the lane's centre.
    const float toward = e > 0.0f ? 1.0f : -1.0f;
    if (std::fabs(e) > laneDelta) {
      f = toward * dt * sideAcc;
    } else if (std::fabs(e) > laneDelta2) {
      f = toward * dt * sideAcc2;
    }
    // Full push below the speed limit and none above it; nothing brakes a car that is too fast.
    // With a step of 0.02 s and a forwardAcc of 5, each step adds 1 m/s. The absolute value makes
    // the limit hold for oncoming cars, whose z speed is negative.
    const float g =
        std::fabs(v.z) <= currentMaxSpeed * Utils::ToMetersPerSecs ? dt * forwardAcc * 10.0f * forwardDirectionOnLane : 0.0f;
    // A car faster than the traffic (the police) is held to its lane's own
    // sideways run in the road's bends, not to straight ahead: else it
    // falls off its lane in an S-bend at 300 km/h and more. The traffic's
    // own cars keep the plain grip the lane changes are tuned to.
    const float laneVx = isPolice ? slope * v.z : 0.0f;
    // A velocity change ignores the mass, so the same tuning drives light and heavy cars alike.
    body->AddForce(Vector3G(f - dt * (v.x - laneVx) * grip, 0.0f, g), engine::ForceMode::VelocityChange);
  }
  const Vector3G look = gameObject()->CompareTag("Bonus") ? Vector3G(0.0f, 1.0f, 0.0f)
                                                           : Vector3G(v.x * rotCoeff, 0.0f, forwardDirectionOnLane);
  // The sideways speed turns the nose into the move, as far as rotCoeff says. The rotation is
  // frozen against contacts, so the heading has to be set here on every step.
  body->MoveRotation(QuaternionG::LookRotation(look));

  if (backCollisionTime > 0.0f) {
    backCollisionTime -= dt;
    if (backCollisionTime < 0.0f) sideAcc = backupSideAcc;
  }
  if (changeLaneTime > 0.0f) {
    changeLaneTime -= dt;
    if (changeLaneTime < 0.0f) EndChangeLane();
  }
  if (canChangeLane) {
    if (!laneAlreadyChanged) RunLaneChangePlan(dt);
    BlinkArrows(dt);
  }
}

void OpponentDynamics::OnUpdate() {
  // The destruction's timers run on real time, as the effects do.
  const float dt = engine::Time::unscaledDeltaTime();
  if (colliderOffTimer >= 0.0f) {
    colliderOffTimer -= dt;
    if (colliderOffTimer < 0.0f && box) box->SetEnabled(false);
  }
  if (squashTimer >= 0.0f) {
    squashTimer += dt;
    const float k = std::min(1.0f, squashTimer / kSquashSeconds);
    Vector3G s = transform().localScale();
    // Runs from the full height to 0.4 of it and then holds. For a start height of 1, halfway
    // through at 0.1 s, k is 0.5 and the height 0.7.
    s.y = squashStartHeight + (kSquashHeight * squashStartHeight - squashStartHeight) * k;
    transform().SetLocalScale(s);
  }
  if (deactivateTimer >= 0.0f) {
    deactivateTimer -= dt;
    if (deactivateTimer < 0.0f) {
      // Cleared along with the switch-off, so that the car can drive when it is activated again.
      squashTimer = -1.0f;
      gameObject()->SetActive(false);
    }
  }
}

// ---- the planned lane change ----

void OpponentDynamics::PlanLaneChangeAhead() {
  // How far ahead of the player the car may still be when the plan starts to run. Nothing is
  // chosen yet: the lanes are looked at only once the player is that close.
  changeLaneDistance = engine::Random::Global().Range(minChangeLaneDistance, maxChangeLaneDistance);
  laneAlreadyChanged = false;
  canChangeLane = true;
  laneChoosen = false;
  changeLaneArrowTimer = arrowChangeLaneTime;
  blinkArrowTimer = blinkArrowTime;
}

void OpponentDynamics::ResetChangeLane() {
  finalTargetLane = -1;
  laneChoosen = false;
  beginArrowBlink = false;
  beginMovement = false;
  changeLaneArrowTimer = -1.0f;
  blinkArrowTimer = -1.0f;
  ShowArrow(-1, false);
  ShowArrow(1, false);
}

void OpponentDynamics::EndChangeLane() {
  changeLaneTime = -1.0f;
  beginArrowBlink = false;
  ShowArrow(-1, false);
  ShowArrow(1, false);
  sideAcc = backupSideAcc;
}

void OpponentDynamics::ShowArrow(int side, bool shown) {
  // Both arrows are optional; a model without them changes lanes unannounced.
  engine::GameObject* arrow = side < 0 ? arrowLeft.get() : arrowRight.get();
  if (arrow != nullptr && arrow->activeSelf() != shown) arrow->SetActive(shown);
}

// Without a spawner no lane counts as taken.
bool OpponentDynamics::LaneIsFree(int lane) {
  SpawnManager* s = Spawner();
  return s == nullptr || s->LaneIsFree(lane);
}

bool OpponentDynamics::LaneProbeClear(int lane) const {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  if (world == nullptr || !rb) return true;
  // The probe runs beside the car, one lane spacing per lane apart.
  const int n = RoadLanes::LaneCount();
  // Average spacing of the lanes across the road's band. With five lanes, outer coefficients of
  // -0.8 and 0.8 and a half band of 5, it would be 1.6 * 5 / 4 = 2.
  const float spacing = n > 1 ? (RoadLanes::LaneCoefficient(n - 1) - RoadLanes::LaneCoefficient(0)) *
                                    RoadLanes::kHalfBand / static_cast<float>(n - 1)
                              : 0.0f;
  const Vector3G origin =
      rb->position() + Vector3G(static_cast<float>(lane - _currentLane) * spacing, 1.0f, 0.0f);
  // Looks forward along z from one unit above the body, so a car beside or behind that point is
  // not seen; LaneIsFree has to answer for those. Layers in ignoreLayers, the player's among them,
  // don't block the probe.
  return !world->Raycast(origin, Vector3G(0.0f, 0.0f, 1.0f), kProbeLength, ~ignoreLayers);
}

// Steps outward lane by lane and stops at the first one that is taken, since the car would have to
// cross it. From lane 1 to the right with a reach of 3, lanes 2 and 3 open and 4 taken, the result
// is 3. If the neighbouring lane is blocked it is -1.
int OpponentDynamics::WalkLanes(int side) {
  const int last = RoadLanes::LaneCount() - 1;
  const int reach = engine::Random::Global().Range(1, 5);
  int target = -1;
  for (int k = 1; k <= reach; ++k) {
    const int lane = _currentLane + side * k;
    if (lane < 0 || lane > last) break;
    if (!LaneIsFree(lane) || !LaneProbeClear(lane)) break;
    target = lane;
  }
  return target;
}

void OpponentDynamics::PlanLaneChange() {
  const int last = RoadLanes::LaneCount() - 1;
  const bool leftFirst = Rand100() <= 50;
  int first = leftFirst ? -1 : 1;
  // A car at the edge turns its first choice inward. The second walk is then skipped, as it would
  // lead off the road.
  if ((first < 0 && _currentLane == 0) || (first > 0 && _currentLane == last)) first = -first;
  int target = WalkLanes(first);
  const int other = -first;
  if (target < 0 && !((other < 0 && _currentLane == 0) || (other > 0 && _currentLane == last))) target = WalkLanes(other);
  finalTargetLane = target;
  // Set before the broadcast. OnPauseChangeLaneUpdate leaves a car that has chosen alone, so the
  // sender keeps its own plan if the message reaches it too, while cars still waiting to choose
  // lose theirs.
  laneChoosen = true;
  if (!forceChangeLane) {
    if (LevelRoot* root = LevelRoot::Existing()) {
      engine::BroadcastMessage(root->gameObject(), msg::OnPauseChangeLaneUpdate, kSideShow);
    }
  }
  // A forced car has to leave its lane even when no other is open, so it takes a neighbour picked
  // at random without any check. From lane 0 a step to -1 becomes lane 1.
  if (finalTargetLane < 0 && forceChangeLane) {
    finalTargetLane = static_cast<int>(engine::Random::Global().Value() * 100000.0f) % 100 > 50 ? _currentLane - 1
                                                                                               : _currentLane + 1;
    if (finalTargetLane < 0) finalTargetLane = 1;
  }
  if (finalTargetLane >= 0) {
    beginArrowBlink = true;
    blinkArrowTimer = blinkArrowTime;
    blinkArrowSide = finalTargetLane > _currentLane ? 1 : -1;
  }
}

void OpponentDynamics::RunLaneChangePlan(float dt) {
  // A plan that found no lane ends here: its timer has run out, and nothing more happens until a
  // new plan starts it again.
  if (changeLaneArrowTimer < 0.0f) return;
  if (!forceChangeLane) {
    const float ahead = CurrentDistanceFromFromPlayer();
    // Also lets the plan run when the car is already behind the player, as the distance is then
    // negative.
    if (!(ahead < changeLaneDistance)) return;
  }
  if (!laneChoosen) PlanLaneChange();
  // The lane is chosen first, and the arrow then blinks while this timer runs down. The car starts
  // to move when it passes zero.
  changeLaneArrowTimer -= dt;
  if (changeLaneArrowTimer >= 0.0f) return;
  beginMovement = true;
  if (finalTargetLane < 0) return;
  forceChangeLane = false;
  changeLaneDistance = engine::Random::Global().Range(minChangeLaneDistance, maxChangeLaneDistance);
  laneAlreadyChanged = true;
  const int from = _currentLane;
  SetCurrentLane(finalTargetLane);
  // One second per lane crossed, taken after the clamp: from lane 1 to lane 3 it is 2 s. For that
  // time the car steers with kGentleSideAcc, then EndChangeLane puts the arrows out and restores
  // the steering.
  changeLaneTime = static_cast<float>(std::abs(from - _currentLane));
  changeLaneArrowTimer = changeLaneTime;
  sideAcc = kGentleSideAcc;
}

void OpponentDynamics::BlinkArrows(float dt) {
  if (!beginArrowBlink) return;
  blinkArrowTimer -= dt;
  if (blinkArrowTimer > 0.0f) return;
  blinkArrowTimer = blinkArrowTime;
  engine::GameObject* arrow = blinkArrowSide < 0 ? arrowLeft.get() : arrowRight.get();
  if (arrow != nullptr) arrow->SetActive(!arrow->activeSelf());
}

void OpponentDynamics::ChangeLaneForRoadWorks() {
  laneAlreadyChanged = false;
  // The force flag lets the plan skip the distance to the player, accept a lane that isn't free
  // and leave the plans of other cars alone.
  canChangeLane = forceChangeLane = true;
  laneChoosen = false;
  // The random wait falls between zero and the usual arrow time, so cars told at the same moment
  // don't all swerve together. The small minimum keeps fmod from dividing by zero, which would
  // give NaN.
  const float period = std::max(arrowChangeLaneTime, 1e-3f);
  changeLaneArrowTimer = std::fmod(engine::Random::Global().Value() * 100000.0f, period);
}

void OpponentDynamics::OnPauseChangeLaneUpdate() {
  if (laneChoosen) return;
  ResetChangeLane();
  canChangeLane = false;
}

// ---- dipper and police lane moves ----

void OpponentDynamics::MoveToLane(int lane) {
  isChangingLane = true;
  SetCurrentLane(lane);
}

void OpponentDynamics::ActiveSuperDipper(int pCurrLane) {
  engine::Log::Info("Super Dipper");
  const int n = RoadLanes::LaneCount();
  const int last = n - 1;
  int target;
  // The car stays on its own half of the road and takes the outermost lane there, or the next one
  // in if pCurrLane is the outermost. With five lanes, a car in lane 1 goes to lane 0, or to 1
  // when pCurrLane is 0; one in lane 2 already counts as right half and goes to 4 or 3.
  if (_currentLane < n / 2) {
    target = pCurrLane == 0 ? 1 : 0;
  } else {
    target = pCurrLane == last ? last - 1 : last;
  }
  isChangingLane = true;
  if (LaneIsFree(target)) SetCurrentLane(target);
}

void OpponentDynamics::OnChangeLaneDipper() {
  engine::Log::Warning("Changing Lane Dipper");
  // Set even if neither neighbour is free. The car is then still near its lane's centre, and
  // MyFixedUpdate clears the flag on its next step.
  isChangingLane = true;
  if (_currentLane == 0) {
    SetCurrentLane(1);
    return;
  }
  const int side = Rand100() <= 50 ? -1 : 1;
  if (LaneIsFree(_currentLane + side)) {
    SetCurrentLane(_currentLane + side);
  } else if (LaneIsFree(_currentLane - side)) {
    SetCurrentLane(_currentLane - side);
  }
}

void OpponentDynamics::OnChangeLanePolice(int deltaLane) {
  isChangingLane = true;
  if (_currentLane == 0) {
    SetCurrentLane(1);
    return;
  }
  // Zero means the sender doesn't care about the side. Otherwise the asked side is tried first and
  // the opposite one second: from lane 2 with -1, lane 1 and then lane 3. If both are taken the
  // car keeps its lane.
  if (deltaLane == 0) deltaLane = Rand100() <= 50 ? -1 : 1;
  const int last = RoadLanes::LaneCount() - 1;
  const int a = _currentLane + deltaLane;
  const int b = _currentLane - deltaLane;
  if (a >= 0 && a <= last && LaneIsFree(a)) {
    SetCurrentLane(a);
  } else if (b >= 0 && b <= last && LaneIsFree(b)) {
    SetCurrentLane(b);
  }
}

void OpponentDynamics::SetupPoliceParameters(float forwardAccel, float maxspeed) {
  forwardAcc = forwardAccel;
  // Both speeds are written: currentMaxSpeed works at once, and maxSpeed is what the next OnReset
  // copies from.
  maxSpeed = maxspeed;
  currentMaxSpeed = maxspeed;
}

void OpponentDynamics::OnLateralcollision() {
  if (vehicleId == OpponentId::TrafficPolice) {
    SetCurrentLane(prevLane);
    return;
  }
  if (_currentLane != prevLane) {
    SetCurrentLane(prevLane);
  } else {
    // A car still in the lane it was reset in moves one lane over: lanes 0 and 1 go up by one,
    // higher lanes down by one.
    SetCurrentLane(_currentLane + (_currentLane <= 1 ? 1 : -1));
  }
}

void OpponentDynamics::OnActivateLights(bool active) {
  for (const engine::Ref<engine::GameObject>& light : tunnelLights) {
    if (light) light->SetActive(active);
  }
}

// ---- contacts ----

void OpponentDynamics::RegisterMission(MissionType type) {
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, type, kSideShow);
  }
}

void OpponentDynamics::BroadcastDestroyed() {
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::OnDestroyspecificCar, vehicleId, kSideShow);
  }
  // Included here, so callers must not register DestroyTraffic a second time for the same car.
  RegisterMission(MissionType::DestroyTraffic);
}

void OpponentDynamics::OnCollisionEnter(const engine::Collision& collision) {
  if (exploded || collision.contacts.empty()) return;
  // The first contact alone decides between side, front and ground.
  const engine::ContactPoint& contact = collision.contacts.front();
  if (std::fabs(contact.normal.y) >= kGroundNormalY) return;
  engine::GameObject* other = TrafficObjects::BodyObject(collision.gameObject, collision.rigidbody);
  if (other == nullptr) return;
  const bool side = std::fabs(contact.normal.x) >= kSideNormal;
  const bool otherPolice = TrafficObjects::HasComponentNamed(other, "PoliceActivity");
  if (side && otherPolice) {
    // Touching a police car sideways does no harm to this car. The police car is told to give way,
    // and no knock, mission or effect follows.
    engine::SendMessage(other, msg::OnLateralcollision, kSideShow);
    return;
  }
  if (other->name().find("mine") != std::string::npos) return;
  // A road-works barrier standing in its lane (the works may be over, and
  // nothing told it to leave): a car going with the traffic signals and
  // moves to a lane it can drive on, as it does for road works ahead,
  // instead of pressing against the barrier until the clean-up takes it
  // away.
  if (!side && !isPolice && forwardDirectionOnLane > 0.0f && !isChangingLane &&
      (laneAlreadyChanged || !canChangeLane) && TrafficObjects::HasComponentNamed(other, "RoadBlockActivity")) {
    ChangeLaneForRoadWorks();
  }
  const bool p = other->CompareTag("Player");
  // After a hit has been noted, contacts with other traffic no longer count, but the player's
  // still do. KnockAside clears the note, so a knocked car can be hit again.
  if (!p && lastCollisionTime != -1.0f) return;

  const float now = Now();
  const float sinceKnock = now - lastLateralCollisionTime;
  const int last = RoadLanes::LaneCount() - 1;
  const bool outer = _currentLane == 0 || _currentLane == last;
  // A car that has just been knocked into an outer lane would otherwise be crushed there by the
  // same contact. The grace lasts 0.1 s and applies while the car recovers from a front or rear
  // hit.
  if (outer && sinceKnock < 0.1f && backCollisionTime > 0.0f) return;

  TrafficLink& link = TrafficLink::Current();
  // Driving against the traffic: in an oncoming lane, or an oncoming car
  // knocked or moved into a lane of the traffic (it still comes the other
  // way, and meeting the player it is a head-on crash, not a push back).
  const bool against = link.IsInWrongDirection(_currentLane) || forwardDirectionOnLane < 0.0f;
  PlayerDynamics* player = p ? other->GetComponent<PlayerDynamics>() : nullptr;
  const bool playerDead = player != nullptr && player->PlayerIsDead();
  if (p) {
    if (SpawnManager* s = Spawner()) {
      s->Count(side ? &SpawnManager::Stats::sideCollisions : &SpawnManager::Stats::frontCollisions);
    }
    if (side) {
      RegisterMission(MissionType::MoveAwayTraffic);
    } else {
      RegisterMission(MissionType::BumpOnTraffic);
      if (against && !playerDead) RegisterMission(MissionType::DestroyTraffic);
    }
  }
  if (otherPolice && !isPolice) {
    CarDestroy();
    return;
  }

  engine::Rigidbody* body = rb.get();
  // backCollisionTime starts at 1.5 and counts down, so side contacts are left out for the first
  // 0.2 s after a front or rear hit. When it is off, at -1, they count at once.
  if (side && !isPolice && backCollisionTime < 1.3f) {
    sideAcc = backupSideAcc;
    lastCollisionTime = now;
    backCollisionTime = -1.0f;
    // Away from what touched it.
    const float dir = contact.normal.x > 0.0f ? 1.0f : -1.0f;
    // The flag stays up until the car has settled in its new lane, so one long scrape doesn't push
    // it a lane further at every new contact.
    if (!isChangingLaneCollision) {
      if (outer) {
        // Crushed against the edge of the road.
        if (p) BroadcastDestroyed();
        link.OnCoinsForCollision(transform().position(), coinsForCrashNormal);
        CarDestroy();
      } else {
        KnockAside(dir, now);
      }
    } else if (collision.rigidbody != nullptr && HeadingToward(-dir)) {
      // Knocked toward a lane that the car it met now holds (often the
      // player's, against the wall): it is knocked back toward the lane it
      // came from instead of pressing on into that car at full steering.
      KnockAside(dir, now);
    }
  } else if (!side && !isPolice && backCollisionTime < 0.0f) {
    if (against && p) {
      // Head-on with the player.
      link.OnCoinsForCollision(transform().position(), coinsForCrashNormal);
      if (body != nullptr) body->SetVelocity(Vector3G::zero);
      CarDestroy();
    } else {
      // Weak steering for 1.5 s lets the random sideways shove show before the car pulls back to
      // its lane. Further front or rear hits are left out until backCollisionTime has run down.
      sideAcc = kHitSideAcc;
      backCollisionTime = kRecoverAfterHit;
      const float dir = Rand100() > 50 ? -1.0f : 1.0f;
      if (body != nullptr) body->AddForce(Vector3G(dir * kFrontImpulse, 0.0f, 0.0f), engine::ForceMode::Impulse);
    }
  }

  // Sparks where they touched, a burst and smoke on the side that was hit.
  const Vector3G size = BoxSize();
  Vector3G offset;
  bool hasOffset = false;
  if (side) {
    // The normal points away from what was touched, so the burst goes on the opposite side: a
    // normal toward +x puts it on the car's left flank, half a width out.
    offset = Vector3G(contact.normal.x >= 0.0f ? -0.5f * size.x : 0.5f * size.x, 0.0f, 0.0f);
    hasOffset = true;
  } else if (contact.point.z < transform().position().z) {
    offset = Vector3G(0.0f, 0.0f, -0.6f * size.z);
    hasOffset = true;
  }
  // A contact ahead of the car's middle has no offset and gives no effects. The pause of 0.5 s
  // thins them out during a long scrape, and a car that has just exploded already has its own.
  if (hasOffset && now - lastFxCollisionTime > 0.5f && !exploded) {
    lastFxCollisionTime = now;
    HitEffects(contact.point, offset);
  }
}

void OpponentDynamics::KnockAside(float dir, float now) {
  lastLateralCollisionTime = now;
  // Opens the car to new contacts again, after OnCollisionEnter has just stored the time of this
  // one.
  lastCollisionTime = -1.0f;
  if (engine::Rigidbody* body = rb.get()) {
    // An impulse is divided by the mass, so heavier cars are thrown less far. The lane change that
    // follows makes the steering carry on in the same direction.
    body->AddForce(Vector3G(dir * kSideImpulse, 0.0f, 0.0f), engine::ForceMode::Impulse);
  }
  isChangingLaneCollision = true;
  SetCurrentLane(_currentLane + static_cast<int>(dir));
}

bool OpponentDynamics::HeadingToward(float side) {
  engine::Rigidbody* body = rb.get();
  if (body == nullptr) return false;
  // The sign of the way still to go, times the side asked about: positive when the wanted lane
  // lies on that side of the body.
  return (LaneWorldX(_currentLane) - body->position().x) * side > 0.0f;
}

void OpponentDynamics::HitEffects(const Vector3G& contactPoint, const Vector3G& offset) {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools == nullptr) return;
  pools->RequestEffectInPoint(contactPoint, Vector3G::zero, ObjectsPool::ObjectType::Sparks);
  pools->RequestEffect(gameObject(), offset, ObjectsPool::ObjectType::Explosion, false);
  TrafficLink::Current().PlayExplosionSound(transform().position());
  if (!isPolice) pools->RequestEffect(gameObject(), Vector3G::zero, ObjectsPool::ObjectType::Smoke, false);
}

void OpponentDynamics::OnTriggerEnter(engine::Collider* other) {
  if (gameObject()->GetComponent<BonusActivity>() != nullptr || other == nullptr || exploded) return;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  if (o == nullptr) return;
  // A police car overtaking the player brushes the player with its probe
  // sphere; only the player's car passing through (its collider a trigger)
  // rams it.
  if (isPolice && o->CompareTag("Player") && !other->isTrigger()) return;
  if (o->CompareTag("Player")) {
    TrafficLink& link = TrafficLink::Current();
    if (link.IsNitroActive()) RegisterMission(MissionType::DestroyCarsWithNitro);
    link.OnCoinsForCollision(transform().position(), coinsForCrashNormal);
    if (lastCollisionTime != -1.0f) return;
    // A squash doesn't set exploded, so this time is what turns a second ram by the player away.
    lastCollisionTime = Now();
    engine::Rigidbody* player = other->attachedRigidbody();
    const float playerZ = player != nullptr ? player->position().z : o->transform().position().z;
    const float playerVz = player != nullptr ? player->velocity().z : 0.0f;
    const float r = engine::Random::Global().Range(12.0f, 25.0f);
    const float sideDir = transform().position().z >= playerZ ? 1.0f : -1.0f;
    // Thrown sideways at 12 to 25 m/s while keeping 94 percent of the player's forward speed, so
    // the wreck stays in view for a moment instead of dropping behind at once. A car level with or
    // ahead of the player flies toward +x, one behind toward -x.
    if (engine::Rigidbody* body = rb.get()) body->SetVelocity(Vector3G(sideDir * r, 0.0f, 0.94f * playerVz));
    BroadcastDestroyed();
    DestroyVehicle(other);
    return;
  }
  if (o->CompareTag("Bullet")) {
    CarDestroy();
    gameObject()->engine().Destroy(o);
  }
}

void OpponentDynamics::OnTriggerExit(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  if (o == nullptr || !o->CompareTag("Player")) return;
  PlayerDynamics* player = o->GetComponent<PlayerDynamics>();
  if (player != nullptr && player->ShieldOn()) engine::SendMessage(o, msg::OnShieldActive, false);
}

void OpponentDynamics::OnPlayerWithShieldCollison(engine::Collider* other) {
  if (other == nullptr) return;
  // The shield takes the hit as a ram, and is used up by it.
  const float keep = lastCollisionTime;
  // OnTriggerEnter turns away a car that has been hit before, so the note is lifted for this call.
  // If the car had already exploded the call does nothing, and the old time is put back.
  lastCollisionTime = -1.0f;
  const bool wasExploded = exploded;
  OnTriggerEnter(other);
  if (wasExploded) lastCollisionTime = keep;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  if (o != nullptr) engine::SendMessage(o, msg::OnShieldActive, false);
}

// ---- destruction ----

void OpponentDynamics::OnOpponentDestroyed() {
  CarDestroy();
  // CarDestroy registers no mission itself, so it is done here.
  RegisterMission(MissionType::DestroyTraffic);
}

void OpponentDynamics::DestroyVehicle(engine::Collider* /*other*/) {
  if (isDestroy || TrafficLink::Current().PlayerFlying() || vehicleId == OpponentId::TrafficPolice) {
    CarDestroy();
  } else {
    carDestroyByScale();
  }
  // Makes a car alternate between squash and explosion from one ram to the next. OnReset leaves
  // the flag alone, so the alternation goes on when the car is reused.
  isDestroy = !isDestroy;
}

void OpponentDynamics::CarDestroy() {
  if (sphereObj) sphereObj->SetActive(true);
  if (engine::Rigidbody* body = rb.get()) {
    // With height and rotation still frozen, the blast could neither lift the car nor make it
    // tumble.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    const Vector3G ahead = body->position() + Vector3G(0.0f, 0.0f, 1.0f);
    body->AddExplosionForce(25.0f, ahead, 2.0f, 3.0f, engine::ForceMode::VelocityChange);
  }
  engine::BroadcastMessage(gameObject(), msg::ActivateShadow, false, kSideShow);
  exploded = true;
  TrafficLink::Current().PlayExplosionSound(transform().position());
  if (SpawnManager* s = Spawner()) s->Count(&SpawnManager::Stats::carsDestroyed);
  if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->RequestEffectInPoint(transform().position() + Vector3G(0.0f, 1.0f, 0.0f), Vector3G::zero,
                                ObjectsPool::ObjectType::CarExplosion);
  }
  // The wreck stays solid for one more second. Unlike a squash, this path doesn't switch the
  // object off.
  colliderOffTimer = kExplodedColliderOff;
}

void OpponentDynamics::carDestroyByScale() {
  // Stored because OnUpdate overwrites the scale on each frame and has to work from the height at
  // the start.
  squashStartHeight = transform().localScale().y;
  squashTimer = 0.0f;
  // The collider goes at once, so the player's car drives on over the flattened car without a
  // bump.
  if (box) box->SetEnabled(false);
  TrafficLink::Current().PlayExplosionSound(transform().position());
  if (SpawnManager* s = Spawner()) s->Count(&SpawnManager::Stats::carsDestroyed);
  deactivateTimer = kSquashDeactivate;
}
