/*
 * Supplies a sphere to the collider base class: the stored radius is multiplied by the largest
 * scale axis, and the Bullet shape and the volume both use that one result, so they agree.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"

namespace engine {
namespace {
constexpr float kMinRadius = 1e-4f;

// Radius 0.5 under scale (1, 3, 2) gives 1.5. The floor keeps a zero radius from producing a
// sphere of no size.
float ScaledRadius(float radius, const Vector3G& scale) {
  return std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), kMinRadius);
}
}  // namespace

ENGINE_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::Declare(ComponentDecl<SphereCollider>& d) {
  DeclareCommon(d);
  d.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3G& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(radius_, scale));
}

float SphereCollider::Volume(const Vector3G& scale) const {
  const float r = ScaledRadius(radius_, scale);
  return 4.18879f * r * r * r;  // 4/3 pi r^3
}

}  // namespace engine
