#pragma once
// Makes the truck package's components known to scene and template files:
// VehicleController, VehicleFollowCamera and TruckLook. Call once at start,
// with the physics, render and audio registrations (TruckLook adds their
// components in code, so templates need only this one).

namespace engine {

void RegisterVehicleComponents();

}  // namespace engine
