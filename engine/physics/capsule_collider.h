#pragma once
// A capsule around `center` along local axis `direction` (0 = x, 1 = y,
// 2 = z). `height` is the whole length including both caps; a height below
// 2 * radius gives a sphere. The axis' scale scales the height, the larger of
// the other two the radius.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // clamped to 0..2

protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3G& scale) const override;
  float Volume(const Vector3G& scale) const override;

private:
  // Radius and cylinder length (between the cap centres) at this scale.
  void Dimensions(const Vector3G& scale, float& radius, float& cylinder) const;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
