#include "traffic/traffic_objects.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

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

}  // namespace TrafficObjects
