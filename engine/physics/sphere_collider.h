#pragma once
// A sphere of `radius` around `center`; the largest scale axis scales it.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3G& scale) const override;
  float Volume(const Vector3G& scale) const override;

private:
  float radius_ = 0.5f;
};

}  // namespace engine
