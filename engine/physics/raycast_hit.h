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
// Layer 3, "Camera Blockers": colliders only the cameras see - the trees,
// lamp posts and parked cars of a town whose vehicles and people pass
// through them as before. They meet no other collider and default casts
// (wheels, feet, hoses, probes) look through them.
inline constexpr int kCameraBlockerLayer = 3;
// Every layer but "Ignore Raycast" (layer 2) and the camera blockers: what a
// cast without a mask sees.
inline constexpr uint32_t kDefaultRaycastLayers = ~((1u << 2) | (1u << kCameraBlockerLayer));
// What a camera's pull-in cast sees: the default layers and the blockers.
inline constexpr uint32_t kCameraRaycastLayers = kDefaultRaycastLayers | (1u << kCameraBlockerLayer);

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
