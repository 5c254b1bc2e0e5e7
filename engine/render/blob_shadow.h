#pragma once
// Soft shadows under things that stand or move on the ground: a dark, soft
// ellipse under each caster's footprint, drawn over the ground after the
// opaque pass (one draw call for all of them). It is what a phone game
// shows under its cars and people, and costs a software rasteriser next to
// nothing, where a sun shadow map would cost a second pass over the scene.
//
// Casters: every opaque mesh renderer with `castShadows` set. The renderers
// under one group root (an object carrying a BlobShadow, or one the game
// says is a root - the app names objects with a rigid body, so a vehicle
// with its body, wheels and lamps casts one shadow) make one blob from
// their joint footprint. A renderer under no root casts its own when it is
// prop-sized (trees, lamps, signs, people): large merged meshes such as a
// city block or a stretch of road cast none, and nor do flat ones
// (markings, decals, a hand-made shadow).
//
// The blob sits on the ground under the caster: at the bottom of its bounds
// when that is near the ground height of the look (RenderSettings), else on
// that ground height, fainter and wider the higher the caster is (a
// helicopter in flight).

#include "engine/core/component.h"

namespace engine {

class GameObject;

class BlobShadow : public Component {
  ENGINE_COMPONENT(BlobShadow)
public:
  float strength = 0.6f;  // darkening at the centre, 0..1
  float spread = 1.15f;   // blob radii over the footprint's half sizes

  // Makes objects that pass `test` group roots as well (or none: null).
  using RootTest = bool (*)(const GameObject&);
  static void SetRootTest(RootTest test);
  static RootTest rootTest();
};

}  // namespace engine
