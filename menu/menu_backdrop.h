#pragma once
// MenuBackdrop: the living picture behind the menu - a street corner of the
// city with its fire station, hospital and a fire truck at the crossing,
// built in code from low-poly parts, and a camera swinging slowly
// before it. Built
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
  float orbitHeight = 9.0f;
  // The camera looks at `focus` from this compass direction (degrees about
  // the up axis; 180 = from -z, down the avenue) and swings to either side
  // by `swayAngle` over `swayPeriod` seconds of real time. The avenue keeps
  // buildings out of the view for small swings.
  float heading = 180.0f;
  float swayAngle = 10.0f;
  float swayPeriod = 24.0f;

  void OnCreate() override;
  void OnUpdate() override;

  // The camera's current direction from the focus, degrees.
  float angle() const;

private:
  void PlaceCamera();
  float elapsed_ = 0.0f;
};
