/*
 * Runs a police car as a state machine layered on the traffic car beside it on the same object.
 * Initialize resets the state and flags, then the physics step calls Step, which measures the gap
 * to the player along z, moves between states and passes each choice on as an acceleration, a
 * cruising speed and a drag. Lane changes go out as messages, and their end comes back as one. A
 * car ends through LeavePlay or Destroy, and DectivatePolice reports that end once; after it Step
 * does nothing until Initialize runs again.
 */
#include "traffic/police_activity.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "framework/messages.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/sounds_man.h"
#include "road/level_root.h"
#include "traffic/enemies_manager.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/spawn_manager.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(PoliceActivity)

namespace {

// The obstacle probe: from 3.4 m ahead of and 1 m above the car.
constexpr float kProbeAhead = 3.4f;
constexpr float kProbeUp = 1.0f;
constexpr float kProbeAgainstTraffic = 100.0f;
constexpr float kProbeFast = 15.0f;
constexpr float kProbeSlow = 4.0f;
constexpr float kFastKmh = 250.0f;
// A side is clear when 20 m straight ahead, one lane over, is empty.
constexpr float kSideShift = 3.33f;
constexpr float kSideProbe = 20.0f;
// Gaps (m, car z - player z) where a car leaves the play.
constexpr float kBehindGone = -30.0f;
// Applies in GoAway only; in the other moving states a car may get 250 m ahead before it leaves.
constexpr float kAheadGoneAfterGoAway = 200.0f;
constexpr float kAheadGone = 250.0f;
// Interceptors go back to their pool this far behind the player, or when
// blown this far above it.
constexpr float kInterceptorBehind = 30.0f;
constexpr float kInterceptorAbove = 10.0f;
// Escort drag within and beyond the distance it holds.
constexpr float kNearDrag = 0.1f;
constexpr float kFarDrag = 0.3f;
// The destruction push: a blast one metre ahead of the car.
constexpr float kBlast = 30.0f;
constexpr float kBlastRadius = 2.0f;
constexpr float kBlastUp = 3.0f;

SoundsMan* Sounds() { return SoundsMan::Instance(); }

}  // namespace

void PoliceActivity::Declare(engine::ComponentDecl<PoliceActivity>& d) {
  d.Field("behaviour", &PoliceActivity::behaviour);
  d.Field("clampSpeedAt", &PoliceActivity::clampSpeedAt);
  d.Field("enterStyle", &PoliceActivity::enterStyle);
  d.Field("keepDistance", &PoliceActivity::keepDistance);
  d.Field("lifeTime", &PoliceActivity::lifeTime);
  d.Field("policeLights", &PoliceActivity::policeLights);
  d.Field("shadow", &PoliceActivity::shadow);
  d.Handle<&PoliceActivity::Initialize>(msg::Initialize);
  d.Handle<&PoliceActivity::InitializeDistance>(msg::InitializeDistance);
  d.Handle<&PoliceActivity::OnActivatePolice>(msg::ActivatePolice);
  d.Handle<&PoliceActivity::DectivatePolice>(msg::DectivatePolice);
  // Must stay bound: Step skips Probe while isChangingLane is set, and apart from ResetBadAss this
  // handler is what clears it here.
  d.Handle<&PoliceActivity::OnChangeLaneEnd>(msg::OnChangeLaneEnd);
  d.Handle<&PoliceActivity::ResetBadAss>(msg::ResetBadAss);
}

// ---- set-up ----

void PoliceActivity::FindParts() {
  opponentK = gameObject()->GetComponent<OpponentDynamics>();
  rb = gameObject()->GetComponent<engine::Rigidbody>();
  policeSound = gameObject()->GetComponent<engine::AudioSource>();
  if (policeLights) policeLightsParticles = policeLights->GetComponentInChildren<engine::ParticleSystem>(true);
  // A clip set on the audio source is kept; the shared siren only fills an empty one.
  if (SoundsMan* sounds = Sounds(); sounds != nullptr && policeSound && policeSound->clip() == nullptr) {
    policeSound->SetClip(sounds->siren);
  }
}

void PoliceActivity::OnCreate() {
  // Probe inverts this mask, so its rays pass through these layers and the car does not swerve for
  // the player or for bonuses.
  ignoreLayers = engine::Layers::GetMask({"Ignore Raycast", "Blocks", "Bonus", "Player"});
  FindParts();
  Initialize(false);
}

