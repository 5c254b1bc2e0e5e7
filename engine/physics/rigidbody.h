#pragma once
// A body the physics world moves: mass, velocities, forces, drag, gravity,
// axis locks and the kinematic switch. Its collision shape is the compound of
// every enabled, non-trigger collider on its object and on descendants that
// have no body of their own; trigger colliders there ride along with it.
//
// Frames: position()/rotation() are the object's pose. The Bullet body sits
// at the centre of mass with the principal axes of its shape (volume-weighted
// colliders), so bulletBody()'s transform is the object's pose times
// centerOfMass()/inertiaTensorRotation().
//
// Needs the PhysicsWorld service; without it the component is inert.

#include <memory>

#include "engine/core/component.h"
#include "engine/physics/rigidbody_constraints.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

// How a vector passed to AddForce/AddTorque changes the motion.
//   Force           mass-dependent, spread over the next step (N, N·m)
//   Acceleration    mass-independent, spread over the next step (m/s², rad/s²)
//   Impulse         mass-dependent, at once (N·s)
//   VelocityChange  mass-independent, at once (m/s, rad/s)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)
public:
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; infinity makes the body immovable by forces, impulses and
  // contacts (inverse mass 0) while its velocities can still be set and
  // mass-independent changes still apply. Values that are not positive
  // become a tiny positive mass.
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool hasInfiniteMass() const;

  // Each step multiplies the velocity by 1 / (1 + drag * dt) (and the angular
  // velocity likewise with angularDrag).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  // A kinematic body follows its transform (also when a parent moves it) and
  // MovePosition/MoveRotation; it pushes dynamic bodies and fires triggers
  // but nothing pushes it. Switching either way clears the velocities.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);

  // World-axis locks. Frozen components of a velocity you set are dropped.
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // Metres per second at the centre of mass / radians per second.
  Vector3G velocity() const;
  void SetVelocity(const Vector3G& velocity);
  Vector3G angularVelocity() const;
  void SetAngularVelocity(const Vector3G& velocity);

  // The object's pose. Setting one moves the object and teleports the body
  // at once; velocities are kept (set them to zero for a dead stop).
  Vector3G position() const;
  void SetPosition(const Vector3G& position);
  QuaternionG rotation() const;
  void SetRotation(const QuaternionG& rotation);
  // Kinematic: moves there during the next step, with the velocity that
  // takes (so it pushes what it meets). Dynamic: same as SetPosition/Rotation.
  void MovePosition(const Vector3G& position);
  void MoveRotation(const QuaternionG& rotation);

  void AddForce(const Vector3G& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3G& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position`, through the centre of mass (no spin):
  //   d      = distance from `position` to the centre of mass
  //   scale  = 1 - d / radius for d < radius, 0 beyond; radius <= 0 means
  //            no falloff (full strength at any distance)
  //   dir    = from `position` lowered by `upwardsModifier` metres to the
  //            centre of mass, normalised (straight up when they coincide)
  // then AddForce(dir * force * scale, mode).
  void AddExplosionForce(float force, const Vector3G& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Centre of mass in the object's local frame (unscaled), and in the world.
  Vector3G centerOfMass() const;
  Vector3G worldCenterOfMass() const;
  // Rotation of the principal axes relative to the object, and the diagonal
  // inertia about them (kg·m²; zero when kinematic, infinite-mass or inert).
  QuaternionG inertiaTensorRotation() const;
  Vector3G inertiaTensor() const;

  // The Bullet body, for layers built on top (ray-cast vehicles); null while
  // inactive or without the service. It lives as long as this component is
  // enabled and active. Don't change its shape, flags or mass properties.
  btRigidBody* bulletBody() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Kept while there is no Bullet body.
  Vector3G velocity_;
  Vector3G angularVelocity_;

  // Changes spread over the next step.
  Vector3G pendingForce_;
  Vector3G pendingAcceleration_;
  Vector3G pendingTorque_;
  Vector3G pendingAngularAcceleration_;
  // Kinematic moves for the next step.
  bool movePositionPending_ = false;
  bool moveRotationPending_ = false;
  Vector3G movePosition_;
  QuaternionG moveRotation_;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::PhysicsBody> body_;
  size_t listIndex_ = 0;
};

}  // namespace engine
