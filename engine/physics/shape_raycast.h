#pragma once
// Exact ray tests against one Bullet shape placed in the world. Boxes,
// spheres and capsules are solved in closed form; anything else goes through
// Bullet's own single-object ray test (triangle meshes are exact there).

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// `direction` is unit length. On a hit, distance is along the ray and normal
// is the unit surface normal facing the ray. A ray starting inside a
// primitive does not hit it.
bool RayShape(const btCollisionShape* shape, const btTransform& shapeWorld, btCollisionObject* owner,
              const btVector3& origin, const btVector3& direction, btScalar maxDistance, btScalar& distance,
              btVector3& normal);

}  // namespace engine::detail
