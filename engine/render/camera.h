#pragma once
// A view into the scene. Several cameras may be live at once: they draw in
// order of `depth` (lower first, so a higher one draws over it), each into
// its `rect` of the screen or into its `targetTexture` (the minimap).
//
// Conventions:
// - `rect` is normalised with (0, 0) at the bottom-left of the screen, as
//   GL viewports are; the default covers the screen.
// - Screen points are pixels with (0, 0) at the top-left and y down, as the
//   widget and input layers use; the z of a screen point is the distance in
//   front of the camera along its forward axis (negative: behind it).
// - Camera space is the left-handed frame of the camera's transform: x right,
//   y up, z forward.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector2.h"
#include "engine/render/component_list.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"
#include "math/rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Which renderers a camera draws by Renderer::staticGeometry: a map draws
// the static ones once into a picture, then only the others live over it.
enum class CameraGeometry { All, StaticOnly, MovingOnly };

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
public:
  Camera() = default;
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height, metres
  std::shared_ptr<RenderTexture> targetTexture;
  CameraGeometry geometry = CameraGeometry::All;
  // Lit by the day look (its ambient, fog and a high sun) whatever the
  // scene's light: a map stays as readable at night as by day.
  bool dayLook = false;

  RectG rect() const { return {viewport_[0], viewport_[1], viewport_[2], viewport_[3]}; }
  void SetRect(const RectG& r) { viewport_ = {r.x, r.y, r.width, r.height}; }
  // The area drawn, in pixels of the target, bottom-left origin.
  RectG pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Size of what the camera draws into: its target texture or the screen.
  int targetWidth() const;
  int targetHeight() const;

  // Column-vector matrices for GL: clip = projection * view * world.
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3G WorldToScreenPoint(const Vector3G& world) const;
  // Viewport points: (0, 0) bottom-left to (1, 1) top-right of the rect; z
  // as for screen points.
  Vector3G WorldToViewportPoint(const Vector3G& world) const;
  // A point at screen.z in front of the camera.
  Vector3G ScreenToWorldPoint(const Vector3G& screen) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ScreenPointToRay(const Vector3G& screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }

  // The first live camera tagged "MainCamera" of the current engine, or null.
  static Camera* main();
  // Live cameras of the current engine, by depth (then creation).
  static void GetAllCameras(std::vector<Camera*>& out);
  static const std::vector<Camera*>& All() { return list().items(); }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class ComponentList<Camera>;
  static ComponentList<Camera>& list();
  // Normalised device coordinates (-1..1) of a screen point.
  Vector2 ScreenToNdc(const Vector2& screen) const;

  std::array<float, 4> viewport_ = {0, 0, 1, 1};
  int listSlot_ = -1;
};

}  // namespace engine
