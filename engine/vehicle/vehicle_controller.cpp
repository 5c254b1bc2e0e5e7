// VehicleController: input, the pedal logic, and keeping a btRaycastVehicle
// in step with the Rigidbody it drives.

#include "engine/vehicle/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_behavior.h"
#include "engine/vehicle/wheel_raycaster.h"
#include "math/mathg.h"

namespace engine {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Used only to turn the body's mass into a weight for the suspension force cap in SyncWheels.
constexpr float kGravity = 9.81f;
// Engine force fades to nothing over this last share of the top speed.
constexpr float kTopSpeedFade = 0.08f;

btVector3 Bt(const Vector3G& v) { return btVector3(v.x, v.y, v.z); }

// NaN and infinity become 0, not the nearest limit. std::clamp alone would let a NaN through to
// the forces.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampSigned(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// 1 well below `top`, falling to 0 at it.
float BelowTop(float speed, float top) {
  // Written as a negated test so that a NaN limit, like zero or a negative one, gives no force and
  // the division below never sees it.
  if (!(top > 0.0f)) return 0.0f;
  // With a top of 95 the fade spans 7.6 km/h: full force up to 87.4, half at 91.2, none from 95
  // on. A negative speed gives a ratio above 1, which clamps to full force.
  return std::clamp((top - speed) / (top * kTopSpeedFade), 0.0f, 1.0f);
}

// Index (0, 1, 2) of the body axis closest to `v`.
int DominantAxis(const Vector3G& v) {
  // Signs are ignored, since only the axis index matters. On a tie x wins over y, and y over z.
  const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}

}  // namespace

void VehicleWheel::Declare(FieldSet<VehicleWheel, VehicleWheel>& f) {
  f.Field("position", &VehicleWheel::position);
  f.Field("radius", &VehicleWheel::radius);
  f.Field("suspensionRestLength", &VehicleWheel::suspensionRestLength);
  f.Field("suspensionStiffness", &VehicleWheel::suspensionStiffness);
  f.Field("suspensionDamping", &VehicleWheel::suspensionDamping);
  f.Field("suspensionRelaxation", &VehicleWheel::suspensionRelaxation);
  f.Field("frictionSlip", &VehicleWheel::frictionSlip);
  f.Field("rollInfluence", &VehicleWheel::rollInfluence);
  f.Field("steer", &VehicleWheel::steer);
  f.Field("drive", &VehicleWheel::drive);
  f.Field("visual", &VehicleWheel::visual);
}

ENGINE_DEFINE_COMPONENT(VehicleController)

void VehicleController::Declare(ComponentDecl<VehicleController>& d) {
  d.Field("wheels", &VehicleController::wheels);
  d.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
  d.Field("steerSpeed", &VehicleController::steerSpeed);
  d.Field("highSpeedSteer", &VehicleController::highSpeedSteer);
  d.Field("engineForce", &VehicleController::engineForce);
  d.Field("brakeForce", &VehicleController::brakeForce);
  d.Field("reverseForce", &VehicleController::reverseForce);
  d.Field("coastBrakeForce", &VehicleController::coastBrakeForce);
  d.Field("topSpeed", &VehicleController::topSpeed);
  d.Field("reverseTopSpeed", &VehicleController::reverseTopSpeed);
  d.Field("standstillSpeed", &VehicleController::standstillSpeed);
  d.Field("groundMask", &VehicleController::groundMask);
  d.Field("inputFromActions", &VehicleController::inputFromActions);
  d.Field("steerAction", &VehicleController::steerAction);
  d.Field("throttleAction", &VehicleController::throttleAction);
  d.Field("brakeAction", &VehicleController::brakeAction);
  d.Field("reverseAction", &VehicleController::reverseAction);
}

VehicleController::VehicleController() : wheels(DefaultWheels()), raycaster_(std::make_unique<WheelRaycaster>()) {}

