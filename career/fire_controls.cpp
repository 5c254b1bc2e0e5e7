/*
 * One component plays both sides of firefighting: with isFire set it is the water, without it the
 * burning fire. A jet casts a ray at intervals while its particles emit, and a water bomb relies
 * on its trigger; both end in OffFirewhenHit on the fire they reach. That passes the progress to
 * GamePlayscript's bar along with the objects involved. The projectile components at the end work
 * apart from this.
 */
#include "career/fire_controls.h"

#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "engine/character/orbit_camera.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "common/constant.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(FireControls)
void FireControls::Declare(engine::ComponentDecl<FireControls>& d) {
  using F = FireControls;
  d.Field("Parent", &F::Parent);
  d.Field("isFireDisable", &F::isFireDisable);
  d.Field("FireDisableSpeed", &F::FireDisableSpeed);
  d.Field("particles", &F::particles);
  d.Field("FillBaramount", &F::FillBaramount);
  d.Field("isNextObject", &F::isNextObject);
  d.Field("nextObject", &F::nextObject);
  d.Field("isFire", &F::isFire);
  d.Field("isDirectwithNextObject", &F::isDirectwithNextObject);
  d.Field("isdirectwithnextobjectbarValue", &F::isdirectwithnextobjectbarValue);
  d.Field("once", &F::once);
  d.Field("hitInterval", &F::hitInterval);
  d.Field("reachPerSpeed", &F::reachPerSpeed);
}

void FireControls::OffFirewhenHit() {
  if (isFire) return;
  GamePlayscript* gameplay = GamePlayscript::instance();
  if (gameplay == nullptr) return;
  if (isDirectwithNextObject && isNextObject) {
    // Needs more than one drop; it keeps burning until the bar is full.
    gameplay->FireFillBar(isdirectwithnextobjectbarValue, nextObject.get(), Parent.get());
    return;
  }
  if (!particles || !isFireDisable) return;
  constant::setSavedInt("oncetut", 1);
  // Replaces whatever amount was set in the declared field, so this path adds 2 to the bar each
  // time.
  FillBaramount = 2.0f;
  once = false;
  if (isNextObject) {
    gameplay->FireFillBar(FillBaramount, nextObject.get(), Parent.get());
  } else {
    gameplay->FireFillBar(FillBaramount, Parent.get());
  }
  gameObject()->SetActive(false);
}

namespace {
// Starts with the object itself and climbs its parents, so a collider deep inside a player's
// hierarchy counts as well.
bool PartOfAPlayer(const engine::GameObject* o) {
  for (const engine::GameObject* p = o; p != nullptr; p = p->parent()) {
    if (p->CompareTag("Player")) return true;
  }
  return false;
}
}  // namespace

FireControls* FireControls::Aim() const {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  if (world == nullptr) return nullptr;
  const auto* effect = GetComponent<engine::ParticleSystem>();
  // Faster particles reach further: a start speed of 20 with reachPerSpeed 0.5 gives 10 units.
  // Without an effect the speed is taken as 10.
  const float reach = (effect != nullptr ? effect->startSpeed : 10.0f) * reachPerSpeed;
  Vector3G direction = transform().forward();
  // The person spraying aims with the camera they are seen through.
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->tpsCamera && gm->tpsCamera->gameObject()->activeInHierarchy() && gm->playerController) {
    const engine::GameObject* person = gm->playerController->gameObject();
    // The camera's direction is used only when this jet sits under the player's person; a jet
    // mounted elsewhere keeps its own forward.
    for (const engine::GameObject* p = gameObject(); p != nullptr; p = p->parent()) {
      if (p == person) {
        direction = gm->tpsCamera->transform().forward();
        break;
      }
    }
  }
  // Triggers are included so that a fire with a trigger collider can be hit. The loop below relies
  // on the hits coming nearest first, as it ends at the first burning fire or solid collider.
  const auto hits = world->RaycastAll(transform().position(), direction, reach, engine::kDefaultRaycastLayers,
                                      engine::QueryTriggers::Collide);
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject* o = hit.gameObject;
    if (o == nullptr || PartOfAPlayer(o)) continue;  // the hose, the ladder, the truck
    if (o->CompareTag("Fire")) {
      if (auto* fire = o->GetComponent<FireControls>(); fire != nullptr && !fire->isFire) return fire;
    }
    if (hit.collider != nullptr && !hit.collider->isTrigger()) return nullptr;  // a wall in the way
  }
  return nullptr;
}

