#include "engine/minimap/minimap_atlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MinimapAtlas)
void MinimapAtlas::Declare(ComponentDecl<MinimapAtlas>&) {}

namespace {
constexpr int kLargestSide = 2048;
constexpr float kQuadBelowGround = 0.05f;
}  // namespace

size_t MinimapAtlas::CountStatics(Engine& engine, uint32_t mask, BoundsG* bounds) {
  size_t n = 0;
  Vector3G lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector3G hi = -lo;
  for (MeshRenderer* r : MeshRenderer::All()) {
    GameObject* go = r->gameObject();
    if (!r->staticGeometry || &go->engine() != &engine || !r->mesh() || r->mesh()->indices.empty()) continue;
    const int layer = go->layer();
    if (layer < 0 || layer >= 32 || ((mask >> layer) & 1u) == 0) continue;
    ++n;
    if (bounds != nullptr) {
      const BoundsG b = r->bounds();
      lo = Vector3G::Min(lo, b.min);
      hi = Vector3G::Max(hi, b.max);
    }
  }
  if (bounds != nullptr && n > 0) {
    bounds->min = lo;
    bounds->max = hi;
  }
  return n;
}

bool MinimapAtlas::Fits(Engine& engine, const Look& look) const {
  return &gameObject()->engine() == &engine && look.cullingMask == look_.cullingMask &&
         look.pixelsPerMetre == look_.pixelsPerMetre && look.markerLayer == look_.markerLayer &&
         CountStatics(engine, look.cullingMask, nullptr) == statics_;
}

MinimapAtlas* MinimapAtlas::Obtain(Engine& engine, const Look& look) {
  if (!gl::HasContext()) return nullptr;
  MinimapAtlas* existing = engine.FindObjectOfType<MinimapAtlas>(true);
  if (existing != nullptr && existing->Fits(engine, look)) return existing;
  if (existing != nullptr) engine.Destroy(existing->gameObject());
  BoundsG bounds;
  const size_t statics = CountStatics(engine, look.cullingMask, &bounds);
  if (statics == 0) return nullptr;
  GameObject* root = engine.CreateObject("Minimap atlas");
  auto* atlas = root->AddComponent<MinimapAtlas>();
  atlas->Build(look, bounds, statics);
  return atlas;
}

void MinimapAtlas::Build(const Look& look, const BoundsG& bounds, size_t statics) {
  look_ = look;
  statics_ = statics;
  GameObject* root = gameObject();
  Engine& engine = root->engine();
  if (auto* render = engine.GetService<RenderService>()) drawnWhenMade_ = render->framesDrawn();

  // Whole pixels at the map's density (less when the city is too large for
  // one texture), the box widened to match them exactly.
  const Vector3G size = bounds.size();
  const float spanX = std::max(size.x, 1.0f), spanZ = std::max(size.z, 1.0f);
  const float ppm = std::min({std::max(look.pixelsPerMetre, 0.1f), kLargestSide / spanX, kLargestSide / spanZ});
  const int w = std::clamp(static_cast<int>(std::ceil(spanX * ppm)), 16, kLargestSide);
  const int h = std::clamp(static_cast<int>(std::ceil(spanZ * ppm)), 16, kLargestSide);
  const Vector3G c = bounds.center();
  const float halfX = static_cast<float>(w) * 0.5f / ppm, halfZ = static_cast<float>(h) * 0.5f / ppm;
  bounds_.min = Vector3G(c.x - halfX, bounds.min.y, c.z - halfZ);
  bounds_.max = Vector3G(c.x + halfX, bounds.max.y, c.z + halfZ);
  picture_ = std::make_shared<RenderTexture>(w, h);
  picture_->name = "Minimap atlas";

  // The eye: straight down, north up, as high over the ground as the maps
  // fly (the fog then looks the same), never inside a tower.
  GameObject* eyeObject = engine.CreateObject("Minimap atlas eye", root);
  const float eyeY = std::max(bounds.min.y + look.height, bounds.max.y + 1.0f);
  eyeObject->transform().SetPositionAndRotation({c.x, eyeY, c.z}, QuaternionG::Euler(90.0f, 0.0f, 0.0f));
  auto* eye = eyeObject->AddComponent<Camera>();
  eye->orthographic = true;
  eye->orthographicSize = halfZ;
  eye->nearClipPlane = 0.3f;
  eye->farClipPlane = eyeY - bounds.min.y + 10.0f;
  eye->clearFlags = CameraClearFlags::SolidColor;
  eye->backgroundColor = look.backgroundColor;
  eye->cullingMask = look.cullingMask & ~(1u << look.markerLayer);
  eye->geometry = CameraGeometry::StaticOnly;
  eye->dayLook = true;  // the map reads the same by night
  eye->depth = -20.0f;  // before every map camera of this frame
  eye->targetTexture = picture_;
  eye_ = eye;

  // The picture on the ground, under everything that moves. Seen from
  // above, x runs right and z up, as in the picture.
  auto mesh = std::make_shared<Mesh>("minimap_atlas_quad");
  const float y = bounds.min.y - kQuadBelowGround;
  mesh->positions = {{bounds_.min.x, y, bounds_.min.z}, {bounds_.min.x, y, bounds_.max.z},
                     {bounds_.max.x, y, bounds_.max.z}, {bounds_.max.x, y, bounds_.min.z}};
  mesh->normals.assign(4, Vector3G::up);
  mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->MarkChanged();
  GameObject* quad = engine.CreateObject("Minimap atlas picture", root);
  quad->SetLayer(look.markerLayer);
  auto* r = quad->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  auto material = std::make_shared<Material>("Unlit/Texture", Color::White());
  material->mainTexture = Texture::Showing(picture_);
  material->fog = false;  // the picture has its fog already
  material->doubleSided = true;
  r->SetSharedMaterial(material);
  r->castShadows = false;
  quad_ = quad;
  Log::Info("Minimap atlas: " + std::to_string(statics) + " static renderers in a " + std::to_string(w) + "x" +
            std::to_string(h) + " picture");
}

void MinimapAtlas::OnLateUpdate() {
  // A frame drawn since the making drew the picture; until then the eye
  // stays on, or the map would show an empty picture.
  Camera* e = eye_.get();
  if (e == nullptr || !e->enabled()) return;
  auto* render = gameObject()->engine().GetService<RenderService>();
  if (render != nullptr && render->framesDrawn() > drawnWhenMade_) e->SetEnabled(false);
}

}  // namespace engine
