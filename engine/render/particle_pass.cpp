/*
 * Turns live particles and lamp halos into quads in one shared vertex buffer, then draws that
 * buffer by ranges. Build runs once a frame: it refills vertices_ and ranges_ from the enabled
 * systems and the lights, uploads the vertices and grows the index buffer when needed. Draw then
 * runs per camera on those ranges, filtering, sorting and drawing them. Init must succeed first,
 * and WarmUp overwrites the same state, so it must not come between a frame's Build and its Draws.
 */
#include "engine/render/particle_pass.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Glows go on "TransparentFX", which map cameras leave out.
constexpr int kGlowLayer = 1;

// The range test comes first because shifting the mask by a negative amount, or by 32 or more, is
// undefined; such a layer counts as hidden.
bool LayerVisible(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace

bool ParticlePass::Init(std::string* error) {
  // Room for a busy frame's particles up front (seven floats for each of a quad's four corners).
  ranges_.reserve(kRangesRoom);
  visible_.reserve(kRangesRoom);
  vertices_.reserve(kQuadsRoom * 4 * 7);
  if (!program_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, "", error)) return false;
  viewProj_ = program_.Uniform("uViewProj");
  right_ = program_.Uniform("uCameraRight");
  up_ = program_.Uniform("uCameraUp");
  tex_ = program_.Uniform("uMainTex");
  cameraPos_ = program_.Uniform("uCameraPos");
  fog_ = program_.Uniform("uFog");
  additive_ = program_.Uniform("uAdditive");
  program_.Use();
  glUniform1i(tex_, 0);
  glUseProgram(0);
  buffers_.Create();
  // That is 28 bytes a vertex, with attributes at byte offsets 0, 12 and 24; AddQuad must write
  // its seven values in this order.
  const GLsizei stride = 7 * sizeof(float);  // centre xyz, corner xy + size, colour packed as 4 bytes
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // The vertex array records this binding, so it is made before the array is unbound; Build and
  // Draw then get the index buffer back by binding vao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_.ibo);
  glBindVertexArray(0);
  dot_ = TextureLibrary::Get("builtin:particle");
  return true;
}

void ParticlePass::AddQuad(const Vector3G& pos, float size, const float color[4]) {
  uint8_t bytes[4];
  // Clamped before the cast, which is undefined for values outside a byte's range; the fraction is
  // cut, so 0.5 becomes 127.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(std::clamp(color[i], 0.0f, 1.0f) * 255.0f);
  float packed;
  std::memcpy(&packed, bytes, 4);
  // Counter-clockwise from the lower left; the index pattern in Build and WarmUp relies on this
  // order.
  static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& corner : corners) {
    vertices_.insert(vertices_.end(), {pos.x, pos.y, pos.z, corner[0], corner[1], size, packed});
  }
  ++quads_;
}

