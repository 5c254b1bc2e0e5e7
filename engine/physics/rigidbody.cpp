// Rigidbody: its fields, and the calls that act on its Bullet body now or
// queue work for the next step.

#include "engine/physics/rigidbody.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/component_decl.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Replaces zero, negative and NaN masses. Bullet treats mass 0 as a static body, so a small
// positive value keeps the inverse mass finite.
constexpr float kMinMass = 1e-7f;

struct ConstraintName {
  RigidbodyConstraints value;
  const char* name;
};
// Read in both directions: Load looks up names here and Save writes them, so renaming an entry
// breaks scene files that already use it.
constexpr ConstraintName kConstraintNames[] = {
    {RigidbodyConstraints::None, "None"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
};

// Matches the whole name, case included. On failure out is left untouched.
bool ConstraintByName(std::string_view name, RigidbodyConstraints& out) {
  for (const ConstraintName& n : kConstraintNames) {
    if (name == n.name) {
      out = n.value;
      return true;
    }
  }
  return false;
}

// Returns a view into the caller's characters, so it must not outlive them. Blank text gives an
// empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The downcast is unchecked, so it relies on a Rigidbody's body always holding a btRigidBody.
// Without a body the result is null, which callers use as the inactive case.
btRigidBody* BodyObjectOf(const std::unique_ptr<detail::PhysicsBody>& body) {
  return body ? static_cast<btRigidBody*>(body->object.get()) : nullptr;
}

}  // namespace

// ---- scene-file codec for the constraints ----

void FieldCodec<RigidbodyConstraints, void>::Load(RigidbodyConstraints& out, const Json& j, LoadContext& ctx) {
  const int all = static_cast<int>(RigidbodyConstraints::FreezeAll);
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    // Checked at 64 bits, before the narrowing cast, so a large number can't be truncated into a
    // valid set of flags.
    if (v < 0 || (v & ~static_cast<long long>(all)) != 0) {
      ctx.Error("constraint flags must be a combination of " + std::to_string(all) + ", found " + std::to_string(v));
      return;
    }
    out = static_cast<RigidbodyConstraints>(v);
    return;
  }
  std::vector<std::string> names;
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    std::string_view rest = text;
    while (true) {
      // For "FreezePositionX | FreezeRotationY" the bar is at 16: the first 16 characters trim to
      // the first name, and dropping 17 leaves the second. With no bar left, substr takes the
      // whole rest. Empty text still yields one empty name, which the lookup below rejects.
      const size_t bar = rest.find('|');
      names.emplace_back(Trim(rest.substr(0, bar)));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  } else if (j.is_array()) {
    // List entries are taken whole, neither trimmed nor split at bars. An empty list loads as
    // None.
    for (const Json& e : j) {
      if (!e.is_string()) {
        ctx.Error(std::string("expected constraint names, found ") + detail::JsonKind(e));
        return;
      }
      names.push_back(e.get<std::string>());
    }
  } else {
    ctx.Error(std::string("expected constraint flags (a number, names or a list of names), found ") +
              detail::JsonKind(j));
    return;
  }
  // Collected in a local so that an unknown name leaves out at its previous value.
  RigidbodyConstraints value = RigidbodyConstraints::None;
  for (const std::string& n : names) {
    RigidbodyConstraints one;
    if (!ConstraintByName(n, one)) {
      ctx.Error("unknown constraint \"" + n + "\"");
      return;
    }
    value = value | one;
  }
  out = value;
}

void FieldCodec<RigidbodyConstraints, void>::Save(const RigidbodyConstraints& in, Json& out, SaveContext&) {
  // Only an exact match gets a name. A mix such as FreezePositionX with FreezeRotationY has no
  // entry and is saved as a number, which Load also accepts.
  for (const ConstraintName& n : kConstraintNames) {
    if (n.value == in) {
      out = n.name;
      return;
    }
  }
  out = static_cast<int>(in);
}

// ---- the component ----

ENGINE_DEFINE_COMPONENT(Rigidbody)

