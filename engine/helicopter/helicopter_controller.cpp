#include "engine/helicopter/helicopter_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(HelicopterController)

void HelicopterController::Declare(ComponentDecl<HelicopterController>& d) {
  d.Field("inputFromActions", &HelicopterController::inputFromActions);
  d.Field("liftAction", &HelicopterController::liftAction);
  d.Field("descendAction", &HelicopterController::descendAction);
  d.Field("forwardAction", &HelicopterController::forwardAction);
  d.Field("strafeAction", &HelicopterController::strafeAction);
  d.Field("yawAction", &HelicopterController::yawAction);
  d.Field("engineOn", &HelicopterController::engineOn);
  d.Field("startKinematic", &HelicopterController::startKinematic);
  d.Field("idleRotor", &HelicopterController::idleRotor);
  d.Field("takeOffRotor", &HelicopterController::takeOffRotor);
  d.Field("spinUpRate", &HelicopterController::spinUpRate);
  d.Field("spinDownRate", &HelicopterController::spinDownRate);
  d.Field("mainRotorRpm", &HelicopterController::mainRotorRpm);
  d.Field("tailRotorRpm", &HelicopterController::tailRotorRpm);
  d.Field("forwardSpeed", &HelicopterController::forwardSpeed);
  d.Field("backwardSpeed", &HelicopterController::backwardSpeed);
  d.Field("strafeSpeed", &HelicopterController::strafeSpeed);
  d.Field("climbSpeed", &HelicopterController::climbSpeed);
  d.Field("descendSpeed", &HelicopterController::descendSpeed);
  d.Field("horizontalAcceleration", &HelicopterController::horizontalAcceleration);
  d.Field("verticalAcceleration", &HelicopterController::verticalAcceleration);
  d.Field("responseTime", &HelicopterController::responseTime);
  d.Field("altitudeHoldGain", &HelicopterController::altitudeHoldGain);
  d.Field("minHoverHeight", &HelicopterController::minHoverHeight);
  d.Field("yawSpeed", &HelicopterController::yawSpeed);
  d.Field("yawAcceleration", &HelicopterController::yawAcceleration);
  d.Field("landingHeight", &HelicopterController::landingHeight);
  d.Field("groundProbe", &HelicopterController::groundProbe);
  d.Field("maxPitch", &HelicopterController::maxPitch);
  d.Field("maxRoll", &HelicopterController::maxRoll);
  d.Field("tiltSmoothing", &HelicopterController::tiltSmoothing);
  d.Field("rotorClip", &HelicopterController::rotorClip);
  d.Field("rotorVolume", &HelicopterController::rotorVolume);
  d.Field("model", &HelicopterController::model);
  d.Field("mainRotor", &HelicopterController::mainRotor);
  d.Field("tailRotor", &HelicopterController::tailRotor);
}

namespace {

constexpr float kDeadZone = 0.05f;
constexpr float kDegToRad = 0.017453293f;
constexpr float kRadToDeg = 57.29578f;
// The ground ray starts this far above the skids, inside the hull.
constexpr float kProbeLift = 1.0f;
// A position further than this from where the last step's velocity would
// have taken the body was written from outside (a scene placing it).
constexpr float kPlacedJump = 1.0f;

float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// 1 - e^(-rate dt): the share of the gap an exponential follower closes.
float Follow(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * std::max(dt, 0.0f)); }

// The heading of a rotation, in degrees, from its forward axis (its right
// axis when it points straight up or down).
float YawOf(const QuaternionG& q) {
  const Vector3G f = q * Vector3G(0, 0, 1);
  if (f.x * f.x + f.z * f.z > 1e-6f) return std::atan2(f.x, f.z) * kRadToDeg;
  const Vector3G r = q * Vector3G(1, 0, 0);
  return std::atan2(-r.z, r.x) * kRadToDeg;
}

