#pragma once
// Small lookups the traffic components share.

#include <string_view>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
class PlayerDynamics;

namespace TrafficObjects {

// The object that stands for a collider in a contact: its body's object
// (a car's collider sits on a child of the tagged car), else its own.
engine::GameObject* BodyObject(engine::GameObject* colliderObject, engine::Rigidbody* body);
// The object carries a component of the registered type `name` (for the
// behaviours this library does not link against).
bool HasComponentNamed(const engine::GameObject* object, std::string_view name);
// The player's car now (the active object tagged "Player"), kept in `cache`
// until the run swaps another car in; null without one.
PlayerDynamics* CurrentPlayer(engine::Ref<PlayerDynamics>& cache);

}  // namespace TrafficObjects
