#include "engine/render/frame_renderer.h"

#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
// exp(-(density * d)^2) falls to 0.005 at density * d = 2.3.
constexpr float kFogHidesAll = 2.3f;

// Inverse transpose of the upper 3x3 (cofactors over the determinant), column-major.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  // a, b and c are the matrix columns. Using the model matrix itself would tilt normals under
  // uneven scale; here scale (2, 1, 1) turns the first column into (0.5, 0, 0), which keeps
  // normals perpendicular to the surface.
  const Vector3G a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1)), c(m(0, 2), m(1, 2), m(2, 2));
  const Vector3G ca = Vector3G::Cross(b, c), cb = Vector3G::Cross(c, a), cc = Vector3G::Cross(a, b);
  float det = Vector3G::Dot(a, ca);
  // An object flattened along an axis has determinant zero, and this keeps the division finite.
  if (std::abs(det) < 1e-12f) det = 1e-12f;
  const float k = 1.0f / det;
  const Vector3G cols[3] = {ca * k, cb * k, cc * k};
  for (int col = 0; col < 3; ++col) {
    out[col * 3 + 0] = cols[col].x;
    out[col * 3 + 1] = cols[col].y;
    out[col * 3 + 2] = cols[col].z;
  }
}

// GL reports -1 for a uniform the linked program does not use, so that case is skipped. k scales
// the colour, usually by an intensity; alpha is not sent.
void SetColor3(int location, const Color& c, float k = 1.0f) {
  if (location >= 0) glUniform3f(location, c.r * k, c.g * k, c.b * k);
}

// Along an axis where the point lies within the box the middle 0 wins, so a point inside gives 0.
// For a box from 0 to 1 and the point (3, 0.5, 0.5) only x counts, giving 4.
float SqrDistancePointBox(const Vector3G& p, const BoundsG& b) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
  const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return dx * dx + dy * dy + dz * dz;
}