QuaternionG Level(const QuaternionG& q) { return QuaternionG::Euler(0, YawOf(q), 0); }

}  // namespace

void HelicopterController::SetInput(float lift, float forward, float strafe, float yaw) {
  codeInput_.lift = Clamp1(lift);
  codeInput_.forward = Clamp1(forward);
  codeInput_.strafe = Clamp1(strafe);
  codeInput_.yaw = Clamp1(yaw);
}

HelicopterController::Input HelicopterController::ReadInput() const {
  if (!inputFromActions) return codeInput_;
  auto read = [](const std::string& action) { return action.empty() ? 0.0f : InputActions::Value(action); };
  Input in;
  in.lift = Clamp1(read(liftAction) - std::abs(read(descendAction)));
  in.forward = Clamp1(read(forwardAction));
  in.strafe = Clamp1(read(strafeAction));
  in.yaw = Clamp1(read(yawAction));
  return in;
}

bool HelicopterController::isKinematic() const {
  Rigidbody* rb = body_.get();
  return rb == nullptr || rb->isKinematic();
}

float HelicopterController::speedKmh() const {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || rb->isKinematic()) return 0.0f;
  return rb->velocity().magnitude() * 3.6f;
}

float HelicopterController::heading() const {
  float yaw = YawOf(transform().rotation());
  if (yaw < 0) yaw += 360.0f;
  return yaw;
}

void HelicopterController::OnCreate() {
  GameObject* go = gameObject();
  Rigidbody* rb = go->GetOrAddComponent<Rigidbody>();
  body_ = rb;
  if (startKinematic) rb->SetIsKinematic(true);

  AudioSource* audio = go->GetComponent<AudioSource>();
  if (audio == nullptr) {
    audio = go->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    audio->SetSpatialBlend(1.0f);
    audio->SetMinDistance(6.0f);
    audio->SetMaxDistance(180.0f);
  }
  if (!audio->clip() && !rotorClip.empty()) audio->SetClip(AudioClipLibrary::Get(rotorClip));
  audio->SetLoop(true);
  audio_ = audio;
}

void HelicopterController::OnEnable() {
  if (!body_) body_ = gameObject()->GetComponent<Rigidbody>();
  if (Rigidbody* rb = body_.get(); rb != nullptr && !baseKnown_) {
    baseConstraints_ = rb->constraints();
    baseKnown_ = true;
  }
  ApplyConstraints();
  ResolveParts();
  // Whatever moved it while hidden, it holds where it is shown again.
  holdY_ = transform().position().y;
  holding_ = true;
  lastStepPosition_ = transform().position();
  lastStepKnown_ = false;
  wasKinematic_ = isKinematic();
}

void HelicopterController::OnDisable() {
  if (AudioSource* audio = audio_.get()) audio->Stop();
  push_ = Vector3G();
}

void HelicopterController::ResolveParts() {
  GameObject* go = gameObject();
  if (!model) model = go->Find("Model");
  if (!mainRotor) mainRotor = go->Find("Model/MainRotor");
  if (!tailRotor) tailRotor = go->Find("Model/TailRotor");
  if (!restKnown_ && (mainRotor || tailRotor)) {
    if (GameObject* m = mainRotor.get()) mainRest_ = m->transform().localRotation();
    if (GameObject* t = tailRotor.get()) tailRest_ = t->transform().localRotation();
    restKnown_ = true;
  }
}

void HelicopterController::Teleport(const Vector3G& position, const QuaternionG& rotation) {
  const QuaternionG level = Level(rotation);
  if (Rigidbody* rb = body_.get()) {
    rb->SetPosition(position);
    rb->SetRotation(level);
    rb->SetVelocity(Vector3G());
    rb->SetAngularVelocity(Vector3G());
  } else {
    transform().SetPositionAndRotation(position, level);
  }
  holdY_ = position.y;
  holding_ = true;
  yawRate_ = 0.0f;
  push_ = Vector3G();
  pitch_ = roll_ = 0.0f;
  if (GameObject* m = model.get()) m->transform().SetLocalRotation(QuaternionG::identity);
  lastStepKnown_ = false;
  ProbeGround();
  if (groundFound_ && altitude_ <= landingHeight) SetState(HeliFlightState::Landed);
}

