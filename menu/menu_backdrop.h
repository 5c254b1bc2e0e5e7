#pragma once
// MenuBackdrop: the living picture behind the menu - a street corner of the
// city with its fire station, hospital and a fire truck at the crossing,
// built in code from low-poly parts, and a camera circling it slowly. Built
// the same every time (no randomness), one mesh and one material for all.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
}

class MenuBackdrop : public engine::Component {
  ENGINE_COMPONENT(MenuBackdrop)
public:
  engine::Ref<engine::GameObject> orbitCamera;
  Vector3G focus{0, 3, 0};
  float orbitRadius = 34.0f;
  float orbitHeight = 12.0f;
  float orbitSpeed = 4.0f;  // degrees per second of real time
  float startAngle = 215.0f;

  void OnCreate() override;
  void OnUpdate() override;

  float angle() const { return angle_; }

private:
  void PlaceCamera();
  float angle_ = 0.0f;
};
