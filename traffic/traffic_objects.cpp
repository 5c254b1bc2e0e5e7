/*
 * Stateless lookups that lead from a contact, a type name or the Player tag to the object or
 * component wanted.
 */
#include "traffic/traffic_objects.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "player/player_dynamics.h"

namespace TrafficObjects {

engine::GameObject* BodyObject(engine::GameObject* colliderObject, engine::Rigidbody* body) {
  if (body != nullptr) return body->gameObject();
  return colliderObject;
}

bool HasComponentNamed(const engine::GameObject* object, std::string_view name) {
  if (object == nullptr) return false;
  for (const auto& c : object->components()) {
    if (c && c->type().name() == name) return true;
  }
  return false;
}

PlayerDynamics* CurrentPlayer(engine::Ref<PlayerDynamics>& cache) {
  const PlayerDynamics* known = cache.get();
  // A cached car that is switched off or no longer tagged counts as stale, even while its object
  // still exists.
  if (known == nullptr || !known->gameObject()->activeInHierarchy() || !known->gameObject()->CompareTag("Player")) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::GameObject* car = e != nullptr ? e->FindWithTag("Player") : nullptr;
    // A failed search stores null, so the next call searches again.
    cache = car != nullptr ? car->GetComponent<PlayerDynamics>() : nullptr;
  }
  return cache.get();
}

}  // namespace TrafficObjects
