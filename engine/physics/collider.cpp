// Collider: registration with the physics service and the shared fields.

#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() { LeaveWorld(); }

void Collider::LeaveWorld() {
  if (world_ != nullptr) world_->ForgetCollider(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::ServiceFor(this)) world->AddCollider(this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3G& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) {
    world_->RefreshCollider(this);
  } else {
    // bounds() checks a kept shape only against the scale, so one with outdated dimensions must go
    // here; the next bounds() call then builds its own.
    shape_.reset();
  }
}

void Collider::ReleaseShape() {
  // The world has to let go first, since the shape is destroyed on the next line.
  if (world_ != nullptr) world_->DetachCollider(this);
  shape_.reset();
}

// owner_ counts only while the collider is in a world and its shape sits in a body.
Rigidbody* Collider::attachedRigidbody() const { return world_ != nullptr && body_ != nullptr ? owner_ : nullptr; }

BoundsG Collider::bounds() const {
  const Transform& t = transform();
  const Vector3G s = t.lossyScale();
  const Vector3G scale(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  std::unique_ptr<btCollisionShape> temporary;
  const btCollisionShape* shape = shape_.get();
  // A kept shape serves only at exactly the scale it was built for; otherwise temporary holds a
  // fresh one until the function returns, and shape_ stays untouched.
  if (shape == nullptr || !(shapeScale_ == scale)) {
    temporary = BuildShape(scale);
    shape = temporary.get();
  }
  const Vector3G c = t.TransformPoint(center_);
  // BuildShape may return null, as for an empty mesh; the result is then made from the center
  // point and a zero vector.
  if (shape == nullptr) return BoundsG(c, Vector3G());
  btVector3 lo, hi;
  shape->getAabb(btTransform(ToBt(t.rotation()), ToBt(c)), lo, hi);
  BoundsG b;
  b.min = ToVec(lo);
  b.max = ToVec(hi);
  return b;
}

}  // namespace engine
