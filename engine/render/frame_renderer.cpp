#include "engine/render/frame_renderer.h"

#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

// Inverse transpose of the upper 3x3 (cofactors over the determinant), column-major.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  const Vector3G a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1)), c(m(0, 2), m(1, 2), m(2, 2));
  const Vector3G ca = Vector3G::Cross(b, c), cb = Vector3G::Cross(c, a), cc = Vector3G::Cross(a, b);
  float det = Vector3G::Dot(a, ca);
  if (std::abs(det) < 1e-12f) det = 1e-12f;
  const float k = 1.0f / det;
  const Vector3G cols[3] = {ca * k, cb * k, cc * k};
  for (int col = 0; col < 3; ++col) {
    out[col * 3 + 0] = cols[col].x;
    out[col * 3 + 1] = cols[col].y;
    out[col * 3 + 2] = cols[col].z;
  }
}

void SetColor3(int location, const Color& c, float k = 1.0f) {
  if (location >= 0) glUniform3f(location, c.r * k, c.g * k, c.b * k);
}

float SqrDistancePointBox(const Vector3G& p, const BoundsG& b) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
  const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return dx * dx + dy * dy + dz * dz;
}

bool LayerVisible(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace

void FrameRenderer::SurfaceUniforms::Resolve(const ShaderProgram& p) {
  model = p.Uniform("uModel");
  viewProj = p.Uniform("uViewProj");
  normalMatrix = p.Uniform("uNormalMatrix");
  mainTexST = p.Uniform("uMainTexST");
  color = p.Uniform("uColor");
  mainTex = p.Uniform("uMainTex");
  useTexture = p.Uniform("uUseTexture");
  emission = p.Uniform("uEmission");
  cameraPos = p.Uniform("uCameraPos");
  fog = p.Uniform("uFog");
  sunDir = p.Uniform("uSunDir");
  sunColor = p.Uniform("uSunColor");
  ambientSky = p.Uniform("uAmbientSky");
  ambientGround = p.Uniform("uAmbientGround");
  lightPos = p.Uniform("uLightPos");
  lightColor = p.Uniform("uLightColor");
  lightDir = p.Uniform("uLightDir");
}

FrameRenderer::FrameRenderer() = default;

FrameRenderer::~FrameRenderer() {
  if (generation_ != 0 && generation_ == gl::ContextGeneration()) {
    glDeleteVertexArrays(1, &domeVao_);
    glDeleteVertexArrays(1, &starVao_);
    glDeleteBuffers(1, &domeVbo_);
    glDeleteBuffers(1, &domeIbo_);
    glDeleteBuffers(1, &starVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &particleIbo_);
  }
}

bool FrameRenderer::Init(std::string* error) {
  for (int v = 0; v < kLitVariants; ++v) {
    const std::string defines = "#define LIT 1\n#define POINT_LIGHTS " + std::to_string(kPointSlots[v]) + "\n";
    if (!lit_[v].Build("lit", shaders::kSurfaceVertex, shaders::kSurfaceFragment, defines, error)) return false;
    litU_[v].Resolve(lit_[v]);
  }
  if (!unlit_.Build("unlit", shaders::kSurfaceVertex, shaders::kSurfaceFragment, "#define POINT_LIGHTS 0\n", error)) {
    return false;
  }
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, "", error)) return false;
  if (!sunProgram_.Build("sun", shaders::kSunVertex, shaders::kSunFragment, "", error)) return false;
  if (!stars_.Build("stars", shaders::kStarVertex, shaders::kStarFragment, "", error)) return false;
  if (!particle_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, "", error)) return false;
  unlitU_.Resolve(unlit_);
  skyViewRotProj_ = sky_.Uniform("uViewRotProj");
  skyZenith_ = sky_.Uniform("uZenith");
  skyHorizon_ = sky_.Uniform("uHorizon");
  skyGround_ = sky_.Uniform("uGround");
  skySunDir_ = sky_.Uniform("uSunDir");
  skySunColor_ = sky_.Uniform("uSunColor");
  sunViewRotProj_ = sunProgram_.Uniform("uViewRotProj");
  sunDir_ = sunProgram_.Uniform("uSunDir");
  sunSize_ = sunProgram_.Uniform("uSize");
  sunColor_ = sunProgram_.Uniform("uSunColor");
  sunDisc_ = sunProgram_.Uniform("uDisc");
  starViewRotProj_ = stars_.Uniform("uViewRotProj");
  starRotation_ = stars_.Uniform("uSkyRotation");
  starStars_ = stars_.Uniform("uStars");
  partViewProj_ = particle_.Uniform("uViewProj");
  partRight_ = particle_.Uniform("uCameraRight");
  partUp_ = particle_.Uniform("uCameraUp");
  partTex_ = particle_.Uniform("uMainTex");
  partCameraPos_ = particle_.Uniform("uCameraPos");
  partFog_ = particle_.Uniform("uFog");
  partAdditive_ = particle_.Uniform("uAdditive");
  for (const ShaderProgram& p : lit_) {
    p.Use();
    glUniform1i(p.Uniform("uMainTex"), 0);
  }
  unlit_.Use();
  glUniform1i(unlit_.Uniform("uMainTex"), 0);
  particle_.Use();
  glUniform1i(partTex_, 0);
  glUseProgram(0);

  generation_ = gl::ContextGeneration();
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &particleIbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = 7 * sizeof(float);  // centre xyz, corner xy + size, colour packed as 4 bytes
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
  glBindVertexArray(0);

  BuildSkyGeometry();
  white_ = TextureLibrary::Get("builtin:white");
  dot_ = TextureLibrary::Get("builtin:particle");
  gl::CheckErrors("renderer set-up");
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
  pointLights_.clear();
  for (Light* l : Light::All()) {
    if (&l->gameObject()->engine() != &engine) continue;
    if (l->type != LightType::Directional && l->intensity > 0 && l->range > 0) pointLights_.push_back(l);
  }
  sun_ = RenderSettings::sun();
}

