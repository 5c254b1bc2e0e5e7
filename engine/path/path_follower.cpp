/*
 * Moves an object along a Path by advancing one number, the distance travelled. OnEnable reads the
 * waypoints again and sets the starting state, OnUpdate advances distance_ according to the loop
 * mode, and Place turns distance_ and direction_ into position, facing and a cleared body
 * velocity. Once finished_ is set, updates do nothing until the follower is enabled again.
 */
#include "engine/path/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(PathFollower)
void PathFollower::Declare(ComponentDecl<PathFollower>& d) {
  d.Field("path", &PathFollower::path);
  d.Field("speed", &PathFollower::speed);
  d.Field("loop", &PathFollower::loop);
  d.Field("startDistance", &PathFollower::startDistance);
  d.Field("continueOnEnable", &PathFollower::continueOnEnable);
  d.Field("orient", &PathFollower::orient);
  d.Field("yawOnly", &PathFollower::yawOnly);
  d.Field("turnSpeed", &PathFollower::turnSpeed);
  d.Field("followHeight", &PathFollower::followHeight);
}

void PathFollower::OnEnable() {
  Path* p = path.get();
  if (p == nullptr) return;  // warned at the first update
  p->Refresh();
  // Starts over unless continuing was asked for and there is an unfinished run; a continued run
  // also keeps its pause and direction.
  if (!continueOnEnable || !started_ || finished_) {
    distance_ = startDistance;
    direction_ = 1;
    finished_ = false;
    paused_ = false;
  }
  started_ = true;
  Place(true, 0.0f);
}

void PathFollower::SetDistance(float metres) {
  distance_ = std::isfinite(metres) ? metres : 0.0f;
  if (path) Place(true, 0.0f);
}

void PathFollower::OnUpdate() {
  Path* p = path.get();
  if (p == nullptr) {
    if (!warnedNoPath_) {
      Log::Warning("PathFollower on '" + gameObject()->Path() + "' has no path");
      warnedNoPath_ = true;
    }
    return;
  }
  if (!started_) {  // the path was given after enabling
    p->Refresh();
    distance_ = startDistance;
    started_ = true;
  }
  if (paused_ || finished_) return;
  const float dt = Time::deltaTime();
  // Catches zero time as well as NaN, leaving the transform untouched.
  if (!(dt > 0.0f)) return;

  const float length = p->Length();
  const float step = std::max(0.0f, speed) * dt;
  bool jumped = false;
  switch (loop) {
    case PathLoopMode::Once:
      // A route without length counts as finished at once.
      if (!(length > 0.0f) || distance_ + step >= length) {
        distance_ = std::max(length, 0.0f);
        // Placed before Arrive, so the callback finds the object at the end point. Nothing may
        // touch this follower after Arrive, which can destroy it.
        Place(false, dt);
        Arrive();
        return;
      }
      distance_ += step;
      break;
    case PathLoopMode::Loop:
      if (!(length > 0.0f)) return;
      distance_ += step;
      if (distance_ >= length) {
        // Keeps the overshoot so the speed stays even: 39.5 plus 1 on a route of 40 gives 0.5.
        // Steps longer than the route work too.
        distance_ = std::fmod(distance_, length);
        // An open route starts over from its first point: face it at once
        // rather than turning round on the spot.
        jumped = !p->closed;
      }
      break;
    case PathLoopMode::PingPong: {
      if (!(length > 0.0f)) return;
      // Unfold the there-and-back into one run of twice the length.
      const float unfolded = direction_ > 0 ? distance_ : 2.0f * length - distance_;
      float u = std::fmod(std::max(0.0f, unfolded) + step, 2.0f * length);
      if (u <= length) {
        distance_ = u;
        direction_ = 1;
      } else {
        distance_ = 2.0f * length - u;
        direction_ = -1;
      }
      break;
    }
  }
  Place(jumped, dt);
}

void PathFollower::Place(bool snapRotation, float dt) {
  Path* p = path.get();
  if (p == nullptr) return;
  const PathSample s = p->Evaluate(distance_);
  Transform& t = transform();
  Vector3G position = s.position;
  if (!followHeight) position.y = t.position().y;
  t.SetPosition(position);

  if (orient) {
    Vector3G facing = s.tangent * static_cast<float>(direction_);
    // A nearly vertical facing is parallel to the up vector and gives LookRotation no sideways
    // axis. If too little is left once y is dropped, the object keeps its rotation.
    if (yawOnly || std::fabs(facing.y) > 0.999f) facing.y = 0.0f;
    if (facing.sqrMagnitude() > 1e-8f) {
      const QuaternionG target = QuaternionG::LookRotation(facing.normalized(), Vector3G::up);
      if (snapRotation || !(turnSpeed > 0.0f)) {
        t.SetRotation(target);
      } else {
        const QuaternionG current = t.rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // keeps rounding from pushing acos out of its range.
        const float dot = std::min(1.0f, std::fabs(current.x * target.x + current.y * target.y +
                                                   current.z * target.z + current.w * target.w));
        const float angle = 2.0f * std::acos(dot) * 57.29578f;
        const float maxStep = turnSpeed * dt;
        // A turn of 90 degrees at 180 per second with dt 0.1 allows 18, so Slerp goes a fifth of
        // the way. The comparison also keeps a zero angle out of the division.
        t.SetRotation(angle <= maxStep ? target : QuaternionG::Slerp(current, target, maxStep / angle).normalized());
      }
    }
  }

  // A dynamic body would carry gravity and contact pushes from step to
  // step; the route decides where it is.
  if (Rigidbody* rb = GetComponent<Rigidbody>(); rb != nullptr && !rb->isKinematic()) {
    const Vector3G v = rb->velocity();
    // With followHeight off the fall speed stays, so gravity still holds a walker to the ground.
    rb->SetVelocity(followHeight ? Vector3G::zero : Vector3G(0.0f, v.y, 0.0f));
    rb->SetAngularVelocity(Vector3G::zero);
  }
}

void PathFollower::Arrive() {
  if (finished_) return;
  // Set before the call, so a callback that enables the follower again can reset it without being
  // overwritten.
  finished_ = true;
  // The callback may disable or destroy this follower; run a copy.
  if (onArrive) {
    std::function<void()> call = onArrive;
    call();
  }
}

}  // namespace engine
