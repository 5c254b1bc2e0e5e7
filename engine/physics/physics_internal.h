#pragma once
// Bullet-side bookkeeping shared by the physics sources; not for game code.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

inline btVector3 ToBt(const Vector3G& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3G ToVec(const btVector3& v) { return Vector3G(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const QuaternionG& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline QuaternionG ToQuat(const btQuaternion& q) { return QuaternionG(q.x(), q.y(), q.z(), q.w()); }

// The object's world pose without scale.
inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

namespace detail {

// Marks Bullet objects this service made (userIndex2), so objects other layers
// add to the world are left alone.
inline constexpr int kOwnObjectTag = 0x50485953;

// Collision groups above Bullet's own (see stack notes: filters work both
// ways, and Bullet's default ray callbacks use DefaultFilter).
inline constexpr int kSolidGroup = 64;
inline constexpr int kTriggerGroup = 128;
inline constexpr int kSolidMask = btBroadphaseProxy::DefaultFilter | kSolidGroup | kTriggerGroup;
inline constexpr int kTriggerMask = kSolidGroup | kTriggerGroup;

// Sets a body's mass properties; mass 0 means immovable (inverse mass 0)
// while the body stays dynamic (an infinite mass) or kinematic, which plain
// setMassProps would turn into a static object.
inline void SetMassProperties(btRigidBody& body, btScalar mass, const btVector3& inertia, const btVector3& gravity,
                              bool kinematic) {
  body.setMassProps(mass, inertia);
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setGravity(gravity);  // no effect on the force when the inverse mass is 0
  body.updateInertiaTensor();
}

enum class BodyKind : uint8_t { Static, Trigger, Rigid };

// One object in the Bullet world.
struct PhysicsBody {
  BT_DECLARE_ALIGNED_ALLOCATOR();
  BodyKind kind = BodyKind::Static;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Rigid
  // Rigid: the compound of its solid colliders; parts[i] is child i.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*, BulletAllocator<Collider*>> parts;
  std::vector<Collider*, BulletAllocator<Collider*>> riders;  // Rigid: trigger colliders carried along
  btTransform principal = btTransform::getIdentity();  // body frame in the object frame
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};             // principal inertia per kg
  btVector3 stepVelocity{0, 0, 0};                     // linear velocity before the last step
  Rigidbody* rigidbody = nullptr;                      // Rigid: its component; Trigger: the body it rides on
  Collider* collider = nullptr;                        // Static / Trigger
  int layer = 0;
  bool dynamic = false;  // Rigid and not kinematic
  bool inWorld = false;
  bool needsRebuild = false;  // a part went away without hierarchy access
};

inline PhysicsBody* BodyOf(const btCollisionObject* o) {
  if (o == nullptr || o->getUserIndex2() != kOwnObjectTag) return nullptr;
  return static_cast<PhysicsBody*>(o->getUserPointer());
}

// Pair bookkeeping: colliders by their per-world sequence, lower first.
struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  bool trigger = false;
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct PairState {
  Ref<Collider> a, b;
  Collider* rawA = nullptr;
  Collider* rawB = nullptr;
  Ref<Rigidbody> ownerA, ownerB;
};

// One contact point of a touching pair, oriented for side a.
struct PairPoint {
  btVector3 onA, onB;
  btVector3 normal;  // from b toward a
  float distance;
};

// A pair found touching in one manifold; its points are [firstPoint,
// firstPoint + pointCount) of the step's point list.
struct FoundPair {
  PairKey key;
  Collider* a;
  Collider* b;
  uint32_t firstPoint;
  uint32_t pointCount;
};

// An exit raised because one side went away, waiting for delivery. Its
// receivers are looked up when it is delivered.
struct PendingExit {
  Ref<GameObject> selfObject;        // the receiving side's collider object
  Ref<Rigidbody> selfOwner;          // and its body, whose object also hears
  Collider* other = nullptr;         // the other side (possibly destroyed, still readable)
  Collider* selfCollider = nullptr;  // only for forgetting entries
};

}  // namespace detail

struct PhysicsWorld::Impl {
  // Applies the layer matrix and the pair rules (see PairAllowed) in the
  // broadphase, so ignored pairs never reach the narrow phase.
  struct Filter final : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  Filter filter;  // declared first: outlives the world that calls it

  // Shared by every world of the process (see SharedConfiguration).
  btDefaultCollisionConfiguration* configuration = nullptr;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  Vector3G gravity{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> ignoreLayers{};  // bit b of [a]: layers a and b don't meet

  std::vector<Rigidbody*> rigidbodies;
  std::vector<Collider*> colliders;
  uint64_t nextSequence = 1;
  uint64_t steps = 0;

  // The pairs touching after the last step, in key order. A sorted vector
  // rather than a map: a pair that starts touching costs no allocation once
  // the room is there (next step's list is merged into scratchTouching).
  std::vector<std::pair<detail::PairKey, detail::PairState>> touching, scratchTouching;
  std::vector<detail::PendingExit> exitBatch;            // FlushPendingExits' batch
  std::vector<Ref<Component>> exitReceivers;             // and its receivers
  std::vector<detail::FoundPair> scratchFound;
  std::vector<detail::PairPoint> scratchPoints;
  std::vector<detail::PendingExit> pendingExits;
  // Kept between steps so that a step in steady state allocates nothing;
  // taken by swapping, so a nested use only costs that use an allocation.
  std::vector<Transform*> scratchConsumed;
  std::vector<std::pair<int, Rigidbody*>> scratchMoved;
  std::vector<btCollisionObject*> scratchCandidates;  // of a ray cast
  std::vector<RaycastHit> scratchHits;                // of a single-hit ray cast
  std::vector<Collider*> scratchColliders;            // to re-home, after a body comes or goes
  std::vector<btScalar> scratchMasses;                // of a body's parts, while rebuilt
  // Bodies of objects that were switched off, with their part lists' room:
  // pooled objects come and go all the time. Rigid bodies apart, so that a
  // car gets back a body with room for its parts.
  std::vector<std::unique_ptr<detail::PhysicsBody>> spareRigidBodies;
  std::vector<std::unique_ptr<detail::PhysicsBody>> spareColliderBodies;
  // Between our frame begin and frame end, exits wait for the next step or
  // the frame's end; outside (between frames) they are delivered at once, as
  // a destroyed collider's storage may not outlive the next frame.
  bool insideFrame = false;
  bool flushing = false;

  bool PairAllowed(const detail::PhysicsBody& a, const detail::PhysicsBody& b) const;
};

}  // namespace engine
