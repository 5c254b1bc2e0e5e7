#pragma once
// The result of a ray cast, and the options every cast takes.

#include <cstdint>

#include "math/vector3g.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether trigger colliders stop a ray.
enum class QueryTriggers { Ignore, Collide };

// Every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// Every layer but "Ignore Raycast" (layer 2): what a cast without a mask sees.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

// Pointers are valid until the next physics step or structural change.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the collider's body, null when static
  GameObject* gameObject = nullptr;  // the collider's object
  Vector3G point;
  Vector3G normal;  // unit, facing the ray's origin
  float distance = 0.0f;
};

}  // namespace engine