void FireControls::OnFixedStep() {
  if (!isFire) return;
  const auto* effect = GetComponent<engine::ParticleSystem>();
  // Only a jet sprays drops; a water bomb hits by falling into a fire.
  if (effect == nullptr || !effect->isEmitting()) {
    // A jet that stops and starts again has to spray for a full interval before its next hit.
    sinceDrop_ = 0.0f;
    return;
  }
  sinceDrop_ += engine::Time::fixedDeltaTime();
  if (sinceDrop_ < hitInterval) return;
  // The excess is dropped, so hits fall on whole physics steps: with an interval of 0.05 and steps
  // of 0.02, one comes every third step, 0.06 s apart.
  sinceDrop_ = 0.0f;
  if (FireControls* fire = Aim()) fire->OffFirewhenHit();
}

void FireControls::OnTriggerEnter(engine::Collider* other) {
  if (!isFire || other == nullptr || !other->gameObject()->CompareTag("Fire")) return;
  auto* fire = other->gameObject()->GetComponent<FireControls>();
  // Another piece of water tagged "Fire" is no target, and the bomb survives touching it.
  if (fire == nullptr || fire->isFire) return;
  fire->OffFirewhenHit();
  // The bomb bursts on the fire: one bomb, one hit.
  gameObject()->engine().Destroy(gameObject());
}

// ---- projectiles ----

ENGINE_DEFINE_COMPONENT(DestroyEnemy)
void DestroyEnemy::Declare(engine::ComponentDecl<DestroyEnemy>& d) {
  d.Field("speed", &DestroyEnemy::speed);
  d.Field("rb", &DestroyEnemy::rb);
}

void DestroyEnemy::OnFirstFrame() {
  // An assigned body takes precedence over the one on this object.
  engine::Rigidbody* body = rb ? rb.get() : GetComponent<engine::Rigidbody>();
  // As an impulse, `speed` is divided by the mass: 50 on a body of mass 2 adds 25 units per
  // second.
  if (body != nullptr) body->AddForce(transform().forward() * speed, engine::ForceMode::Impulse);
}

ENGINE_DEFINE_COMPONENT(BulletFire)
void BulletFire::Declare(engine::ComponentDecl<BulletFire>& d) {
  d.Field("bulletTemplate", &BulletFire::bulletTemplate);
  d.Field("BulletEffect", &BulletFire::BulletEffect);
  engine::DeclareOperation(d, "FireBullet", &BulletFire::FireBullet);
}

void BulletFire::FireBullet() {
  if (!bulletTemplate) return;
  engine::GameObject* bullet =
      gameObject()->engine().Instantiate(bulletTemplate, transform().position(), transform().rotation());
  if (engine::ParticleSystem* fx = BulletEffect.get()) fx->Play();
  // The wait runs on this component rather than on the bullet, and in real time, so slowing the
  // game does not lengthen it.
  if (bullet != nullptr) StartRoutine(DestroyLater(bullet));
}

engine::Routine BulletFire::DestroyLater(engine::Ref<engine::GameObject> bullet) {
  co_await engine::WaitForRealSeconds(2.0f);
  // The bullet may have been destroyed during the wait, so the reference is checked again before
  // use.
  if (engine::GameObject* b = bullet.get()) b->engine().Destroy(b);
}
