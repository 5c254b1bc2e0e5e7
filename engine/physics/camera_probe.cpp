// CameraProbe: five rays standing for a sphere cast.

#include "engine/physics/camera_probe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

bool PartOf(const RaycastHit& hit, const GameObject* root) {
  if (root == nullptr) return false;
  if (hit.rigidbody != nullptr && hit.rigidbody->gameObject() == root) return true;
  return hit.gameObject != nullptr && (hit.gameObject == root || hit.gameObject->IsChildOf(root));
}

}  // namespace

float CameraProbe::FreeDistance(PhysicsWorld& world, const Vector3G& from, const Vector3G& to,
                                std::vector<RaycastHit>& scratch) const {
  const Vector3G line = to - from;
  const float full = line.magnitude();
  if (!(full > 1e-4f) || !std::isfinite(full)) return 0.0f;
  const Vector3G dir = line / full;
  // Two unit axes across the view line; a line straight up or down takes
  // the world's x for its first.
  Vector3G across = Vector3G::Cross(Vector3G::up, dir);
  if (across.sqrMagnitude() < 1e-6f) across = Vector3G::right;
  across = across.normalized();
  const Vector3G upAcross = Vector3G::Cross(dir, across);
  const float r = std::max(radius, 0.0f);
  const float keep = std::max(margin, 0.0f);
  const std::array<Vector3G, 5> offsets{Vector3G::zero, across * r, across * -r, upAcross * r, upAcross * -r};

  // The share of each ray that is free; the rays run on past their ends by
  // the margin, so a wall just behind the camera still pulls it in.
  const float longest = (full + keep) / full;
  float share = longest;
  for (const Vector3G& offset : offsets) {
    if (r == 0.0f && &offset != &offsets[0]) break;
    const Vector3G ray = line + offset;
    const float length = ray.magnitude();
    if (!(length > 1e-4f)) continue;
    const float reach = length * longest;
    world.RaycastAll(from, ray / length, reach, scratch, layers, QueryTriggers::Ignore);
    for (const RaycastHit& hit : scratch) {
      if (PartOf(hit, lookThrough[0]) || PartOf(hit, lookThrough[1])) continue;
      share = std::min(share, hit.distance / length);
      break;
    }
  }
  return std::clamp(share * full - keep, 0.0f, full);
}

}  // namespace engine
