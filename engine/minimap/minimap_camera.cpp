/*
 * Builds a downward-looking orthographic camera with its render texture and arrow marker, then
 * steers them after each frame's updates. SetUp runs at creation and fills the handles the other
 * methods work through. In OnLateUpdate, Follow places camera and marker first, then the frame
 * number stamped by NoteShown decides whether the camera draws. Only a frame that will draw goes
 * on to UseAtlas, which picks between the cached static picture and drawing everything live.
 */
#include "engine/minimap/minimap_camera.h"

#include "engine/minimap/minimap_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MinimapCamera)
void MinimapCamera::Declare(ComponentDecl<MinimapCamera>& d) {
  d.Field("target", &MinimapCamera::target);
  d.Field("height", &MinimapCamera::height);
  d.Field("orthographicSize", &MinimapCamera::orthographicSize);
  d.Field("rotateWithTarget", &MinimapCamera::rotateWithTarget);
  d.Field("textureSize", &MinimapCamera::textureSize);
  d.Field("textureName", &MinimapCamera::textureName);
  d.Field("cullingMask", &MinimapCamera::cullingMask);
  d.Field("backgroundColor", &MinimapCamera::backgroundColor);
  d.Field("showMarker", &MinimapCamera::showMarker);
  d.Field("markerColor", &MinimapCamera::markerColor);
  d.Field("markerSize", &MinimapCamera::markerSize);
  d.Field("renderUnseen", &MinimapCamera::renderUnseen);
  d.Field("renderEvery", &MinimapCamera::renderEvery);
  d.Field("cacheStatic", &MinimapCamera::cacheStatic);
}

