/*
 * Keeps a scene object's local pose as the source of truth and derives its world matrix and
 * rotation on demand. Setters change local values and mark this transform and its descendants
 * dirty; world readers go through UpdateWorld, which rebuilds the cache from the parent's. World
 * setters convert their argument into the parent's space and hand it to the local setters. Even a
 * const read may write the cache here and in the ancestors.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

// The walk does not stop at a child that is already dirty: hasChanged_ is cleared separately from
// worldDirty_, so such a child may need it set again.
void Transform::MarkDirty() {
  worldDirty_ = true;
  hasChanged_ = true;
  for (GameObject* child : owner_->children()) child->transform().MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  const Matrix4x4G local = Matrix4x4G::TRS(localPosition_, localRotation_, localScale_);
  // Asking the parent for its matrix refreshes the parent first, so one call climbs the chain as
  // far as it is dirty.
  if (const Transform* p = parent()) {
    world_ = Matrix4x4(Matrix4x4G(p->localToWorldMatrix()) * local);
    worldRotation_ = p->rotation() * localRotation_;
  } else {
    world_ = Matrix4x4(local);
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

// ---- local ----

void Transform::SetLocalPosition(const Vector3G& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const QuaternionG& q) {
  // Normalizing on entry keeps rounding errors from building up when Rotate multiplies onto the
  // stored value again and again.
  localRotation_ = q.normalized();
  MarkDirty();
}

Vector3G Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3G& degrees) { SetLocalRotation(QuaternionG::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3G& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3G& p, const QuaternionG& q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  // One call after both values are stored, so the descendants are walked once, not twice.
  MarkDirty();
}

// ---- world ----

Vector3G Transform::position() const {
  UpdateWorld();
  return Vector3G(world_(0, 3), world_(1, 3), world_(2, 3));
}

void Transform::SetPosition(const Vector3G& p) {
  const Transform* par = parent();
  // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) becomes local (2, 0, 0).
  SetLocalPosition(par != nullptr ? par->InverseTransformPoint(p) : p);
}

QuaternionG Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const QuaternionG& q) {
  const Transform* par = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(par != nullptr ? par->rotation().inverse() * q : q);
}

Vector3G Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3G& degrees) { SetRotation(QuaternionG::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3G& p, const QuaternionG& q) {
  const Transform* par = parent();
  if (par != nullptr) {
    SetLocalPositionAndRotation(par->InverseTransformPoint(p), par->rotation().inverse() * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vector3G Transform::lossyScale() const {
  const Matrix4x4G m = Matrix4x4G(localToWorldMatrix());
  return m.scale();
}

Vector3G Transform::forward() const { return rotation() * Vector3G(0, 0, 1); }
Vector3G Transform::right() const { return rotation() * Vector3G(1, 0, 0); }
Vector3G Transform::up() const { return rotation() * Vector3G(0, 1, 0); }

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3G Transform::TransformPoint(const Vector3G& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3G Transform::InverseTransformPoint(const Vector3G& p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3G Transform::TransformDirection(const Vector3G& d) const { return rotation() * d; }

Vector3G Transform::InverseTransformDirection(const Vector3G& d) const { return rotation().inverse() * d; }

Vector3G Transform::TransformVector(const Vector3G& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3G Transform::InverseTransformVector(const Vector3G& v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3G& delta, Space space) {
  // TransformDirection leaves out scale, so moving by 1 along an own axis covers 1 world unit even
  // under a scaled parent.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3G& eulerDegrees, Space space) {
  const QuaternionG r = QuaternionG::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::Rotate(const Vector3G& axis, float angleDegrees, Space space) {
  const QuaternionG r = QuaternionG::AngleAxis(angleDegrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(const Vector3G& target, const Vector3G& worldUp) {
  const Vector3G dir = target - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(QuaternionG::LookRotation(dir, worldUp));
}

}  // namespace engine
