#pragma once
// Turns a vehicle's wheels by how far the vehicle has rolled, so traffic on
// a path (or anything else that moves it) shows turning wheels, and stopped
// wheels when it stands. Put it on the vehicle (or a wheel group that moves
// with it); it spins `wheels`, or its object's direct children when the
// list is empty, about their local `axis`.
//
// The roll is the object's movement along its own forward axis, so
// reversing turns the wheels back. With `stop` set the wheels hold still
// whatever moves (the traffic code stops them when a vehicle brakes for the
// player); movement while stopped is not made up later.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {

class WheelSpinner : public Component {
  ENGINE_COMPONENT(WheelSpinner)
public:
  std::vector<Ref<GameObject>> wheels;
  float radius = 0.35f;                 // metres
  Vector3G axis{1.0f, 0.0f, 0.0f};      // local axle of each wheel
  bool stop = false;

  // Degrees turned so far (for tests and effects).
  float angle() const { return angle_; }

  void OnEnable() override;
  void OnLateUpdate() override;

private:
  Vector3G lastPosition_;
  float angle_ = 0.0f;
};

}  // namespace engine
