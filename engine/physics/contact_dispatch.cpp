// Contacts: which collider pairs touch after a step (read off Bullet's
// manifolds), what changed since the step before, and delivering the hooks
// from a snapshot taken before any handler runs.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyKind;
using detail::FoundPair;
using detail::PairKey;
using detail::PairPoint;
using detail::PairState;
using detail::PhysicsBody;

namespace {

Collider* ColliderAt(const PhysicsBody& body, int index) {
  if (body.kind != BodyKind::Rigid) return body.collider;
  if (index >= 0 && static_cast<size_t>(index) < body.parts.size()) return body.parts[static_cast<size_t>(index)];
  return body.parts.size() == 1 ? body.parts[0] : nullptr;
}

// Components that receive a side's hooks: the collider's object and, when
// different, its body's object; only those active and enabled now. (While an
// object is being switched off its components are still "enabled" until
// their own disable hook; the object's flag is already down.)
void AddReceivers(const GameObject* go, std::vector<Ref<Component>>& out) {
  if (!go->activeInHierarchy()) return;
  for (const auto& comp : go->components()) {
    if (comp->isActiveAndEnabled()) out.emplace_back(comp.get());
  }
}

void ReceiversOf(const GameObject* go, const Rigidbody* owner, std::vector<Ref<Component>>& out) {
  AddReceivers(go, out);
  if (owner != nullptr && owner->gameObject() != go) AddReceivers(owner->gameObject(), out);
}

enum class HookKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct Change {
  HookKind kind;
  PairState state;
  size_t firstFound, endFound;  // the pair's entries in the step's found list
};

struct Delivery {
  HookKind kind;
  Ref<Component> receiver;
  Collider* other;
  int collision;  // index into the step's collisions, or -1
};

}  // namespace

