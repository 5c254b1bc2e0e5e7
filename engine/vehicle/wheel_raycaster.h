#pragma once
// The wheel rays of a VehicleController, through the physics service's own
// ray casts (exact on boxes, layer masks, triggers skipped) rather than
// btDefaultVehicleRaycaster, which also hits the truck's own body and only
// counts hits on rigid bodies. Internal to the vehicle package.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <cstdint>
#include <vector>

#include "engine/physics/raycast_hit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class WheelRaycaster final : public btVehicleRaycaster {
public:
  // Set before each vehicle update; rays see nothing while world is null.
  PhysicsWorld* world = nullptr;
  const Rigidbody* self = nullptr;  // its colliders are skipped
  uint32_t layerMask = 0;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
  std::vector<RaycastHit> hits_;  // kept between rays: a wheel's ray allocates nothing
};

}  // namespace engine
