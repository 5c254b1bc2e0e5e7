#pragma once
// What the contact hooks receive. Everything here is valid during the hook
// only; keep a Ref to anything you need later.

#include <vector>

#include "math/vector3g.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3G point;           // midway between the two surfaces
  Vector3G normal;          // unit, from the other collider toward this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Seen from the receiver: every field describes the other party.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // null for a static collider
  GameObject* gameObject = nullptr;  // the other collider's object
  // The other body's velocity minus the receiver's, both as they were just
  // before the step that brought them together (the impact speed).
  Vector3G relativeVelocity;
  // Deepest first; never empty.
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