// Defined here, where the raycaster and btRaycastVehicle are complete types, as the unique_ptr
// members need. vehicle_ is declared after raycaster_, so it is destroyed first and its raw
// raycaster pointer stays valid until then.
VehicleController::~VehicleController() = default;

std::vector<VehicleWheel> VehicleController::DefaultWheels(float track, float wheelbase, float hubHeight,
                                                           float frontOffset) {
  // The default track of 1.7 and wheelbase of 3.0 put the hubs at x = ±0.85 and z = ±1.5.
  // frontOffset shifts both axles forward together and leaves the wheelbase alone.
  const float x = track * 0.5f, zf = wheelbase * 0.5f + frontOffset, zr = -wheelbase * 0.5f + frontOffset;
  return {VehicleWheel::At(Vector3G(-x, hubHeight, zf), true, false),
          VehicleWheel::At(Vector3G(x, hubHeight, zf), true, false),
          VehicleWheel::At(Vector3G(-x, hubHeight, zr), false, true),
          VehicleWheel::At(Vector3G(x, hubHeight, zr), false, true)};
}

// ---- input and readings ----

void VehicleController::SetInput(float steer, float throttle, float brake) {
  // The values are only stored. ReadInput picks them up at each unfrozen step while
  // inputFromActions is false, and they hold until the next call, even across hiding.
  codeSteer_ = ClampSigned(steer);
  codeThrottle_ = ClampSigned(throttle);
  codeBrake_ = Clamp01(brake);
}

void VehicleController::SetSteerAssist(float steer) { assist_ = ClampSigned(steer); }

Rigidbody* VehicleController::body() const {
  // Falls back to a lookup so the readings and Teleport also work before OnEnable has filled the
  // cached reference. Being const, it does not store what it finds.
  if (Rigidbody* rb = body_.get()) return rb;
  return GetComponent<Rigidbody>();
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  if (rb == nullptr || rb->isKinematic()) return 0.0f;
  return Vector3G::Dot(rb->velocity(), transform().forward());
}

float VehicleController::speedKmh() const {
  const Rigidbody* rb = body();
  if (rb == nullptr || rb->isKinematic()) return 0.0f;
  // Uses the whole velocity, including sideways sliding and falling, so it can be well above zero
  // while direction() returns 0.
  return rb->velocity().magnitude() * kKmhPerMs;
}

int VehicleController::direction() const {
  const float v = forwardSpeed() * kKmhPerMs;
  // Both comparisons are strict, so exactly standstillSpeed counts as standing. With the default
  // of 1.5 km/h, 0.4 m/s (1.44 km/h) gives 0 and 0.5 m/s (1.8 km/h) gives 1.
  if (v > standstillSpeed) return 1;
  if (v < -standstillSpeed) return -1;
  return 0;
}

float VehicleController::suspensionLength(int wheel) const {
  if (wheel < 0 || wheel >= static_cast<int>(wheels.size())) return -1.0f;
  // Before the first step, or for a wheel added since the last rebuild, Bullet has no entry yet,
  // so the configured rest length stands in.
  if (!vehicle_ || wheel >= vehicle_->getNumWheels()) return wheels[static_cast<size_t>(wheel)].suspensionRestLength;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
}

