#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// the world pose derived through the parent chain and cached until something
// above it changes.
//
// Euler angles are degrees about x (right), y (up) and z (forward), applied z
// first, then x, then y, read back in [0, 360).

#include <cstdint>

#include "engine/core/matrix4x4.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  // Local pose.
  const Vector3G& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3G& p);
  const QuaternionG& localRotation() const { return localRotation_; }
  void SetLocalRotation(const QuaternionG& q);
  Vector3G localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3G& degrees);
  const Vector3G& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3G& s);
  void SetLocalPositionAndRotation(const Vector3G& p, const QuaternionG& q);

  // World pose.
  Vector3G position() const;
  void SetPosition(const Vector3G& p);
  QuaternionG rotation() const;
  void SetRotation(const QuaternionG& q);
  Vector3G eulerAngles() const;
  void SetEulerAngles(const Vector3G& degrees);
  void SetPositionAndRotation(const Vector3G& p, const QuaternionG& q);
  // World scale as the lengths of the world axes (exact without shear).
  Vector3G lossyScale() const;

  Vector3G forward() const;
  Vector3G right() const;
  Vector3G up() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3G TransformPoint(const Vector3G& p) const;
  Vector3G InverseTransformPoint(const Vector3G& p) const;
  Vector3G TransformDirection(const Vector3G& d) const;  // rotation only
  Vector3G InverseTransformDirection(const Vector3G& d) const;
  Vector3G TransformVector(const Vector3G& v) const;  // rotation and scale
  Vector3G InverseTransformVector(const Vector3G& v) const;

  void Translate(const Vector3G& delta, Space space = Space::Self);
  void Rotate(const Vector3G& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3G& axis, float angleDegrees, Space space = Space::Self);
  void LookAt(const Vector3G& target, const Vector3G& worldUp = Vector3G(0, 1, 0));

  // Set whenever this pose or an ancestor's changes; cleared by whoever
  // consumes it (the physics service, to teleport bodies).
  bool hasChanged() const { return hasChanged_; }
  void ClearChanged() { hasChanged_ = false; }
  // Called by GameObject when the parent changes.
  void OnParentChanged() { MarkDirty(); }

private:
  void MarkDirty();
  void UpdateWorld() const;

  GameObject* owner_;
  Vector3G localPosition_{0, 0, 0};
  QuaternionG localRotation_{0, 0, 0, 1};
  Vector3G localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable QuaternionG worldRotation_{0, 0, 0, 1};
  mutable bool worldDirty_ = true;
  bool hasChanged_ = true;
};

}  // namespace engine
