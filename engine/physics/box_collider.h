#pragma once
// A box of `size` (local units) around `center`.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
public:
  const Vector3G& size() const { return size_; }
  void SetSize(const Vector3G& size);

protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3G& scale) const override;
  float Volume(const Vector3G& scale) const override;

private:
  Vector3G size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