bool VehicleController::wheelInContact(int wheel) const {
  if (!vehicle_ || wheel < 0 || wheel >= vehicle_->getNumWheels()) return false;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

// ---- placing ----

void VehicleController::Teleport(const Vector3G& position, const QuaternionG& rotation) {
  // With a body the pose goes through the Rigidbody and both velocities are cleared, otherwise the
  // truck would carry its old motion to the new place. Without one only the transform can be
  // moved.
  if (Rigidbody* rb = body()) {
    rb->SetPosition(position);
    rb->SetRotation(rotation);
    rb->SetVelocity(Vector3G::zero);
    rb->SetAngularVelocity(Vector3G::zero);
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
  // The rate-limited angle lives here and Bullet holds its own copy per wheel. Both are zeroed,
  // because Drive continues from steerAngle_ while the visuals read m_steering.
  steerAngle_ = 0.0f;
  if (vehicle_) {
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
      btWheelInfo& w = vehicle_->getWheelInfo(i);
      // Bullet keeps turning an airborne wheel by its last m_deltaRotation, so leftover spin would
      // carry on after the move.
      w.m_deltaRotation = 0.0f;
      w.m_steering = 0.0f;
      w.m_engineForce = 0.0f;
      w.m_brake = 0.0f;
    }
  }
  // Poses the visuals now, without waiting for the next OnUpdate.
  UpdateWheelVisuals();
}

// ---- life ----

void VehicleController::OnEnable() {
  body_ = GetComponent<Rigidbody>();
  // Allows one missing-body warning per enable, so a truck without a Rigidbody does not log at
  // every step.
  missingBodyLogged_ = false;
}

void VehicleController::OnDisable() {
  // The body goes too when the object is hidden; a new one comes on show.
  Drop();
  // Clears the last step's readings and the assist. The SetInput values and steerAngle_ are kept.
  steerIn_ = throttleIn_ = brakeIn_ = reverseIn_ = 0.0f;
  assist_ = driverSteer_ = 0.0f;
  braking_ = false;
}

void VehicleController::Drop() {
  // The vehicle holds a raw pointer to the Bullet body, so the two go together. Clearing chassis_
  // makes the next step with a body rebuild, and the zero count makes isGrounded() false
  // meanwhile.
  vehicle_.reset();
  chassis_ = nullptr;
  wheelsOnGround_ = 0;
}

// Starts a fresh vehicle, losing the old one's spring lengths and wheel spin; steerAngle_
// survives. The vehicle is not added to the physics world as an action: OnFixedStep calls
// updateVehicle itself, and registering it too would apply its forces twice.
void VehicleController::Rebuild(btRigidBody* chassis) {
  vehicle_.reset();
  const btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  for (const VehicleWheel& w : wheels) {
    // Geometry and tuning are rewritten every step (SyncWheels).
    vehicle_->addWheel(Bt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength, w.radius,
                       tuning, w.steer);
  }
  chassis_ = chassis;
}

// Writes the wheel geometry into the body's frame (centre of mass, principal
// axes), and the tuning as the selected preset scales it.
void VehicleController::SyncWheels(const Rigidbody& rb) {
  // Read on every step, so edits to the wheel fields, the mass or the selected preset reach Bullet
  // without a rebuild. Relies on OnFixedStep having matched the vehicle's wheel count to wheels,
  // which the indexing below needs.
  const VehiclePreset& preset = VehicleBehavior::current();
  const QuaternionG toBody = rb.inertiaTensorRotation().inverse();
  const Vector3G com = rb.centerOfMass();
  const Vector3G scale = transform().lossyScale();
  const Vector3G up = toBody * Vector3G::up;
  const Vector3G right = toBody * Vector3G::right;
  const Vector3G forward = toBody * Vector3G::forward;
  const int upAxis = DominantAxis(up), rightAxis = DominantAxis(right), forwardAxis = DominantAxis(forward);
  // Bullet names the chassis axes by index, and the principal axes may be turned against the
  // object's. Should a slanted inertia frame map two directions to the same index, the previous
  // mapping is kept, since a repeated axis would give no usable frame.
  if (upAxis != rightAxis && upAxis != forwardAxis && rightAxis != forwardAxis) {
    vehicle_->setCoordinateSystem(rightAxis, upAxis, forwardAxis);
  }
  // At 1500 kg the weight is 14715 N, so the cap of two weights set below allows 29430 N per
  // wheel.
  const float weight = rb.mass() * kGravity;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const VehicleWheel& w = wheels[static_cast<size_t>(i)];
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    const float rest = std::max(w.suspensionRestLength, 0.01f);
    // The spring's top, where the ray starts: the hub at rest plus the rest length.
    const Vector3G hub(w.position.x * scale.x, w.position.y * scale.y, w.position.z * scale.z);
    const Vector3G top = hub + Vector3G::up * rest;
    // Bullet's chassis frame has its origin at the centre of mass, so that is subtracted before
    // turning into the principal axes. With the default hub height of 0.37 and rest length of 0.35
    // the spring top is 0.72 above the object's origin. The object's scale moves the hubs but does
    // not change rest length or radius.
    info.m_chassisConnectionPointCS = Bt(toBody * (top - com));
    info.m_wheelDirectionCS = Bt(-up);
    info.m_wheelAxleCS = Bt(-right);
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;  // may compress all the way
    info.m_wheelsRadius = std::max(w.radius, 0.01f);
    info.m_suspensionStiffness = std::max(w.suspensionStiffness * preset.stiffness, 0.0f);
    info.m_wheelsDampingCompression = std::max(w.suspensionDamping * preset.damping, 0.0f);
    info.m_wheelsDampingRelaxation = std::max(w.suspensionRelaxation * preset.damping, 0.0f);
    info.m_frictionSlip = std::max(w.frictionSlip * preset.grip, 0.0f);
    info.m_rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
    info.m_maxSuspensionForce = weight * vehicle_defaults::kMaxSuspensionForceWeights;
    info.m_bIsFrontWheel = w.steer;
  }
}

