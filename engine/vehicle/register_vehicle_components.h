#pragma once
// Makes the truck package's components known to scene and template files:
// VehicleController and VehicleFollowCamera. Call once at start, with the
// physics, render and audio registrations.

namespace engine {

void RegisterVehicleComponents();

}  // namespace engine