void Rigidbody::Declare(ComponentDecl<Rigidbody>& d) {
  // Fields bind straight to the members, bypassing the setters and their clamping; that is why
  // OnEnable has to sanitise the values.
  d.Field("mass", &Rigidbody::mass_);
  d.Field("drag", &Rigidbody::drag_);
  d.Field("angularDrag", &Rigidbody::angularDrag_);
  d.Field("useGravity", &Rigidbody::useGravity_);
  d.Field("isKinematic", &Rigidbody::isKinematic_);
  d.Field("constraints", &Rigidbody::constraints_);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_ != nullptr) world_->ForgetRigidbody(this);
}

void Rigidbody::OnEnable() {
  // Values from a scene file are taken as they come; clean them once here.
  if (!(mass_ > 0.0f)) mass_ = kMinMass;
  // The negated comparison also catches NaN, for which every ordered comparison is false.
  if (!(drag_ >= 0.0f)) drag_ = 0.0f;
  if (!(angularDrag_ >= 0.0f)) angularDrag_ = 0.0f;
  // Registered last, so the world gets the cleaned values. Without the service body_ stays empty
  // and the setters merely store.
  if (PhysicsWorld* world = PhysicsWorld::ServiceFor(this)) world->AddRigidbody(this);
}

void Rigidbody::OnDisable() {
  // A body that comes back (a pooled car) starts at rest.
  velocity_ = angularVelocity_ = Vector3G();
  // Drops work queued but not yet stepped, so an old push or move can't act after the component is
  // enabled again.
  pendingForce_ = pendingAcceleration_ = pendingTorque_ = pendingAngularAcceleration_ = Vector3G();
  movePositionPending_ = moveRotationPending_ = false;
  if (world_ != nullptr) world_->RemoveRigidbody(this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass > 0.0f ? mass : kMinMass;  // NaN lands here too
  // A body exists only while registered, so body_ being set implies world_ is too; the other
  // setters rely on the same rule.
  if (body_) world_->RigidbodyPropertiesChanged(this);
}

bool Rigidbody::hasInfiniteMass() const { return std::isinf(mass_); }

// The world isn't notified because drag is applied during each step instead of being stored with
// the mass properties. NaN becomes 0.
void Rigidbody::SetDrag(float drag) { drag_ = drag >= 0.0f ? drag : 0.0f; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag >= 0.0f ? drag : 0.0f; }

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (body_) world_->RigidbodyPropertiesChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the current value again must not reach the reset below, or a moving body would lose
  // its velocity.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  velocity_ = angularVelocity_ = Vector3G();
  if (body_) world_->RigidbodyKinematicChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Strips unknown bits, which Load would reject if they were saved as a number.
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  if (body_) world_->RigidbodyPropertiesChanged(this);
}

// ---- motion ----