void VehicleController::ReadInput() {
  if (inputFromActions) {
    const auto read = [](const std::string& action) {
      // An action left empty reads as 0, which is how a truck goes without a separate reverse
      // control.
      return action.empty() ? 0.0f : InputActions::Value(action);
    };
    steerIn_ = ClampSigned(read(steerAction));
    const float throttle = ClampSigned(read(throttleAction));
    throttleIn_ = throttle;
    brakeIn_ = Clamp01(read(brakeAction));
    reverseIn_ = Clamp01(read(reverseAction));
  } else {
    steerIn_ = codeSteer_;
    throttleIn_ = codeThrottle_;
    brakeIn_ = codeBrake_;
    reverseIn_ = 0.0f;
  }
  // Kept before the assist is added, so an aid can tell the driver's wish from its own. The sum is
  // clamped again: 0.8 from the driver plus 0.5 of assist gives 1.
  driverSteer_ = steerIn_;
  steerIn_ = ClampSigned(steerIn_ + assist_);
  // A negative throttle (code, or an axis bound both ways) asks for reverse.
  if (throttleIn_ < 0.0f) {
    // A throttle of -0.6 becomes a reverse pedal of 0.6, unless the reverse action is already
    // pressed further. throttleIn_ stays negative for throttleInput(), and Drive treats it as no
    // forward pedal.
    reverseIn_ = std::max(reverseIn_, -throttleIn_);
  }
}

