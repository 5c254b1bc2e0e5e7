// VehicleFollowCamera: placement, reverse view and the reverse beep.

#include "engine/vehicle/vehicle_follow_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/camera_probe.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_controller.h"
#include "math/mathg.h"

namespace engine {

namespace {

// Share of the remaining way an exponential follower closes in dt.
float Blend(float rate, float dt) {
  // Both tests are negated so that a NaN takes the early return too. The rate comes first: a rate
  // of 0 jumps to the goal even when dt is 0. With rate 5 and dt 0.02 the share is 1 - exp(-0.1),
  // about 0.095.
  if (!(rate > 0.0f)) return 1.0f;
  if (!(dt > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-rate * dt);
}

// b - a in (-180, 180].
float DeltaAngle(float a, float b) {
  // fmod keeps the sign of b - a and stays inside (-360, 360), so one correction is enough. From
  // 350 to 10 it gives -340, then +20, the short way across 0.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Yaw 0 points along +z and 90 along +x, matching the atan2(x, z) in Place; the two must agree.
Vector3G Heading(float yawDegrees) {
  const float r = yawDegrees * MathG::ToRadians;
  return Vector3G(std::sin(r), 0.0f, std::cos(r));
}

}  // namespace

ENGINE_DEFINE_COMPONENT(VehicleFollowCamera)

void VehicleFollowCamera::Declare(ComponentDecl<VehicleFollowCamera>& d) {
  d.Field("target", &VehicleFollowCamera::target);
  d.Field("distance", &VehicleFollowCamera::distance);
  d.Field("height", &VehicleFollowCamera::height);
  d.Field("heightOffset", &VehicleFollowCamera::heightOffset);
  d.Field("smoothing", &VehicleFollowCamera::smoothing);
  d.Field("rotationSmoothing", &VehicleFollowCamera::rotationSmoothing);
  d.Field("snapDistance", &VehicleFollowCamera::snapDistance);
  d.Field("autoReverseView", &VehicleFollowCamera::autoReverseView);
  d.Field("reverseViewSpeed", &VehicleFollowCamera::reverseViewSpeed);
  d.Field("avoidObstacles", &VehicleFollowCamera::avoidObstacles);
  d.Field("obstacleMask", &VehicleFollowCamera::obstacleMask);
  d.Field("minDistance", &VehicleFollowCamera::minDistance);
  d.Field("reverseBeep", &VehicleFollowCamera::reverseBeep);
  d.Field("reverseBeepSpeed", &VehicleFollowCamera::reverseBeepSpeed);
  d.Field("reverseBeepInterval", &VehicleFollowCamera::reverseBeepInterval);
}

void VehicleFollowCamera::OnEnable() {
  placed_ = false;
  beepTimer_ = 0.0f;
}

// With snap set, dt has no effect. lastTarget_ is left alone, so after a target change the next
// late update snaps once more.
void VehicleFollowCamera::SnapToTarget() { Place(0.0f, true); }

void VehicleFollowCamera::OnLateUpdate() {
  GameObject* t = target.get();
  if (t == nullptr) {
    // Forgotten, so that the same object assigned again later counts as new and is snapped to.
    lastTarget_ = nullptr;
    beepTimer_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime();
  // An inactive target is still followed, but without a vehicle the reverse view and the beep
  // switch off.
  const VehicleController* vehicle = t->activeInHierarchy() ? t->GetComponent<VehicleController>() : nullptr;
  const bool newTarget = lastTarget_.get() != t;
  if (newTarget) {
    reverseView_ = false;
    beepTimer_ = 0.0f;
    lastTarget_ = t;
  }
  // Runs before Place, which reads reverseView_, so a change of view starts turning the camera in
  // the same frame.
  UpdateReverse(vehicle, dt);
  Place(dt, newTarget || !placed_);
  UpdateBeep(vehicle, dt);
}

void VehicleFollowCamera::UpdateReverse(const VehicleController* vehicle, float /*dt*/) {
  if (!autoReverseView || vehicle == nullptr) {
    reverseView_ = false;
    return;
  }
  // Entering the view needs speed, leaving it only a forward direction. Reversing below the
  // threshold changes nothing, so the view does not flicker around reverseViewSpeed.
  const int dir = vehicle->direction();
  if (dir > 0) {
    reverseView_ = false;
  } else if (dir < 0 && vehicle->speedKmh() > reverseViewSpeed) {
    reverseView_ = true;
  }
}

void VehicleFollowCamera::UpdateBeep(const VehicleController* vehicle, float dt) {
  const bool reversing = reverseBeep && vehicle != nullptr && vehicle->isActiveAndEnabled() &&
                         vehicle->direction() < 0 && vehicle->speedKmh() > reverseBeepSpeed;
  if (!reversing) {
    beepTimer_ = 0.0f;
    return;
  }
  beepTimer_ += std::max(dt, 0.0f);
  if (beepTimer_ <= reverseBeepInterval) return;
  // Cleared before the callback runs, so a callback that reads beepTimer() sees 0. The excess over
  // the interval is dropped, not carried over.
  beepTimer_ = 0.0f;
  if (onReverseBeep) {
    const std::function<void()> beep = onReverseBeep;  // it may replace itself
    beep();
  } else {
    PlayDefaultBeep();
  }
}

void VehicleFollowCamera::PlayDefaultBeep() {
  AudioClipPtr clip = AudioClipLibrary::Get(vehicle_defaults::kReverseBeepClip);
  if (!clip) return;
  AudioSource* source = GetComponent<AudioSource>();
  if (source == nullptr) {
    source = gameObject()->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
  }
  if (source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void VehicleFollowCamera::Place(float dt, bool snap) {
  GameObject* t = target.get();
  if (t == nullptr) return;
  const Transform& tt = t->transform();
  const Vector3G tp = tt.position();

  Vector3G fwd = tt.forward();
  fwd.y = 0.0f;
  float goalYaw = yaw_;
  if (fwd.sqrMagnitude() > 1e-6f) goalYaw = std::atan2(fwd.x, fwd.z) * MathG::ToDegrees;
  if (reverseView_) goalYaw += 180.0f;
  if (snap) {
    yaw_ = goalYaw;
  } else {
    yaw_ += DeltaAngle(yaw_, goalYaw) * Blend(rotationSmoothing, dt);
  }
  yaw_ = std::fmod(yaw_, 360.0f);

  const Vector3G look = tp + Vector3G::up * heightOffset;
  const Vector3G goal = tp + Vector3G::up * height - Heading(yaw_) * distance;
  // Measured from free_, not from the pulled-in position, so a wall's pull does not count towards
  // snapDistance. Setting snap here makes the pull-in below jump as well.
  if (snap || Vector3G::Distance(free_, goal) > snapDistance) {
    free_ = goal;
    snap = true;
  } else {
    free_ = Vector3G::Lerp(free_, goal, Blend(smoothing, dt));
  }

  // Walls shorten the look-to-camera line by pullIn_ metres: at once when a
  // wall comes closer, easing back when it goes.
  Vector3G offset = free_ - look;
  const float full = offset.magnitude();
  Vector3G position = free_;
  if (full > 1e-4f) {
    const float allowed = avoidObstacles ? ClearDistance(look, free_, t) : full;
    // The cut leaves at least minDistance: with full 8 and minDistance 2, allowed 3 cuts 5, while
    // allowed 1 would cut 7 and is held to 6. If full is already below minDistance, the max keeps
    // clamp's upper bound at 0.
    const float cut = std::clamp(full - allowed, 0.0f, std::max(full - minDistance, 0.0f));
    if (snap || cut > pullIn_) {
      pullIn_ = cut;
    } else {
      pullIn_ += (cut - pullIn_) * Blend(smoothing, dt);
    }
    if (pullIn_ > 1e-5f) {
      // Pulled in, the camera also rises over the vehicle, so it looks
      // down past the roof instead of into the back of the body.
      const float k = std::min(pullIn_, full) / full;
      position = look + offset * (1.0f - k) + Vector3G::up * (k * vehicle_defaults::kCameraPullInRise);
    }
  }
  // Only the transform gets the pulled-in position; free_ keeps the unobstructed one, so walls do
  // not disturb the next frame's smoothing.
  transform().SetPosition(position);
  transform().LookAt(look);
  placed_ = true;
}

float VehicleFollowCamera::ClearDistance(const Vector3G& look, const Vector3G& goal,
                                         const GameObject* targetObject) const {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return Vector3G::Distance(look, goal);
  CameraProbe probe;
  probe.radius = vehicle_defaults::kCameraProbeRadius;
  probe.margin = vehicle_defaults::kCameraClearance;
  probe.layers = obstacleMask;
  probe.lookThrough = {targetObject, gameObject()};
  return probe.FreeDistance(*world, look, goal, hits_);
}

}  // namespace engine
