#pragma once
// Registers the physics component types (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider) so scene files can name
// them. The app and tests call it once before loading scenes.

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
