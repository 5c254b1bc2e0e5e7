/*
 * Eases a heading, a camera position and a look point after a target, and writes the result to the
 * camera's own transform once per late update. OnLateUpdate hands over to Snap when the view is
 * not yet placed or the target has jumped; otherwise it eases. Both paths share heading_, look_
 * and lastTarget_, and OnEnable clears placed_ so that the next update with a target snaps.
 * DesiredPosition and DesiredLook use the target unchecked, so callers test it first.
 */
#include "engine/helicopter/heli_follow_camera.h"

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(HeliFollowCamera)

void HeliFollowCamera::Declare(ComponentDecl<HeliFollowCamera>& d) {
  d.Field("target", &HeliFollowCamera::target);
  d.Field("distance", &HeliFollowCamera::distance);
  d.Field("height", &HeliFollowCamera::height);
  d.Field("lookAhead", &HeliFollowCamera::lookAhead);
  d.Field("lookHeight", &HeliFollowCamera::lookHeight);
  d.Field("velocityLead", &HeliFollowCamera::velocityLead);
  d.Field("followSpeed", &HeliFollowCamera::followSpeed);
  d.Field("headingSpeed", &HeliFollowCamera::headingSpeed);
  d.Field("lookSpeed", &HeliFollowCamera::lookSpeed);
  d.Field("snapDistance", &HeliFollowCamera::snapDistance);
}

namespace {

// Share of the gap closed in dt, independent of frame rate: rate 3 over 1/60 s gives 1 - e^-0.05,
// about 0.049. Negative input counts as zero and closes nothing.
float Follow(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * std::max(dt, 0.0f)); }

// The target's forward axis flattened onto the ground; `fallback` when it
// points straight up or down.
Vector3G FlatForward(const GameObject& o, const Vector3G& fallback) {
  Vector3G f = o.transform().forward();
  f.y = 0;
  const float m = f.magnitude();
  return m > 1e-3f ? f * (1.0f / m) : fallback;
}

}  // namespace

void HeliFollowCamera::OnEnable() { placed_ = false; }

// A body moved by physics reports its own velocity; without one, or with a kinematic one, speed is
// measured from lastTarget_, so this must run before lastTarget_ is updated.
Vector3G HeliFollowCamera::TargetVelocity(float dt) const {
  GameObject* t = target.get();
  if (t == nullptr) return Vector3G();
  if (Rigidbody* rb = t->GetComponent<Rigidbody>(); rb != nullptr && !rb->isKinematic()) return rb->velocity();
  if (dt <= 0) return Vector3G();
  return (t->transform().position() - lastTarget_) * (1.0f / dt);
}

Vector3G HeliFollowCamera::DesiredPosition(const Vector3G& heading) const {
  return target->transform().position() - heading * distance + Vector3G(0, height, 0);
}

// At 20 m/s along the heading, the defaults put the point 14 + 0.35 * 20 = 21 m ahead.
Vector3G HeliFollowCamera::DesiredLook(const Vector3G& heading, const Vector3G& velocity) const {
  return target->transform().position() + heading * lookAhead + velocity * velocityLead + Vector3G(0, lookHeight, 0);
}

void HeliFollowCamera::Snap() {
  GameObject* t = target.get();
  if (t == nullptr) return;
  heading_ = FlatForward(*t, heading_);
  // Velocity lead is left out here and eases in over the following frames.
  look_ = DesiredLook(heading_, Vector3G());
  const Vector3G pos = DesiredPosition(heading_);
  transform().SetPosition(pos);
  // Within a millimetre there is no usable direction to look along, so the rotation is kept.
  if ((look_ - pos).sqrMagnitude() > 1e-6f) transform().LookAt(look_);
  lastTarget_ = t->transform().position();
  placed_ = true;
}

void HeliFollowCamera::OnLateUpdate() {
  GameObject* t = target.get();
  if (t == nullptr) return;
  const Vector3G now = t->transform().position();
  if (!placed_ || Vector3G::Distance(now, lastTarget_) > snapDistance) {
    Snap();
    return;
  }
  const float dt = Time::deltaTime();
  // lastTarget_ stays as it was, so a move made while time stands still is carried over to the
  // next running frame.
  if (dt <= 0) return;
  const Vector3G velocity = TargetVelocity(dt);
  const Vector3G moved = now - lastTarget_;
  lastTarget_ = now;

  // Swing round behind the heading, easing; through a half turn it goes
  // the short way.
  const Vector3G want = FlatForward(*t, heading_);
  Vector3G h = Vector3G::Lerp(heading_, want, Follow(headingSpeed, dt));
  // Opposite headings cancel at a share of 0.5, leaving nothing to normalise.
  if (h.sqrMagnitude() < 1e-6f) h = want;
  heading_ = h.normalized();

  // Carried along with the target's own move (no lag at cruise), then eased
  // towards the spot behind it.
  const Vector3G carried = transform().position() + moved;
  const Vector3G pos = Vector3G::Lerp(carried, DesiredPosition(heading_), Follow(followSpeed, dt));
  // The look point is not carried along, so it trails a steady target by roughly speed /
  // lookSpeed, about 3 m at 20 m/s.
  look_ = Vector3G::Lerp(look_, DesiredLook(heading_, velocity), Follow(lookSpeed, dt));
  transform().SetPosition(pos);
  if ((look_ - pos).sqrMagnitude() > 1e-6f) transform().LookAt(look_);
}

}  // namespace engine
