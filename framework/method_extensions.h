#pragma once
// MethodExtensions: small helpers over scene objects.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class MethodExtensions {
public:
  // The T on the child's object, added when there is none.
  template <class T>
  static T* GetOrAddComponent(engine::Component* child) {
    if (child == nullptr || child->gameObject() == nullptr) return nullptr;
    return child->gameObject()->GetOrAddComponent<T>();
  }

  // Sets the active flag of `go` and then, depth first in child order, of
  // every descendant, so a child that was saved hidden shows as well.
  static void SetActiveRecursivelyL(engine::GameObject* go, bool active);
};
