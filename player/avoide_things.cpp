/*
 * Catches a body that moved so far in one physics step that it could have jumped through a thin
 * collider, and puts it back at the surface. Each step casts a ray from the last position to the
 * current one.
 */
#include "player/avoide_things.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

ENGINE_DEFINE_COMPONENT(AvoideThings)

namespace {
const engine::Message<Vector3G> kOnBallRespawn{"OnBallRespawn"};
}  // namespace

void AvoideThings::Declare(engine::ComponentDecl<AvoideThings>& d) {
  d.Field("layerMask", &AvoideThings::layerMask);
  d.Field("skinWidth", &AvoideThings::skinWidth);
  d.Handle<&AvoideThings::OnBallRespawn>(kOnBallRespawn);
}

void AvoideThings::OnCreate() {
  myRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  previousPosition = myRigidbody ? myRigidbody->position() : transform().position();
  if (engine::Collider* collider = gameObject()->GetComponentInChildren<engine::Collider>(true)) {
    const Vector3G e = collider->bounds().extents();
    // The smallest half size is the furthest the body can move before its centre may pass a
    // surface unnoticed.
    minimumExtent = std::min({e.x, e.y, e.z});
  }
  sqrMinimumExtent = minimumExtent * minimumExtent;
  partialExtent = minimumExtent * (1.0f - skinWidth);
}

void AvoideThings::OnFixedStep() {
  engine::Rigidbody* body = myRigidbody.get();
  if (body == nullptr) return;
  const Vector3G move = body->position() - previousPosition;
  const float sqrMove = move.sqrMagnitude();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  // Comparing squares saves the root on slow steps and rules out a zero length in the division
  // below.
  if (sqrMove > sqrMinimumExtent && physics != nullptr) {
    const float length = std::sqrt(sqrMove);
    const Vector3G direction = move / length;
    engine::RaycastHit hit;
    if (physics->Raycast(previousPosition, direction, length, hit, layerMask)) {
      // With an extent of 0.5 and a skin of 0.1 the centre stops 0.45 before the hit.
      body->SetPosition(hit.point - direction * partialExtent);
    }
  }
  // Read after the correction, so the next ray starts on the near side.
  previousPosition = body->position();
}