void PhysicsWorld::GatherContacts() {
  Impl& m = *impl_;
  // Touching pairs of this step, one entry per manifold and pair, with their
  // points in one flat list; kept between steps to spare the allocations.
  std::vector<FoundPair>& found = m.scratchFound;
  std::vector<PairPoint>& points = m.scratchPoints;
  found.clear();
  points.clear();
  btCollisionDispatcher& dispatcher = *m.dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const PhysicsBody* body0 = detail::BodyOf(manifold->getBody0());
    const PhysicsBody* body1 = detail::BodyOf(manifold->getBody1());
    if (body0 == nullptr || body1 == nullptr) continue;
    const bool trigger = body0->kind == BodyKind::Trigger || body1->kind == BodyKind::Trigger;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = manifold->getContactPoint(j);
      if (p.getDistance() >= kContactSlop) continue;
      Collider* c0 = ColliderAt(*body0, p.m_index0);
      Collider* c1 = ColliderAt(*body1, p.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      const bool swap = c1->sequence_ < c0->sequence_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      const PairKey key{a->sequence_, b->sequence_, trigger};
      if (found.empty() || !(found.back().key == key)) {
        found.push_back({key, a, b, static_cast<uint32_t>(points.size()), 0});
      }
      if (!trigger) {
        const btVector3 n = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
        points.push_back(swap ? PairPoint{p.getPositionWorldOnB(), p.getPositionWorldOnA(), n, p.getDistance()}
                              : PairPoint{p.getPositionWorldOnA(), p.getPositionWorldOnB(), n, p.getDistance()});
        ++found.back().pointCount;
      }
    }
  }
  // Pair order by an insertion sort: stable like stable_sort, without its
  // temporary buffer, and linear when the pairs come as they did last step.
  for (size_t k = 1; k < found.size(); ++k) {
    FoundPair item = found[k];
    size_t j = k;
    for (; j > 0 && item.key < found[j - 1].key; --j) found[j] = found[j - 1];
    found[j] = item;
  }

  // What changed, by walking this step's pairs and the last step's together
  // in pair order; exits first, then enters and stays.
  // The step's lists keep their room from step to step (a trigger that
  // stays touched would otherwise cost allocations every step); contact
  // dispatch never runs inside itself.
  static std::vector<Change> exits, changes;
  if (changes.capacity() == 0) {
    // Room for a crowded step at once, rather than growing to it in steps.
    exits.reserve(128);
    changes.reserve(128);
  }
  exits.clear();
  changes.clear();
  auto& next = m.scratchTouching;
  next.clear();
  auto it = m.touching.begin();
  size_t i = 0;
  while (it != m.touching.end() || i < found.size()) {
    if (i < found.size() && (it == m.touching.end() || found[i].key < it->first)) {
      size_t k = i + 1;
      while (k < found.size() && found[k].key == found[i].key) ++k;
      PairState s;
      s.a = s.rawA = found[i].a;
      s.b = s.rawB = found[i].b;
      s.ownerA = found[i].a->owner_;
      s.ownerB = found[i].b->owner_;
      next.emplace_back(found[i].key, s);
      changes.push_back({found[i].key.trigger ? HookKind::TriggerEnter : HookKind::CollisionEnter, s, i, k});
      i = k;
    } else if (it != m.touching.end() && (i >= found.size() || it->first < found[i].key)) {
      if (it->first.trigger) exits.push_back({HookKind::TriggerExit, it->second, 0, 0});
      ++it;
    } else {
      size_t k = i + 1;
      while (k < found.size() && found[k].key == found[i].key) ++k;
      if (it->first.trigger) changes.push_back({HookKind::TriggerStay, it->second, 0, 0});
      next.push_back(*it);
      ++it;
      i = k;
    }
  }
  m.touching.swap(next);
  if (exits.empty() && changes.empty() && m.pendingExits.empty()) return;
  exits.insert(exits.end(), changes.begin(), changes.end());
  changes.swap(exits);

  // The snapshot: receivers as they are now, collisions built in full.
  // Collisions are reused with their contact lists' room: `used` of them
  // belong to this step.
  static std::vector<Delivery> deliveries;
  static std::vector<Collision> collisions;
  static std::vector<Ref<Component>> receivers;
  size_t used = 0;
  if (deliveries.capacity() == 0) {
    // Every enabled component on either side hears each hook: on a crowded
    // road the trigger stays alone come to several hundred a step.
    deliveries.reserve(1024);
    receivers.reserve(32);
    collisions.resize(16);
    for (Collision& c : collisions) c.contacts.reserve(16);
  }
  deliveries.clear();
  receivers.clear();
  const auto velocityOf = [](const Collider* c) {
    return c->owner_ != nullptr && c->owner_->body_ ? c->owner_->body_->stepVelocity : btVector3(0, 0, 0);
  };
  for (const Change& ch : changes) {
    // Both sides exist: a collider that went away has had its pairs taken
    // out already (RaiseExitsFor, DropPairsOf).
    Collider* a = ch.state.a.get();
    Collider* b = ch.state.b.get();
    if (a == nullptr || b == nullptr) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      const Rigidbody* owner = (side == 0 ? ch.state.ownerA : ch.state.ownerB).get();
      receivers.clear();
      ReceiversOf(self->gameObject(), owner, receivers);
      if (receivers.empty()) continue;
      int collision = -1;
      if (ch.kind == HookKind::CollisionEnter) {
        if (used == collisions.size()) collisions.emplace_back().contacts.reserve(16);
        Collision& col = collisions[used];
        col.contacts.clear();
        col.collider = other;
        col.rigidbody = other->owner_;
        col.gameObject = other->gameObject();
        col.relativeVelocity = ToVec(velocityOf(other) - velocityOf(self));
        for (size_t f = ch.firstFound; f < ch.endFound; ++f) {
          for (uint32_t q = 0; q < found[f].pointCount; ++q) {
            const PairPoint& p = points[found[f].firstPoint + q];
            ContactPoint cp;
            cp.point = ToVec((p.onA + p.onB) * 0.5f);
            cp.normal = ToVec(side == 0 ? p.normal : -p.normal);
            cp.separation = p.distance;
            cp.thisCollider = self;
            cp.otherCollider = other;
            col.contacts.push_back(cp);
          }
        }
        // Deepest first, ties in the order found (an insertion sort: no buffer).
        auto& cs = col.contacts;
        for (size_t k = 1; k < cs.size(); ++k) {
          const ContactPoint item = cs[k];
          size_t j = k;
          for (; j > 0 && item.separation < cs[j - 1].separation; --j) cs[j] = cs[j - 1];
          cs[j] = item;
        }
        collision = static_cast<int>(used++);
      }
      for (const Ref<Component>& r : receivers) deliveries.push_back({ch.kind, r, other, collision});
    }
  }

  // Exits of colliders that went away before this step come first.
  FlushPendingExits();
  for (const Delivery& d : deliveries) {
    Component* c = d.receiver.get();
    if (c == nullptr) continue;  // destroyed by an earlier handler
    switch (d.kind) {
      case HookKind::TriggerEnter:
        c->OnTriggerEnter(d.other);
        break;
      case HookKind::TriggerStay:
        c->OnTriggerStay(d.other);
        break;
      case HookKind::TriggerExit:
        c->OnTriggerExit(d.other);
        break;
      case HookKind::CollisionEnter:
        c->OnCollisionEnter(collisions[static_cast<size_t>(d.collision)]);
        break;
    }
  }
  FlushPendingExits();
  // Nothing of this step is held on to (the room stays).
  exits.clear();
  changes.clear();
  deliveries.clear();
  for (size_t k = 0; k < used; ++k) {
    Collision& c = collisions[k];
    c.collider = nullptr;
    c.rigidbody = nullptr;
    c.gameObject = nullptr;
    c.contacts.clear();
  }
  receivers.clear();
}

