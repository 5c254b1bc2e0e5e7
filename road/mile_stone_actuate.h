#pragma once
// MileStoneActuate: the trigger of a checkpoint gate. The player's car
// driving in runs the display's checkpoint handler once per passage (the
// countdown is extended there); leaving the trigger arms it again, so a
// second passage counts again and several colliders of one car count once.

#include "engine/core/component.h"

namespace engine {
class Collider;
}

class MileStoneActuate : public engine::Component {
  ENGINE_COMPONENT(MileStoneActuate)
public:
  bool entered = false;

  void OnEnable() override { entered = false; }
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
