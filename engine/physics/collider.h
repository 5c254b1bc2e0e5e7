#pragma once
// Base of the collision shapes. A collider with an enabled Rigidbody on its
// object or an ancestor is part of that body (the nearest one); without one it
// is static and follows its transform when moved. A trigger collider has no
// contact response and reports OnTriggerEnter/Stay/Exit instead of collisions.
//
// Shapes are built at the object's lossy scale (absolute values) and rebuilt
// when it changes. An object's layer decides what it collides with
// (PhysicsWorld::IgnoreLayerCollision) and which ray casts see it; for a
// body's compound the body object's layer decides collisions, while rays
// look at each collider's own layer.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "math/boundsg.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct PhysicsBody;
}

class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // May be switched at any time; a collider that becomes a trigger while
  // overlapping something raises OnTriggerEnter at the next step.
  void SetIsTrigger(bool trigger);

  // Offset of the shape in the object's local (scaled) frame.
  const Vector3G& center() const { return center_; }
  void SetCenter(const Vector3G& center);

  // The body this collider is part of, or null when static or inactive.
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box of the shape as it is now.
  BoundsG bounds() const;

  void OnEnable() override;
  void OnDisable() override;

protected:
  // A new shape for an object of this (absolute, lossy) scale; null when the
  // collider has nothing to collide with (an empty mesh).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3G& scale) const = 0;
  // Volume at that scale, for spreading a body's mass over its colliders.
  virtual float Volume(const Vector3G& scale) const = 0;
  // False for shapes that can only be static (triangle meshes).
  virtual bool canBeOnBody() const { return true; }
  // Setters of the derived shapes call this to have the shape rebuilt.
  void ShapeChanged();
  // Takes the shape out of the world and drops it, before changing data the
  // shape points into; ShapeChanged() brings it back.
  void ReleaseShape();
  // For destructors of derived types whose data the shape points into: leave
  // the world before that data goes.
  void LeaveWorld();

  template <class T>
  static void DeclareCommon(ComponentDecl<T>& d) {
    d.Field("center", &Collider::center_);
    d.Field("isTrigger", &Collider::isTrigger_);
  }

  bool isTrigger_ = false;
  Vector3G center_;

private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  Vector3G shapeScale_;                           // the scale shape_ was built for
  std::unique_ptr<detail::PhysicsBody> ownBody_;  // static or trigger: its own object
  detail::PhysicsBody* body_ = nullptr;           // where the shape lives now
  Rigidbody* owner_ = nullptr;                    // the body it is part of or rides on
  // Pose of the shape in the owner's object frame when last built.
  Vector3G partPosition_;
  QuaternionG partRotation_;
  uint64_t sequence_ = 0;  // per-world, for a stable pair order
  size_t listIndex_ = 0;
  bool needsAttach_ = false;
};

}  // namespace engine