void HelicopterController::ProbeGround() {
  const Vector3G pos = transform().position();
  groundFound_ = false;
  altitude_ = pos.y;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return;
  const Vector3G origin = pos + Vector3G(0, kProbeLift, 0);
  world->RaycastAll(origin, Vector3G(0, -1, 0), groundProbe + kProbeLift, groundHits_);
  Rigidbody* own = body_.get();
  for (const RaycastHit& hit : groundHits_) {
    if (own != nullptr && hit.rigidbody == own) continue;
    if (hit.gameObject != nullptr && hit.gameObject->IsChildOf(gameObject())) continue;
    groundFound_ = true;
    groundY_ = hit.point.y;
    altitude_ = std::max(0.0f, hit.distance - kProbeLift);
    return;
  }
}

void HelicopterController::KeepLevel() {
  Rigidbody* rb = body_.get();
  const QuaternionG q = rb->rotation();
  const Vector3G up = q * Vector3G(0, 1, 0);
  if (up.y < 0.99999f) rb->SetRotation(Level(q));
}

void HelicopterController::ApplyConstraints() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr) return;
  using C = RigidbodyConstraints;
  // Only yaw may ever turn the body: it leans visually, it never tips over.
  C c = baseConstraints_ | C::FreezeRotationX | C::FreezeRotationZ;
  // On the skids the contact solver, with pitch and roll locked, would let
  // it creep and turn; it stands still instead.
  if (state_ == HeliFlightState::Landed) c = c | C::FreezeRotationY | C::FreezePositionX | C::FreezePositionZ;
  if (rb->constraints() != c) rb->SetConstraints(c);
}

void HelicopterController::SetState(HeliFlightState state) {
  if (state_ == state) return;
  state_ = state;
  ApplyConstraints();
}

void HelicopterController::UpdateRotor(float dt, bool wantsLift) {
  float target = 0.0f;
  if (engineOn) target = (state_ == HeliFlightState::Flying || wantsLift) ? 1.0f : std::clamp(idleRotor, 0.0f, 1.0f);
  const float rate = target > rotor_ ? spinUpRate : spinDownRate;
  rotor_ = MoveTowards(rotor_, target, std::max(rate, 0.0f) * dt);
}

