#pragma once
// checkPoints: a volume on the route that becomes the level's restart point
// when a player drives through it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class checkPoints : public engine::Component {
  ENGINE_COMPONENT(checkPoints)
public:
  engine::Ref<engine::GameObject> resetPosition;
  void OnTriggerEnter(engine::Collider* other) override;
};
