/*
 * Keeps a mesh's editable CPU arrays and, on demand, packs them into one interleaved GL vertex
 * buffer. MarkChanged fills in missing normals, refreshes the bounds and raises version_. Bind
 * compares that version and the context generation with those of its last upload, so edits and a
 * new context both lead to a fresh upload at the next draw. Validate stands between the arrays and
 * the GPU, and a mesh it rejects is not looked at again until one of the two numbers changes.
 * Arrays edited without MarkChanged therefore go on drawing as they were.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/log.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

// Interleaved vertex as the shaders read it (locations 0..4).
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  uint8_t glow[4];  // the first one read
};
// 12 + 12 + 8 + 4 + 4 bytes, with no padding. A field added here also needs its attribute pointer
// in Bind and its location in the shaders.
static_assert(sizeof(GpuVertex) == 40);

// Clamping comes first, so a colour of 1.2 becomes 255 rather than wrapping around; 0.5 gives
// 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Mesh::~Mesh() { ReleaseGpu(); }

// The GL handles are left at zero: two meshes holding the same ones would both delete them. The
// copy makes its own at its first Bind.
Mesh::Mesh(const Mesh& other)
    : name(other.name), positions(other.positions), normals(other.normals), uvs(other.uvs), colors(other.colors),
      glow(other.glow), indices(other.indices), subMeshes(other.subMeshes), bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  positions = other.positions;
  normals = other.normals;
  uvs = other.uvs;
  colors = other.colors;
  glow = other.glow;
  indices = other.indices;
  subMeshes = other.subMeshes;
  bounds_ = other.bounds_;
  // This mesh keeps its own GL objects for now; the raised version makes the next Bind replace
  // them.
  ++version_;
  return *this;
}

void Mesh::MarkChanged() {
  // Normals are kept when the counts agree. After moving vertices without adding any, clear the
  // normals or call RecalculateNormals, or the old shading stays.
  if (normals.size() != positions.size()) RecalculateNormals();
  RecalculateBounds();
  ++version_;
  invalidReported_ = false;
}

SubMesh Mesh::subMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  // An index out of range gives an empty range, so nothing is drawn for it.
  if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[index];
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3G(0, 0, 0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // MarkChanged comes here before Validate has seen the indices, so bad ones must be skipped,
    // not followed.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Unnormalised cross product: larger triangles weigh more.
    const Vector3G n = Vector3G::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] = normals[a] + n;
    normals[b] = normals[b] + n;
    normals[c] = normals[c] + n;
  }
  for (Vector3G& n : normals) {
    const float len = n.magnitude();
    // A vertex in no triangle, or only in ones without area, has no sum to normalise and gets
    // straight up.
    n = len > 1e-12f ? n / len : Vector3G(0, 1, 0);
  }
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = BoundsG();
    return;
  }
  Vector3G lo = positions[0], hi = positions[0];
  for (const Vector3G& p : positions) {
    lo = Vector3G::Min(lo, p);
    hi = Vector3G::Max(hi, p);
  }
  bounds_.min = lo;
  bounds_.max = hi;
}

std::string Mesh::Validate() const {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return "normals and positions differ in count";
  if (!uvs.empty() && uvs.size() != n) return "uvs and positions differ in count";
  if (!colors.empty() && colors.size() != n) return "colours and positions differ in count";
  if (!glow.empty() && glow.size() != n) return "glow and positions differ in count";
  if (indices.size() % 3 != 0) return "the index count is not a multiple of 3";
  for (uint32_t i : indices) {
    if (i >= n) return "index " + std::to_string(i) + " is out of range";
  }
  for (const SubMesh& s : subMeshes) {
    // Widened before adding: in 32 bits a huge start plus its count could wrap to a small number
    // and pass.
    if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) return "a sub-mesh runs past the indices";
  }
  return {};
}

void Mesh::ReleaseGpu() {
  // Handles from another context are just forgotten, as their numbers may now belong to something
  // else.
  if (gpuGeneration_ != 0 && gpuGeneration_ == gl::ContextGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  gpuGeneration_ = 0;
  gpuVersion_ = 0;
}

bool Mesh::Bind() {
  if (!gl::HasContext()) return false;
  if (gpuGeneration_ == gl::ContextGeneration() && gpuVersion_ == version_) {
    // No vertex array at a matching version means the last try failed, so it is not repeated at
    // each draw.
    if (vao_ == 0) return false;
    glBindVertexArray(vao_);
    return true;
  }
  ReleaseGpu();
  // Recorded before the checks below, so that a failure is remembered too.
  gpuGeneration_ = gl::ContextGeneration();
  gpuVersion_ = version_;
  if (positions.empty() || indices.empty()) return false;
  const std::string problem = Validate();
  if (!problem.empty()) {
    if (!invalidReported_) Log::Error("Mesh '" + name + "' not drawn: " + problem);
    invalidReported_ = true;
    return false;
  }

  // Kept between uploads (only the GL thread uploads): a mesh made while
  // playing (a car taken from the pool) costs no allocation here.
  static std::vector<GpuVertex> vertices;
  vertices.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    GpuVertex& v = vertices[i];
    v.position[0] = positions[i].x;
    v.position[1] = positions[i].y;
    v.position[2] = positions[i].z;
    const Vector3G n = i < normals.size() ? normals[i] : Vector3G(0, 1, 0);
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2();
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const Color c = i < colors.size() ? colors[i] : Color::White();
    v.color[0] = ToByte(c.r);
    v.color[1] = ToByte(c.g);
    v.color[2] = ToByte(c.b);
    v.color[3] = ToByte(c.a);
    v.glow[0] = i < glow.size() ? ToByte(glow[i]) : 0;
    v.glow[1] = v.glow[2] = v.glow[3] = 0;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound by now; later draws then need the
  // vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, glow)));
  return true;
}

}  // namespace engine
