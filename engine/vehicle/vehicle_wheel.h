#pragma once
// One wheel of a VehicleController, as the editor and the game's truck builder set it.

#include "engine/core/object.h"
#include "engine/vehicle/vehicle_defaults.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;
template <class T, class Erased>
class FieldSet;

struct VehicleWheel {
  // Centre of the wheel with its spring at rest length, in the vehicle
  // object's local frame (x right, y up, z forward). Loaded, the spring is
  // shorter by the sag (about g / (wheels * stiffness)), so the hub rides
  // that much higher on the body: put it one radius minus the sag above the
  // origin for the standing truck's origin to be on the ground.
  Vector3G position;
  float radius = vehicle_defaults::kWheelRadius;
  float suspensionRestLength = vehicle_defaults::kSuspensionRestLength;
  float suspensionStiffness = vehicle_defaults::kSuspensionStiffness;
  float suspensionDamping = vehicle_defaults::kDampingCompression;     // while compressing
  float suspensionRelaxation = vehicle_defaults::kDampingRelaxation;   // while extending
  float frictionSlip = vehicle_defaults::kFrictionSlip;
  float rollInfluence = vehicle_defaults::kRollInfluence;
  bool steer = false;  // turns with the steering
  bool drive = false;  // takes engine force (every wheel brakes)
  // Optional: an object (a child of the vehicle, normally) placed at the
  // wheel's hub each frame, turned by the steering and spun as it rolls. Its
  // mesh has the axle along local x.
  Ref<GameObject> visual;

  static VehicleWheel At(const Vector3G& position, bool steer, bool drive) {
    VehicleWheel w;
    w.position = position;
    w.steer = steer;
    w.drive = drive;
    return w;
  }

  static void Declare(FieldSet<VehicleWheel, VehicleWheel>& f);
};

}  // namespace engine
