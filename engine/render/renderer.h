#pragma once
// Base of everything the renderer draws from a scene object. Game code
// switches visibility with SetEnabled on these (its own and its children's,
// found with GetComponentsInChildren<Renderer>) and reads world bounds.

#include "engine/core/component.h"
#include "math/boundsg.h"

namespace engine {

class Renderer : public Component {
  ENGINE_COMPONENT(Renderer)
public:
  // World-space box around what is drawn.
  virtual BoundsG bounds() const = 0;

  // Kept for scene data; no shadows or light maps are drawn.
  bool castShadows = true;
  bool receiveShadows = true;
  int lightmapIndex = -1;
  // Among transparent things, higher draws later (on top).
  int sortingOrder = 0;
  // Never moves nor changes while its scene is loaded (the city's merged
  // blocks): a map may draw it once into a cached picture (MinimapAtlas)
  // instead of every time.
  bool staticGeometry = false;
};

}  // namespace engine
