/*
 * Turns a camera's transform and lens fields into matrices, converts points between world,
 * viewport and screen, and keeps the list of enabled cameras. Much of it rests on pixelRect:
 * aspect comes from its rounded size, and the projection and point conversions share that aspect,
 * so drawing and picking agree. Matrices are worked out afresh on each call, so a changed field
 * counts at once. OnEnable and OnDisable maintain the list that main and GetAllCameras filter by
 * engine.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/render/render_fields.h"
#include "engine/render/screen.h"

namespace engine {

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::array<std::pair<CameraClearFlags, const char*>, 4> values{
      {{CameraClearFlags::Skybox, "Skybox"},
       {CameraClearFlags::SolidColor, "SolidColor"},
       {CameraClearFlags::Depth, "Depth"},
       {CameraClearFlags::Nothing, "Nothing"}}};
};

ENGINE_DEFINE_COMPONENT(Camera)
void Camera::Declare(ComponentDecl<Camera>& d) {
  d.Field("fieldOfView", &Camera::fieldOfView);
  d.Field("nearClipPlane", &Camera::nearClipPlane);
  d.Field("farClipPlane", &Camera::farClipPlane);
  d.Field("depth", &Camera::depth);
  d.Field("clearFlags", &Camera::clearFlags);
  d.Field("backgroundColor", &Camera::backgroundColor);
  d.Field("cullingMask", &Camera::cullingMask);
  d.Field("orthographic", &Camera::orthographic);
  d.Field("orthographicSize", &Camera::orthographicSize);
  d.Field("rect", &Camera::viewport_);  // [x, y, width, height], normalised
  d.Field("targetTexture", &Camera::targetTexture);
}

ComponentList<Camera>& Camera::list() {
  static ComponentList<Camera> l;
  return l;
}

// A camera destroyed while enabled must leave the list too, or main would follow a dangling
// pointer.
Camera::~Camera() { list().Remove(this); }
void Camera::OnEnable() { list().Add(this); }
void Camera::OnDisable() { list().Remove(this); }

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

RectG Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  const float x0 = std::clamp(viewport_[0], 0.0f, 1.0f), y0 = std::clamp(viewport_[1], 0.0f, 1.0f);
  // Clamping the far edges rather than the size cuts off what hangs outside: x -0.25 with width
  // 0.5 becomes 0 to 0.25, or 200 pixels of an 800 pixel target.
  const float x1 = std::clamp(viewport_[0] + viewport_[2], 0.0f, 1.0f);
  const float y1 = std::clamp(viewport_[1] + viewport_[3], 0.0f, 1.0f);
  return {std::round(x0 * w), std::round(y0 * h), std::round(std::max(x1 - x0, 0.0f) * w),
          std::round(std::max(y1 - y0, 0.0f) * h)};
}

// At least one pixel, so aspect never divides by zero when the rect is empty.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::projectionMatrix() const {
  Matrix4x4 p;
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  const float a = aspect();
  // Camera space looks along +z, GL's clip space along -z: no mirror is
  // needed since both are left-handed once depth runs into the screen.
  if (orthographic) {
    const float s = std::max(orthographicSize, 1e-4f);
    p(0, 0) = 1.0f / (s * a);
    p(1, 1) = 1.0f / s;
    // Maps depth n to -1 and f to 1 linearly: with n = 1 and f = 11 the terms are 0.2 and -1.2,
    // giving -1 at depth 1 and 1 at depth 11.
    p(2, 2) = 2.0f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
  } else {
    // Dividing by 360 rather than 180 takes half the angle in radians; a 90 degree view gives t =
    // 1.
    const float t = 1.0f / std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 3.14159265f / 360.0f);
    p(0, 0) = t / a;
    p(1, 1) = t;
    p(2, 2) = (f + n) / (f - n);
    p(2, 3) = -2.0f * f * n / (f - n);
    // Makes w the camera-space depth, so GL's divide by w gives the perspective. With n = 1 and f
    // = 3 the depth terms are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3 = 1.
    p(3, 2) = 1.0f;
    p(3, 3) = 0.0f;
  }
  return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = gameObject()->transform();
  const Vector3G r = t.right(), u = t.up(), f = t.forward(), pos = t.position();
  Matrix4x4 v;
  const Vector3G rows[3] = {r, u, f};
  for (int i = 0; i < 3; ++i) {
    v(i, 0) = rows[i].x;
    v(i, 1) = rows[i].y;
    v(i, 2) = rows[i].z;
    // With the axes as rows, this subtracts the camera's position along each one: a camera at z =
    // 5 facing +z sees a point at z = 8 at depth 3.
    v(i, 3) = -Vector3G::Dot(rows[i], pos);
  }
  return v;
}

Vector3G Camera::WorldToViewportPoint(const Vector3G& world) const {
  const Vector3G v = worldToCameraMatrix().MultiplyPoint3x4(world);
  float nx, ny;
  if (orthographic) {
    const float s = std::max(orthographicSize, 1e-4f);
    nx = v.x / (s * aspect());
    ny = v.y / s;
  } else {
    const float t = 1.0f / std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 3.14159265f / 360.0f);
    // Keeps the divide finite for a point level with the camera. A point behind it keeps its
    // negative depth, which mirrors x and y, so callers must check the returned z before trusting
    // the position.
    const float z = std::abs(v.z) > 1e-6f ? v.z : 1e-6f;
    nx = v.x * t / (aspect() * z);
    ny = v.y * t / z;
  }
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3G Camera::WorldToScreenPoint(const Vector3G& world) const {
  const Vector3G vp = WorldToViewportPoint(world);
  const RectG pr = pixelRect();
  const float xBottomLeft = pr.x + vp.x * pr.width;
  const float yBottomLeft = pr.y + vp.y * pr.height;
  // The flip uses the whole target's height, not the rect's, because pr.y is measured from the
  // target's bottom: 450 up in a 600 pixel target becomes 150 down.
  return {xBottomLeft, static_cast<float>(targetHeight()) - yBottomLeft, vp.z};
}

Vector2 Camera::ScreenToNdc(const Vector2& screen) const {
  const RectG pr = pixelRect();
  const float yBottomLeft = static_cast<float>(targetHeight()) - screen.y;
  // An empty rect would otherwise divide by zero.
  const float w = std::max(pr.width, 1.0f), h = std::max(pr.height, 1.0f);
  return {(screen.x - pr.x) / w * 2.0f - 1.0f, (yBottomLeft - pr.y) / h * 2.0f - 1.0f};
}

Vector3G Camera::ScreenToWorldPoint(const Vector3G& screen) const {
  const Vector2 ndc = ScreenToNdc(Vector2(screen.x, screen.y));
  const float z = screen.z;
  float x, y;
  if (orthographic) {
    const float s = std::max(orthographicSize, 1e-4f);
    x = ndc.x * s * aspect();
    y = ndc.y * s;
  } else {
    // The inverse of t in WorldToViewportPoint, so the two conversions undo each other. With a 90
    // degree view, aspect 2 and z = 10, ndc.x = 0.5 lands 10 to the right.
    const float h = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 3.14159265f / 360.0f);
    x = ndc.x * h * aspect() * z;
    y = ndc.y * h * z;
  }
  const Transform& t = gameObject()->transform();
  return t.position() + t.right() * x + t.up() * y + t.forward() * z;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Transform& t = gameObject()->transform();
  const Vector3G nearPoint = ScreenToWorldPoint(Vector3G(screen.x, screen.y, nearClipPlane));
  if (orthographic) return Ray(nearPoint, t.forward());
  // Perspective rays fan out from the camera's position, whereas the orthographic ones above all
  // run parallel to forward.
  return Ray(nearPoint, nearPoint - t.position());
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  out.clear();
  Engine* current = Engine::CurrentOrNull();
  for (Camera* c : list().items()) {
    // With no current engine, the cameras of every engine are returned.
    if (current == nullptr || &c->gameObject()->engine() == current) out.push_back(c);
  }
  // Stable, so cameras of equal depth keep their list order and do not swap which one draws on
  // top.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Camera* Camera::main() {
  // The first tagged one in GetAllCameras' order (lowest depth, then
  // creation), found without a list: game code asks every frame.
  Engine* current = Engine::CurrentOrNull();
  Camera* best = nullptr;
  for (Camera* c : list().items()) {
    if (current != nullptr && &c->gameObject()->engine() != current) continue;
    if (!c->gameObject()->CompareTag("MainCamera")) continue;
    // Strictly less, so the earlier camera wins a tie, as in the stable sort above: of depths 0,
    // -1, -1 the second is returned.
    if (best == nullptr || c->depth < best->depth) best = c;
  }
  return best;
}

}  // namespace engine
