// Ray casts: Bullet's broadphase finds the objects whose bounds the ray
// crosses, then each collider is tested exactly (shape_raycast.cpp) with its
// own layer and trigger flag.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_raycast.h"

namespace engine {

using detail::BodyKind;
using detail::PhysicsBody;

namespace {

// Longest ray we trace; beyond this float positions are too coarse anyway.
constexpr float kMaxReach = 1e6f;

// Gathers the object behind each proxy the broadphase reports, without testing shapes. The base
// class fields are filled in here because Bullet's tree walk reads them for its ray-against-box
// tests. The list belongs to the caller and must outlive this object.
struct Candidates final : btBroadphaseRayCallback {
  std::vector<btCollisionObject*>& objects;
  Candidates(const btVector3& from, const btVector3& to, std::vector<btCollisionObject*>& list) : objects(list) {
    btVector3 dir = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      // A zero component gets a huge finite inverse, since dividing by it would give infinity, and
      // infinity times zero in the box test is NaN.
      m_rayDirectionInverse[k] = dir[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0.0f;
    }
    // As dir has unit length, this dot product is the ray's length, the farthest distance at which
    // a box still counts.
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

void PhysicsWorld::CastRay(const Vector3G& origin, const Vector3G& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, bool all, std::vector<RaycastHit>& out) {
  out.clear();
  const float length = direction.magnitude();
  // The negated comparisons also turn away NaN. An infinite maxDistance passes and is cut to
  // kMaxReach below. A rejected ray leaves out empty.
  if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return;
  // Brings Bullet up to date with transforms written since the last sync. It must precede rayTest,
  // because it can rebuild, move or re-add the objects being gathered.
  SyncTransforms();
  const float reach = std::min(maxDistance, kMaxReach);
  const btVector3 from = ToBt(origin);
  // Scaling to unit length makes hit distances world units: direction (0, 0, 2) with maxDistance
  // 10 becomes (0, 0, 1) and ends 10 units away, not 20.
  const btVector3 dir = ToBt(direction) / length;
  const btVector3 to = from + dir * reach;
  // The list is the world's, kept between casts (taken by swapping, so a
  // cast from inside a cast only costs that cast an allocation).
  std::vector<btCollisionObject*> objects;
  objects.swap(impl_->scratchCandidates);
  objects.clear();
  Candidates candidates(from, to, objects);
  impl_->broadphase->rayTest(from, to, candidates);

  const auto test = [&](Collider* c, const btCollisionShape* shape, const btTransform& world, btCollisionObject* owner,
                        bool trigger) {
    if (trigger && triggers == QueryTriggers::Ignore) return;
    // The layer is that of the collider's own object, so parts of one body can answer differently
    // to the mask. Clamping keeps the shift below within 32 bits.
    const int layer = std::clamp(c->gameObject()->layer(), 0, 31);
    if (((layerMask >> layer) & 1u) == 0) return;
    btScalar distance;
    btVector3 normal;
    if (!detail::RayShape(shape, world, owner, from, dir, reach, distance, normal)) return;
    RaycastHit hit;
    hit.collider = c;
    hit.rigidbody = c->owner_;
    hit.gameObject = c->gameObject();
    hit.distance = distance;
    hit.point = ToVec(from + dir * distance);
    hit.normal = ToVec(normal);
    out.push_back(hit);
  };
  for (btCollisionObject* o : objects) {
    const PhysicsBody* body = detail::BodyOf(o);
    if (body == nullptr) continue;
    if (body->kind == BodyKind::Rigid) {
      // The compound is read from the body, not from the Bullet object, which holds the bare shape
      // when there is a single part. RebuildBody adds children in the order of parts, so index i
      // names the same collider in both. Triggers never join parts, hence the false.
      const btCompoundShape& compound = *body->compound;
      for (int i = 0; i < compound.getNumChildShapes() && static_cast<size_t>(i) < body->parts.size(); ++i) {
        test(body->parts[static_cast<size_t>(i)], compound.getChildShape(i),
             o->getWorldTransform() * compound.getChildTransform(i), o, false);
      }
    } else {
      test(body->collider, o->getCollisionShape(), o->getWorldTransform(), o, body->kind == BodyKind::Trigger);
    }
  }
  objects.clear();
  impl_->scratchCandidates.swap(objects);
  // Nearest first, ties in creation order: an insertion sort, which (unlike
  // stable_sort) takes no temporary buffer; rays meet a handful of colliders.
  const auto before = [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->sequence_ < b.collider->sequence_;
  };
  for (size_t i = 1; i < out.size(); ++i) {
    const RaycastHit item = out[i];
    size_t j = i;
    // Shifts later hits right until item fits: distances 5, 2, 9 become 2, 5, 9 after one move.
    for (; j > 0 && before(item, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = item;
  }
  // Trimming has to follow the sort, so that the hit kept is the nearest.
  if (!all && out.size() > 1) out.resize(1);
}

bool PhysicsWorld::Raycast(const Vector3G& origin, const Vector3G& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  hits.swap(impl_->scratchHits);
  CastRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
  const bool found = !hits.empty();
  // On a miss the caller's hit keeps its former value.
  if (found) hit = hits[0];
  hits.clear();
  impl_->scratchHits.swap(hits);
  return found;
}

bool PhysicsWorld::Raycast(const Vector3G& origin, const Vector3G& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3G& origin, const Vector3G& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  CastRay(origin, direction, maxDistance, layerMask, triggers, true, hits);
  return hits;
}

void PhysicsWorld::RaycastAll(const Vector3G& origin, const Vector3G& direction, float maxDistance,
                              std::vector<RaycastHit>& out, uint32_t layerMask, QueryTriggers triggers) {
  // Clearing first means a reserve has no old hits to carry over; a list reused between calls
  // keeps its room.
  out.clear();
  if (out.capacity() < 16) out.reserve(16);  // once, rather than growing to a crowded road
  CastRay(origin, direction, maxDistance, layerMask, triggers, true, out);
}

}  // namespace engine
