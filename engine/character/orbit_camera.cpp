/*
 * Keeps a camera behind a pivot above its target, turned by player input and pulled in when
 * something blocks the view. Each late update runs Apply: it reads input into the wanted angles,
 * limits them, eases the shown angles and the pivot towards their goals, then shortens the offset
 * to what the collision probe leaves free. mouseX and mouseY are the wanted angles, which game
 * code may also write, while yaw_ and pitch_ are the shown ones. While placed_ is false the next
 * Apply jumps straight to the goal instead of easing.
 */
#include "engine/character/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/character/angles.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "engine/physics/camera_probe.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(OrbitCamera)

void OrbitCamera::Declare(ComponentDecl<OrbitCamera>& d) {
  d.Field("target", &OrbitCamera::target);
  d.Field("mouseX", &OrbitCamera::mouseX);
  d.Field("mouseY", &OrbitCamera::mouseY);
  d.Field("yMinLimit", &OrbitCamera::yMinLimit);
  d.Field("yMaxLimit", &OrbitCamera::yMaxLimit);
  d.Field("limitX", &OrbitCamera::limitX);
  d.Field("xMinLimit", &OrbitCamera::xMinLimit);
  d.Field("xMaxLimit", &OrbitCamera::xMaxLimit);
  d.Field("targetHeight", &OrbitCamera::targetHeight);
  d.Field("rightOffset", &OrbitCamera::rightOffset);
  d.Field("defaultDistance", &OrbitCamera::defaultDistance);
  d.Field("minDistance", &OrbitCamera::minDistance);
  d.Field("maxDistance", &OrbitCamera::maxDistance);
  d.Field("zoomSpeed", &OrbitCamera::zoomSpeed);
  d.Field("zoomAction", &OrbitCamera::zoomAction);
  d.Field("collision", &OrbitCamera::collision);
  d.Field("collisionMargin", &OrbitCamera::collisionMargin);
  d.Field("collisionRadius", &OrbitCamera::collisionRadius);
  d.Field("minPulledDistance", &OrbitCamera::minPulledDistance);
  d.Field("collisionLayers", &OrbitCamera::collisionLayers);
  d.Field("rotationSmoothing", &OrbitCamera::rotationSmoothing);
  d.Field("followSmoothing", &OrbitCamera::followSmoothing);
  d.Field("distanceRecovery", &OrbitCamera::distanceRecovery);
  d.Field("inputEnabled", &OrbitCamera::inputEnabled);
  d.Field("cameraXAction", &OrbitCamera::cameraXAction);
  d.Field("cameraYAction", &OrbitCamera::cameraYAction);
  d.Field("sensitivityX", &OrbitCamera::sensitivityX);
  d.Field("sensitivityY", &OrbitCamera::sensitivityY);
  d.Field("invertY", &OrbitCamera::invertY);
  d.Field("dragOnly", &OrbitCamera::dragOnly);
}

