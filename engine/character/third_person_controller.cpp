/*
 * Drives a person by rewriting a Rigidbody's velocity in each physics step. OnUpdate only latches
 * a jump press; OnFixedStep takes the heading back from the transform, merges action and code
 * input, probes the ground and turns the push into a velocity in the camera's frame. Gravity is
 * added here by hand, so OnEnable switches the body's own gravity off and OnDisable puts the saved
 * flag back. A kinematic body leaves the step early and can only be turned.
 */
#include "engine/character/third_person_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/base/log.h"
#include "engine/character/angles.h"
#include "engine/character/orbit_camera.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "math/mathg.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ThirdPersonController)

void ThirdPersonController::Declare(ComponentDecl<ThirdPersonController>& d) {
  d.Field("inputEnabled", &ThirdPersonController::inputEnabled);
  d.Field("moveXAction", &ThirdPersonController::moveXAction);
  d.Field("moveYAction", &ThirdPersonController::moveYAction);
  d.Field("jumpAction", &ThirdPersonController::jumpAction);
  d.Field("runAction", &ThirdPersonController::runAction);
  d.Field("deadZone", &ThirdPersonController::deadZone);
  d.Field("runThreshold", &ThirdPersonController::runThreshold);
  d.Field("cameraObject", &ThirdPersonController::cameraObject);
  d.Field("rotateWithCamera", &ThirdPersonController::rotateWithCamera);
  d.Field("walkSpeed", &ThirdPersonController::walkSpeed);
  d.Field("runSpeed", &ThirdPersonController::runSpeed);
  d.Field("acceleration", &ThirdPersonController::acceleration);
  d.Field("airControl", &ThirdPersonController::airControl);
  d.Field("turnSpeed", &ThirdPersonController::turnSpeed);
  d.Field("gravity", &ThirdPersonController::gravity);
  d.Field("maxFallSpeed", &ThirdPersonController::maxFallSpeed);
  d.Field("canJump", &ThirdPersonController::canJump);
  d.Field("jumpHeight", &ThirdPersonController::jumpHeight);
  d.Field("groundCheckDistance", &ThirdPersonController::groundCheckDistance);
  d.Field("maxSlope", &ThirdPersonController::maxSlope);
  d.Field("groundLayers", &ThirdPersonController::groundLayers);
}

namespace {

// Heading of the flattened direction: +z gives 0 and +x gives 90. When the flat part is shorter
// than 1e-4 its angle would be noise, so the caller's fallback is returned.
float YawOf(const Vector3G& forward, float fallback) {
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return fallback;
  return WrapAngle(std::atan2(forward.x, forward.z) * MathG::ToDegrees);
}

// Lands exactly on the target once it is within reach, so the speed never overshoots and jitters.
// From (0, 0, 0) to (3, 0, 4) with maxDelta 1 gives (0.6, 0, 0.8).
Vector3G MoveTowards(const Vector3G& from, const Vector3G& to, float maxDelta) {
  const Vector3G d = to - from;
  const float len = d.magnitude();
  if (len <= maxDelta || len < 1e-6f) return to;
  return from + d * (maxDelta / len);
}

}  // namespace

void ThirdPersonController::SetMove(float x, float y) {
  // Clamping lets a NaN through, and from here it would reach the body's velocity, so non-finite
  // pushes become 0 first.
  codeX_ = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
  codeY_ = std::isfinite(y) ? std::clamp(y, -1.0f, 1.0f) : 0.0f;
}

bool ThirdPersonController::isKinematic() const {
  const Rigidbody* rb = body_.get();
  return rb != nullptr && rb->isKinematic();
}

void ThirdPersonController::ResolveParts() {
  if (!body_) body_ = GetComponent<Rigidbody>();
  if (!capsule_) capsule_ = GetComponent<CapsuleCollider>();
}

void ThirdPersonController::OnEnable() {
  ResolveParts();
  grounded_ = false;
  speed_ = 0.0f;
  jumpRequested_ = false;
  yaw_ = YawOf(transform().forward(), 0.0f);
  if (Rigidbody* rb = body_.get()) {
    rb->SetConstraints(rb->constraints() | RigidbodyConstraints::FreezeRotation);
    // Saved before it is switched off; tookGravity_ marks the saved value as valid, so OnDisable
    // restores only what was really taken.
    bodyGravity_ = rb->useGravity();
    rb->SetUseGravity(false);
    tookGravity_ = true;
    // Shown again after being hidden: start from rest, not with the
    // velocity it had when it went.
    if (!rb->isKinematic()) {
      rb->SetVelocity(Vector3G());
      rb->SetAngularVelocity(Vector3G());
    }
  }
}

void ThirdPersonController::OnDisable() {
  if (Rigidbody* rb = body_.get(); rb != nullptr && tookGravity_) rb->SetUseGravity(bodyGravity_);
  tookGravity_ = false;
  speed_ = 0.0f;
}

