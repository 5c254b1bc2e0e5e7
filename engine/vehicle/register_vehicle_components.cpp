/*
 * Hands the controller and camera types to ComponentRegistry, so a caller needs this one function
 * and not their headers.
 */
#include "engine/vehicle/register_vehicle_components.h"

#include "engine/core/component_type.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_follow_camera.h"

namespace engine {

void RegisterVehicleComponents() {
  ComponentRegistry::Register<VehicleController>();
  ComponentRegistry::Register<VehicleFollowCamera>();
}

}  // namespace engine
