/*
 * Registers Rigidbody and the four concrete collider types one by one; the abstract Collider base
 * has no entry, and a new shape type needs its own call here.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_type.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
  ComponentRegistry::Register<MeshCollider>();
}

}  // namespace engine
