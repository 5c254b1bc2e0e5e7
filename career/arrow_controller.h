#pragma once
// arrowController: the route arrow over the player; it turns to the next
// target after all updates, so it points from where the player ended up.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class arrowController : public engine::Component {
  ENGINE_COMPONENT(arrowController)
public:
  engine::Ref<engine::GameObject> target;
  void OnEnable() override;
  void OnLateUpdate() override;
  void setTarget(engine::GameObject* targ) { target = targ; }
};