namespace {

// Share of a gap closed in dt at `rate` per second; 1 when there is no
// easing, 0 when no time passed.
float Ease(float rate, float dt) {
  if (rate <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  // The exponential makes easing independent of frame rate: two steps of half the time close the
  // same share as one full step. At rate 10 and dt 0.1 the share is about 0.63.
  return 1.0f - std::exp(-rate * dt);
}

}  // namespace

void OrbitCamera::OnEnable() { placed_ = false; }

void OrbitCamera::OnLateUpdate() { Apply(Time::deltaTime()); }

void OrbitCamera::SetAngles(float yaw, float pitch) {
  mouseX = yaw;
  mouseY = pitch;
  // Limits come before the copies, so the shown angles start in range. Storing them as last shown
  // too keeps the next Apply from taking this for a fresh write.
  LimitAngles();
  yaw_ = mouseX;
  pitch_ = mouseY;
  shownMouseX_ = mouseX;
  shownMouseY_ = mouseY;
}

void OrbitCamera::Zoom(float metres) {
  if (!std::isfinite(metres)) return;
  const float lo = std::min(minDistance, maxDistance), hi = std::max(minDistance, maxDistance);
  // Starts from the clamped distance, so an out-of-range setting leaves no dead travel: with a
  // maximum of 10 and a setting of 12, zooming by 1 gives 9. Positive values move closer.
  defaultDistance = std::clamp(DesiredDistance() - metres, lo, hi);
}

void OrbitCamera::Snap() {
  placed_ = false;
  Apply(0.0f);
}

float OrbitCamera::DesiredDistance() const {
  // Sorting the limits accepts them in either order; std::clamp requires the low bound not to
  // exceed the high one.
  const float lo = std::min(minDistance, maxDistance), hi = std::max(minDistance, maxDistance);
  return std::clamp(std::isfinite(defaultDistance) ? defaultDistance : lo, lo, hi);
}

// Measures from the pivot, sideways offset included: an offset of 3 and a distance of 4 at half
// pull give 2.5.
float OrbitCamera::currentDistance() const {
  const Vector3G offset(rightOffset, 0, -DesiredDistance());
  return offset.magnitude() * pull_;
}

Vector3G OrbitCamera::TargetPivot() const {
  const GameObject* t = target.get();
  // With the target gone, the last pivot is held, so the camera stays where it was.
  if (t == nullptr) return pivot_;
  return t->transform().position() + Vector3G(0, targetHeight, 0);
}

// Uses the eased angles and pivot but leaves out pull_, so this is where the camera would sit with
// nothing in the way.
Vector3G OrbitCamera::UnblockedPosition() const {
  return pivot_ + QuaternionG::Euler(pitch_, yaw_, 0) * Vector3G(rightOffset, 0, -DesiredDistance());
}

float OrbitCamera::LookValue(const std::string& action, const char* pointerAxis) const {
  if (action.empty()) return 0.0f;
  const float value = InputActions::Value(action);
  if (!dragOnly || value == 0.0f) return value;
  const bool pressed = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::touchCount() > 0;
  if (pressed) return value;
  // The largest source wins in an action, so a value equal to the pointer's
  // own movement came from the pointer.
  const float pointer = Input::GetAxisRaw(pointerAxis);
  // The pointer is clamped to -1 to 1 before comparing: a movement of 3 matches an action value of
  // 1 and is dropped, while a stick value of 0.6 beside a movement of 0.2 is kept.
  return pointer != 0.0f && std::abs(value - std::clamp(pointer, -1.0f, 1.0f)) < 1e-6f ? 0.0f : value;
}

void OrbitCamera::ReadInput() {
  if (!inputEnabled || Time::deltaTime() <= 0.0f) return;  // a paused game holds the view
  mouseX += LookValue(cameraXAction, "Mouse X") * sensitivityX;
  // Subtracted, so a positive look value lowers the pitch unless invertY is set.
  mouseY -= LookValue(cameraYAction, "Mouse Y") * sensitivityY * (invertY ? -1.0f : 1.0f);
  if (!zoomAction.empty()) Zoom(InputActions::Value(zoomAction) * zoomSpeed);
}

void OrbitCamera::LimitAngles() {
  mouseX = limitX ? ClampAngle(mouseX, xMinLimit, xMaxLimit) : WrapAngle(mouseX);
  const float lo = std::min(yMinLimit, yMaxLimit), hi = std::max(yMinLimit, yMaxLimit);
  // Wrapping first lets a pitch of 350 count as -10. The limits are narrowed to 89 degrees either
  // way, short of looking straight up or down.
  mouseY = std::clamp(WrapAngle(mouseY), std::max(lo, -89.0f), std::min(hi, 89.0f));
}

float OrbitCamera::FreeShare(const Vector3G& from, const Vector3G& offset) const {
  PhysicsWorld* world = PhysicsWorld::Current();
  const float length = offset.magnitude();
  // A tiny offset has nothing to probe and would make the division below meaningless.
  if (world == nullptr || length < 1e-4f) return 1.0f;
  CameraProbe probe;
  probe.radius = std::max(collisionRadius, 0.0f);
  probe.margin = std::max(collisionMargin, 0.0f);
  probe.layers = collisionLayers;
  probe.lookThrough = {target.get(), gameObject()};
  const float free = probe.FreeDistance(*world, from, from + offset, hits_);
  if (free >= length) return 1.0f;
  // Keeps a close obstacle from pulling the camera nearer than minPulledDistance, capped at the
  // full length. With length 4, 0.3 free and a minimum of 0.5, the share is 0.125.
  const float least = std::min(std::max(minPulledDistance, 0.0f), length);
  return std::clamp(std::max(free, least) / length, 0.0f, 1.0f);
}

void OrbitCamera::Apply(float dt) {
  // Angles the game wrote since the last frame (start angles) are taken at
  // once; only the player's own turning is eased.
  const bool written = mouseX != shownMouseX_ || mouseY != shownMouseY_;
  // Must follow the `written` test, since reading input changes the same angles and would look
  // like a write by the game. Limiting comes after, so input cannot push past the limits.
  ReadInput();
  LimitAngles();
  if (!placed_ || written) {
    yaw_ = mouseX;
    pitch_ = mouseY;
  }
  if (!placed_) {
    pivot_ = TargetPivot();
  } else {
    const float k = written ? 1.0f : Ease(rotationSmoothing, dt);
    const AngleArc arc = limitX ? AngleArc::FromLimits(xMinLimit, xMaxLimit) : AngleArc();
    if (!arc.unlimited) {
      // Ease along the allowed arc, never through the forbidden side.
      const float from = arc.OffsetOf(arc.Clamp(yaw_));
      // Both ends are offsets from the arc's start, so the path stays inside. With limits -170 and
      // 170, going from -160 to 160 runs from offset 10 to 330 and is at yaw 0 halfway, whereas
      // the short way would cross 180.
      const float to = arc.OffsetOf(mouseX);
      yaw_ = WrapAngle(arc.start + from + (to - from) * k);
    } else {
      // Without limits the short way is right: 170 to -170 turns 20 degrees through 180.
      yaw_ = WrapAngle(yaw_ + DeltaAngle(yaw_, mouseX) * k);
    }
    pitch_ += (mouseY - pitch_) * k;
    // Written angles do not hurry the pivot; it keeps its own easing.
    pivot_ = Vector3G::Lerp(pivot_, TargetPivot(), Ease(followSmoothing, dt));
  }

  const QuaternionG q = QuaternionG::Euler(pitch_, yaw_, 0);
  const Vector3G offset = q * Vector3G(rightOffset, 0, -DesiredDistance());
  const float free = collision ? FreeShare(pivot_, offset) : 1.0f;
  if (!placed_ || free < pull_) {
    pull_ = free;  // at once: the camera must never sit inside a wall
  } else {
    // Moving back out is eased, so the view does not jump when an obstacle clears.
    pull_ += (free - pull_) * Ease(distanceRecovery, dt);
  }
  // Scaling the whole offset, sideways part included, keeps the camera on the line that was
  // probed.
  transform().SetPositionAndRotation(pivot_ + offset * pull_, q);
  placed_ = true;
  // Stored after limiting, so a clamped angle is not mistaken for a new write next frame.
  shownMouseX_ = mouseX;
  shownMouseY_ = mouseY;
}

}  // namespace engine
