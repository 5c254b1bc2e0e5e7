// The physics service: the Bullet world, which collider lives in which Bullet
// object, keeping those objects in step with the transforms, and the fixed
// step itself. Contacts are in contact_dispatch.cpp, rays in
// physics_raycast.cpp.

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyKind;
using detail::PhysicsBody;

namespace {

constexpr float kDefaultFriction = 0.6f;

// The result is used as a shift count and as an index into ignoreLayers, so it must stay in 0..31.
int LayerOf(const GameObject* o) { return std::clamp(o->layer(), 0, 31); }

// Mirroring is dropped: a scale of (-2, 1, 1) gives the same shape size as (2, 1, 1).
Vector3G AbsScale(const Transform& t) {
  const Vector3G s = t.lossyScale();
  return Vector3G(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// The tolerance is absolute for values up to 1 and relative to a above that. With 1e-5, a value of
// 0.5 may differ by 0.00001 and a value of 100 by 0.001.
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance * std::max(1.0f, std::fabs(a)); }

bool NearVec(const Vector3G& a, const Vector3G& b, float tolerance) {
  return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

// The shape's pose in the world: the object's rotation at its centre point.
btTransform ColliderPose(const Collider* c) {
  // No scale goes into the pose, since BuildColliderShape has already put it into the shape. The
  // centre still goes through the full transform, so its offset follows the scale.
  const Transform& t = c->transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c->center())));
}

int DepthOf(const GameObject* o) {
  int depth = 0;
  for (const GameObject* p = o->parent(); p != nullptr; p = p->parent()) ++depth;
  return depth;
}

// Removes `item` from the registration list in O(1); `slot` is the member
// that holds each entry's place in the list.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item, size_t T::*slot) {
  // The check makes a stale slot harmless: the list changes only if the entry there really is the
  // item. Removing B from A, B, C moves C into slot 1 and gives A, C, so list order is not
  // registration order and no loop over the list may call this midway.
  const size_t index = item->*slot;
  if (index < list.size() && list[index] == item) {
    list[index] = list.back();
    list[index]->*slot = index;
    list.pop_back();
  }
}

// Bullet keeps contact points from earlier steps and only drops them once the
// bodies separate along the normal. Nothing stops a trigger from passing
// right through, so its old points would go ever deeper and never expire:
// trigger pairs start every step with an empty manifold.
void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (pair.m_algorithm != nullptr && (!o0->hasContactResponse() || !o1->hasContactResponse())) {
    // Kept from call to call (resizing to 0 keeps the room): this runs for
    // every trigger pair every step. Bullet dispatches on one thread.
    static btManifoldArray manifolds;
    manifolds.resizeNoInitialize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// ---- pair rules ----

bool PhysicsWorld::Impl::PairAllowed(const PhysicsBody& a, const PhysicsBody& b) const {
  if (a.rigidbody != nullptr && a.rigidbody == b.rigidbody) return false;  // parts of one body
  if ((ignoreLayers[static_cast<size_t>(a.layer)] >> b.layer) & 1u) return false;
  if (a.layer == kCameraBlockerLayer || b.layer == kCameraBlockerLayer) return false;  // cameras' rays only
  if (a.kind == BodyKind::Trigger || b.kind == BodyKind::Trigger) {
    return a.rigidbody != nullptr || b.rigidbody != nullptr;  // two static colliders never report
  }
  return a.dynamic || b.dynamic;  // contacts need something that moves
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept each other's group before the finer rules are asked.
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
    return false;
  }
  const PhysicsBody* a = detail::BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const PhysicsBody* b = detail::BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  // Objects with no PhysicsBody behind them follow the group and mask test alone.
  if (a == nullptr || b == nullptr) return true;
  return impl->PairAllowed(*a, *b);
}

// ---- life ----

