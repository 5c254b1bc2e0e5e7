#pragma once
// PlayerShadow: a flat shadow under a car that stays on the road while the
// car rises (the fly bonus) and turns only with the car's heading, never
// with its pitch or roll. Traffic cars carry it too, switched by
// "ActivateShadow".

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
}

class PlayerShadow : public engine::Component {
  ENGINE_COMPONENT(PlayerShadow)
public:
  // Editor data: whose height and heading the shadow follows (the parent
  // when unset), how far below the road it lies, and the road's height.
  engine::Ref<engine::GameObject> playerRef;
  float shadowVerticalOffset = -0.5f;
  float terrainHeight = 0.0f;
  // Its local position when it started.
  Vector3G baseOffset;

  void ActivateShadow(bool active);

  void OnFirstFrame() override;
  void OnUpdate() override;
};
