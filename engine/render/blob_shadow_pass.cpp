#include "engine/render/blob_shadow_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_sources.h"

namespace engine {
namespace {

// A lone renderer casts when it is prop-sized: no side longer than this...
constexpr float kPropMaxSide = 7.0f;
// ...and not flat (markings, decals, hand-made shadows).
constexpr float kMinHeight = 0.3f;
// A group wider than this is scenery, not a caster.
constexpr float kGroupMaxSide = 16.0f;
// Casters whose bottom is this close above the ground sit on what is under
// them (a kerb, a pavement); higher ones throw their shadow to the ground,
// fading out by kFadeHeight.
constexpr float kRestingHeight = 0.7f;
constexpr float kFadeHeight = 25.0f;
constexpr float kLift = 0.05f;           // above the surface, against z-fighting
constexpr float kLoneStrength = 0.45f;   // props' shadows are lighter

bool OpaqueFirstMaterial(const MeshRenderer& r) {
  const auto& mats = r.sharedMaterials();
  if (mats.empty() || !mats.front()) return true;
  return mats.front()->blend == BlendMode::Opaque;
}

}  // namespace

bool BlobShadowPass::Init(std::string* error) {
  // Room for a busy road up front (six floats for each of a blob's four corners).
  groups_.reserve(kBlobsRoom);
  blobs_.reserve(kBlobsRoom);
  vertices_.reserve(kBlobsRoom * 4 * 6);
  if (!program_.Build("blob shadows", shaders::kBlobShadowVertex, shaders::kBlobShadowFragment, "", error)) {
    return false;
  }
  viewProj_ = program_.Uniform("uViewProj");
  cameraPos_ = program_.Uniform("uCameraPos");
  fog_ = program_.Uniform("uFog");
  buffers_.Create();
  const GLsizei stride = 6 * sizeof(float);  // position xyz, ellipse coordinates xy, strength
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_.ibo);
  glBindVertexArray(0);
  return true;
}

GameObject* BlobShadowPass::GroupRoot(GameObject* object) {
  const BlobShadow::RootTest test = BlobShadow::rootTest();
  for (GameObject* o = object; o != nullptr; o = o->parent()) {
    if (o->GetComponent<BlobShadow>() != nullptr) return o;
    if (test != nullptr && test(*o)) return o;
  }
  return nullptr;
}

bool BlobShadowPass::LoneCaster(const BoundsG& b) {
  const Vector3G size = b.size();
  return size.y >= kMinHeight && size.x <= kPropMaxSide && size.z <= kPropMaxSide && size.x > 0.05f &&
         size.z > 0.05f;
}

void BlobShadowPass::Begin() { groups_.clear(); }

void BlobShadowPass::Add(const MeshRenderer& renderer, const BoundsG& bounds, int layer) {
  if (!renderer.castShadows || !OpaqueFirstMaterial(renderer)) return;
  GameObject* root = GroupRoot(renderer.gameObject());
  if (root == nullptr) {
    if (LoneCaster(bounds)) groups_.push_back({nullptr, bounds, layer, kLoneStrength, 1.15f});
    return;
  }
  for (Group& g : groups_) {
    if (g.root == root) {
      g.bounds.min = Vector3G(std::min(g.bounds.min.x, bounds.min.x), std::min(g.bounds.min.y, bounds.min.y),
                              std::min(g.bounds.min.z, bounds.min.z));
      g.bounds.max = Vector3G(std::max(g.bounds.max.x, bounds.max.x), std::max(g.bounds.max.y, bounds.max.y),
                              std::max(g.bounds.max.z, bounds.max.z));
      return;
    }
  }
  const BlobShadow* settings = root->GetComponent<BlobShadow>();
  groups_.push_back({root, bounds, root->layer(), settings != nullptr ? settings->strength : 0.6f,
                     settings != nullptr ? settings->spread : 1.15f});
}

