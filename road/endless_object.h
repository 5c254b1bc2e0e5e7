#pragma once
// EndlessObject: a roadside object or obstacle inside a road block that
// belongs to some of the block's layers (bit k of `layersMask`: layer k).
// When the block is placed it shows its renderers and colliders - its own
// and its descendants' - only if the block's active layer is one of its own.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Renderer;
class Collider;
}  // namespace engine
class EndlessBlock;

class EndlessObject : public engine::Component {
  ENGINE_COMPONENT(EndlessObject)
public:
  int layersMask = 0;

  // Shown for the given layer of its block.
  bool VisibleFor(int activeLayer) const;
  void OnMove();
  // Finds the renderers and colliders it switches (otherwise done at its
  // first placement). The track calls it when it caches a block, so that a
  // block placed for the first time late in a run allocates nothing.
  void CollectParts();

private:
  bool collected_ = false;
  engine::Ref<EndlessBlock> block_;
  std::vector<engine::Ref<engine::Renderer>> renderers_;
  std::vector<engine::Ref<engine::Collider>> colliders_;
};
