#pragma once
// EnvirnmentController: on the day or night environment scene, the handle
// the level has on the city: the `Envirnment` object a win hides, and the
// registration with the level's registry once the level scene is there.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class EnvirnmentController : public engine::Component {
  ENGINE_COMPONENT(EnvirnmentController)
public:
  engine::Ref<engine::GameObject> Envirnment;

  void OnEnable() override;

private:
  engine::Routine RegisterSoon();
};