void ThirdPersonController::OnUpdate() {
  // Edges are seen for one frame, and a frame may run no physics step, so
  // the press is kept for the next step.
  if (inputEnabled && !jumpAction.empty() && InputActions::WentDown(jumpAction)) jumpRequested_ = true;
}

void ThirdPersonController::ReadInput() {
  float ax = 0.0f, ay = 0.0f;
  runHeld_ = false;
  if (inputEnabled) {
    if (!moveXAction.empty()) ax = InputActions::Value(moveXAction);
    if (!moveYAction.empty()) ay = InputActions::Value(moveYAction);
    if (!runAction.empty()) runHeld_ = InputActions::IsPressed(runAction);
  }
  float x = ax, y = ay;
  // Compared by squared length and never summed; on a tie the actions win.
  if (codeX_ * codeX_ + codeY_ * codeY_ > ax * ax + ay * ay) {
    x = codeX_;
    y = codeY_;
  }
  const float m = std::sqrt(x * x + y * y);
  // The 1e-4 floor keeps a zero deadZone from passing noise. Two full axes (1, 1) have length
  // 1.414 and shrink to about (0.707, 0.707); pushes between the limits keep their length, which
  // OnFixedStep compares with runThreshold.
  if (m < std::max(deadZone, 1e-4f)) {
    x = y = 0.0f;
  } else if (m > 1.0f) {
    x /= m;
    y /= m;
  }
  moveX_ = x;
  moveY_ = y;
}

float ThirdPersonController::CameraYaw() const {
  GameObject* cam = cameraObject.get();
  if (cam == nullptr) {
    if (Camera* main = Camera::main()) cam = main->gameObject();
  }
  if (cam == nullptr) return 0.0f;
  if (const OrbitCamera* orbit = cam->GetComponent<OrbitCamera>(); orbit != nullptr && orbit->enabled()) {
    return orbit->heading();
  }
  // Looking straight down the forward vector has no heading: use its up.
  const Transform& t = cam->transform();
  return YawOf(t.forward(), YawOf(t.up(), cameraYaw_));
}

// Casts five short rays and keeps the most upright normal among the walkable hits; with no physics
// world or no hit the character counts as airborne with a straight-up normal.
void ThirdPersonController::CheckGround() {
  grounded_ = false;
  groundNormal_ = Vector3G(0, 1, 0);
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return;
  const Transform& t = transform();
  float radius = 0.3f;
  Vector3G foot = t.position() + Vector3G(0, radius, 0);
  if (const CapsuleCollider* cap = capsule_.get(); cap != nullptr && cap->enabled()) {
    const Vector3G s = t.lossyScale();
    radius = cap->radius() * std::max(std::abs(s.x), std::abs(s.z));
    // Distance from the capsule's centre to the centre of its bottom sphere. Height 1.8 and radius
    // 0.3 at scale 1 give 0.6; a capsule shorter than its two radii gives 0.
    const float half = std::max(cap->height() * std::abs(s.y) * 0.5f - radius, 0.0f);
    foot = t.TransformPoint(cap->center()) - t.up() * half;
  }
  // The slope limit as the smallest allowed normal.y: 50 degrees gives about 0.643. Clamping to 89
  // keeps it above zero, so a vertical wall never counts as ground.
  const float minUp = std::cos(std::clamp(maxSlope, 0.0f, 89.0f) * MathG::ToRadians);
  // The middle and four points round it, so standing on an edge still
  // counts. Each ray starts inside the bottom sphere (which it cannot hit)
  // and reaches just past the sphere's surface below it.
  const float ring = radius * 0.6f;
  const Vector3G offsets[5] = {Vector3G(0, 0, 0), Vector3G(ring, 0, 0), Vector3G(-ring, 0, 0), Vector3G(0, 0, ring),
                               Vector3G(0, 0, -ring)};
  float bestUp = -1.0f;
  for (const Vector3G& o : offsets) {
    // Drop from the ray's start to the sphere's surface, shorter off centre. With radius 0.3 the
    // ring is 0.18 and the depth 0.24, so a check distance of 0.15 makes a 0.39 ray.
    const float depth = std::sqrt(std::max(radius * radius - o.sqrMagnitude(), 0.0f));
    RaycastHit hit;
    if (!world->Raycast(foot + o, Vector3G(0, -1, 0), depth + groundCheckDistance, hit, groundLayers)) continue;
    // The character's own colliders, or those of its children, are not ground.
    if (hit.gameObject != nullptr && (hit.gameObject == gameObject() || hit.gameObject->IsChildOf(gameObject()))) {
      continue;
    }
    if (hit.normal.y >= minUp && hit.normal.y > bestUp) {
      bestUp = hit.normal.y;
      groundNormal_ = hit.normal;
      grounded_ = true;
    }
  }
}