// The range test must come before the shift, because shifting a 32-bit value by 32 or more, or by
// a negative count, is undefined.
bool LayerVisible(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace

void FrameRenderer::SurfaceUniforms::Resolve(const ShaderProgram& p) {
  model = p.Uniform("uModel");
  viewProj = p.Uniform("uViewProj");
  normalMatrix = p.Uniform("uNormalMatrix");
  mainTexST = p.Uniform("uMainTexST");
  color = p.Uniform("uColor");
  mainTex = p.Uniform("uMainTex");
  emission = p.Uniform("uEmission");
  cameraPos = p.Uniform("uCameraPos");
  fog = p.Uniform("uFog");
  sunDir = p.Uniform("uSunDir");
  sunColor = p.Uniform("uSunColor");
  ambientSky = p.Uniform("uAmbientSky");
  ambientGround = p.Uniform("uAmbientGround");
  ground = p.Uniform("uGround");
  lightPos = p.Uniform("uLightPos");
  lightColor = p.Uniform("uLightColor");
  lightDir = p.Uniform("uLightDir");
}

FrameRenderer::FrameRenderer() = default;

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(std::string* error) {
  // Room for a busy scene up front: lists that grow as a run fills up
  // would allocate in the middle of it.
  items_.reserve(kItemsRoom);
  opaque_.reserve(kItemsRoom);
  transparent_.reserve(kItemsRoom / 4);
  if (!sky_.Init(error) || !particles_.Init(error) || !shadows_.Init(error)) return false;
  white_ = TextureLibrary::Get("builtin:white");
  const GLubyte* rasteriser = glGetString(GL_RENDERER);
  flushAfterStretch_ =
      rasteriser != nullptr && std::strstr(reinterpret_cast<const char*>(rasteriser), "llvmpipe") != nullptr;
  gl::CheckErrors("renderer set-up");
  return true;
}

// The surface programs are built the first time a frame has meshes to draw
// or the warm-up gets to them, so the first picture (a splash of widgets)
// does not wait for ten of them.
bool FrameRenderer::SurfacesReady() {
  if (surfaceState_ != 0) return surfaceState_ > 0;
  std::string error;
  for (int p = 0; p < kPrograms; ++p) {
    const bool lit = ProgramLit(p), textured = (p & 1) != 0;
    std::string defines = lit ? "#define LIT 1\n" : "";
    defines += "#define POINT_LIGHTS " + std::to_string(ProgramPointSlots(p)) + "\n";
    if (textured) defines += "#define TEXTURED 1\n";
    if (!programs_[p].Build(lit ? "lit" : "unlit", shaders::kSurfaceVertex, shaders::kSurfaceFragment, defines,
                            &error)) {
      Log::Error("The renderer cannot draw meshes: " + error);
      surfaceState_ = -1;
      return false;
    }
    uniforms_[p].Resolve(programs_[p]);
    programs_[p].Use();
    glUniform1i(programs_[p].Uniform("uMainTex"), 0);
  }
  glUseProgram(0);
  gl::CheckErrors("surface programs");
  surfaceState_ = 1;
  return true;
}

// ---- per frame ----

void FrameRenderer::Gather(Engine& engine) {
  items_.clear();
  for (MeshRenderer* r : MeshRenderer::All()) {
    GameObject* go = r->gameObject();
    if (&go->engine() != &engine || !r->mesh() || r->mesh()->indices.empty()) continue;
    Item item;
    item.renderer = r;
    item.model = go->transform().localToWorldMatrix();
    NormalMatrix(item.model, item.normalMatrix);
    item.bounds = r->bounds();
    item.layer = go->layer();
    item.lightCount = 0;
    item.lightStamp = -1;
    items_.push_back(item);
  }
  const EnvironmentSettings& env = RenderSettings::current();
  shadows_.Begin();
  for (const Item& item : items_) shadows_.Add(*item.renderer, item.bounds, item.layer);
  shadows_.End(env.groundHeight);
  pointLights_.clear();
  for (Light* l : Light::All()) {
    if (&l->gameObject()->engine() != &engine) continue;
    if (l->type != LightType::Directional && l->intensity > 0 && l->range > 0) pointLights_.push_back(l);
  }
  sun_ = RenderSettings::sun();
  particles_.Build(engine, pointLights_);
}

void FrameRenderer::Render(Engine& engine, int width, int height, RenderStats& stats) {
  const uint64_t frames = stats.frames;
  stats = RenderStats();
  stats.frames = frames + 1;

  Gather(engine);
  surfacesThisFrame_ = !items_.empty() && SurfacesReady();
  stats.blobShadows = shadows_.blobCount();
  // Not on the first frame: that one is shown as soon as it can be.
  if (framesRendered_++ > 0 && items_.empty() && particles_.empty()) WarmUpStep(width, height);

  cameras_.clear();
  for (Camera* c : Camera::All()) {
    if (&c->gameObject()->engine() == &engine) cameras_.push_back(c);
  }
  // By depth, ties in creation order: an insertion sort needs no buffer.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
  }

  sceneInUse_ = BeginScenePicture(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!sceneInUse_ && (cameras_.empty() || cameras_.front()->targetTexture)) {
    // Nothing draws to the screen first: start it black rather than stale.
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cameras_) RenderCamera(*c, stats);
  if (sceneInUse_) {
    ShowScenePicture(width, height);
    stats.sceneScale = sceneFx_;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
  gl::CheckErrors("frame");
}

// Sizes, binds and clears the offscreen picture the screen cameras draw
// into this frame; false when they draw straight to the screen.
bool FrameRenderer::BeginScenePicture(int width, int height) {
  // Nothing 3D to draw (a menu of widgets over a clear): a smaller
  // picture would only add the stretch.
  if (sceneScale_ >= 0.999f || width < 1 || height < 1 || items_.empty()) return false;
  bool anyOnScreen = false;
  for (const Camera* c : cameras_) anyOnScreen = anyOnScreen || !c->targetTexture;
  if (!anyOnScreen) return false;
  if (!BindScenePicture(width, height)) return false;
  glViewport(0, 0, scene_.width(), scene_.height());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// Sizes the picture for the game area at the scene's scale and binds it.
bool FrameRenderer::BindScenePicture(int width, int height) {
  const float scale = std::clamp(sceneScale_, 0.25f, 1.0f);
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  scene_.Resize(w, h);
  if (!scene_.BindForDrawing()) return false;
  sceneFx_ = static_cast<float>(w) / static_cast<float>(width);
  sceneFy_ = static_cast<float>(h) / static_cast<float>(height);
  return true;
}

// Stretches the picture over the game area (between any letterbox bars),
// smoothed so its pixels do not show as blocks.
//
// llvmpipe shades and bins triangles on this thread and rasterises them
// only at a flush: unflushed, its raster threads would sit idle while this
// thread sets up the widgets and only then stretch and paint together. The
// stretch waits for nothing the widgets do, so it is handed to them at once
// and fills the screen while the widgets are set up. A tiling GPU (a phone)
// would store and reload its tiles for that flush: there, none.
void FrameRenderer::ShowScenePicture(int width, int height) {
  if (!scene_.BindForDrawing()) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  const int x = Screen::originX(), y = Screen::originY();
  glBlitFramebuffer(0, 0, scene_.width(), scene_.height(), x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  if (flushAfterStretch_) glFlush();
}

// ---- per camera ----

// Depth test and write, back faces culled, no blending: what the opaque
// pass draws with (and so what the warm-up compiles its shaders for).
void FrameRenderer::SetOpaquePassState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void FrameRenderer::RenderCamera(Camera& camera, RenderStats& stats) {
  if (!BindAndClearTarget(camera)) return;
  ++stats.cameras;
  dayLit_ = camera.dayLook;
  env_ = dayLit_ ? &dayEnv_ : &RenderSettings::current();
  SetUpView(camera);
  SelectCameraLights(stats);
  CullAndSort(camera, stats);

  SetOpaquePassState();
  DrawList(opaque_, false, stats);
  DrawShadows(camera, stats);
  if (camera.clearFlags == CameraClearFlags::Skybox) sky_.Draw(view_, proj_, sun_);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawList(transparent_, true, stats);
  particles_.Draw(viewProj_, cameraPos_, cameraRight_, cameraUp_, camera.cullingMask, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The camera's target and its rect: bound, cut out and cleared as its
// clear flags say. False when there is nothing to draw into.
bool FrameRenderer::BindAndClearTarget(Camera& camera) {
  if (camera.targetTexture) {
    if (!camera.targetTexture->BindForDrawing()) return false;
  } else if (sceneInUse_) {
    if (!scene_.BindForDrawing()) return false;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  RectG pr = camera.pixelRect();
  if (pr.width < 1 || pr.height < 1) return false;
  if (!camera.targetTexture && sceneInUse_) {
    // The same rect in the smaller picture.
    const float x0 = std::round(pr.x * sceneFx_), y0 = std::round(pr.y * sceneFy_);
    pr = RectG{x0, y0, std::max(1.0f, std::round((pr.x + pr.width) * sceneFx_) - x0),
               std::max(1.0f, std::round((pr.y + pr.height) * sceneFy_) - y0)};
  } else if (!camera.targetTexture) {
    // The screen's game area may sit between letterbox bars.
    pr.x += static_cast<float>(Screen::originX());
    pr.y += static_cast<float>(Screen::originY());
  }
  glViewport(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), static_cast<GLsizei>(pr.width),
             static_cast<GLsizei>(pr.height));
  glScissor(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), static_cast<GLsizei>(pr.width),
            static_cast<GLsizei>(pr.height));
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
      const Color h = SkyPass::HorizonColor();
      glClearColor(h.r, h.g, h.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::SolidColor: {
      const Color& b = camera.backgroundColor;
      glClearColor(b.r, b.g, b.b, b.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void FrameRenderer::SetUpView(Camera& camera) {
  view_ = camera.worldToCameraMatrix();
  proj_ = camera.projectionMatrix();
  viewProj_ = proj_ * view_;
  const Transform& ct = camera.transform();
  cameraPos_ = ct.position();
  cameraRight_ = ct.right();
  cameraUp_ = ct.up();
  frustum_ = Frustum::FromViewProjection(viewProj_);
}

// Point and spot lights in view, nearest first, packed for the shaders;
// then every surface program gets the camera's uniforms.
void FrameRenderer::SelectCameraLights(RenderStats& stats) {
  cameraLights_.clear();
  for (Light* l : pointLights_) {
    if (frustum_.IntersectsSphere(l->transform().position(), l->range)) cameraLights_.push_back(l);
  }
  std::sort(cameraLights_.begin(), cameraLights_.end(), [&](const Light* a, const Light* b) {
    return Vector3G::SqrDistance(a->transform().position(), cameraPos_) <
           Vector3G::SqrDistance(b->transform().position(), cameraPos_);
  });
  if (cameraLights_.size() > static_cast<size_t>(Light::kMaxLightsPerCamera)) {
    cameraLights_.resize(Light::kMaxLightsPerCamera);
  }
  stats.lightsInView += static_cast<int>(cameraLights_.size());
  ++lightStamp_;

  PackCameraLights();
  if (!surfacesThisFrame_) return;
  for (int p = 0; p < kPrograms; ++p) SetCameraUniforms(programs_[p], uniforms_[p], ProgramLit(p));
}

// The draw calls of the renderers this camera sees: opaque ones by queue,
// program and distance (front to back), transparent ones by queue, sorting
// order and distance (back to front).
void FrameRenderer::CullAndSort(const Camera& camera, RenderStats& stats) {
  opaque_.clear();
  transparent_.clear();
  if (!surfacesThisFrame_) return;
  // Past where the fog leaves 0.5 % of a surface's own colour it shows as
  // fog alone, the colour the sky has there too: not drawn.
  const EnvironmentSettings& env = *env_;
  const float fogReach = env.fog && env.fogDensity > 0.0f ? kFogHidesAll / env.fogDensity : 0.0f;
  const float fogReach2 = fogReach > 0.0f ? fogReach * fogReach : std::numeric_limits<float>::max();
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (!LayerVisible(camera.cullingMask, item.layer)) continue;
    if (camera.geometry != CameraGeometry::All &&
        item.renderer->staticGeometry != (camera.geometry == CameraGeometry::StaticOnly)) {
      continue;
    }
    const float nearest2 = SqrDistancePointBox(cameraPos_, item.bounds);
    if (!frustum_.Intersects(item.bounds) || nearest2 > fogReach2) {
      ++stats.renderersCulled;
      continue;
    }
    ++stats.renderersDrawn;
    SelectLights(item);
    const int litVariant = LitVariantFor(item.lightCount);
    const float distance = Vector3G::SqrDistance(item.bounds.center(), cameraPos_);
    const auto& materials = item.renderer->sharedMaterials();
    Mesh* mesh = item.renderer->mesh().get();
    const MeshRenderer& r = *item.renderer;
    if (r.farMesh && r.farDistance > 0.0f && !camera.orthographic && nearest2 >= r.farDistance * r.farDistance) {
      mesh = r.farMesh.get();
    }
    const int subMeshes = mesh->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
      const Material* mat = nullptr;
      if (!materials.empty()) mat = materials[std::min<size_t>(s, materials.size() - 1)].get();
      if (mat == nullptr) mat = MaterialLibrary::Default().get();
      const bool textured = mat->mainTexture != nullptr;
      DrawCall dc{static_cast<int>(i), mesh, s, mat, distance, ProgramIndex(mat->unlit() ? -1 : litVariant, textured)};
      (mat->blend == BlendMode::Opaque ? opaque_ : transparent_).push_back(dc);
    }
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawCall& a, const DrawCall& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    if (a.program != b.program) return a.program < b.program;
    return a.distance < b.distance;
  });
  std::sort(transparent_.begin(), transparent_.end(), [this](const DrawCall& a, const DrawCall& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    const int sa = items_[a.item].renderer->sortingOrder, sb = items_[b.item].renderer->sortingOrder;
    if (sa != sb) return sa < sb;
    return a.distance > b.distance;
  });
}

// Soft shadows over what the opaque pass drew; a map seen from straight
// above (an orthographic camera) shows none.
void FrameRenderer::DrawShadows(const Camera& camera, RenderStats& stats) {
  if (camera.orthographic) return;
  const EnvironmentSettings& env = *env_;
  stats.drawCalls += shadows_.Draw(viewProj_, cameraPos_, camera.cullingMask, env.fog ? env.fogDensity : 0.0f);
}

void FrameRenderer::SetCameraUniforms(const ShaderProgram& program, const SurfaceUniforms& u, bool lit) {
  const EnvironmentSettings& env = *env_;
  program.Use();
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj_.data());
  glUniform3f(u.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
  glUniform4f(u.fog, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? env.fogDensity : 0.0f);
  if (!lit) return;
  SetColor3(u.ambientSky, env.ambientSkyColor, env.ambientIntensity);
  SetColor3(u.ambientGround, env.ambientGroundColor, env.ambientIntensity);
  glUniform1f(u.ground, env.groundHeight);
  if (dayLit_) {
    // High in the south-east, as the day scenes have it, so the sides of
    // buildings still read apart on a map.
    const Vector3G toSun = Vector3G(0.35f, 1.0f, -0.25f).normalized();
    glUniform3f(u.sunDir, toSun.x, toSun.y, toSun.z);
    SetColor3(u.sunColor, env.sunColor, env.sunIntensity);
  } else if (sun_ != nullptr) {
    const Vector3G toSun = -sun_->transform().forward();
    glUniform3f(u.sunDir, toSun.x, toSun.y, toSun.z);
    SetColor3(u.sunColor, sun_->color, sun_->intensity);
  } else {
    glUniform3f(u.sunDir, 0, 1, 0);
    glUniform3f(u.sunColor, 0, 0, 0);
  }
}

// Returns the first variant with enough slots, so kPointSlots must be in rising order for that to
// be the smallest fit. If none is big enough the last one is used, and DrawList drops the lights
// that do not fit.
int FrameRenderer::LitVariantFor(int lights) {
  for (int v = 0; v < kLitVariants; ++v) {
    if (lights <= kPointSlots[v]) return v;
  }
  return kLitVariants - 1;
}

// Writes 12 floats per light as three groups of four: position with 1 / range squared, colour
// times intensity with the cosine of the cone's half angle, and direction with the cosine at three
// quarters of it. Range 10 gives 0.01; a 60 degree spot gives cos(30) = 0.866 and cos(22.5) =
// 0.924. Lights other than spots store -2, lower than any cosine, in place of the outer one.
void FrameRenderer::PackCameraLights() {
  const int n = static_cast<int>(cameraLights_.size());
  lightData_.resize(static_cast<size_t>(n) * 12);
  for (int i = 0; i < n; ++i) {
    const Light* l = cameraLights_[i];
    const Vector3G p = l->transform().position();
    const Vector3G f = l->transform().forward();
    const float r = std::max(l->range, 1e-3f);
    const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
    float* d = &lightData_[static_cast<size_t>(i) * 12];
    const float values[12] = {p.x, p.y, p.z, 1.0f / (r * r),
                              l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                              l->type == LightType::Spot ? std::cos(half) : -2.0f,
                              f.x, f.y, f.z, std::cos(half * 0.75f)};
    std::copy(values, values + 12, d);
  }
}

// Picks the lights whose range reaches the item's bounds and stores them as indices into
// cameraLights_. The stamp limits the work to once per camera.
void FrameRenderer::SelectLights(Item& item) {
  if (item.lightStamp == lightStamp_) return;
  item.lightStamp = lightStamp_;
  item.lightCount = 0;
  // The camera's lights are nearest to the camera first, so a long object
  // (a road, the ground) gets the lights the player sees close up.
  for (int i = 0; i < static_cast<int>(cameraLights_.size()) && item.lightCount < Light::kMaxLightsPerObject; ++i) {
    const Light* l = cameraLights_[i];
    if (SqrDistancePointBox(l->transform().position(), item.bounds) > l->range * l->range) continue;
    item.lightIndex[item.lightCount++] = i;
  }
}

void FrameRenderer::DrawList(std::vector<DrawCall>& list, bool transparent, RenderStats& stats) {
  const EnvironmentSettings& env = *env_;
  const ShaderProgram* program = nullptr;
  const SurfaceUniforms* u = nullptr;
  const Material* lastMaterial = nullptr;
  int lastItem = -1;
  bool cull = true;
  glEnable(GL_CULL_FACE);
  for (const DrawCall& dc : list) {
    Item& item = items_[dc.item];
    Mesh* mesh = dc.mesh;
    const SubMesh sm = mesh->subMesh(dc.subMesh);
    if (sm.indexCount == 0 || !mesh->Bind()) continue;
    const Material& mat = *dc.material;
    const ShaderProgram* want = &programs_[dc.program];
    if (want != program) {
      program = want;
      u = &uniforms_[dc.program];
      program->Use();
      lastMaterial = nullptr;
      lastItem = -1;
    }
    if (&mat != lastMaterial) {
      lastMaterial = &mat;
      glUniform4f(u->color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      SetColor3(u->emission, mat.effectiveEmission());
      glUniform4f(u->mainTexST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                  mat.mainTextureOffset.y);
      glUniform4f(u->fog, env.fogColor.r, env.fogColor.g, env.fogColor.b,
                  env.fog && mat.fog ? env.fogDensity : 0.0f);
      if (mat.mainTexture) mat.mainTexture->Bind(0);
      const bool wantCull = !mat.doubleSided;
      if (wantCull != cull) {
        cull = wantCull;
        if (cull) {
          glEnable(GL_CULL_FACE);
        } else {
          glDisable(GL_CULL_FACE);
        }
      }
      if (transparent) {
        if (mat.blend == BlendMode::Additive) {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
      }
    }
    if (dc.item != lastItem) {
      lastItem = dc.item;
      glUniformMatrix4fv(u->model, 1, GL_FALSE, item.model.data());
      glUniformMatrix3fv(u->normalMatrix, 1, GL_FALSE, item.normalMatrix);
      const int slots = ProgramPointSlots(dc.program);
      if (slots > 0) {
        // Unused slots hold black lights, which add nothing.
        float pos[32] = {}, col[32] = {}, dir[32] = {};
        for (int k = 0; k < slots; ++k) col[k * 4 + 3] = -2.0f;
        for (int k = 0; k < item.lightCount && k < slots; ++k) {
          const float* d = &lightData_[static_cast<size_t>(item.lightIndex[k]) * 12];
          std::copy(d, d + 4, pos + k * 4);
          std::copy(d + 4, d + 8, col + k * 4);
          std::copy(d + 8, d + 12, dir + k * 4);
        }
        glUniform4fv(u->lightPos, slots, pos);
        glUniform4fv(u->lightColor, slots, col);
        glUniform4fv(u->lightDir, slots, dir);
      }
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(sm.indexCount / 3);
  }
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