void PhysicsWorld::RaiseExitsFor(Collider* c) {
  Impl& m = *impl_;
  bool queued = false;
  std::erase_if(m.touching, [&](const auto& entry) {
    const PairKey& key = entry.first;
    if (key.a != c->sequence_ && key.b != c->sequence_) return false;
    if (key.trigger) {
      const PairState& s = entry.second;
      m.pendingExits.push_back({s.rawA->gameObject(), s.ownerA, s.rawB, s.rawA});
      m.pendingExits.push_back({s.rawB->gameObject(), s.ownerB, s.rawA, s.rawB});
      queued = true;
    }
    return true;
  });
  if (queued && !m.insideFrame) FlushPendingExits();
}

void PhysicsWorld::DropPairsOf(Collider* c) {
  Impl& m = *impl_;
  std::erase_if(m.touching,
                [c](const auto& entry) { return entry.first.a == c->sequence_ || entry.first.b == c->sequence_; });
  std::erase_if(m.pendingExits, [c](const detail::PendingExit& e) { return e.selfCollider == c || e.other == c; });
}

void PhysicsWorld::FlushPendingExits() {
  Impl& m = *impl_;
  if (m.flushing) return;  // a handler switched off more colliders: the loop below takes them
  m.flushing = true;
  // Both lists keep their room between calls (a flush never runs inside
  // itself): the batch and the pending list trade storage each round.
  std::vector<Ref<Component>>& receivers = m.exitReceivers;
  std::vector<detail::PendingExit>& batch = m.exitBatch;
  while (!m.pendingExits.empty()) {
    batch.clear();
    batch.swap(m.pendingExits);
    for (const detail::PendingExit& e : batch) {
      const GameObject* self = e.selfObject.get();
      if (self == nullptr) continue;  // a destroyed object receives nothing
      receivers.clear();
      ReceiversOf(self, e.selfOwner.get(), receivers);
      for (const Ref<Component>& r : receivers) {
        if (Component* c = r.get()) c->OnTriggerExit(e.other);
      }
    }
  }
  batch.clear();
  receivers.clear();
  m.flushing = false;
}

}  // namespace engine