void ThirdPersonController::Face(float targetYaw, float dt) {
  // Limits the turn per step: 720 degrees per second with a dt of 0.02 allows 14.4 degrees.
  const float next = MoveTowardsAngle(yaw_, targetYaw, std::max(turnSpeed, 0.0f) * dt);
  if (std::abs(DeltaAngle(yaw_, next)) < 1e-4f) return;
  yaw_ = next;
  const QuaternionG q = QuaternionG::Euler(0, yaw_, 0);
  if (Rigidbody* rb = body_.get()) {
    rb->SetRotation(q);
  } else {
    transform().SetRotation(q);
  }
}

void ThirdPersonController::OnFixedStep() {
  ResolveParts();
  Rigidbody* rb = body_.get();
  if (rb == nullptr) {
    if (!warnedNoBody_) {
      Log::Warning("ThirdPersonController on \"" + gameObject()->name() + "\" needs a Rigidbody on the same object");
      warnedNoBody_ = true;
    }
    return;
  }
  const float dt = Time::fixedDeltaTime();
  // Whoever else turned the object (placing, a parent) decides the start.
  yaw_ = YawOf(transform().forward(), yaw_);
  ReadInput();
  cameraYaw_ = CameraYaw();
  // Runs before the kinematic exit, so isGrounded stays current while frozen.
  CheckGround();

  const bool moving = moveX_ != 0.0f || moveY_ != 0.0f;
  Vector3G wish;
  if (moving) wish = QuaternionG::Euler(0, cameraYaw_, 0) * Vector3G(moveX_, 0, moveY_);

  if (rb->isKinematic()) {
    // Frozen: never moved, only turned on the spot to aim with the camera.
    speed_ = 0.0f;
    // A press made while frozen must not fire as a jump on release.
    jumpRequested_ = false;
    if (rotateWithCamera) Face(cameraYaw_, dt);
    return;
  }

  // Friction would eat part of every step's speed; the controller brakes
  // by itself.
  if (btRigidBody* bullet = rb->bulletBody(); bullet != nullptr && bullet->getFriction() != 0.0f) {
    bullet->setFriction(0.0f);
  }

  Vector3G v = rb->velocity();
  Vector3G flat(v.x, 0, v.z);
  // Measured before this step changes it, so it is the speed that collisions left over; walking
  // against a wall reads near 0.
  speed_ = flat.magnitude();
  // The ground rays still reach the floor just after take-off: at 6 m/s a 0.02 step rises only
  // 0.12, less than the 0.15 check distance. Without this a second jump could start in the air.
  if (grounded_ && v.y > 1.0f) grounded_ = false;  // on the way up from a jump

  float wanted = 0.0f;
  if (moving) {
    const float push = std::sqrt(moveX_ * moveX_ + moveY_ * moveY_);
    // The push only chooses between the two speeds and does not scale them: with the default
    // threshold 0.5 walks at 1.8 and 0.8 runs at 4.6.
    wanted = (runHeld_ || push >= runThreshold) ? runSpeed : walkSpeed;
  }
  const Vector3G target = moving ? wish.normalized() * wanted : Vector3G();
  const float accel = std::max(acceleration, 0.0f) * (grounded_ ? 1.0f : std::clamp(airControl, 0.0f, 1.0f));
  flat = MoveTowards(flat, target, accel * dt);

  float vy = v.y - std::max(gravity, 0.0f) * dt;
  if (jumpRequested_ && canJump && grounded_) {
    // Take-off speed that peaks at jumpHeight, from v² = 2gh: gravity 20 and height 0.9 give 6
    // m/s. It replaces the old vertical speed.
    vy = std::sqrt(2.0f * std::max(gravity, 0.0f) * std::max(jumpHeight, 0.0f));
    grounded_ = false;
  }
  // Cleared even when no jump happened, so a press in the air is dropped and not saved for the
  // landing.
  jumpRequested_ = false;
  vy = std::max(vy, -std::abs(maxFallSpeed));
  rb->SetVelocity(Vector3G(flat.x, vy, flat.z));
  rb->SetAngularVelocity(Vector3G());

  if (rotateWithCamera) {
    Face(cameraYaw_, dt);
  } else if (moving) {
    // Faces the push and not the velocity, so the character turns at once even while blocked or
    // still sliding another way.
    Face(YawOf(wish, yaw_), dt);
  }
}

void ThirdPersonController::Teleport(const Vector3G& position, const QuaternionG& rotation) {
  ResolveParts();
  // A rotation pointing straight up or down has no heading, so its up vector is tried next, then
  // the current yaw.
  yaw_ = YawOf(rotation * Vector3G(0, 0, 1), YawOf(rotation * Vector3G(0, 1, 0), yaw_));
  const QuaternionG upright = QuaternionG::Euler(0, yaw_, 0);
  if (Rigidbody* rb = body_.get()) {
    rb->SetPosition(position);
    rb->SetRotation(upright);
    rb->SetVelocity(Vector3G());
    rb->SetAngularVelocity(Vector3G());
  } else {
    transform().SetPositionAndRotation(position, upright);
  }
  speed_ = 0.0f;
  jumpRequested_ = false;
  grounded_ = false;
}

}  // namespace engine