void PoliceActivity::OnFirstFrame() {
  // "Start": the lights as the kind of car says, its shadow on the road.
  if (shadow) shadow->SetActive(true);
  isNowSuperable = false;
  SetLights(behaviour == ObjectsPool::ObjectType::PoliceInterceptor || enterStyle == EnterStyle::FromBehind);
}

PlayerDynamics* PoliceActivity::Player() { return TrafficObjects::CurrentPlayer(playerKin); }

EnemiesManager* PoliceActivity::Manager() {
  if (!enemiesManager) enemiesManager = gameObject()->engine().FindObjectOfType<EnemiesManager>();
  return enemiesManager.get();
}

OpponentDynamics* PoliceActivity::Car() {
  if (!opponentK) opponentK = gameObject()->GetComponent<OpponentDynamics>();
  return opponentK.get();
}

// Puts a new or pooled car back at the start of its life. Clearing destroyed_ and ended_ is what
// lets Step drive it again. OnCreate passes false, which leaves the body's drag and velocity
// alone.
void PoliceActivity::Initialize(bool fromMessage) {
  Player();
  FindParts();
  state = EnemyState::Approaching;
  isNowSuperable = false;
  destroyed_ = false;
  ended_ = false;
  lifeTimer = -1.0f;
  OpponentDynamics* car = Car();
  if (car == nullptr) return;
  // Read before SetDrive below hands the car police values, and only when empty, so repeated
  // set-ups keep the first pair until ResetBadAss restores and clears it.
  if (badAssBackupValues.empty()) badAssBackupValues = {car->forwardAcc, car->maxSpeed};
  // A road-block car gets no drive values; it only needs its lights and siren.
  if (behaviour == ObjectsPool::ObjectType::PoliceInterceptor) {
    SetLights(true);
    return;
  }
  const float cruise = enterStyle == EnterStyle::FromFront ? kFromFrontSpeed : kFromBehindSpeed;
  SetDrive(enterStyle == EnterStyle::FromFront ? kFromFrontAcc : kFromBehindAcc, cruise);
  // A car from the front comes in dark and lights up when ActivatePolice starts its escort.
  SetLights(enterStyle == EnterStyle::FromBehind);
  // It enters at its cruising speed, whatever the last use of the pooled
  // car left it with (it only slows down through its drag).
  if (engine::Rigidbody* body = rb.get(); body != nullptr && fromMessage) {
    body->SetDrag(0.0f);
    Vector3G v = body->velocity();
    // Only the forward part changes: 380 km/h from behind becomes about 105.6 m/s, while sideways
    // and vertical speed stay as they were.
    v.z = cruise * Utils::ToMetersPerSecs;
    body->SetVelocity(v);
  }
  if (shadow) shadow->SetActive(true);
}

// Index 0 gets 50 m and turn 2, index 1 gets 30 m and turn 1, index 2 gets 20 m and turn 0. Any
// other index changes only the enter style. Initialize chooses speed and lights by that style, so
// a car that was FromFront needs this call first.
void PoliceActivity::InitializeDistance(int index) {
  static constexpr float kDistances[3] = {50.0f, 30.0f, 20.0f};
  enterStyle = EnterStyle::FromBehind;
  if (index >= 0 && index < 3) {
    keepDistance = kDistances[index];
    // Placed 10, 50 and 90 m back: the farthest has the first turn.
    isMyTurn = 2 - index;
  }
}

void PoliceActivity::SetDrive(float acceleration, float speedKmh) {
  if (OpponentDynamics* car = Car()) car->SetupPoliceParameters(acceleration, speedKmh);
}

void PoliceActivity::SetLights(bool on) {
  lightsOn_ = on;
  if (engine::GameObject* lights = policeLights.get()) lights->SetActive(on);
  if (engine::ParticleSystem* ps = policeLightsParticles.get()) {
    if (on) {
      ps->Play(true);
    } else {
      ps->Stop(true);
    }
  }
  engine::AudioSource* siren = policeSound.get();
  SoundsMan* sounds = Sounds();
  if (siren == nullptr || sounds == nullptr) return;
  // The siren starts only on an active, enabled source; an interceptor that misses its start here
  // gets another try on each Step.
  if (on && !siren->isPlaying() && siren->isActiveAndEnabled()) {
    siren->SetLoop(true);
    sounds->PlaySource(siren);
  } else if (!on && (siren->isPlaying() || siren->isPaused())) {
    sounds->StopSource(siren);
  }
}