Vector3G Rigidbody::velocity() const {
  const btRigidBody* o = BodyObjectOf(body_);
  return o != nullptr ? ToVec(o->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3G& velocity) {
  btRigidBody* o = BodyObjectOf(body_);
  if (o == nullptr) {
    velocity_ = velocity;
  } else if (!isKinematic_) {  // a kinematic body's velocity comes from its moves
    // The linear factor is 0 on a locked axis: (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5).
    o->setLinearVelocity(ToBt(velocity) * o->getLinearFactor());
  }
}

Vector3G Rigidbody::angularVelocity() const {
  const btRigidBody* o = BodyObjectOf(body_);
  return o != nullptr ? ToVec(o->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3G& velocity) {
  btRigidBody* o = BodyObjectOf(body_);
  if (o == nullptr) {
    angularVelocity_ = velocity;
  } else if (!isKinematic_) {
    o->setAngularVelocity(ToBt(velocity) * o->getAngularFactor());
  }
}

Vector3G Rigidbody::position() const {
  if (!body_) return transform().position();
  // The body's transform is pose * principal, so the inverse recovers the pose. With an unrotated
  // centre of mass at (0, 0.5, 0) and the body at (0, 2, 0), the object is at (0, 1.5, 0).
  return ToVec((body_->object->getWorldTransform() * body_->principal.inverse()).getOrigin());
}

QuaternionG Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  return ToQuat((body_->object->getWorldTransform() * body_->principal.inverse()).getRotation());
}

void Rigidbody::SetPosition(const Vector3G& position) {
  // The transform goes first: the teleport call is given no pose of its own.
  transform().SetPosition(position);
  if (body_) world_->TeleportRigidbody(this);
}

void Rigidbody::SetRotation(const QuaternionG& rotation) {
  transform().SetRotation(rotation);
  if (body_) world_->TeleportRigidbody(this);
}

void Rigidbody::MovePosition(const Vector3G& position) {
  if (!isKinematic_ || !body_) {
    SetPosition(position);
    return;
  }
  // Only the latest target before the step counts. Position and rotation have separate flags, so
  // either can be queued alone.
  movePositionPending_ = true;
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const QuaternionG& rotation) {
  if (!isKinematic_ || !body_) {
    SetRotation(rotation);
    return;
  }
  moveRotationPending_ = true;
  moveRotation_ = rotation;
}

void Rigidbody::AddForce(const Vector3G& force, ForceMode mode) {
  btRigidBody* o = BodyObjectOf(body_);
  // Without a dynamic body the push is discarded, not kept for later.
  if (o == nullptr || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      // Calls add up until the next step: (1, 0, 0) and then (0, 2, 0) queue (1, 2, 0).
      pendingForce_ = pendingForce_ + force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ = pendingAcceleration_ + force;
      break;
    case ForceMode::Impulse:
      // Velocity changes by impulse / mass: 10 N·s on 2 kg adds 5 m/s. An infinite mass has
      // inverse 0 and adds nothing.
      o->setLinearVelocity(o->getLinearVelocity() + ToBt(force) * o->getInvMass() * o->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      o->setLinearVelocity(o->getLinearVelocity() + ToBt(force) * o->getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const Vector3G& torque, ForceMode mode) {
  btRigidBody* o = BodyObjectOf(body_);
  if (o == nullptr || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ = pendingTorque_ + torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration_ = pendingAngularAcceleration_ + torque;
      break;
    case ForceMode::Impulse:
      // The factor is applied after the inertia product because the tensor can turn torque about
      // one axis into spin about another, including a locked one.
      o->setAngularVelocity(o->getAngularVelocity() +
                            (o->getInvInertiaTensorWorld() * ToBt(torque)) * o->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      o->setAngularVelocity(o->getAngularVelocity() + ToBt(torque) * o->getAngularFactor());
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3G& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!body_ || isKinematic_) return;
  const Vector3G com = worldCenterOfMass();
  const float d = Vector3G::Distance(com, position);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (d >= radius) return;
    // At distance 4 with radius 10 the scale is 0.6, so a force of 500 pushes with 300.
    scale = 1.0f - d / radius;
  }
  // The lowered origin affects only the direction; falloff used the real distance. From (0, 0, 0)
  // to a centre at (3, 0, 0) with modifier 4, the direction is (0.6, 0.8, 0).
  Vector3G dir = com - (position - Vector3G(0.0f, upwardsModifier, 0.0f));
  const float len = dir.magnitude();
  dir = len > 1e-6f ? dir / len : Vector3G(0.0f, 1.0f, 0.0f);
  AddForce(dir * (force * scale), mode);
}

// ---- mass distribution ----

Vector3G Rigidbody::centerOfMass() const { return body_ ? ToVec(body_->principal.getOrigin()) : Vector3G(); }

Vector3G Rigidbody::worldCenterOfMass() const {
  // Bullet places a body's origin at its centre of mass, so no conversion is needed. The object's
  // position is the fallback without a body.
  return body_ ? ToVec(body_->object->getWorldTransform().getOrigin()) : transform().position();
}

QuaternionG Rigidbody::inertiaTensorRotation() const {
  return body_ ? ToQuat(body_->principal.getRotation()) : QuaternionG();
}

Vector3G Rigidbody::inertiaTensor() const {
  if (!body_ || isKinematic_ || hasInfiniteMass()) return Vector3G();
  // unitInertia is the diagonal for a mass of 1, so it scales linearly: 0.4 at 5 kg gives 2. The
  // guard above keeps an infinite mass out of this product.
  return ToVec(body_->unitInertia * mass_);
}

btRigidBody* Rigidbody::bulletBody() const { return BodyObjectOf(body_); }

}  // namespace engine
