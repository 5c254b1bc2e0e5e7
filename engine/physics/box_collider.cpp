/*
 * Supplies a box shape and its volume to Collider. SetSize reports a changed size through
 * ShapeChanged, so that an outdated shape is not kept. Volume works from the same size and scale
 * but without the minimum thickness, so a flat box has volume 0.
 */
#include "engine/physics/box_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"

namespace engine {
namespace {
constexpr float kMinHalfExtent = 1e-4f;  // Bullet needs some thickness
}

ENGINE_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::Declare(ComponentDecl<BoxCollider>& d) {
  DeclareCommon(d);
  d.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const Vector3G& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3G& scale) const {
  // Bullet takes half extents: size 2 at scale -3 gives 3, and size 0 gives 1e-4.
  const auto half = [](float size, float s) { return std::max(std::fabs(size * s) * 0.5f, kMinHalfExtent); };
  return std::make_unique<btBoxShape>(
      btVector3(half(size_.x, scale.x), half(size_.y, scale.y), half(size_.z, scale.z)));
}

float BoxCollider::Volume(const Vector3G& scale) const {
  return std::fabs(size_.x * scale.x * size_.y * scale.y * size_.z * scale.z);
}

}  // namespace engine
