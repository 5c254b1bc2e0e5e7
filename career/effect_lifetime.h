#pragma once
// EffectLifetime: removes a one-off effect (an explosion) once it has
// played for `seconds` of game time.

#include "engine/core/component.h"

class EffectLifetime : public engine::Component {
  ENGINE_COMPONENT(EffectLifetime)
public:
  float seconds = 3.0f;
  void OnFirstFrame() override;

private:
  engine::Routine RemoveLater();
};
