#pragma once
// AvoideThings: keeps a fast body from passing through thin colliders
// between two physics steps. When a step moves the body further than its
// smallest half-extent, a ray along the move finds what it skipped, and the
// body is put back just in front of it. The ray runs from the body's centre
// of mass, not its pivot: a car's pivot sits on the road, and a ray there
// would catch the road's own edges. It is put back by its reach along the
// move (for a car going straight on, half its length), so its nose stops at
// the thing rather than inside it.
//
// The car templates decide which objects carry it; the player car does not,
// since in nitro it must pass through the traffic it would be stopped at.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "math/vector3g.h"

namespace engine {
class Rigidbody;
}

class AvoideThings : public engine::Component {
  ENGINE_COMPONENT(AvoideThings)
public:
  // Editor data.
  uint32_t layerMask = 0xffffffffu;
  float skinWidth = 0.1f;

  float minimumExtent = 0.0f;
  float partialExtent = 0.0f;
  float sqrMinimumExtent = 0.0f;
  Vector3G previousPosition;  // of the body's centre
  engine::Ref<engine::Rigidbody> myRigidbody;

  // A body put somewhere new (a respawn) starts its next move from there.
  void OnBallRespawn(const Vector3G& lastShotPosition);

  void OnCreate() override;
  void OnFixedStep() override;

private:
  Vector3G Centre() const;
  Vector3G halfExtents;  // of the body's collider at creation
  std::vector<engine::RaycastHit> hits;  // kept between steps
};