void HelicopterController::OnFixedStep() {
  const float dt = Time::fixedDeltaTime();
  Rigidbody* rb = body_.get();
  if (rb == nullptr) {
    body_ = gameObject()->GetComponent<Rigidbody>();
    rb = body_.get();
    if (rb == nullptr) return;
  }
  if (!model || !mainRotor || !tailRotor) ResolveParts();
  ProbeGround();
  const bool touching = groundFound_ && altitude_ <= landingHeight;
  const Vector3G pos = transform().position();

  if (rb->isKinematic()) {
    // Frozen: held by the game (or carried by a parent); input is ignored.
    wasKinematic_ = true;
    if (touching) {
      SetState(HeliFlightState::Landed);
    } else if (state_ == HeliFlightState::Landed) {
      SetState(HeliFlightState::Held);
    }
    yawRate_ = 0.0f;
    push_ = Vector3G();
    wantsLift_ = false;
    lastStepKnown_ = false;
    UpdateRotor(dt, false);
    return;
  }
  if (wasKinematic_) {
    // Just released: stand if on the ground, otherwise hover where it is.
    wasKinematic_ = false;
    holdY_ = pos.y;
    holding_ = true;
    SetState(touching ? HeliFlightState::Landed : HeliFlightState::Flying);
    ApplyConstraints();
  }
  // Placed by someone else's transform write: hold the new height.
  if (lastStepKnown_ && Vector3G::Distance(pos, lastStepPosition_ + rb->velocity() * dt) > kPlacedJump) {
    holdY_ = pos.y;
    holding_ = true;
  }
  lastStepPosition_ = pos;
  lastStepKnown_ = true;

  KeepLevel();
  const Input in = ReadInput();
  wantsLift_ = engineOn && in.lift > kDeadZone;

  if (state_ == HeliFlightState::Landed) {
    if (!touching && altitude_ > 2.0f * landingHeight) {
      // The ground went from under it (or it was released in the air).
      SetState(HeliFlightState::Flying);
      holdY_ = pos.y;
      holding_ = true;
    } else if (wantsLift_ && rotor_ >= takeOffRotor) {
      SetState(HeliFlightState::Flying);
      holding_ = false;
    } else {
      // Standing on the skids: gravity and friction hold it; nothing turns it.
      yawRate_ = 0.0f;
      push_ = Vector3G();
      rb->SetAngularVelocity(Vector3G());
    }
  } else if (touching && (in.lift < -kDeadZone || !engineOn) && rb->velocity().y < 0.5f) {
    // Set down on the skids.
    const Vector3G v = rb->velocity();
    SetState(HeliFlightState::Landed);
    rb->SetVelocity(Vector3G(0, std::min(v.y, 0.0f), 0));
    rb->SetAngularVelocity(Vector3G());
    yawRate_ = 0.0f;
    push_ = Vector3G();
    holding_ = false;
  }
  if (state_ == HeliFlightState::Flying) Fly(in, dt);
  UpdateRotor(dt, wantsLift_);
}

void HelicopterController::Fly(const Input& in, float dt) {
  Rigidbody* rb = body_.get();
  PhysicsWorld* world = PhysicsWorld::Current();
  const float g = world != nullptr ? -world->gravity().y : 9.81f;
  const Vector3G pos = transform().position();
  const Vector3G v = rb->velocity();
  // The rotor carries the helicopter; with the engine off the lift fades as
  // the rotor slows.
  const float authority = engineOn ? 1.0f : rotor_;
  const float response = std::max(responseTime, 0.02f);

  // Vertical: climb or descend while lift is held, hold the height otherwise.
  float targetVy = 0.0f;
  if (in.lift > kDeadZone) {
    targetVy = in.lift * climbSpeed;
    holding_ = false;
  } else if (in.lift < -kDeadZone) {
    targetVy = in.lift * descendSpeed;
    holding_ = false;
  } else {
    if (!holding_) {
      // Where it comes to rest once the climb or descent is braked.
      holdY_ = pos.y + v.y * 0.25f;
      holding_ = true;
    }
    if (groundFound_) holdY_ = std::max(holdY_, groundY_ + minHoverHeight);
    targetVy = std::clamp((holdY_ - pos.y) * altitudeHoldGain, -descendSpeed, climbSpeed);
  }
  const float ay = std::clamp((targetVy - v.y) / response, -verticalAcceleration, verticalAcceleration);
  const float up = std::max(0.0f, (g + ay) * authority);

  // Horizontal: head for the commanded velocity in the heading frame; with
  // no input that is a stop, so it settles into a hover.
  const QuaternionG level = Level(rb->rotation());
  const Vector3G fwd = level * Vector3G(0, 0, 1);
  const Vector3G right = level * Vector3G(1, 0, 0);
  const float along = in.forward >= 0 ? in.forward * forwardSpeed : in.forward * backwardSpeed;
  const Vector3G target = fwd * along + right * (in.strafe * strafeSpeed);
  Vector3G a = (target - Vector3G(v.x, 0, v.z)) * (1.0f / response);
  const float am = a.magnitude();
  if (am > horizontalAcceleration && am > 0) a = a * (horizontalAcceleration / am);
  a = a * authority;
  rb->AddForce(Vector3G(a.x, up, a.z), ForceMode::Acceleration);
  const float scale = horizontalAcceleration > 0 ? 1.0f / horizontalAcceleration : 0.0f;
  push_ = Vector3G(Vector3G::Dot(a, right) * scale, 0, Vector3G::Dot(a, fwd) * scale);

  // Yaw: eased turn rate about the world up axis.
  yawRate_ = MoveTowards(yawRate_, in.yaw * yawSpeed, std::max(yawAcceleration, 0.0f) * dt);
  rb->SetAngularVelocity(Vector3G(0, yawRate_ * kDegToRad * authority, 0));
}