void BlobShadowPass::End(float groundHeight) {
  blobs_.clear();
  layersPresent_ = 0;
  for (const Group& g : groups_) {
    const Vector3G size = g.bounds.size();

    if (size.x > kGroupMaxSide || size.z > kGroupMaxSide) continue;
    const float bottom = g.bounds.min.y;
    const float height = bottom - groundHeight;
    // Wheels sink a little into the road: the shadow lies on it, not under.
    float y = std::max(bottom, groundHeight);
    float strength = g.strength;
    float grow = 1.0f;
    if (height > kRestingHeight) {
      y = groundHeight;
      const float k = std::clamp((height - kRestingHeight) / kFadeHeight, 0.0f, 1.0f);
      strength *= 1.0f - k;
      grow += k;
    }
    if (strength <= 0.01f) continue;
    const Vector3G c = g.bounds.center();
    blobs_.push_back({c.x, y + kLift, c.z, (size.x * 0.5f * g.spread + 0.15f) * grow,
                      (size.z * 0.5f * g.spread + 0.15f) * grow, std::clamp(strength, 0.0f, 1.0f), g.layer});
    if (g.layer >= 0 && g.layer < 32) layersPresent_ |= 1u << g.layer;
  }
  // Layers together, so a camera draws its blobs as one run.
  std::sort(blobs_.begin(), blobs_.end(), [](const Blob& a, const Blob& b) { return a.layer < b.layer; });
  if (blobs_.empty() || !buffers_.made()) return;
  vertices_.clear();
  static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Blob& b : blobs_) {
    for (const auto& k : corners) {
      vertices_.insert(vertices_.end(), {b.x + k[0] * b.rx, b.y, b.z + k[1] * b.rz, k[0], k[1], b.strength});
    }
  }
  const int count = static_cast<int>(blobs_.size());
  glBindVertexArray(buffers_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  if (count > indexCapacity_) {
    indexCapacity_ = std::max({count, indexCapacity_ * 2, static_cast<int>(kBlobsRoom)});
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(indexCapacity_) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(indexCapacity_); ++q) {
      const uint32_t v = q * 4;
      indices.insert(indices.end(), {v, v + 2, v + 1, v, v + 3, v + 2});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

int BlobShadowPass::Draw(const Matrix4x4& viewProj, const Vector3G& cameraPos, uint32_t cullingMask,
                         float fogDensity) {
  if (blobs_.empty() || (layersPresent_ & cullingMask) == 0) return 0;
  // The run of blobs on layers this camera shows (they are sorted by layer);
  // blobs of hidden layers in between are rare and drawn with it.
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(blobs_.size()); ++i) {
    const int layer = blobs_[i].layer;
    if (layer < 0 || layer >= 32 || ((cullingMask >> layer) & 1u) == 0) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return 0;
  program_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.data());
  glUniform3f(cameraPos_, cameraPos.x, cameraPos.y, cameraPos.z);
  glUniform1f(fog_, fogDensity);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // the ground, darkened
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(buffers_.vao);
  glDrawElements(GL_TRIANGLES, (last - first + 1) * 6, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(uint32_t)));
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

void BlobShadowPass::WarmUp() {
  // A blob lies flat (x, z); this view stands it up, z becoming y and y the
  // depth, so it covers the viewport.
  Matrix4x4 standUp = Matrix4x4::Identity();
  standUp(1, 1) = 0;
  standUp(1, 2) = 1;
  standUp(2, 1) = 1;
  standUp(2, 2) = 0;
  groups_.clear();
  blobs_.assign(1, Blob{0, 0.5f, 0, 2.0f, 2.0f, 1.0f, 0});
  layersPresent_ = 1u;
  vertices_.clear();
  static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& k : corners) vertices_.insert(vertices_.end(), {k[0] * 2.0f, 0.5f, k[1] * 2.0f, k[0], k[1], 1.0f});
  glBindVertexArray(buffers_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  if (indexCapacity_ < 1) {
    indexCapacity_ = 1;
    const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  Draw(standUp, Vector3G(0, 0.5f, -1), ~0u, 0.0f);
  blobs_.clear();
  layersPresent_ = 0;
}

}  // namespace engine
