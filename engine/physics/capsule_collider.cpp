/*
 * Supplies a capsule shape and its volume to Collider. Both BuildShape and Volume take their
 * measurements from Dimensions, so the collision shape and the volume agree on the scaled size.
 * The setters call ShapeChanged only when a value differs.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"

namespace engine {
namespace {
constexpr float kMinRadius = 1e-4f;
}

ENGINE_DEFINE_COMPONENT(CapsuleCollider)

void CapsuleCollider::Declare(ComponentDecl<CapsuleCollider>& d) {
  DeclareCommon(d);
  d.Field("radius", &CapsuleCollider::radius_);
  d.Field("height", &CapsuleCollider::height_);
  d.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so passing 7 to a z capsule counts as no change.
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Dimensions(const Vector3G& scale, float& radius, float& cylinder) const {
  // Clamped again because the declared field is bound straight to direction_, without passing
  // through SetDirection.
  const int axis = std::clamp(direction_, 0, 2);
  const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  const float across = axis == 0   ? std::max(scale.y, scale.z)
                       : axis == 1 ? std::max(scale.x, scale.z)
                                   : std::max(scale.x, scale.y);
  radius = std::max(std::fabs(radius_) * across, kMinRadius);
  // The height includes both caps, so they come off here: radius 0.5 and height 2 along y at scale
  // (1, 2, 3) give radius 1.5 and cylinder 4 - 3 = 1.
  cylinder = std::max(std::fabs(height_) * along - 2.0f * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3G& scale) const {
  float radius, cylinder;
  Dimensions(scale, radius, cylinder);
  switch (std::clamp(direction_, 0, 2)) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

float CapsuleCollider::Volume(const Vector3G& scale) const {
  float radius, cylinder;
  Dimensions(scale, radius, cylinder);
  // Cylinder plus the two caps, which together form one sphere; 4.18879 is 4/3 of pi.
  return 3.14159265f * radius * radius * cylinder + 4.18879f * radius * radius * radius;
}

}  // namespace engine
