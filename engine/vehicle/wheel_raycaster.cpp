// Wheel rays through PhysicsWorld::RaycastAll, skipping the vehicle's own
// colliders.

#include "engine/vehicle/wheel_raycaster.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  if (world == nullptr) return nullptr;
  const Vector3G origin(from.x(), from.y(), from.z());
  Vector3G dir(to.x() - from.x(), to.y() - from.y(), to.z() - from.z());
  const float length = dir.magnitude();
  if (!(length > 1e-6f)) return nullptr;
  dir = dir / length;
  world->RaycastAll(origin, dir, length, hits_, layerMask, QueryTriggers::Ignore);
  for (const RaycastHit& hit : hits_) {
    if (hit.rigidbody != nullptr && hit.rigidbody == self) continue;
    result.m_hitPointInWorld = btVector3(hit.point.x, hit.point.y, hit.point.z);
    result.m_hitNormalInWorld = btVector3(hit.normal.x, hit.normal.y, hit.normal.z);
    result.m_distFraction = hit.distance / length;
    // The vehicle only asks for "something"; it drives on a fixed body.
    return hit.collider;
  }
  return nullptr;
}

}  // namespace engine
