/*
 * Turns the player's car entering a barrier's trigger into a single hit, and recycles barriers the
 * player has passed. OnTriggerEnter resolves the collider to the player's object and hands it to
 * HitBy, which counts the hit, slows the car, sends out message, sound and effect, and ends in
 * GiveBack. OnUpdate reaches GiveBack by distance alone. The used_ flag joins the two ends of a
 * pooled life: HitBy sets it and OnEnable clears it.
 */
#include "traffic/road_block_activity.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "player/player_dynamics.h"
#include "progress/sounds_man.h"
#include "road/level_root.h"
#include "traffic/enemies_manager.h"
#include "traffic/spawn_manager.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(RoadBlockActivity)

void RoadBlockActivity::Declare(engine::ComponentDecl<RoadBlockActivity>& d) {
  d.Field("damageLevel", &RoadBlockActivity::damageLevel);
  d.Handle<&RoadBlockActivity::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

float RoadBlockActivity::SpeedFactor(DamageLevel level) {
  switch (level) {
    case DamageLevel::Low: return 0.95f;
    case DamageLevel::Medium: return 0.90f;
    case DamageLevel::High: return 0.85f;
  }
  // Reached by a value outside the three levels; a factor of 1 leaves the speed as it was.
  return 1.0f;
}

PlayerDynamics* RoadBlockActivity::Player() { return TrafficObjects::CurrentPlayer(player); }

EnemiesManager* RoadBlockActivity::Stats() {
  // The scene search runs only while the reference is empty.
  if (!stats_) stats_ = gameObject()->engine().FindObjectOfType<EnemiesManager>();
  return stats_.get();
}

void RoadBlockActivity::OnEnable() {
  // A pooled barrier comes back with its old state, so without this a barrier hit once would
  // ignore every later hit.
  used_ = false;
  // Counted when put on the road during a run, not when its pool is filled.
  if (TrafficLink::Current().GameplayStarted()) {
    if (EnemiesManager* m = Stats()) m->Count(&EnemiesManager::Stats::roadBlocks);
  }
}

void RoadBlockActivity::GiveBack() {
  // The spawner comes first because it also drops the barrier from its own lists; the pool is told
  // directly only when there is no spawner.
  if (SpawnManager* spawner = gameObject()->engine().FindObjectOfType<SpawnManager>()) {
    spawner->GiveBack(gameObject(), ObjectsPool::ObjectType::RoadBlocker);
  } else if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->NotifyDestroyingParent(gameObject(), ObjectsPool::ObjectType::RoadBlocker);
  }
}

void RoadBlockActivity::OnUpdate() {
  PlayerDynamics* p = Player();
  if (p == nullptr) return;
  if (p->transform().position().z - transform().position().z > kBehind) GiveBack();
}

void RoadBlockActivity::HitBy(PlayerDynamics* car) {
  // Several colliders of one car may enter the trigger; only the first one counts.
  if (car == nullptr || used_) return;
  used_ = true;
  if (EnemiesManager* m = Stats()) m->Count(&EnemiesManager::Stats::roadBlocksHit);
  if (engine::Rigidbody* body = car->PlayerRigidbody()) {
    Vector3G v = body->velocity();
    // Only the forward part is scaled: at Medium 20 m/s becomes 18. The test looks at the speed
    // before the hit, so 5.2 m/s at High still drops to 4.42.
    if (v.z > kMinSpeed) {
      v.z *= SpeedFactor(damageLevel);
      body->SetVelocity(v);
    }
  }
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::HitBarrier, engine::Receivers::Optional);
  }
  if (SoundsMan* sounds = SoundsMan::Instance()) {
    sounds->PlayGeneralGameSound(SoundsMan::GeneralGameSounds::RoadBlockSmash);
  }
  if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->RequestEffectInPoint(car->transform().position(), Vector3G(0.0f, 1.5f, 1.3f),
                                ObjectsPool::ObjectType::RoadBlockHitFx);
  }
  GiveBack();
}

void RoadBlockActivity::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* o = TrafficObjects::BodyObject(other->gameObject(), other->attachedRigidbody());
  if (o == nullptr || !o->CompareTag("Player")) return;
  HitBy(o->GetComponent<PlayerDynamics>());
}
