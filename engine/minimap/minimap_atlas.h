#pragma once
// A top-down picture of everything static (Renderer::staticGeometry: the
// city's blocks and streets), drawn once and laid on the ground as one quad
// on the map's marker layer. A map camera that uses it (MinimapCamera's
// `cacheStatic`) draws only that quad and the renderers that move
// (vehicles, people, markers) instead of the whole city again, which is
// most of what a map pass costs.
//
// One atlas object per engine, shared by the map cameras; made again when
// the static renderers change (the city rebuilt) or a map asks for other
// layers. The picture has the map's own pixel density (up to 2048 pixels a
// side), so the map looks as it did when it drew everything itself. Static
// renderers that do move later stay where the picture has them. Needs GL:
// headless there is no atlas and maps draw everything as before.

#include <cstdint>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/boundsg.h"

namespace engine {

class Camera;
class Engine;
class GameObject;
class RenderTexture;

class MinimapAtlas : public Component {
  ENGINE_COMPONENT(MinimapAtlas)
public:
  struct Look {
    uint32_t cullingMask = 0;  // the layers the picture holds
    float pixelsPerMetre = 2.0f;
    float height = 40.0f;      // the eye's height over the ground (the fog's look)
    Color backgroundColor;
    int markerLayer = 13;      // the quad's layer: only map cameras draw it
  };

  // The engine's atlas for `look`: the one there is while it still fits,
  // else a new one (its picture drawn in this frame's render, before the
  // map cameras). Null without GL or without static renderers in the look's
  // layers.
  static MinimapAtlas* Obtain(Engine& engine, const Look& look);

  // Still right for `look`: the same layers and density, the same static renderers.
  bool Fits(Engine& engine, const Look& look) const;
  const BoundsG& bounds() const { return bounds_; }
  const std::shared_ptr<RenderTexture>& picture() const { return picture_; }
  GameObject* quad() const { return quad_.get(); }
  Camera* eye() const { return eye_.get(); }

  // Turns the eye off once a frame has really been drawn with it (a tool
  // may tick frames without drawing them).
  void OnLateUpdate() override;

private:
  static size_t CountStatics(Engine& engine, uint32_t mask, BoundsG* bounds);
  void Build(const Look& look, const BoundsG& bounds, size_t statics);

  Look look_;
  BoundsG bounds_;
  size_t statics_ = 0;  // static renderers in the picture
  uint64_t drawnWhenMade_ = 0;  // the render service's frames drawn at the making
  Ref<GameObject> quad_;
  Ref<Camera> eye_;
  std::shared_ptr<RenderTexture> picture_;
};

}  // namespace engine
