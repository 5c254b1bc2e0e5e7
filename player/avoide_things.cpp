#include "player/avoide_things.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "framework/messages.h"

ENGINE_DEFINE_COMPONENT(AvoideThings)

void AvoideThings::Declare(engine::ComponentDecl<AvoideThings>& d) {
  d.Field("layerMask", &AvoideThings::layerMask);
  d.Field("skinWidth", &AvoideThings::skinWidth);
  d.Handle<&AvoideThings::OnBallRespawn>(msg::OnBallRespawn);
}

void AvoideThings::OnCreate() {
  myRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  previousPosition = Centre();
  if (engine::Collider* collider = gameObject()->GetComponentInChildren<engine::Collider>(true)) {
    halfExtents = collider->bounds().extents();
    minimumExtent = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  }
  sqrMinimumExtent = minimumExtent * minimumExtent;
  partialExtent = minimumExtent * (1.0f - skinWidth);
  hits.reserve(16);  // room for a crowded cast, so a step never grows it
}

Vector3G AvoideThings::Centre() const {
  const engine::Rigidbody* body = myRigidbody.get();
  return body != nullptr ? body->worldCenterOfMass() : transform().position();
}

void AvoideThings::OnBallRespawn(const Vector3G& lastShotPosition) {
  // The message names the body's position; the ray runs from its centre.
  const engine::Rigidbody* body = myRigidbody.get();
  previousPosition = body != nullptr ? lastShotPosition + (Centre() - body->position()) : lastShotPosition;
}

void AvoideThings::OnFixedStep() {
  engine::Rigidbody* body = myRigidbody.get();
  if (body == nullptr) return;
  const Vector3G centre = Centre();
  const Vector3G move = centre - previousPosition;
  const float sqrMove = move.sqrMagnitude();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (sqrMove > sqrMinimumExtent && physics != nullptr) {
    const float length = std::sqrt(sqrMove);
    const Vector3G direction = move / length;
    // The nearest thing on the way that is not the body itself (its own
    // box lies across the end of the move).
    physics->RaycastAll(previousPosition, direction, length, hits, layerMask);
    const engine::RaycastHit* found = nullptr;
    for (const engine::RaycastHit& h : hits) {
      if (h.rigidbody != body) {
        found = &h;
        break;
      }
    }
    if (found != nullptr) {
      const engine::RaycastHit& hit = *found;
      // The centre goes back to just before what it would have skipped: by
      // the body's reach along the move (a ball's radius; a car's half
      // length when it drives straight on), less the skin.
      const float reach = std::fabs(direction.x) * halfExtents.x + std::fabs(direction.y) * halfExtents.y +
                          std::fabs(direction.z) * halfExtents.z;
      const float back = std::max(partialExtent, reach * (1.0f - skinWidth));
      body->SetPosition(body->position() + (hit.point - direction * back - centre));
    }
  }
  previousPosition = Centre();
}