// Turns the pedals into one signed engine force and one brake share, then spreads them over the
// wheels. It only sets values on vehicle_; the forces reach the body in updateVehicle, so this
// must run before it and after SyncWheels.
void VehicleController::Drive(const Rigidbody& rb, float dt) {
  const VehiclePreset& preset = VehicleBehavior::current();
  const float v = Vector3G::Dot(rb.velocity(), transform().forward()) * kKmhPerMs;  // signed km/h
  const float forwardPedal = std::max(throttleIn_, 0.0f);
  const float top = topSpeed * preset.topSpeed;
  const float reverseTop = reverseTopSpeed * preset.topSpeed;
  const bool rollingForward = v > standstillSpeed;
  const bool rollingBack = v < -standstillSpeed;

  float drive = 0.0f;  // newtons, + forward
  float brake = 0.0f;  // 0..1 of brakeForce
  if (forwardPedal > 0.0f) {
    if (rollingBack) {
      // Pedals that ask for braking are combined with max, not added, so the share stays within
      // 0..1 however many are pressed.
      brake = std::max(brake, forwardPedal);
    } else {
      drive += forwardPedal * engineForce * preset.power * BelowTop(v, top);
    }
  }
  // The brake pedal reverses from a standstill unless the throttle is down.
  float reversePedal = reverseIn_;
  if (brakeIn_ > 0.0f) {
    if (rollingForward) {
      brake = std::max(brake, brakeIn_);
    } else if (forwardPedal <= 0.0f) {
      reversePedal = std::max(reversePedal, brakeIn_);
    }
  }
  if (reversePedal > 0.0f) {
    if (rollingForward) {
      brake = std::max(brake, reversePedal);
    } else {
      // Subtracts from any forward drive. From a standstill with the Standard preset, full
      // throttle and full reverse together leave 6000 - 4000 = 2000 N forward.
      drive -= reversePedal * reverseForce * preset.power * BelowTop(-v, reverseTop);
    }
  }
  braking_ = brake > 0.0f;

  float brakeNewtons = brake * brakeForce * preset.braking;
  // Also applies with a pedal held once BelowTop has faded the drive to exactly 0, so at or above
  // top speed the truck is slowed gently. The preset does not scale this force.
  if (drive == 0.0f && brake == 0.0f) brakeNewtons = coastBrakeForce;

  // Steering: rate-limited towards a lock that shrinks with speed.
  const float speed01 = top > 0.0f ? std::clamp(std::fabs(v) / top, 0.0f, 1.0f) : 0.0f;
  // With the defaults and the Standard preset the lock is 32 degrees at rest, 32 * 0.675 = 21.6 at
  // 47.5 km/h and 32 * 0.35 = 11.2 at 95. Sliding speed01 past 1 is prevented above, so the lock
  // never shrinks further.
  const float lock = maxSteerAngle * preset.steering * (1.0f + (highSpeedSteer - 1.0f) * speed01);
  const float target = steerIn_ * lock;
  const float maxTurn = std::max(steerSpeed * preset.steerSpeed, 0.0f) * dt;
  // At 140 degrees per second and a step of 0.02 s the angle moves at most 2.8 degrees, so going
  // from straight to the full 32 takes 12 steps. Clamping the difference lands on the target
  // without overshoot.
  steerAngle_ += std::clamp(target - steerAngle_, -maxTurn, maxTurn);

  int driven = 0;
  for (const VehicleWheel& w : wheels) driven += w.drive ? 1 : 0;
  const int count = vehicle_->getNumWheels();
  // Bullet takes the brake as an impulse limit per wheel and step.
  const float brakeImpulse = count > 0 ? brakeNewtons * dt / static_cast<float>(count) : 0.0f;
  for (int i = 0; i < count; ++i) {
    const VehicleWheel& w = wheels[static_cast<size_t>(i)];
    vehicle_->setSteeringValue(w.steer ? steerAngle_ * MathG::ToRadians : 0.0f, i);
    // The total is split evenly, so 6000 N over two driven wheels is 3000 N each and adding driven
    // wheels adds no force. With no driven wheel the check avoids dividing by zero.
    vehicle_->applyEngineForce(w.drive && driven > 0 ? drive / static_cast<float>(driven) : 0.0f, i);
    // An engine force replaces the brake in Bullet's tyre model; only
    // driven wheels under power skip it.
    vehicle_->setBrake(brakeImpulse, i);
  }
}

// Reads the contact flags the wheel rays left behind, so it must follow updateVehicle or the
// frozen branch's rayCast calls.
void VehicleController::CountContacts() {
  wheelsOnGround_ = 0;
  if (!vehicle_) return;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
  }
}