// ---- states ----

void PoliceActivity::ActivatePolice() {
  // Makes repeated calls harmless: a car already escorting keeps its running lifeTimer, and one
  // going away stays on its way out.
  if (state != EnemyState::Approaching && state != EnemyState::WaitingMyTurn) return;
  PlayerDynamics* p = Player();
  if (p == nullptr || !rb) return;
  // A car level with or behind the player is refused and keeps its state, so a later call can
  // still succeed.
  if (rb->position().z <= p->transform().position().z) return;
  state = EnemyState::KeepDistance;
  SetDrive(p->forwardAcc, p->maxSpeed);
  lifeTimer = lifeTime;
  SetLights(true);
}

// One state serves both ways out, and the speed decides which: 50 km/h lets the player pull away,
// 280 km/h takes the car off ahead.
void PoliceActivity::GoAway(float acceleration, float speedKmh) {
  state = EnemyState::GoAway;
  SetDrive(acceleration, speedKmh);
}

// Sends this car's own turn, not the next one's. Cars from the front belong to no group and send
// nothing.
void PoliceActivity::HandOver() {
  if (enterStyle != EnterStyle::FromBehind) return;
  if (EnemiesManager* m = Manager()) {
    engine::SendMessage(m->gameObject(), msg::ActivateNextPoliceCar, isMyTurn, engine::Receivers::Optional);
  }
}

// The state set here also tells DectivatePolice that the turn has been handed over, so it does not
// do so again.
void PoliceActivity::LeavePlay() {
  state = EnemyState::CanBeDestroyed;
  SetLights(false);
  HandOver();
}

void PoliceActivity::DectivatePolice() {
  if (ended_) return;
  ended_ = true;
  // Road-block cars are not counted among the chasers of an event.
  const bool chaser = behaviour == ObjectsPool::ObjectType::Police;
  if (EnemiesManager* m = Manager(); m != nullptr && chaser) engine::SendMessage(m->gameObject(), msg::OnEndPoliceCar);
  // Has to be read before the state is reset on the next line, or a car that left the play would
  // hand over a second time.
  const bool wasLeaving = state == EnemyState::CanBeDestroyed;
  state = EnemyState::Approaching;
  SetLights(false);
  // A car that left the play has handed over already.
  if (!wasLeaving && chaser) HandOver();
}

void PoliceActivity::ResetBadAss() {
  isChangingLane = false;
  badAssRayCastTimer = -1.0f;
  if (OpponentDynamics* car = Car(); car != nullptr && badAssBackupValues.size() == 2) {
    car->forwardAcc = badAssBackupValues[0];
    car->maxSpeed = badAssBackupValues[1];
  }
  // Emptied so that the next Initialize records the car's values afresh.
  badAssBackupValues.clear();
  state = EnemyState::Approaching;
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::RestartEnemiesManager, false, engine::Receivers::Optional);
  }
}

void PoliceActivity::OnFixedStep() { Step(engine::Time::fixedDeltaTime()); }

