#pragma once
// FireControls: on each fire (tag "Fire", with a collider) and on the water
// jet. While the jet is spraying it tests, a few times a second, whether a
// drop from the nozzle reaches a fire: a ray along the aim (the orbit
// camera's, when the jet's person is the one being played) as far as the
// jet's current speed carries. Each drop that reaches one counts as a hit
// (the engine's particles do not collide), and the fire answers
// (OffFirewhenHit): half a bar per hit for a fire that needs two, the whole
// bar and out for a plain one. On a projectile with a collider (the
// helicopter's water bomb) it is the drop itself: a fire it falls into is
// hit, and the bomb bursts.
//
// BulletFire and DestroyEnemy: a launcher and its projectile, which leaves
// with an impulse along its forward and is gone 2 s later.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
}

class FireControls : public engine::Component {
  ENGINE_COMPONENT(FireControls)
public:
  engine::Ref<engine::GameObject> Parent;
  bool isFireDisable = true;
  float FireDisableSpeed = 2.0f;
  engine::Ref<engine::GameObject> particles;
  float FillBaramount = 0.0f;
  bool isNextObject = false;
  engine::Ref<engine::GameObject> nextObject;
  bool isFire = false;  // true on the water jet
  bool isDirectwithNextObject = false;
  float isdirectwithnextobjectbarValue = 0.5f;
  bool once = false;
  // The jet's drops: how often one is tested (s) and how far a drop flies
  // per unit of the effect's start speed (m).
  float hitInterval = 0.35f;
  float reachPerSpeed = 1.25f;

  void OffFirewhenHit();
  void OnFixedStep() override;
  void OnTriggerEnter(engine::Collider* other) override;
  // The jet's test, once: the fire a drop reaches now, or null.
  FireControls* Aim() const;

private:
  float sinceDrop_ = 0.0f;
};

class DestroyEnemy : public engine::Component {
  ENGINE_COMPONENT(DestroyEnemy)
public:
  float speed = 1000.0f;
  engine::Ref<engine::Rigidbody> rb;
  void OnFirstFrame() override;
};

class BulletFire : public engine::Component {
  ENGINE_COMPONENT(BulletFire)
public:
  engine::TemplateRef bulletTemplate;
  engine::Ref<engine::ParticleSystem> BulletEffect;
  void FireBullet();

private:
  engine::Routine DestroyLater(engine::Ref<engine::GameObject> bullet);
};
