/*
 * Swaps a struck obstacle for an animated double and puts it back when its block leaves the road.
 * RunObject's trigger hides the renderer and asks the manager for a double; the manager pops a
 * free index for that kind, switches the copy on and writes it into the obstacle. OnPopFromTrack
 * returns the copy, which pushes its index again, and shows the renderer. ExplosionActuate shares
 * only CarOf with them, to find the car behind a collider.
 */
#include "traffic/run_object.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/method_extensions.h"

ENGINE_DEFINE_COMPONENT(RunObject)
ENGINE_DEFINE_COMPONENT(RunObjectManager)
ENGINE_DEFINE_COMPONENT(ExplosionActuate)

void RunObject::Declare(engine::ComponentDecl<RunObject>& d) {
  d.Handle<&RunObject::OnPopFromTrack>(msg::OnPopFromTrack);
}

void RunObjectManager::AnimatedObstacle::Declare(engine::FieldSet<AnimatedObstacle, AnimatedObstacle>& f) {
  f.Field("type", &AnimatedObstacle::type);
  f.Field("template", &AnimatedObstacle::templ);
  f.Field("cacheSize", &AnimatedObstacle::cacheSize);
}

void RunObjectManager::Declare(engine::ComponentDecl<RunObjectManager>& d) {
  d.Field("animatedObstacles", &RunObjectManager::animatedObstacles);
}

void ExplosionActuate::Declare(engine::ComponentDecl<ExplosionActuate>&) {}

// ---- the obstacle ----

void RunObject::OnFirstFrame() { type = ObjectType::Trash; }

RunObjectManager* RunObject::Manager() {
  // Looked up on first need, by the world object's name from GameCore. While the core, the world
  // object or its manager is absent the result is null, and the next call tries again.
  if (!objectManager) {
    GameCore* core = GameCore::Instance();
    engine::GameObject* world = core != nullptr ? gameObject()->engine().Find(core->TrackObjectName()) : nullptr;
    if (world != nullptr) objectManager = world->GetComponent<RunObjectManager>();
  }
  return objectManager.get();
}

engine::GameObject* CarOf(engine::Collider* other) {
  if (other == nullptr) return nullptr;
  engine::Rigidbody* body = other->attachedRigidbody();
  // The body's object comes first because a car's colliders may sit on child objects that don't
  // carry its tag or components.
  return body != nullptr ? body->gameObject() : other->gameObject();
}

void RunObject::OnTriggerEnter(engine::Collider* other) {
  // Once burst it stays so until its block leaves the road.
  if (animationStarted) return;
  // Catches an obstacle that was hit while no double was free: animationStarted stays false then,
  // and only the hidden renderer shows that the hit was already counted.
  if (engine::Renderer* look = gameObject()->GetComponent<engine::Renderer>(); look != nullptr && !look->enabled()) return;
  engine::GameObject* car = CarOf(other);
  if (car == nullptr || !(car->CompareTag("Player") || car->CompareTag("Traffic"))) return;
  ++hitsTotal;
  ObstacleHit();
}

void RunObject::ObstacleHit() {
  if (engine::Renderer* look = gameObject()->GetComponent<engine::Renderer>(); look != nullptr && look->enabled()) {
    look->SetEnabled(false);
  }
  // The result is not needed: without a double the obstacle simply stays hidden.
  if (RunObjectManager* m = Manager()) m->PlaceAnimatedObstacle(this);
}

void RunObject::OnPopFromTrack() {
  animationStarted = false;
  if (animatedInstance) {
    // The type is the key to the cache the double came from, so it must not change between the hit
    // and this call.
    if (RunObjectManager* m = Manager()) m->FreeAnimatedObstacle(type, animatedInstance.get());
    animatedInstance.reset();
  }
  // Runs even if no double was shown, since the hit hid the renderer in either case.
  if (engine::Renderer* look = gameObject()->GetComponent<engine::Renderer>()) look->SetEnabled(true);
}

// ---- the doubles ----

void RunObjectManager::OnFirstFrame() {
  engine::Engine& e = gameObject()->engine();
  for (AnimatedObstacle& entry : animatedObstacles) {
    entry.cache.clear();
    entry.freeIndices.clear();
    for (int i = 0; i < entry.cacheSize; ++i) {
      engine::GameObject* copy = e.Instantiate(entry.templ, gameObject());
      // The free list below is built from the copies actually made, so a short cache still has
      // valid indices.
      if (copy == nullptr) break;  // the engine said why
      MethodExtensions::SetActiveRecursivelyL(copy, false);
      entry.cache.emplace_back(copy);
    }
    // Filled downwards so that the stack hands out the lowest index first: three copies give 2, 1,
    // 0, and back() is 0.
    for (int i = static_cast<int>(entry.cache.size()) - 1; i >= 0; --i) entry.freeIndices.push_back(i);
  }
}

bool RunObjectManager::PlaceAnimatedObstacle(RunObject* obj) {
  if (obj == nullptr) return false;
  for (AnimatedObstacle& entry : animatedObstacles) {
    if (entry.type != obj->type) continue;
    // A used-up cache shows no double this time.
    if (entry.freeIndices.empty()) return false;
    const int index = entry.freeIndices.back();
    entry.freeIndices.pop_back();
    engine::GameObject* copy = entry.cache[static_cast<size_t>(index)].get();
    if (copy == nullptr) return false;
    MethodExtensions::SetActiveRecursivelyL(copy, true);
    copy->transform().SetPositionAndRotation(obj->transform().position(), obj->transform().rotation());
    // The obstacle has to hold the copy, because OnPopFromTrack passes it back to free its index.
    obj->animatedInstance = copy;
    obj->animationStarted = true;
    return true;
  }
  return false;
}

void RunObjectManager::FreeAnimatedObstacle(RunObject::ObjectType type, engine::GameObject* instance) {
  for (AnimatedObstacle& entry : animatedObstacles) {
    if (entry.type != type) continue;
    for (size_t i = 0; i < entry.cache.size(); ++i) {
      // The index is found again by comparing objects; an instance that is in no cache of this
      // kind changes nothing.
      if (entry.cache[i].get() != instance) continue;
      MethodExtensions::SetActiveRecursivelyL(instance, false);
      // Goes on top of the stack, so the double freed last is the next one shown.
      entry.freeIndices.push_back(static_cast<int>(i));
      return;
    }
  }
}

int RunObjectManager::FreeCount(RunObject::ObjectType type) const {
  for (const AnimatedObstacle& entry : animatedObstacles) {
    if (entry.type == type) return static_cast<int>(entry.freeIndices.size());
  }
  // An unknown kind gives the same 0 as a used-up cache.
  return 0;
}

// ---- debris ----

void ExplosionActuate::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* o = CarOf(other);
  if (o == nullptr || !o->CompareTag("Player")) return;
  engine::Log::Info("*** ASSET COLLISION ***");
  if (engine::GameObject* player = gameObject()->engine().FindWithTag("Player")) {
    engine::SendMessage(player, msg::PlayDebris, engine::Receivers::Optional);
  }
}