namespace {

constexpr int kFallbackMarkerLayer = 13;
// Metres below the eye: past the near plane at 0.3, so the arrow is not clipped, yet above nearly
// everything else.
constexpr float kMarkerBelowCamera = 1.5f;

// A flat arrow pointing along +z, one metre long, facing up: a dark rim
// under a white inside, so the material's colour tints the inside and the
// rim stays dark on any map.
std::shared_ptr<Mesh> ArrowMesh() {
  static const char* kName = "minimap_arrow";
  // All markers share this one mesh; their colours differ through each marker's own material.
  if (std::shared_ptr<Mesh> m = MeshLibrary::Get(kName)) return m;
  auto mesh = std::make_shared<Mesh>(kName);
  auto arrow = [&](float scale, float y, const Color& c) {
    // Offsets the indices for the second arrow: the rim uses vertices 0 to 3, the inside 4 to 7.
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    const Vector3G tip(0, y, 0.5f * scale), right(0.42f * scale, y, -0.5f * scale),
        notch(0, y, -0.22f * scale), left(-0.42f * scale, y, -0.5f * scale);
    for (const Vector3G& p : {tip, right, notch, left}) {
      mesh->positions.push_back(p);
      mesh->normals.push_back(Vector3G::up);
      mesh->colors.push_back(c);
    }
    // Clockwise seen from above, so both triangles face up.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  };
  arrow(1.3f, 0.0f, Color(0.08f, 0.08f, 0.1f, 1.0f));
  // Lies 0.05 above the rim so it wins the depth test from above. Follow scales only x and z, so
  // the gap stays the same at any marker size.
  arrow(1.0f, 0.05f, Color::White());
  mesh->MarkChanged();
  MeshLibrary::Add(kName, mesh);
  return mesh;
}

// Compass heading from the forward vector flattened to the ground: +z gives 0, +x gives 90.
// Looking straight up or down leaves no direction to measure, hence the fallback.
float HeadingDegrees(const Transform& t, float fallback) {
  const Vector3G f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return fallback;
  return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace

uint32_t MinimapCamera::DefaultCullingMask() {
  uint32_t mask = 0xFFFFFFFFu;
  mask &= ~(1u << 1);  // TransparentFX: particles and other effects
  mask &= ~(1u << 5);  // UI
  return mask;
}

int MinimapCamera::MarkerLayer() {
  const int layer = Layers::NameToLayer("Minimap");
  return layer >= 0 ? layer : kFallbackMarkerLayer;
}

void MinimapCamera::ExcludeMarkerLayer(Camera& camera) { camera.cullingMask &= ~(1u << MarkerLayer()); }

Camera* MinimapCamera::camera() const { return camera_.get(); }

// Null when there is neither a target nor a parent; Follow then leaves the camera where it is.
GameObject* MinimapCamera::followed() const {
  if (GameObject* t = target.get()) return t;
  return gameObject()->parent();
}

unsigned MinimapCamera::textureId() const { return texture_ ? texture_->textureId() : 0u; }

void MinimapCamera::NoteShown() {
  shownFrame_ = Time::frameCount();
  shownEver_ = true;
  // Shown for the first time this frame: draw in this frame already.
  if (Camera* c = camera_.get(); c != nullptr && isActiveAndEnabled() && !c->enabled()) c->SetEnabled(true);
}

void MinimapCamera::OnCreate() { SetUp(); }

void MinimapCamera::SetUp() {
  GameObject* host = gameObject();
  // A map camera on the followed object itself would drag it about:
  // give the camera an object of its own below it.
  if (target.get() == host) {
    // An eye object already there is reused, so a scene can supply its own with a camera set up on
    // it.
    GameObject* eye = host->Find("MinimapEye");
    host = eye != nullptr ? eye : host->engine().CreateObject("MinimapEye", host);
  }
  Camera* cam = host->GetComponent<Camera>();
  if (cam == nullptr) cam = host->AddComponent<Camera>();
  camera_ = cam;
  cam->orthographic = true;
  cam->orthographicSize = orthographicSize;
  cam->nearClipPlane = 0.3f;
  // Height 40 gives 240, which reaches 200 m below the followed object's origin. Computed once,
  // here.
  cam->farClipPlane = std::max(height, 1.0f) + 200.0f;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = backgroundColor;
  // The marker layer is added whatever the mask says, since both the arrow and the atlas quad are
  // on it.
  cam->cullingMask = cullingMask | (1u << MarkerLayer());
  // Above the atlas eye's -20, so a new atlas picture is drawn before this camera needs it.
  cam->depth = -10.0f;
  cam->dayLook = true;  // the map reads the same by night

  if (cam->targetTexture) {
    texture_ = cam->targetTexture;  // given by the scene
  } else {
    const int size = std::clamp(textureSize, 16, 2048);
    // A texture found by name keeps the size it was made with; textureSize counts only when a new
    // one is made.
    if (!textureName.empty()) texture_ = RenderTexture::Find(textureName);
    if (!texture_) {
      texture_ = std::make_shared<RenderTexture>(size, size);
      texture_->name = textureName.empty() ? "Minimap:" + gameObject()->Path() : textureName;
      if (!textureName.empty()) RenderTexture::Register(textureName, texture_);
    }
    cam->targetTexture = texture_;
  }
  if (showMarker) MakeMarker();
}

void MinimapCamera::MakeMarker() {
  GameObject* host = camera_ ? camera_->gameObject() : gameObject();
  GameObject* m = host->engine().CreateObject("MinimapMarker", host);
  m->SetLayer(MarkerLayer());
  auto* r = m->AddComponent<MeshRenderer>();
  r->SetMesh(ArrowMesh());
  auto material = std::make_shared<Material>("Unlit/Color", markerColor);
  material->fog = false;
  material->doubleSided = true;
  r->SetSharedMaterial(material);
  r->castShadows = false;
  marker_ = m;
}

// The marker is made only if showMarker was set at creation; here it is just shown or hidden.
// Unless renderUnseen is set, the camera waits for NoteShown.
void MinimapCamera::OnEnable() {
  if (Camera* c = camera_.get()) c->SetEnabled(renderUnseen);
  if (GameObject* m = marker_.get()) m->SetActive(showMarker);
  Follow();
}

void MinimapCamera::OnDisable() {
  if (Camera* c = camera_.get()) c->SetEnabled(false);
  if (GameObject* m = marker_.get()) m->SetActive(false);
}

// The marker hangs below the camera's object, which can outlive this component, so it has to be
// removed explicitly.
void MinimapCamera::OnDestroy() {
  if (GameObject* m = marker_.get()) m->engine().Destroy(m);
}

void MinimapCamera::OnLateUpdate() {
  Follow();
  if (Camera* c = camera_.get()) {
    // One frame of slack, so the order of the view's call and this one does not matter: shown last
    // in frame 100, it counts as seen through 101. Without shownEver_, the initial 0 would pass
    // for a showing in frames 0 and 1.
    const bool seen = shownEver_ && Time::frameCount() - shownFrame_ <= 1;
    if (!seen) drawnSinceShown_ = false;
    // Between the frames it draws, the texture keeps the last picture; the
    // first frame shown always draws, so the view never shows a stale one.
    const bool due = renderEvery <= 1 || !drawnSinceShown_ || Time::frameCount() % renderEvery == 0;
    const bool want = (renderUnseen || seen) && due;
    if (want && seen) drawnSinceShown_ = true;
    // Done only for frames that draw, so a hidden map never causes an atlas to be built.
    if (want) UseAtlas();
    if (c->enabled() != want) c->SetEnabled(want);
  }
  if (!warnedMainCamera_) {
    warnedMainCamera_ = true;
    const Camera* main = Camera::main();
    if (main != nullptr && main != camera_.get() && !main->targetTexture &&
        (main->cullingMask & (1u << MarkerLayer())) != 0) {
      Log::Warning("Main camera '" + main->gameObject()->Path() + "' draws the \"" + Layers::LayerToName(MarkerLayer()) +
                   "\" layer: the map marker shows in the 3D view (see MinimapCamera::ExcludeMarkerLayer)");
    }
  }
}

// The static city from the cached picture when there is one; everything
// drawn live when not.
void MinimapCamera::UseAtlas() {
  Camera* cam = camera_.get();
  MinimapAtlas* atlas = nullptr;
  if (cacheStatic) {
    MinimapAtlas::Look look;
    look.cullingMask = cullingMask;
    // Texture pixels over metres shown: 256 / (2 * 35) is about 3.66. Fits compares this exactly,
    // so changing orthographicSize or textureSize at run time makes a new atlas; changing height
    // or backgroundColor alone does not.
    look.pixelsPerMetre = static_cast<float>(std::clamp(textureSize, 16, 2048)) / (2.0f * std::max(orthographicSize, 1.0f));
    look.height = height;
    look.backgroundColor = backgroundColor;
    look.markerLayer = MarkerLayer();
    Engine& e = gameObject()->engine();
    atlas = atlas_.get();
    // The kept handle saves Obtain's object search, but Fits still counts the static renderers
    // each time to notice a rebuilt city.
    if (atlas == nullptr || !atlas->Fits(e, look)) atlas = MinimapAtlas::Obtain(e, look);
    atlas_ = atlas;
  }
  cam->geometry = atlas != nullptr ? CameraGeometry::MovingOnly : CameraGeometry::All;
}

void MinimapCamera::Follow() {
  Camera* cam = camera_.get();
  GameObject* f = followed();
  if (cam == nullptr || f == nullptr) return;
  Transform& eye = cam->gameObject()->transform();
  if (cam->gameObject() == f) return;  // never move the followed object
  // Copied every frame, so the map can be zoomed while running.
  cam->orthographicSize = orthographicSize;
  const Vector3G at = f->transform().position();
  const float heading = HeadingDegrees(f->transform(), 0.0f);
  // Set in world space, so a camera that is a child of the target does not inherit its tilt or
  // turn.
  eye.SetPositionAndRotation(at + Vector3G(0, height, 0),
                             QuaternionG::Euler(90.0f, rotateWithTarget ? heading : 0.0f, 0.0f));
  if (GameObject* m = marker_.get()) {
    // The default for size 35 is 7 m, a tenth of the 70 m the map spans.
    const float size = markerSize > 0.0f ? markerSize : orthographicSize * 0.2f;
    // The arrow takes the heading in both modes: on a turning map it therefore points up, on a
    // north-up map it turns.
    m->transform().SetPositionAndRotation(at + Vector3G(0, height - kMarkerBelowCamera, 0),
                                          QuaternionG::Euler(0.0f, heading, 0.0f));
    m->transform().SetLocalScale({size, 1.0f, size});
  }
}

}  // namespace engine
