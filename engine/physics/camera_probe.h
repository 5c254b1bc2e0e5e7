#pragma once
// How far a camera may stand from what it watches before it would enter
// geometry. Five rays from the pivot stand for a sphere round the camera:
// one to its centre and four to points `radius` off it across the view line
// (right, left, up, down), so neither the camera nor the corners of its near
// plane dip into a wall, a post or a roof that passes beside the line.
//
//   CameraProbe probe;
//   probe.look_through[0] = truck;   // the target's own colliders
//   float d = probe.FreeDistance(*world, pivot, cameraGoal, hits_);
//
// Triggers never block. Colliders of the looked-through objects and of
// their children are skipped. Rays that start inside a shape do not hit it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/raycast_hit.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;
class PhysicsWorld;

struct CameraProbe {
  float radius = 0.3f;                     // metres round the camera
  float margin = 0.3f;                     // kept between the camera's centre and what blocks it
  uint32_t layers = kCameraRaycastLayers;  // what blocks it
  std::array<const GameObject*, 2> lookThrough{};

  // The distance from `from` towards `to` the camera can stand at, between
  // 0 and |to - from|: the full length when nothing is in the way.
  // `scratch` keeps the hit list's room between calls (no allocation per
  // frame once it has grown).
  float FreeDistance(PhysicsWorld& world, const Vector3G& from, const Vector3G& to,
                     std::vector<RaycastHit>& scratch) const;
};

}  // namespace engine