namespace {
// The collision configuration holds only the algorithm factories and the
// memory pools of contact manifolds and algorithms (a few megabytes, written
// through when made): making one for every world was most of the cost of a
// world, paid again at each launch of a level and each engine of a test.
// Nothing in it belongs to one world (a pool hands back what it is given
// back), so one serves them all; it lives as long as the process.
btDefaultCollisionConfiguration* SharedConfiguration() {
  static btDefaultCollisionConfiguration* shared = new btDefaultCollisionConfiguration();
  return shared;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  detail::InstallBulletMemory();  // before Bullet's first allocation
  m.configuration = SharedConfiguration();
  m.dispatcher = std::make_unique<btCollisionDispatcher>(m.configuration);
  m.dispatcher->setNearCallback(&TriggerAwareNearCallback);
  m.broadphase = std::make_unique<btDbvtBroadphase>();
  m.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  m.world = std::make_unique<btDiscreteDynamicsWorld>(m.dispatcher.get(), m.broadphase.get(), m.solver.get(),
                                                      m.configuration);
  m.world->setGravity(ToBt(m.gravity));
  m.world->setForceUpdateAllAabbs(false);  // only awake objects (see AttachCollider)
  m.filter.impl = &m;
  m.world->getPairCache()->setOverlapFilterCallback(&m.filter);
  // Room for a busy scene from the start, so that the first crowded steps
  // don't grow the lists one allocation at a time.
  // (An endless run with dense traffic peaks at about 60 touching pairs and
  // 45 rigid bodies and 180 other colliders made.)
  m.touching.reserve(128);
  m.scratchTouching.reserve(128);
  m.scratchFound.reserve(128);
  m.scratchPoints.reserve(256);
  m.pendingExits.reserve(64);
  m.exitBatch.reserve(64);
  m.exitReceivers.reserve(32);
  m.scratchColliders.reserve(32);
  m.scratchMasses.reserve(16);
  m.scratchCandidates.reserve(32);
  m.scratchHits.reserve(16);
  m.spareRigidBodies.reserve(64);
  m.spareColliderBodies.reserve(256);
}

// The components can outlive the world, so their back pointers are cleared here. Each object
// leaves the Bullet world before it is freed. Solid parts keep a body_ pointer into a freed body
// only until the second loop clears it.
PhysicsWorld::~PhysicsWorld() {
  Impl& m = *impl_;
  for (Rigidbody* rb : m.rigidbodies) {
    RemoveFromWorld(*rb->body_);
    rb->body_.reset();
    rb->world_ = nullptr;
  }
  for (Collider* c : m.colliders) {
    if (c->ownBody_) RemoveFromWorld(*c->ownBody_);
    c->ownBody_.reset();
    c->body_ = nullptr;
    c->owner_ = nullptr;
    c->world_ = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e != nullptr ? e->GetService<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::ServiceFor(const Component* c) {
  PhysicsWorld* world = c->gameObject()->engine().GetService<PhysicsWorld>();
  if (world == nullptr) {
    // The flag is shared by the whole process, so the warning appears once, naming the first
    // component that ran into it.
    static bool logged = false;
    if (!logged) {
      logged = true;
      Log::Warning("Physics components need the PhysicsWorld service; '" + c->gameObject()->name() +
                   "' and the like stay inert");
    }
  }
  return world;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return impl_->world.get(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

Vector3G PhysicsWorld::gravity() const { return impl_->gravity; }

// Bodies opt out of the world's gravity in AddRigidbody and hold their own copy, so a change has
// to be handed to each of them.
void PhysicsWorld::SetGravity(const Vector3G& gravity) {
  impl_->gravity = gravity;
  impl_->world->setGravity(ToBt(gravity));
  for (Rigidbody* rb : impl_->rigidbodies) ApplyMassProperties(rb);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Warning("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(layerA) + ", " +
                 std::to_string(layerB) + ")");
    return;
  }
  auto& m = impl_->ignoreLayers;
  // Ignoring layers 2 and 5 sets bit 5 in row 2 and bit 2 in row 5. The two always change
  // together, so comparing the one row shows whether anything changed and the costly re-adding can
  // be skipped otherwise.
  const uint32_t before = m[static_cast<size_t>(layerA)];
  const auto set = [&](int a, int b) {
    if (ignore) {
      m[static_cast<size_t>(a)] |= 1u << b;
    } else {
      m[static_cast<size_t>(a)] &= ~(1u << b);
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Existing pairs were admitted under the old rule; re-adding makes the
  // broadphase ask again.
  if (m[static_cast<size_t>(layerA)] != before) ReAddEverything();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->ignoreLayers[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

// ---- Bullet membership ----

void PhysicsWorld::AddToWorld(PhysicsBody& body) {
  // The flag makes adding and removing repeatable, so callers need not track membership. The
  // body's kind, layer and dynamic flag must be set beforehand, since the pair filter reads them.
  if (body.inWorld) return;
  btCollisionObject* o = body.object.get();
  if (body.kind == BodyKind::Rigid) {
    impl_->world->addRigidBody(static_cast<btRigidBody*>(o), detail::kSolidGroup, detail::kSolidMask);
  } else if (body.kind == BodyKind::Trigger) {
    impl_->world->addCollisionObject(o, detail::kTriggerGroup, detail::kTriggerMask);
  } else {
    impl_->world->addCollisionObject(o, detail::kSolidGroup, detail::kSolidMask);
  }
  body.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& body) {
  if (!body.inWorld) return;
  // Bullet's dynamics world passes rigid bodies on to removeRigidBody by itself, so one call
  // serves all three kinds. The object's overlapping pairs go with it.
  impl_->world->removeCollisionObject(body.object.get());
  body.inWorld = false;
}

// Objects that are out of the world stay out, such as a body that ForgetCollider has left waiting
// for its rebuild.
void PhysicsWorld::ReAddEverything() {
  for (Rigidbody* rb : impl_->rigidbodies) {
    if (rb->body_->inWorld) {
      RemoveFromWorld(*rb->body_);
      AddToWorld(*rb->body_);
    }
  }
  for (Collider* c : impl_->colliders) {
    if (c->ownBody_ && c->ownBody_->inWorld) {
      RemoveFromWorld(*c->ownBody_);
      AddToWorld(*c->ownBody_);
    }
  }
}

// ---- rigid bodies ----

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  Impl& m = *impl_;
  rb->world_ = this;
  rb->listIndex_ = m.rigidbodies.size();
  m.rigidbodies.push_back(rb);

  std::unique_ptr<PhysicsBody> body = NewBody(BodyKind::Rigid);
  body->rigidbody = rb;
  body->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body->compound.get(), btVector3(1, 1, 1));
  info.m_friction = kDefaultFriction;
  auto object = std::make_unique<btRigidBody>(info);
  object->setUserPointer(body.get());
  object->setUserIndex2(detail::kOwnObjectTag);
  object->setActivationState(DISABLE_DEACTIVATION);
  object->setFlags(object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->object = std::move(object);
  rb->body_ = std::move(body);

  RebuildBody(rb);
  if (!rb->isKinematic_) {
    auto* o = static_cast<btRigidBody*>(rb->body_->object.get());
    o->setLinearVelocity(ToBt(rb->velocity_) * o->getLinearFactor());
    o->setAngularVelocity(ToBt(rb->angularVelocity_) * o->getAngularFactor());
  }

  // Colliders below that were static or part of a body further up now
  // belong to this one.
  std::vector<Collider*> below;
  below.swap(m.scratchColliders);
  below.clear();
  rb->gameObject()->GetComponentsInChildren<Collider>(below, false);
  RehomeColliders(below);
  below.clear();
  m.scratchColliders.swap(below);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  Impl& m = *impl_;
  PhysicsBody& body = *rb->body_;
  RemoveFromWorld(body);
  std::vector<Collider*> orphans;
  orphans.swap(m.scratchColliders);
  orphans.assign(body.parts.begin(), body.parts.end());
  for (Collider* c : body.parts) {
    c->body_ = nullptr;
    c->owner_ = nullptr;
    c->needsAttach_ = true;
  }
  // Riders keep their own objects; re-homing sees their owner is gone.
  orphans.insert(orphans.end(), body.riders.begin(), body.riders.end());
  body.riders.clear();
  SwapRemove(m.rigidbodies, rb, &Rigidbody::listIndex_);
  RecycleBody(std::move(rb->body_));
  rb->world_ = nullptr;
  RehomeColliders(orphans);
  orphans.clear();
  m.scratchColliders.swap(orphans);
}

void PhysicsWorld::ForgetRigidbody(Rigidbody* rb) {
  PhysicsBody& body = *rb->body_;
  RemoveFromWorld(body);
  for (Collider* c : body.parts) {
    c->body_ = nullptr;
    c->owner_ = nullptr;
    c->needsAttach_ = true;
  }
  for (Collider* c : body.riders) {
    if (c->ownBody_) c->ownBody_->rigidbody = nullptr;
    c->owner_ = nullptr;
    c->needsAttach_ = true;
  }
  SwapRemove(impl_->rigidbodies, rb, &Rigidbody::listIndex_);
  RecycleBody(std::move(rb->body_));
  rb->world_ = nullptr;
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  PhysicsBody& body = *rb->body_;
  body.needsRebuild = false;
  RemoveFromWorld(body);

  const btTransform objectPose = PoseOf(rb->transform());
  const btTransform toObject = objectPose.inverse();
  const size_t n = body.parts.size();
  btAlignedObjectArray<btTransform> locals;
  locals.resize(static_cast<int>(n), btTransform::getIdentity());
  std::vector<btScalar> masses;
  masses.swap(impl_->scratchMasses);
  masses.assign(n, 0.0f);
  btScalar totalVolume = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    Collider* c = body.parts[i];
    if (!c->shape_ || !NearVec(AbsScale(c->transform()), c->shapeScale_, 1e-5f)) BuildColliderShape(c);
    const btTransform local = toObject * ColliderPose(c);
    locals[static_cast<int>(i)] = local;
    c->partPosition_ = ToVec(local.getOrigin());
    c->partRotation_ = ToQuat(local.getRotation());
    masses[i] = std::max(c->Volume(c->shapeScale_), 0.0f);
    totalVolume += masses[i];
  }
  for (size_t i = 0; i < n; ++i) masses[i] = totalVolume > 0.0f ? masses[i] / totalVolume : 1.0f / n;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
  btTransform principal = btTransform::getIdentity();
  btVector3 unitInertia(0.1f, 0.1f, 0.1f);  // a 1 m ball, for a body with no solid collider
  if (n == 1) {
    // One primitive is symmetric about its own axes: they are the principal
    // frame, and its own inertia is exact.
    principal = locals[0];
    body.parts[0]->shape_->calculateLocalInertia(1.0f, unitInertia);
    compound->addChildShape(btTransform::getIdentity(), body.parts[0]->shape_.get());
  } else if (n > 1) {
    for (size_t i = 0; i < n; ++i) compound->addChildShape(locals[static_cast<int>(i)], body.parts[i]->shape_.get());
    compound->calculatePrincipalAxisTransform(masses.data(), principal, unitInertia);
    const btTransform toPrincipal = principal.inverse();
    for (size_t i = 0; i < n; ++i) {
      compound->updateChildTransform(static_cast<int>(i), toPrincipal * locals[static_cast<int>(i)], false);
    }
    compound->recalculateLocalAabb();
  }
  body.principal = principal;
  body.unitInertia = unitInertia;

  auto* o = static_cast<btRigidBody*>(body.object.get());
  // A single part sits exactly in the principal frame, so Bullet gets the
  // shape itself: the compound's extra dispatch costs about a third of a
  // step for a pile of boxes. The compound stays for rays and bookkeeping.
  o->setCollisionShape(n == 1 ? body.parts[0]->shape_.get() : static_cast<btCollisionShape*>(compound.get()));
  body.compound = std::move(compound);
  const btTransform pose = objectPose * principal;
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  body.layer = LayerOf(rb->gameObject());
  body.dynamic = !rb->isKinematic_;
  ApplyMassProperties(rb);
  AddToWorld(body);
  impl_->scratchMasses.swap(masses);
}

void PhysicsWorld::ApplyMassProperties(Rigidbody* rb) {
  // Safe to repeat at any time: everything is derived anew from the component's fields and the
  // unit inertia that RebuildBody left behind.
  PhysicsBody& body = *rb->body_;
  auto* o = static_cast<btRigidBody*>(body.object.get());
  const btVector3 zero(0, 0, 0);
  const btVector3 gravity = rb->useGravity_ ? ToBt(impl_->gravity) : zero;
  if (rb->isKinematic_) {
    detail::SetMassProperties(*o, 0.0f, zero, zero, true);
  } else if (rb->hasInfiniteMass()) {
    detail::SetMassProperties(*o, 0.0f, zero, zero, false);  // gravity is added by hand (ApplyPendingMotion)
  } else {
    // The stored inertia is for a mass of 1, so it scales directly: a body without colliders and
    // with mass 2 gets 0.2 on each axis.
    detail::SetMassProperties(*o, rb->mass_, body.unitInertia * rb->mass_, gravity, false);
  }
  const RigidbodyConstraints c = rb->constraints_;
  // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone gives the linear factor
  // (1, 0, 1).
  const auto keep = [c](RigidbodyConstraints flag) { return HasAll(c, flag) ? 0.0f : 1.0f; };
  o->setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                               keep(RigidbodyConstraints::FreezePositionZ)));
  o->setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                keep(RigidbodyConstraints::FreezeRotationY),
                                keep(RigidbodyConstraints::FreezeRotationZ)));
  o->setDamping(0.0f, 0.0f);  // drag is applied by hand, per step
  if (!rb->isKinematic_) {
    // The factors limit new velocity changes but leave existing velocity alone, so motion along an
    // axis that has just been frozen is removed here.
    o->setLinearVelocity(o->getLinearVelocity() * o->getLinearFactor());
    o->setAngularVelocity(o->getAngularVelocity() * o->getAngularFactor());
  }
}

void PhysicsWorld::RigidbodyPropertiesChanged(Rigidbody* rb) { ApplyMassProperties(rb); }

void PhysicsWorld::RigidbodyKinematicChanged(Rigidbody* rb) {
  auto* o = static_cast<btRigidBody*>(rb->body_->object.get());
  // Velocity does not carry over in either direction, and a move requested under the old mode is
  // dropped.
  o->setLinearVelocity(btVector3(0, 0, 0));
  o->setAngularVelocity(btVector3(0, 0, 0));
  rb->movePositionPending_ = rb->moveRotationPending_ = false;
  RebuildBody(rb);  // re-adding makes the broadphase re-apply the pair rules
}

void PhysicsWorld::TeleportRigidbody(Rigidbody* rb) {
  PhysicsBody& body = *rb->body_;
  auto* o = static_cast<btRigidBody*>(body.object.get());
  // The Transform holds the object's pose, while Bullet needs that of the principal frame. Linear
  // and angular velocity are left as they were.
  const btTransform pose = PoseOf(rb->transform()) * body.principal;
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);  // a kinematic body gets no velocity from a jump
  // The world-space inertia depends on the rotation, and ApplyPendingMotion uses it for torques
  // before Bullet's next step would refresh it.
  o->updateInertiaTensor();
  if (body.inWorld) impl_->world->updateSingleAabb(o);
}

// ---- colliders ----

Rigidbody* PhysicsWorld::ResolveOwner(const Collider* c) const {
  // Colliders that cannot be on a body are treated as static wherever they sit in the hierarchy.
  if (!c->canBeOnBody()) return nullptr;
  for (const GameObject* o = c->gameObject(); o != nullptr; o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      // The nearest registered body wins, starting with the collider's own object. One that is not
      // registered yet, or is just being removed, is passed over and the search goes on upwards.
      if (rb != nullptr && rb->world_ == this && rb->body_) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::BuildColliderShape(Collider* c) {
  // The scale is remembered so that later syncs can tell whether the shape still fits, and rebuild
  // it only when it does not.
  c->shapeScale_ = AbsScale(c->transform());
  c->shape_ = c->BuildShape(c->shapeScale_);
  if (c->shape_) c->shape_->setUserPointer(c);
}

void PhysicsWorld::AddCollider(Collider* c) {
  Impl& m = *impl_;
  c->world_ = this;
  // The number is given once and survives removal, so a collider that is added again keeps its
  // place when ray hits tie.
  if (c->sequence_ == 0) c->sequence_ = m.nextSequence++;
  c->listIndex_ = m.colliders.size();
  m.colliders.push_back(c);
  if (!c->canBeOnBody() && c->GetComponent<Rigidbody>() == nullptr &&
      c->gameObject()->GetComponentInParent<Rigidbody>() != nullptr) {
    Log::Warning("'" + c->gameObject()->name() + "': a mesh collider stays static under a Rigidbody");
  }
  AttachCollider(c);
}

void PhysicsWorld::AttachCollider(Collider* c) {
  c->needsAttach_ = false;
  if (!c->gameObject()->activeInHierarchy()) return;  // its OnDisable is on the way
  if (!c->shape_ || !NearVec(AbsScale(c->transform()), c->shapeScale_, 1e-5f)) BuildColliderShape(c);
  if (!c->shape_) return;  // nothing to collide with (an empty mesh)
  Rigidbody* owner = ResolveOwner(c);
  c->owner_ = owner;
  if (owner != nullptr && !c->isTrigger_) {
    owner->body_->parts.push_back(c);
    c->body_ = owner->body_.get();
    RebuildBody(owner);
    return;
  }
  std::unique_ptr<PhysicsBody> body = NewBody(c->isTrigger_ ? BodyKind::Trigger : BodyKind::Static);
  body->collider = c;
  body->rigidbody = owner;
  body->layer = LayerOf(c->gameObject());
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c->shape_.get());
  object->setCollisionFlags(c->isTrigger_
                                ? btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT
                                : btCollisionObject::CF_STATIC_OBJECT);
  // A collider of its own with no body to ride on only moves when its
  // transform is written, and SyncTransforms refreshes its bounds then:
  // asleep, Bullet leaves its bounds alone every step. Riders stay awake, as
  // their pairs with other sleeping objects would not be tested.
  object->setActivationState(owner != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object->setFriction(kDefaultFriction);
  object->setUserPointer(body.get());
  object->setUserIndex2(detail::kOwnObjectTag);
  const btTransform pose = ColliderPose(c);
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  body->object = std::move(object);
  c->ownBody_ = std::move(body);
  c->body_ = c->ownBody_.get();
  if (owner != nullptr) owner->body_->riders.push_back(c);
  AddToWorld(*c->body_);
}

void PhysicsWorld::DetachCollider(Collider* c) {
  if (c->ownBody_) {
    RemoveFromWorld(*c->ownBody_);
    if (c->owner_ != nullptr && c->owner_->body_) std::erase(c->owner_->body_->riders, c);
    RecycleBody(std::move(c->ownBody_));
  } else if (c->body_ != nullptr && c->owner_ != nullptr && c->owner_->body_) {
    std::erase(c->owner_->body_->parts, c);
    c->body_ = nullptr;
    RebuildBody(c->owner_);
  }
  c->body_ = nullptr;
  c->owner_ = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  // Exits are raised first, while the collider still has its body and owner.
  RaiseExitsFor(c);
  DetachCollider(c);
  SwapRemove(impl_->colliders, c, &Collider::listIndex_);
  c->world_ = nullptr;
  c->needsAttach_ = false;
}

void PhysicsWorld::ForgetCollider(Collider* c) {
  DropPairsOf(c);
  if (c->ownBody_) {
    RemoveFromWorld(*c->ownBody_);
    if (c->owner_ != nullptr && c->owner_->body_) std::erase(c->owner_->body_->riders, c);
    RecycleBody(std::move(c->ownBody_));
  } else if (c->body_ != nullptr && c->owner_ != nullptr && c->owner_->body_) {
    // The compound still points at this shape: take the body out of the
    // world until the next sync rebuilds it, when the hierarchy is sound.
    PhysicsBody& body = *c->owner_->body_;
    RemoveFromWorld(body);
    std::erase(body.parts, c);
    body.needsRebuild = true;
  }
  c->body_ = nullptr;
  c->owner_ = nullptr;
  SwapRemove(impl_->colliders, c, &Collider::listIndex_);
  c->world_ = nullptr;
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  // Detaching has to come first, because the Bullet object or the owner's compound points at the
  // shape. With the shape gone, AttachCollider builds a new one.
  DetachCollider(c);
  c->shape_.reset();
  AttachCollider(c);
}

void PhysicsWorld::RehomeColliders(const std::vector<Collider*>& colliders) {
  for (Collider* c : colliders) {
    if (c->world_ != this) continue;
    if (!c->gameObject()->activeInHierarchy()) {
      DetachCollider(c);  // being switched off: it leaves on its own OnDisable
      continue;
    }
    if (c->body_ != nullptr && !c->needsAttach_ && ResolveOwner(c) == c->owner_) continue;
    DetachCollider(c);
    AttachCollider(c);
  }
}

std::unique_ptr<PhysicsBody> PhysicsWorld::NewBody(BodyKind kind) {
  const bool rigid = kind == BodyKind::Rigid;
  std::vector<std::unique_ptr<PhysicsBody>>& spare = rigid ? impl_->spareRigidBodies : impl_->spareColliderBodies;
  std::unique_ptr<PhysicsBody> body;
  if (spare.empty()) {
    body = std::make_unique<PhysicsBody>();
    if (rigid) {
      // Room for the parts of a car at once; the lists keep it from body to body.
      body->parts.reserve(8);
      body->riders.reserve(4);
    }
  } else {
    body = std::move(spare.back());
    spare.pop_back();
  }
  body->kind = kind;
  return body;
}

void PhysicsWorld::RecycleBody(std::unique_ptr<PhysicsBody> body) {
  if (!body) return;
  std::vector<std::unique_ptr<PhysicsBody>>& spare =
      body->kind == BodyKind::Rigid ? impl_->spareRigidBodies : impl_->spareColliderBodies;
  // A fresh body (its Bullet object and shape go), with the lists' room.
  auto parts = std::move(body->parts);
  auto riders = std::move(body->riders);
  *body = PhysicsBody();
  parts.clear();
  riders.clear();
  body->parts = std::move(parts);
  body->riders = std::move(riders);
  spare.push_back(std::move(body));
}

void PhysicsWorld::PurgeDead() {
  // Components destroyed without their disable hook (scene teardown) are
  // still registered; their storage lives until the end of the frame.
  std::vector<Rigidbody*> deadBodies;
  for (Rigidbody* rb : impl_->rigidbodies) {
    if (!rb->IsAlive()) deadBodies.push_back(rb);
  }
  for (Rigidbody* rb : deadBodies) RemoveRigidbody(rb);
  std::vector<Collider*> deadColliders;
  for (Collider* c : impl_->colliders) {
    if (!c->IsAlive()) deadColliders.push_back(c);
  }
  for (Collider* c : deadColliders) RemoveCollider(c);
}

// ---- keeping Bullet in step with the transforms ----

void PhysicsWorld::SyncTransforms() {
  Impl& m = *impl_;
  PurgeDead();
  for (size_t i = 0; i < m.rigidbodies.size(); ++i) {
    if (m.rigidbodies[i]->body_->needsRebuild) RebuildBody(m.rigidbodies[i]);
  }
  std::vector<Collider*> rehome;
  rehome.swap(m.scratchColliders);
  rehome.clear();
  for (Collider* c : m.colliders) {
    if (c->needsAttach_) rehome.push_back(c);
  }
  if (!rehome.empty()) RehomeColliders(rehome);
  rehome.clear();

  std::vector<Transform*> consumed;
  consumed.swap(m.scratchConsumed);
  consumed.clear();
  for (size_t i = 0; i < m.rigidbodies.size(); ++i) {
    Rigidbody* rb = m.rigidbodies[i];
    PhysicsBody& body = *rb->body_;
    Transform& t = rb->transform();
    const bool moved = t.hasChanged();
    bool rebuild = false;
    const btTransform toObject = PoseOf(t).inverse();
    for (Collider* c : body.parts) {
      Transform& ct = c->transform();
      if (!ct.hasChanged()) continue;
      consumed.push_back(&ct);
      if (ResolveOwner(c) != rb) {
        rehome.push_back(c);
        continue;
      }
      if (!NearVec(AbsScale(ct), c->shapeScale_, 1e-5f)) {
        rebuild = true;
        continue;
      }
      const btTransform local = toObject * ColliderPose(c);
      const QuaternionG q = ToQuat(local.getRotation());
      const float dot = std::fabs(q.x * c->partRotation_.x + q.y * c->partRotation_.y + q.z * c->partRotation_.z +
                                  q.w * c->partRotation_.w);
      if (!NearVec(ToVec(local.getOrigin()), c->partPosition_, 1e-5f) || dot < 1.0f - 1e-6f) rebuild = true;
    }
    if (moved) consumed.push_back(&t);
    const int layer = LayerOf(rb->gameObject());
    if (rebuild) {
      RebuildBody(rb);
    } else {
      if (layer != body.layer) {
        body.layer = layer;
        RemoveFromWorld(body);
        AddToWorld(body);
      }
      if (moved) TeleportRigidbody(rb);
    }
  }
  for (size_t i = 0; i < m.colliders.size(); ++i) {
    Collider* c = m.colliders[i];
    if (!c->ownBody_) continue;
    PhysicsBody& body = *c->ownBody_;
    const int layer = LayerOf(c->gameObject());
    if (layer != body.layer) {
      body.layer = layer;
      RemoveFromWorld(body);
      AddToWorld(body);
    }
    Transform& ct = c->transform();
    if (!ct.hasChanged()) continue;
    consumed.push_back(&ct);
    if (ResolveOwner(c) != c->owner_) {
      rehome.push_back(c);
      continue;
    }
    if (!NearVec(AbsScale(ct), c->shapeScale_, 1e-5f)) {
      RefreshCollider(c);
      continue;
    }
    const btTransform pose = ColliderPose(c);
    body.object->setWorldTransform(pose);
    body.object->setInterpolationWorldTransform(pose);
    if (body.inWorld) m.world->updateSingleAabb(body.object.get());
  }
  if (!rehome.empty()) RehomeColliders(rehome);
  rehome.clear();
  m.scratchColliders.swap(rehome);
  for (Transform* t : consumed) t->ClearChanged();
  consumed.clear();
  m.scratchConsumed.swap(consumed);
}

// ---- the step ----

void PhysicsWorld::OnFixedStep(float dt) {
  // The negated test also rejects NaN.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  // The order matters: Transform changes reach Bullet before forces and moves are applied, and
  // contacts are gathered once the results are back in the Transforms.
  SyncTransforms();
  ApplyPendingMotion(dt);
  impl_->world->stepSimulation(dt, 0);  // exactly one step of dt
  ++impl_->steps;
  WriteBack();
  GatherContacts();
}

void PhysicsWorld::OnFrameBegin() { impl_->insideFrame = true; }

void PhysicsWorld::OnFrameEnd() {
  // Last chance for exits of colliders that went away this frame, while their
  // storage still exists.
  PurgeDead();
  FlushPendingExits();
  impl_->insideFrame = false;
}

void PhysicsWorld::ApplyPendingMotion(float dt) {
  const btVector3 gravity = ToBt(impl_->gravity);
  for (Rigidbody* rb : impl_->rigidbodies) {
    PhysicsBody& body = *rb->body_;
    auto* o = static_cast<btRigidBody*>(body.object.get());
    if (body.dynamic) {
      btVector3 v = o->getLinearVelocity();
      btVector3 w = o->getAngularVelocity();
      // Forces are divided by mass and accelerations are not: force 10 on mass 2 plus acceleration
      // 1 over 0.02 s adds (5 + 1) * 0.02 = 0.12. An infinite mass has an inverse of 0, so forces
      // do nothing to it.
      btVector3 dv = (ToBt(rb->pendingForce_) * o->getInvMass() + ToBt(rb->pendingAcceleration_)) * dt;
      if (rb->useGravity_ && o->getInvMass() == 0.0f) dv += gravity * dt;  // infinite mass still falls
      v += dv * o->getLinearFactor();
      const btVector3 dw =
          (o->getInvInertiaTensorWorld() * ToBt(rb->pendingTorque_) + ToBt(rb->pendingAngularAcceleration_)) * dt;
      w += dw * o->getAngularFactor();
      // This form stays between 0 and 1 however large the drag, so it cannot reverse the motion as
      // 1 - drag * dt could. Drag 5 at 0.02 s scales the velocity by 1 / 1.1, about 0.91.
      if (rb->drag_ > 0.0f) v *= 1.0f / (1.0f + rb->drag_ * dt);
      if (rb->angularDrag_ > 0.0f) w *= 1.0f / (1.0f + rb->angularDrag_ * dt);
      o->setLinearVelocity(v);
      o->setAngularVelocity(w);
      // This is the velocity going into the step, before Bullet's solver changes it.
      body.stepVelocity = v;
    } else if (rb->movePositionPending_ || rb->moveRotationPending_) {
      // Only the current pose changes: Bullet derives the velocity from the
      // last one, so the move pushes what it meets.
      const btTransform current = o->getWorldTransform() * body.principal.inverse();
      btTransform target = current;
      if (rb->movePositionPending_) target.setOrigin(ToBt(rb->movePosition_));
      if (rb->moveRotationPending_) target.setRotation(ToBt(rb->moveRotation_.normalized()));
      o->setWorldTransform(target * body.principal);
      // Its triggers are sensed this step, so they go along now.
      const btTransform delta = target * current.inverse();
      for (Collider* c : body.riders) {
        if (!c->ownBody_) continue;
        btCollisionObject* rider = c->ownBody_->object.get();
        rider->setWorldTransform(delta * rider->getWorldTransform());
        rider->setInterpolationWorldTransform(rider->getWorldTransform());
        if (c->ownBody_->inWorld) impl_->world->updateSingleAabb(rider);
      }
    }
    // Kinematic bodies are cleared too, so forces do not pile up and all act at once when the body
    // turns dynamic.
    rb->pendingForce_ = rb->pendingAcceleration_ = Vector3G();
    rb->pendingTorque_ = rb->pendingAngularAcceleration_ = Vector3G();
  }
}

void PhysicsWorld::WriteBack() {
  Impl& m = *impl_;
  std::vector<std::pair<int, Rigidbody*>> moved;
  moved.swap(m.scratchMoved);
  moved.clear();
  for (Rigidbody* rb : m.rigidbodies) {
    PhysicsBody& body = *rb->body_;
    if (!body.dynamic) {
      // For a kinematic body this is the velocity Bullet derived from its move during the step.
      body.stepVelocity = static_cast<btRigidBody*>(body.object.get())->getLinearVelocity();
      // Without a requested move the Transform is already right. The pending flags are therefore
      // kept through the step and cleared only below.
      if (!rb->movePositionPending_ && !rb->moveRotationPending_) continue;
    }
    moved.emplace_back(DepthOf(rb->gameObject()), rb);
  }
  // Parents first, so a child body's pose is not dragged by its parent's.
  // An insertion sort: stable like stable_sort, but without its temporary
  // buffer, and linear for the usual case of bodies all at one depth.
  for (size_t i = 1; i < moved.size(); ++i) {
    // The pair is copied because shifting overwrites its slot. Depths 1, 0, 1 become 0, 1, 1, and
    // the two bodies at depth 1 keep their order.
    const std::pair<int, Rigidbody*> item = moved[i];
    size_t j = i;
    for (; j > 0 && moved[j - 1].first > item.first; --j) moved[j] = moved[j - 1];
    moved[j] = item;
  }
  for (const auto& [depth, rb] : moved) {
    PhysicsBody& body = *rb->body_;
    btCollisionObject* o = body.object.get();
    // Bullet holds the pose of the principal frame; undoing that factor gives the GameObject's
    // pose.
    const btTransform pose = o->getWorldTransform() * body.principal.inverse();
    Transform& t = rb->transform();
    t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    rb->movePositionPending_ = rb->moveRotationPending_ = false;
    t.ClearChanged();  // not a teleport
    // The parts moved along with their parent, so their flags are cleared too and the next sync
    // does not check them for nothing.
    for (Collider* c : body.parts) c->transform().ClearChanged();
    for (Collider* c : body.riders) {
      if (!c->ownBody_) continue;
      // Riders are placed afresh from the hierarchy, now that the body's Transform holds the
      // result of the step.
      const btTransform riderPose = ColliderPose(c);
      c->ownBody_->object->setWorldTransform(riderPose);
      c->ownBody_->object->setInterpolationWorldTransform(riderPose);
      if (c->ownBody_->inWorld) m.world->updateSingleAabb(c->ownBody_->object.get());
      c->transform().ClearChanged();
    }
    // Bullet refreshes bounds before integrating; rays between steps need
    // them where the body is now.
    if (body.inWorld) m.world->updateSingleAabb(o);
  }
  moved.clear();
  m.scratchMoved.swap(moved);
}

}  // namespace engine
