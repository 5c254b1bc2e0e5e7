#pragma once
// The physics service: one Bullet dynamics world (float build) for the
// engine's Rigidbody and Collider components, stepped once per fixed step.
//
// Each fixed step, after the components' OnFixedStep:
//   1. transforms written since the last step teleport their bodies
//      (velocities are kept); kinematic bodies follow their transform, also
//      when a parent moved them; layer, scale and hierarchy changes rebuild
//      what they affect;
//   2. queued forces, drag and kinematic moves are applied, and Bullet
//      advances exactly one step of dt;
//   3. dynamic bodies write their pose back to their transforms;
//   4. contact hooks are delivered (see below).
// At time scale 0 the engine runs no steps, so nothing moves or touches.
//
// Contacts. A pair touches while some contact point is closer than
// kContactSlop. OnCollisionEnter goes to both sides when two solid colliders
// start touching and at least one is on a dynamic body. Trigger pairs (either
// side a trigger, at least one side on a Rigidbody, kinematic counts) get
// OnTriggerEnter on the first step, OnTriggerStay on every later step while
// they overlap, and OnTriggerExit on the first step they don't. Colliders of
// one body never pair with each other. Each side's hooks go to the
// components of the collider's object and, when different, of its body's
// object. Receivers are the components that are active and enabled when the
// step's contacts are gathered; they are all delivered from that snapshot, so
// a handler that hides the other party does not cancel its hooks, while
// destroyed receivers are skipped.
// When a collider is disabled, deactivated or destroyed while in a trigger
// pair, an exit is raised for both sides (the components of each side that
// still exist and are active and enabled) at the next step or at the end of
// the frame, whichever comes first; between frames, at once.
//
// Ray casts are exact on boxes, spheres and capsules (not Bullet's GJK cast,
// which misses large float boxes by millimetres) and use Bullet's triangle
// test on meshes. A ray that starts inside a shape does not hit it. Queries
// see transform writes made since the last step.
//
// Bodies never sleep: every body is simulated every step, which keeps trigger
// stays and teleports simple and the cost predictable. Colliders without a
// body (static ones and static triggers) are asleep in Bullet's terms: their
// bounds are refreshed when their transform is written, not every step.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/physics/raycast_hit.h"
#include "math/vector3g.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Component;
class Rigidbody;
namespace detail {
struct PhysicsBody;
enum class BodyKind : uint8_t;
}  // namespace detail

class PhysicsWorld : public Service {
public:
  // Contact points farther apart than this don't count as touching.
  static constexpr float kContactSlop = 0.01f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine, or null when it has none.
  static PhysicsWorld* Current();

  void OnFrameBegin() override;
  void OnFixedStep(float dt) override;
  void OnFrameEnd() override;

  // Default (0, -9.81, 0).
  Vector3G gravity() const;
  void SetGravity(const Vector3G& gravity);

  // Layer collision matrix: ignored pairs neither collide nor trigger.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // The closest hit along the ray within maxDistance (infinity is fine).
  bool Raycast(const Vector3G& origin, const Vector3G& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  bool Raycast(const Vector3G& origin, const Vector3G& direction, float maxDistance = kNoLimit,
               uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider the ray hits (once each), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3G& origin, const Vector3G& direction, float maxDistance = kNoLimit,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
  // The same into `out` (cleared first), which keeps its room between
  // casts: a caster asking every frame allocates nothing.
  void RaycastAll(const Vector3G& origin, const Vector3G& direction, float maxDistance, std::vector<RaycastHit>& out,
                  uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);

  // Applies pending transform writes to the bodies now (queries do this
  // themselves).
  void SyncTransforms();

  // Physics steps taken so far.
  uint64_t stepCount() const;

  // The Bullet world, for layers built on top (ray-cast vehicles). Objects of
  // this service carry collision group 64 (solid) or 128 (trigger); solid
  // ones also accept Bullet's DefaultFilter, so default Bullet ray callbacks
  // (btDefaultVehicleRaycaster) hit solids and skip triggers. Objects you add
  // yourself pass the layer rules untouched.
  btDiscreteDynamicsWorld* bulletWorld() const;

  static constexpr float kNoLimit = 1e30f;

private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  // ---- called by the components ----
  // The service of the component's engine; logs once when there is none.
  static PhysicsWorld* ServiceFor(const Component* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  void ForgetRigidbody(Rigidbody* rb);  // from its destructor: no hierarchy access
  void RigidbodyPropertiesChanged(Rigidbody* rb);
  void RigidbodyKinematicChanged(Rigidbody* rb);
  void TeleportRigidbody(Rigidbody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ForgetCollider(Collider* c);  // from its destructor: no hierarchy access
  void RefreshCollider(Collider* c);
  void DetachCollider(Collider* c);

  // ---- structure ----
  Rigidbody* ResolveOwner(const Collider* c) const;
  void AttachCollider(Collider* c);
  void RebuildBody(Rigidbody* rb);
  void ApplyMassProperties(Rigidbody* rb);
  void BuildColliderShape(Collider* c);
  void AddToWorld(detail::PhysicsBody& body);
  void RemoveFromWorld(detail::PhysicsBody& body);
  void ReAddEverything();
  void RehomeColliders(const std::vector<Collider*>& colliders);
  std::unique_ptr<detail::PhysicsBody> NewBody(detail::BodyKind kind);
  void RecycleBody(std::unique_ptr<detail::PhysicsBody> body);
  void PurgeDead();

  // ---- step ----
  void ApplyPendingMotion(float dt);
  void WriteBack();

  // ---- contacts (contact_dispatch.cpp) ----
  void GatherContacts();
  // Queues exits for the trigger pairs of a collider that goes away.
  void RaiseExitsFor(Collider* c);
  // Forgets its pairs without any hook (its storage is going).
  void DropPairsOf(Collider* c);
  void FlushPendingExits();

  // ---- rays (physics_raycast.cpp) ----
  void CastRay(const Vector3G& origin, const Vector3G& direction, float maxDistance, uint32_t layerMask,
               QueryTriggers triggers, bool all, std::vector<RaycastHit>& out);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