void HelicopterController::OnUpdate() {
  const float dt = Time::deltaTime();
  if (!model || !mainRotor || !tailRotor) ResolveParts();
  // Rotors turn on game time, so a paused game shows them still.
  mainAngle_ = std::fmod(mainAngle_ + rotor_ * mainRotorRpm * 6.0f * dt, 360.0f);
  tailAngle_ = std::fmod(tailAngle_ + rotor_ * tailRotorRpm * 6.0f * dt, 360.0f);
  if (GameObject* m = mainRotor.get()) {
    m->transform().SetLocalRotation(mainRest_ * QuaternionG::AngleAxis(mainAngle_, Vector3G(0, 1, 0)));
  }
  if (GameObject* t = tailRotor.get()) {
    t->transform().SetLocalRotation(tailRest_ * QuaternionG::AngleAxis(tailAngle_, Vector3G(1, 0, 0)));
  }
  UpdateTilt(dt);
  UpdateSound();
}

void HelicopterController::UpdateTilt(float dt) {
  GameObject* m = model.get();
  if (m == nullptr) return;
  float targetPitch = 0.0f, targetRoll = 0.0f;
  Rigidbody* rb = body_.get();
  if (rb != nullptr && !rb->isKinematic() && state_ == HeliFlightState::Flying) {
    const QuaternionG level = Level(rb->rotation());
    const Vector3G v = rb->velocity();
    const float vz = Vector3G::Dot(v, level * Vector3G(0, 0, 1));
    const float vx = Vector3G::Dot(v, level * Vector3G(1, 0, 0));
    const float speedShare = forwardSpeed > 0 ? vz / forwardSpeed : 0.0f;
    const float sideShare = strafeSpeed > 0 ? vx / strafeSpeed : 0.0f;
    const float turnShare = yawSpeed > 0 ? yawRate_ / yawSpeed : 0.0f;
    // Nose down into forward motion and pushes; bank into strafes and into
    // turns made at speed. (+x pitches the nose down, +z rolls to the left.)
    targetPitch = maxPitch * std::clamp(0.55f * speedShare + 0.45f * push_.z, -1.0f, 1.0f);
    targetRoll = -maxRoll * std::clamp(0.45f * sideShare + 0.35f * push_.x + 0.4f * turnShare * std::abs(speedShare),
                                       -1.0f, 1.0f);
  }
  const float k = Follow(tiltSmoothing, dt);
  pitch_ += (targetPitch - pitch_) * k;
  roll_ += (targetRoll - roll_) * k;
  m->transform().SetLocalRotation(QuaternionG::Euler(pitch_, 0, roll_));
}

void HelicopterController::UpdateSound() {
  AudioSource* audio = audio_.get();
  if (audio == nullptr || !audio->isActiveAndEnabled()) return;
  if (rotor_ > 0.02f) {
    audio->SetVolume(std::clamp(rotorVolume, 0.0f, 1.0f) * std::min(1.0f, rotor_ * 1.6f));
    // The hum's low beat reads as blade slap when slowed down.
    audio->SetPitch(0.45f + 0.5f * rotor_);
    if (!audio->isPlaying()) audio->Play();
  } else if (audio->isPlaying()) {
    audio->Stop();
  }
}

}  // namespace engine