// One step in a fixed order: find the body, match the vehicle to it, refresh wheel data, then read
// input, set forces and let Bullet cast the rays and push the body. Each stage uses what the one
// before wrote.
void VehicleController::OnFixedStep() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr) {
    rb = GetComponent<Rigidbody>();
    body_ = rb;
  }
  if (rb == nullptr) {
    if (!missingBodyLogged_) {
      Log::Warning("VehicleController on '" + gameObject()->name() + "' needs a Rigidbody on the same object");
      missingBodyLogged_ = true;
    }
    return;
  }
  btRigidBody* chassis = rb->bulletBody();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (chassis == nullptr || world == nullptr) {
    // Without a Bullet body or a current world there is nothing to drive, and keeping the vehicle
    // would leave it pointing at a body that may be gone.
    Drop();
    return;
  }
  // A new body or a changed number of wheels needs a new vehicle. Other wheel edits are handled by
  // SyncWheels.
  if (chassis != chassis_ || !vehicle_ || vehicle_->getNumWheels() != static_cast<int>(wheels.size())) {
    Rebuild(chassis);
  }
  SyncWheels(*rb);
  // The ray settings are lent for this step only. Both exits below set world back to null, so no
  // pointer to the world is kept between steps.
  raycaster_->world = world;
  raycaster_->self = rb;
  raycaster_->layerMask = groundMask;

  const float dt = Time::deltaTime();
  // The negated test also catches a NaN step time. Zero or negative time ends here too, before
  // Drive uses it.
  if (rb->isKinematic() || rb->hasInfiniteMass() || !(dt > 0.0f)) {
    // Frozen: no input, no forces; the rays keep the wheels on the ground.
    steerIn_ = throttleIn_ = brakeIn_ = reverseIn_ = 0.0f;
    braking_ = false;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
      btWheelInfo& w = vehicle_->getWheelInfo(i);
      vehicle_->rayCast(w);
      // Drops leftover spin, so wheels do not go on turning when the truck is released.
      // steerAngle_ is not touched, so the front wheels stay turned as they were.
      w.m_deltaRotation = 0.0f;
    }
    CountContacts();
    raycaster_->world = nullptr;
    return;
  }

  ReadInput();
  Drive(*rb, dt);
  vehicle_->updateVehicle(dt);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    // Keep the angle small; only the visuals read it.
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    // fmod keeps the sign, so the angle stays within one turn either way. Without it the float
    // would lose precision over a long drive.
    w.m_rotation = std::fmod(w.m_rotation, 2.0f * SIMD_PI);
  }
  CountContacts();
  raycaster_->world = nullptr;
}

void VehicleController::OnUpdate() { UpdateWheelVisuals(); }

void VehicleController::UpdateWheelVisuals() {
  GameObject* self = gameObject();
  for (size_t i = 0; i < wheels.size(); ++i) {
    GameObject* visual = wheels[i].visual.get();
    if (visual == nullptr) continue;
    const VehicleWheel& w = wheels[i];
    float length = w.suspensionRestLength;
    float spin = 0.0f, steer = 0.0f;
    if (vehicle_ && static_cast<int>(i) < vehicle_->getNumWheels()) {
      const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
      // Uses the spring length from the last physics step; frames between steps repeat it.
      length = info.m_raycastInfo.m_suspensionLength;
      spin = info.m_rotation * MathG::ToDegrees;
      steer = info.m_steering * MathG::ToDegrees;
    }
    // Hub: the spring's top minus the compressed length.
    const Vector3G hub = w.position + Vector3G::up * (std::max(w.suspensionRestLength, 0.01f) - length);
    // The right-hand rotation applies first: the wheel spins about its own axle, then the spinning
    // wheel is steered about the vertical. Swapped, a steered wheel would wobble as it rolls.
    const QuaternionG rot = QuaternionG::AngleAxis(steer, Vector3G::up) * QuaternionG::AngleAxis(spin, Vector3G::right);
    // A direct child takes the hub pose as local. A visual parented elsewhere needs the same pose
    // carried into world space through the truck's transform.
    if (visual->parent() == self) {
      visual->transform().SetLocalPositionAndRotation(hub, rot);
    } else {
      visual->transform().SetPositionAndRotation(transform().TransformPoint(hub), transform().rotation() * rot);
    }
  }
}

}  // namespace engine