void ParticlePass::Build(Engine& engine, const std::vector<Light*>& lights) {
  ranges_.clear();
  vertices_.clear();
  quads_ = 0;
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->particles().empty() || &ps->gameObject()->engine() != &engine) continue;
    const bool local = ps->simulationSpace == ParticleSpace::Local;
    const Transform& t = ps->transform();
    // `first` is the quad count so far, so the range covers just what the loop below adds. The
    // system sorts as a whole by its transform's position; its particles are not sorted among
    // themselves. The texture pointer does not own the texture.
    Range range{quads_, 0, ps->gameObject()->layer(), ps->sortingOrder, ps->blend == BlendMode::Additive, false,
                ps->texture ? ps->texture.get() : dot_.get(), t.position(), 0.0f};
    for (const Particle& p : ps->particles()) {
      const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // endColor multiplies the particle's own colour rather than replacing it, and endSize works
      // the same way: size 2 with endSize 3 is 4 at half life.
      const Color tint = Color::LerpUnclamped(Color::White(), ps->endColor, k);
      const float c[4] = {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
      const float size = p.size * (1.0f + (ps->endSize - 1.0f) * k);
      // An alpha this low would be cut to a zero byte anyway (0.002 * 255 is 0.51).
      if (size <= 0 || c[3] <= 0.002f) continue;
      AddQuad(local ? t.TransformPoint(p.position) : p.position, size, c);
      ++range.count;
    }
    if (range.count > 0) ranges_.push_back(range);
  }
  BuildGlows(lights);
  if (quads_ == 0) return;
  glBindVertexArray(buffers_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  // Indices depend only on the quad number, so they are rebuilt only on growth, which at least
  // doubles the room: 2049 quads after 2048 gives 4096. Quad 1 owns vertices 4 to 7 and becomes
  // triangles 4, 6, 5 and 4, 7, 6.
  if (quads_ > capacity_) {
    capacity_ = std::max({quads_, capacity_ * 2, static_cast<int>(kQuadsRoom)});
    indices_.clear();
    indices_.reserve(static_cast<size_t>(capacity_) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(capacity_); ++q) {
      const uint32_t b = q * 4;
      indices_.insert(indices_.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

void ParticlePass::BuildGlows(const std::vector<Light*>& lights) {
  // The halos share one range: additive colours give the same sum in any order, so they need no
  // sorting among themselves. Against other ranges it sorts as if it stood at the world origin.
  Range range{quads_, 0, kGlowLayer, 0, true, true, dot_.get(), Vector3G::zero, 0.0f};
  for (const Light* l : lights) {
    // A halo the size of a lamp's head: larger for far-reaching lights, a
    // little dimmer for spots, whose light goes one way.
    const bool spot = l->type == LightType::Spot;
    // At range 10 a point light gets 1.6, while a spot's 0.5 is raised to 0.8.
    const float size = std::clamp(l->range * (spot ? 0.05f : 0.16f), 0.8f, 4.5f);
    const float k = std::min(l->intensity, 2.0f) * (spot ? 0.6f : 0.9f);
    const float c[4] = {l->color.r * k, l->color.g * k, l->color.b * k, 1.0f};
    AddQuad(l->transform().position(), size, c);
    ++range.count;
  }
  if (range.count > 0) ranges_.push_back(range);
}

void ParticlePass::Draw(const Matrix4x4& viewProj, const Vector3G& cameraPos, const Vector3G& cameraRight,
                        const Vector3G& cameraUp, uint32_t cullingMask, RenderStats& stats) {
  if (ranges_.empty()) return;
  const EnvironmentSettings& env = RenderSettings::current();
  visible_.clear();
  for (Range& r : ranges_) {
    if (!LayerVisible(cullingMask, r.layer)) continue;
    // Overwritten for each camera. The squared distance gives the same order as the distance
    // without a root.
    r.sortDistance = Vector3G::SqrDistance(r.position, cameraPos);
    visible_.push_back(&r);
  }
  if (visible_.empty()) return;
  // sortingOrder wins over distance; within one order the farthest goes first, so nearer quads
  // blend over it.
  std::sort(visible_.begin(), visible_.end(), [](const Range* a, const Range* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sortDistance > b->sortDistance;
  });
  program_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.data());
  glUniform3f(right_, cameraRight.x, cameraRight.y, cameraRight.z);
  glUniform3f(up_, cameraUp.x, cameraUp.y, cameraUp.z);
  glUniform3f(cameraPos_, cameraPos.x, cameraPos.y, cameraPos.z);
  glUniform4f(fog_, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? env.fogDensity : 0.0f);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(buffers_.vao);
  for (const Range* r : visible_) {
    glBlendFunc(r->additive ? GL_ONE : GL_SRC_ALPHA, r->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(additive_, r->additive ? 1 : 0);
    r->texture->Bind(0);
    glDrawElements(GL_TRIANGLES, r->count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r->first) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    if (!r->glow) stats.particles += r->count;
  }
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

void ParticlePass::WarmUp(bool additive) {
  ranges_.clear();
  vertices_.clear();
  quads_ = 0;
  const float white[4] = {1, 1, 1, 1};
  // Identity view: a quad of size 4 round the origin covers the viewport.
  AddQuad(Vector3G(0, 0, 0.5f), 4.0f, white);
  ranges_.push_back({0, 1, 0, 0, additive, false, dot_.get(), Vector3G::zero, 0.0f});
  glBindVertexArray(buffers_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  if (capacity_ < 1) {
    capacity_ = 1;
    indices_ = {0, 2, 1, 0, 3, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  RenderStats unused;
  // Goes through the real Draw so the same program and blend state are used; the all-ones mask
  // lets layer 0 through, and the counts are thrown away.
  Draw(Matrix4x4::Identity(), Vector3G(0, 0, -1), Vector3G(1, 0, 0), Vector3G(0, 1, 0), ~0u, unused);
  ranges_.clear();
  quads_ = 0;
}

}  // namespace engine
