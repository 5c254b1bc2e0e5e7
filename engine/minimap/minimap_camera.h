#pragma once
// The player's map camera: an orthographic camera high above a target,
// looking straight down and drawing into a render texture that a
// MinimapView shows on screen. Each player object carries one (usually as
// a child); the view shows whichever the game registered last.
//
// - Follows `target` (none: the parent object) at `height` metres above
//   it, after the updates, so it sees where the target ended the frame.
// - `rotateWithTarget`: the map turns so the target's heading is up;
//   otherwise north (world +z) is up.
// - Draws the layers in `cullingMask`: by default everything except the
//   effect and widget layers ("TransparentFX", "UI"), so roads and
//   buildings show and particles do not (scenes put effects on
//   "TransparentFX"). The fog of the day or night look applies as for any
//   camera, so keep `height` modest (it does not change the map's scale,
//   `orthographicSize` does).
// - Puts a marker arrow for the target on the "Minimap" layer (see
//   data/build.json), just under the camera so nothing covers it.
//
// What scenes must do: every camera that draws to the screen must leave the
// "Minimap" layer out of its cullingMask, or the marker arrow floats over
// the player in the 3D view (MinimapCamera::ExcludeMarkerLayer(camera)
// does it; the first frame logs a warning when the main camera draws it).
//
// Cost: with `cacheStatic` (the default) the static renderers (the city)
// come from one cached top-down picture (MinimapAtlas) and the camera draws
// only that and what moves. The camera draws only while a MinimapView shows it (or while
// `renderUnseen` is set), so hidden players' and a hidden map's cameras do
// not cost a pass; with `renderEvery` N it draws one frame in N and the view
// shows the last picture in between (a map a few frames old reads the same,
// and the pass costs a third at 3). Headless (no GL) there is no texture;
// nothing fails.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class MinimapAtlas;
class RenderTexture;

class MinimapCamera : public Component {
  ENGINE_COMPONENT(MinimapCamera)
public:
  Ref<GameObject> target;             // none: the parent object
  float height = 40.0f;               // metres above the target
  float orthographicSize = 35.0f;     // half the map's height, metres
  bool rotateWithTarget = true;       // heading up; false: north up
  int textureSize = 256;              // pixels, square
  std::string textureName;            // shares a texture by that name; empty: its own
  uint32_t cullingMask = DefaultCullingMask();
  Color backgroundColor{0.36f, 0.45f, 0.36f, 1.0f};
  bool showMarker = true;
  Color markerColor{1.0f, 0.82f, 0.1f, 1.0f};
  float markerSize = 0.0f;            // metres; 0: a tenth of the map's height
  bool renderUnseen = false;          // draw even when no view shows it
  int renderEvery = 1;                // draw one frame in this many (1: every frame)
  bool cacheStatic = true;            // static renderers from the cached picture

  // Everything but "TransparentFX" and "UI".
  static uint32_t DefaultCullingMask();
  // The "Minimap" layer's number (13 when data/build.json does not name it).
  static int MarkerLayer();
  // Takes the marker layer out of a screen camera's mask.
  static void ExcludeMarkerLayer(Camera& camera);

  Camera* camera() const;
  GameObject* followed() const;
  GameObject* marker() const { return marker_.get(); }
  // The texture the camera draws into (made at creation).
  const std::shared_ptr<RenderTexture>& texture() const { return texture_; }
  // The colour texture's GL name; 0 headless or before GL is up.
  unsigned textureId() const;

  // A view calls this every frame it is on screen.
  void NoteShown();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

private:
  void SetUp();
  void MakeMarker();
  void Follow();
  void UseAtlas();

  Ref<Camera> camera_;
  Ref<GameObject> marker_;
  Ref<MinimapAtlas> atlas_;
  std::shared_ptr<RenderTexture> texture_;
  uint64_t shownFrame_ = 0;
  bool shownEver_ = false;
  bool drawnSinceShown_ = false;  // a picture is in the texture for the view
  bool warnedMainCamera_ = false;
};

}  // namespace engine