void FrameRenderer::BuildParticles(Engine& engine) {
  particleRanges_.clear();
  particleVertices_.clear();
  int quads = 0;
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->particles().empty() || &ps->gameObject()->engine() != &engine) continue;
    const bool local = ps->simulationSpace == ParticleSpace::Local;
    const Transform& t = ps->transform();
    ParticleRange range{ps, quads, 0, ps->gameObject()->layer(), 0};
    for (const Particle& p : ps->particles()) {
      const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      const Color tint = Color::LerpUnclamped(Color::White(), ps->endColor, k);
      const Color c(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
      const float size = p.size * (1.0f + (ps->endSize - 1.0f) * k);
      if (size <= 0 || c.a <= 0.002f) continue;
      const Vector3G pos = local ? t.TransformPoint(p.position) : p.position;
      uint8_t bytes[4] = {static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f),
                          static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f),
                          static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f),
                          static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f)};
      float packed;
      std::memcpy(&packed, bytes, 4);
      static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& corner : corners) {
        particleVertices_.insert(particleVertices_.end(), {pos.x, pos.y, pos.z, corner[0], corner[1], size, packed});
      }
      ++range.count;
      ++quads;
    }
    if (range.count > 0) particleRanges_.push_back(range);
  }
  if (quads == 0) return;
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  if (quads > particleCapacity_) {
    particleCapacity_ = std::max(quads, particleCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(particleCapacity_) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(particleCapacity_); ++q) {
      const uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

void FrameRenderer::Render(Engine& engine, int width, int height, RenderStats& stats) {
  const uint64_t frames = stats.frames;
  stats = RenderStats();
  stats.frames = frames + 1;

  Gather(engine);
  BuildParticles(engine);

  std::vector<Camera*> cameras;
  for (Camera* c : Camera::All()) {
    if (&c->gameObject()->engine() == &engine) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (cameras.empty() || cameras.front()->targetTexture) {
    // Nothing draws to the screen first: start it black rather than stale.
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cameras) RenderCamera(*c, width, height, stats);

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

// ---- per camera ----

void FrameRenderer::RenderCamera(Camera& camera, int, int, RenderStats& stats) {
  if (camera.targetTexture) {
    if (!camera.targetTexture->BindForDrawing()) return;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  RectG pr = camera.pixelRect();
  if (pr.width < 1 || pr.height < 1) return;
  if (!camera.targetTexture) {
    // The screen's game area may sit between letterbox bars.
    pr.x += static_cast<float>(Screen::originX());
    pr.y += static_cast<float>(Screen::originY());
  }
  ++stats.cameras;
  const EnvironmentSettings& env = RenderSettings::current();
  const std::shared_ptr<Material>& skyMaterial = RenderSettings::skybox();
  auto skyColor = [&](const char* property, const Color& fallback) {
    return skyMaterial && skyMaterial->HasProperty(property) ? skyMaterial->GetColor(property) : fallback;
  };

  glViewport(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), static_cast<GLsizei>(pr.width),
             static_cast<GLsizei>(pr.height));
  glScissor(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), static_cast<GLsizei>(pr.width),
            static_cast<GLsizei>(pr.height));
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
      const Color h = skyColor("_HorizonColor", env.skyHorizonColor);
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

  view_ = camera.worldToCameraMatrix();
  proj_ = camera.projectionMatrix();
  viewProj_ = proj_ * view_;
  const Transform& ct = camera.transform();
  cameraPos_ = ct.position();
  cameraRight_ = ct.right();
  cameraUp_ = ct.up();
  // Frustum planes (a, b, c, d), inside when a x + b y + c z + d >= 0.
  const Matrix4x4& m = viewProj_;
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float s = (i % 2 == 0) ? 1.0f : -1.0f;
    float len = 0;
    for (int c = 0; c < 4; ++c) {
      frustum_[i][c] = m(3, c) + s * m(row, c);
      if (c < 3) len += frustum_[i][c] * frustum_[i][c];
    }
    len = std::sqrt(std::max(len, 1e-20f));
    for (float& v : frustum_[i]) v /= len;
  }
  auto sphereVisible = [&](const Vector3G& c, float r) {
    for (const auto& p : frustum_) {
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    }
    return true;
  };
  auto boxVisible = [&](const BoundsG& b) {
    const Vector3G c = b.center(), e = b.extents();
    for (const auto& p : frustum_) {
      const float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
      const float r = std::abs(p[0]) * e.x + std::abs(p[1]) * e.y + std::abs(p[2]) * e.z;
      if (d + r < 0) return false;
    }
    return true;
  };

  // Point and spot lights in view, nearest first.
  cameraLights_.clear();
  for (Light* l : pointLights_) {
    if (sphereVisible(l->transform().position(), l->range)) cameraLights_.push_back(l);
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
  for (int v = 0; v < kLitVariants; ++v) SetCameraUniforms(lit_[v], litU_[v], true);
  SetCameraUniforms(unlit_, unlitU_, false);

  opaque_.clear();
  transparent_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (!LayerVisible(camera.cullingMask, item.layer)) continue;
    if (!boxVisible(item.bounds)) {
      ++stats.renderersCulled;
      continue;
    }
    ++stats.renderersDrawn;
    SelectLights(item);
    const int litProgram = 1 + LitVariantFor(item.lightCount);
    const float distance = Vector3G::SqrDistance(item.bounds.center(), cameraPos_);
    const auto& materials = item.renderer->sharedMaterials();
    const int subMeshes = item.renderer->mesh()->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
      const Material* mat = nullptr;
      if (!materials.empty()) mat = materials[std::min<size_t>(s, materials.size() - 1)].get();
      if (mat == nullptr) mat = MaterialLibrary::Default().get();
      DrawCall dc{static_cast<int>(i), s, mat, distance, mat->unlit() ? 0 : litProgram};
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

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawList(opaque_, false, stats);

  if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky();

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawList(transparent_, true, stats);
  DrawParticles(camera.cullingMask, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void FrameRenderer::SetCameraUniforms(const ShaderProgram& program, const SurfaceUniforms& u, bool lit) {
  const EnvironmentSettings& env = RenderSettings::current();
  program.Use();
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj_.data());
  glUniform3f(u.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
  glUniform4f(u.fog, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? env.fogDensity : 0.0f);
  if (!lit) return;
  SetColor3(u.ambientSky, env.ambientSkyColor, env.ambientIntensity);
  SetColor3(u.ambientGround, env.ambientGroundColor, env.ambientIntensity);
  if (sun_ != nullptr) {
    const Vector3G toSun = -sun_->transform().forward();
    glUniform3f(u.sunDir, toSun.x, toSun.y, toSun.z);
    SetColor3(u.sunColor, sun_->color, sun_->intensity);
  } else {
    glUniform3f(u.sunDir, 0, 1, 0);
    glUniform3f(u.sunColor, 0, 0, 0);
  }
}

int FrameRenderer::LitVariantFor(int lights) {
  for (int v = 0; v < kLitVariants; ++v) {
    if (lights <= kPointSlots[v]) return v;
  }
  return kLitVariants - 1;
}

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
  const EnvironmentSettings& env = RenderSettings::current();
  const ShaderProgram* program = nullptr;
  const SurfaceUniforms* u = nullptr;
  const Material* lastMaterial = nullptr;
  int lastItem = -1;
  bool cull = true;
  glEnable(GL_CULL_FACE);
  for (const DrawCall& dc : list) {
    Item& item = items_[dc.item];
    Mesh* mesh = item.renderer->mesh().get();
    const SubMesh sm = mesh->subMesh(dc.subMesh);
    if (sm.indexCount == 0 || !mesh->Bind()) continue;
    const Material& mat = *dc.material;
    const bool lit = dc.program > 0;
    const ShaderProgram* want = lit ? &lit_[dc.program - 1] : &unlit_;
    if (want != program) {
      program = want;
      u = lit ? &litU_[dc.program - 1] : &unlitU_;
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
      if (mat.mainTexture) {
        mat.mainTexture->Bind(0);
        glUniform1i(u->useTexture, 1);
      } else {
        glUniform1i(u->useTexture, 0);
      }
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
      const int slots = lit ? kPointSlots[dc.program - 1] : 0;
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

void FrameRenderer::BuildSkyGeometry() {
  // Dome rings, denser near the horizon where the gradient changes fastest.
  const float elevations[] = {-90, -30, -12, -5, -1.5f, 0, 2, 5, 9, 15, 24, 36, 52, 70, 90};
  const int segments = 32;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  const int rings = static_cast<int>(std::size(elevations));
  for (int r = 0; r < rings; ++r) {
    const float e = elevations[r] * kDegToRad;
    for (int k = 0; k <= segments; ++k) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(k) / segments;
      vertices.insert(vertices.end(), {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)});
    }
  }
  for (int r = 0; r + 1 < rings; ++r) {
    for (int k = 0; k < segments; ++k) {
      const uint32_t a = r * (segments + 1) + k, b = a + 1, c = a + segments + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  domeIndexCount_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &domeVao_);
  glGenBuffers(1, &domeVbo_);
  glGenBuffers(1, &domeIbo_);
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  // Stars: fixed points over the upper sky, from a fixed hash so every run
  // shows the same sky.
  std::vector<float> stars;
  uint32_t h = 0x2545F491u;
  auto next = [&h] {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    return static_cast<float>(h >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 900; ++i) {
    const float y = next();
    const float a = next() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float b = next();
    stars.insert(stars.end(), {r * std::cos(a), y, r * std::sin(a), 0.35f + 0.65f * b * b});
  }
  starCount_ = 900;
  glGenVertexArrays(1, &starVao_);
  glGenBuffers(1, &starVbo_);
  glBindVertexArray(starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glBindVertexArray(0);
}

void FrameRenderer::DrawSky() {
  const EnvironmentSettings& env = RenderSettings::current();
  const std::shared_ptr<Material>& m = RenderSettings::skybox();
  auto color = [&](const char* property, const Color& fallback) {
    return m && m->HasProperty(property) ? m->GetColor(property) : fallback;
  };
  const float rotation = (m && m->HasProperty("_Rotation") ? m->GetFloat("_Rotation") : env.skyRotation) * kDegToRad;
  // The sky turns with the camera but never moves with it.
  Matrix4x4 viewRot = view_;
  viewRot(0, 3) = viewRot(1, 3) = viewRot(2, 3) = 0;
  const Matrix4x4 viewRotProj = proj_ * viewRot;
  Vector3G toSun(0, 1, 0);
  Color sunColor = Color::Black();
  float sunK = 0;
  if (sun_ != nullptr) {
    toSun = -sun_->transform().forward();
    sunColor = sun_->color;
    sunK = std::min(sun_->intensity, 1.0f) * (env.starIntensity > 0 ? 1.2f : 1.0f);
  }

  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniformMatrix4fv(skyViewRotProj_, 1, GL_FALSE, viewRotProj.data());
  SetColor3(skyZenith_, color("_TopColor", env.skyZenithColor));
  SetColor3(skyHorizon_, color("_HorizonColor", env.skyHorizonColor));
  SetColor3(skyGround_, color("_BottomColor", env.skyGroundColor));
  glUniform3f(skySunDir_, toSun.x, toSun.y, toSun.z);
  SetColor3(skySunColor_, sunColor, sunK);
  glBindVertexArray(domeVao_);
  glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  if (env.starIntensity > 0) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float rot[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    stars_.Use();
    glUniformMatrix4fv(starViewRotProj_, 1, GL_FALSE, viewRotProj.data());
    glUniformMatrix3fv(starRotation_, 1, GL_FALSE, rot);
    glUniform1f(starStars_, env.starIntensity);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(starVao_);
    glDrawArrays(GL_POINTS, 0, starCount_);
    glDisable(GL_PROGRAM_POINT_SIZE);
  }
  if (sun_ != nullptr && toSun.y > -0.2f) {
    // The billboard spans the glow; the disc is sunSize degrees across it.
    const float size = std::tan(std::clamp(env.sunSize, 0.05f, 30.0f) * 4.0f * kDegToRad);
    sunProgram_.Use();
    glUniformMatrix4fv(sunViewRotProj_, 1, GL_FALSE, viewRotProj.data());
    glUniform3f(sunDir_, toSun.x, toSun.y, toSun.z);
    glUniform1f(sunSize_, size);
    glUniform1f(sunDisc_, 0.25f);
    SetColor3(sunColor_, sunColor, sunK);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void FrameRenderer::DrawParticles(uint32_t cullingMask, RenderStats& stats) {
  if (particleRanges_.empty()) return;
  const EnvironmentSettings& env = RenderSettings::current();
  std::vector<ParticleRange*> visible;
  for (ParticleRange& r : particleRanges_) {
    if (!LayerVisible(cullingMask, r.layer)) continue;
    r.sortDistance = Vector3G::SqrDistance(r.system->transform().position(), cameraPos_);
    visible.push_back(&r);
  }
  std::sort(visible.begin(), visible.end(), [](const ParticleRange* a, const ParticleRange* b) {
    if (a->system->sortingOrder != b->system->sortingOrder) return a->system->sortingOrder < b->system->sortingOrder;
    return a->sortDistance > b->sortDistance;
  });
  particle_.Use();
  glUniformMatrix4fv(partViewProj_, 1, GL_FALSE, viewProj_.data());
  glUniform3f(partRight_, cameraRight_.x, cameraRight_.y, cameraRight_.z);
  glUniform3f(partUp_, cameraUp_.x, cameraUp_.y, cameraUp_.z);
  glUniform3f(partCameraPos_, cameraPos_.x, cameraPos_.y, cameraPos_.z);
  glUniform4f(partFog_, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? env.fogDensity : 0.0f);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  for (const ParticleRange* r : visible) {
    const bool additive = r->system->blend == BlendMode::Additive;
    glBlendFunc(additive ? GL_ONE : GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(partAdditive_, additive ? 1 : 0);
    Texture* tex = r->system->texture ? r->system->texture.get() : dot_.get();
    tex->Bind(0);
    glDrawElements(GL_TRIANGLES, r->count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r->first) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.particles += r->count;
  }
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