// Casts a ray ahead and, if something other than a police car blocks it, asks for a change to the
// first side found clear. With both sides blocked nothing is sent, and the next Step probes again.
void PoliceActivity::Probe() {
  OpponentDynamics* car = Car();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (car == nullptr || physics == nullptr || !rb) return;
  const float speedKmh = rb->velocity().z / Utils::ToMetersPerSecs;
  // The reach depends on lane and speed: 100 m in a lane against the traffic, otherwise 15 m above
  // 250 km/h and 4 m at or below it.
  const float length = TrafficLink::Current().IsInWrongDirection(car->CurrentLane()) ? kProbeAgainstTraffic
                       : speedKmh > kFastKmh                                            ? kProbeFast
                                                                                       : kProbeSlow;
  const Vector3G from = rb->position() + Vector3G(0.0f, kProbeUp, kProbeAhead);
  engine::RaycastHit hit;
  if (!physics->Raycast(from, Vector3G::forward, length, hit, ~ignoreLayers)) return;
  if (hit.gameObject != nullptr) {
    engine::GameObject* other = TrafficObjects::BodyObject(hit.gameObject, hit.rigidbody);
    // Police cars do not swerve for each other, so a group can share a lane.
    if (other != nullptr && other->GetComponent<PoliceActivity>() != nullptr) return;
  }
  const int lane = car->CurrentLane();
  // Lane 0 tries the right first and lane 3 the left; in between, a draw of 50 or less picks left.
  // The loop then tries the other side if the first is blocked.
  const bool leftFirst = (engine::Random::Global().Range(0, 100) <= 50 && lane != 0) || lane == 3;
  for (int side : {leftFirst ? -1 : 1, leftFirst ? 1 : -1}) {
    engine::RaycastHit sideHit;
    const Vector3G start = from + Vector3G(kSideShift * static_cast<float>(side), 0.0f, 0.0f);
    if (!physics->Raycast(start, Vector3G::forward, kSideProbe, sideHit, ~ignoreLayers)) {
      // Set before the message goes out; set afterwards, it would overwrite an end reported during
      // the send and keep the probe switched off.
      isChangingLane = true;
      engine::SendMessage(gameObject(), msg::OnChangeLanePolice, side);
      return;
    }
  }
}

void PoliceActivity::Step(float dt) {
  PlayerDynamics* p = Player();
  // A car whose end was told drives as police no more until it is set up
  // again (the spawner takes it off the road).
  if (p == nullptr || !rb || destroyed_ || ended_) return;
  // Positive when the car is ahead of the player, negative when it is behind.
  const float a = rb->position().z - p->transform().position().z;

  // 1. A road-block car waits, siren on, until the player is past.
  if (behaviour == ObjectsPool::ObjectType::PoliceInterceptor) {
    if (engine::AudioSource* siren = policeSound.get(); siren != nullptr && !siren->isPlaying() && !siren->isPaused()) {
      if (SoundsMan* sounds = Sounds(); sounds != nullptr && siren->isActiveAndEnabled()) sounds->PlaySource(siren);
    }
    if (a < -kInterceptorBehind || rb->position().y - p->transform().position().y > kInterceptorAbove) {
      if (SpawnManager* spawner = gameObject()->engine().FindObjectOfType<SpawnManager>()) {
        spawner->GiveBack(gameObject(), ObjectsPool::ObjectType::PoliceInterceptor);
      }
    }
    // Interceptors stop here, so none of the states below ever applies to them.
    return;
  }
  if (state == EnemyState::CanBeDestroyed) return;

  // 2. Round whatever is in the way.
  if (!isChangingLane) Probe();

  // 3. The player's time is up: every car races off ahead.
  if (p->PlayerIsStopping() && state != EnemyState::GoAway) GoAway(kTimeOverAcc, kTimeOverSpeed);

  // 4. By state.
  const float playerKmh = std::max(0.0f, p->Speed() / Utils::ToMetersPerSecs);
  switch (state) {
    case EnemyState::Approaching:
      if (enterStyle == EnterStyle::FromFront) {
        // If the player has already passed, ActivatePolice refuses and the car stays in
        // Approaching until it is 30 m behind and leaves.
        if (a < keepDistance) ActivatePolice();
      } else if (a > keepDistance - 20.0f) {
        // With the distances of a group, the car with turn 0 holds 20 m and starts its escort once
        // a > 0. Turn 1 (30 m) starts waiting at a > 10 and turn 2 (50 m) at a > 30.
        if (isMyTurn == 0) {
          ActivatePolice();
        } else {
          state = EnemyState::WaitingMyTurn;
          SetDrive(p->forwardAcc, p->maxSpeed);
        }
      }
      // The state is tested again because the lines above may just have started the escort or the
      // wait, and nitro drives off only cars still approaching.
      if (state == EnemyState::Approaching && p->NitroActive()) GoAway(kDropBackAcc, kDropBackSpeed);
      break;
    case EnemyState::KeepDistance:
      // Drag does the fine holding of the gap: at 30 m, a car 35 m ahead gets 0.3 and falls back,
      // one 25 m ahead gets 0.1 and runs freer.
      rb->SetDrag(a < keepDistance ? kNearDrag : kFarDrag);
      // With the limit at 300, a player doing 340 km/h gains on the escort.
      SetDrive(p->forwardAcc, std::clamp(playerKmh, 0.0f, clampSpeedAt));
      lifeTimer -= dt;
      if (lifeTimer <= 0.0f) {
        GoAway(kDropBackAcc, kDropBackSpeed);
        // The turn passes on as soon as the time is up, without waiting for this car to drop out
        // of the play.
        HandOver();
      }
      break;
    case EnemyState::GoAway:
      if (a > kAheadGoneAfterGoAway || a < kBehindGone) LeavePlay();
      break;
    case EnemyState::WaitingMyTurn:
      rb->SetDrag(a < 1.5f * keepDistance ? kNearDrag : kFarDrag);
      // Short of its distance the car catches up at 380 km/h. Otherwise, or while the player is in
      // nitro, it aims for 80% of the player's top speed: 240 km/h for a top speed of 300.
      if (a < keepDistance && !p->NitroActive()) {
        SetDrive(kCatchUpAcc, kCatchUpSpeed);
      } else {
        SetDrive(p->forwardAcc, std::clamp(0.8f * p->maxSpeed, 0.0f, clampSpeedAt));
      }
      break;
    case EnemyState::CanBeDestroyed:
      break;
  }
  // LeavePlay may have run in the switch; going on could call it again below and hand over twice.
  if (state == EnemyState::CanBeDestroyed) return;

  // 5. Out of the play once well behind or far ahead.
  if (enterStyle == EnterStyle::FromBehind && a > 0.0f) isNowSuperable = true;
  // A car from behind can start more than 30 m back, so it must have been ahead of the player once
  // before this limit counts; otherwise it would leave on its first step.
  if ((enterStyle == EnterStyle::FromFront || isNowSuperable) && (a < kBehindGone || a > kAheadGone)) LeavePlay();
}

// ---- destruction ----

void PoliceActivity::Destroy(bool tellTheLevel) {
  if (destroyed_) return;
  // Set before the broadcasts and the push, so a further contact or a handler that leads back here
  // does nothing.
  destroyed_ = true;
  if (LevelRoot* root = LevelRoot::Existing()) {
    // The in-run display and the police count hear it on the level root.
    engine::BroadcastMessage(root->gameObject(), msg::OnPoliceDestroyed, engine::Receivers::Optional);
    if (tellTheLevel) {
      engine::BroadcastMessage(root->gameObject(), msg::OnDestroyspecificCar, OpponentId::TrafficPolice,
                               engine::Receivers::Optional);
      engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, MissionType::DestroyTraffic,
                               engine::Receivers::Optional);
    }
  }
  if (engine::Rigidbody* body = rb.get()) {
    // Frees the body's locked axes so that the blast can tumble it. The blast centre lies 1 m
    // ahead, inside the 2 m radius, and so throws the car backwards and up.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->AddExplosionForce(kBlast, body->position() + Vector3G(0.0f, 0.0f, 1.0f), kBlastRadius, kBlastUp,
                            engine::ForceMode::VelocityChange);
  }
  if (OpponentDynamics* car = Car()) car->SetIsExploded(true);
  SetLights(false);
  if (shadow) shadow->SetActive(false);
  DectivatePolice();
}

void PoliceActivity::OnCollisionEnter(const engine::Collision& collision) {
  if (destroyed_ || collision.contacts.empty()) return;
  engine::GameObject* other = TrafficObjects::BodyObject(collision.gameObject, collision.rigidbody);
  if (other == nullptr || !other->CompareTag("Player")) return;
  // Only the first contact is judged. A normal with x = -0.95 is a scrape on either side's terms,
  // while x = 0.3, as in a bump from behind, leaves a chaser whole.
  const bool scrape = std::fabs(collision.contacts.front().normal.x) >= kSideScrape;
  if (scrape || behaviour == ObjectsPool::ObjectType::PoliceInterceptor) Destroy(true);
}

void PoliceActivity::OnTriggerEnter(engine::Collider* other) {
  // Only the player's car passing through (its collider a trigger in nitro
  // or while protected), not the player touching this car's probe sphere.
  if (destroyed_ || other == nullptr || !other->isTrigger()) return;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  // Passing false leaves out the car and mission messages; OnPoliceDestroyed still goes out.
  if (o != nullptr && o->CompareTag("Player")) Destroy(false);
}
