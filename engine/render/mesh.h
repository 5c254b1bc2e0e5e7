#pragma once
// A triangle mesh built at run time: positions, normals, uvs, vertex colours
// and indices, split into sub-meshes (one material each). The CPU arrays are
// the truth; the GPU copy is made lazily at the first draw and again after
// MarkChanged().
//
// Winding: a triangle (a, b, c) faces the side its normal cross(b - a, c - a)
// points to, which is clockwise as seen from the front in this left-handed
// frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "math/boundsg.h"
#include "math/vector3g.h"

namespace engine {

struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh {
public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3G> positions;
  std::vector<Vector3G> normals;  // empty: computed at MarkChanged (smooth over shared vertices)
  std::vector<Vector2> uvs;       // empty: zeros
  std::vector<Color> colors;      // empty: white
  // Empty: none. Per vertex, 0..1: how much of its colour shows at full
  // strength whatever the light (a lamp, a lit sign), so a car's lamps glow
  // at night in the same draw as its body.
  std::vector<float> glow;
  std::vector<uint32_t> indices;
  // Empty: one sub-mesh with every index.
  std::vector<SubMesh> subMeshes;

  // Call after editing the arrays: fills missing normals, recomputes the
  // bounds and schedules a new upload.
  void MarkChanged();

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int index) const;
  // Local bounds, as of the last MarkChanged.
  const BoundsG& bounds() const { return bounds_; }

  // Area-weighted normals over shared vertices (smooth shading).
  void RecalculateNormals();
  void RecalculateBounds();
  // Empty when the arrays agree and every index is in range.
  std::string Validate() const;

  // ---- GPU side (renderer only) ----
  // Uploads when needed; false when the mesh is empty or invalid.
  bool Bind();
  uint64_t version() const { return version_; }

private:
  void ReleaseGpu();

  BoundsG bounds_;
  uint64_t version_ = 1;
  // GPU copy
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint32_t gpuGeneration_ = 0;
  uint64_t gpuVersion_ = 0;
  bool invalidReported_ = false;
};

}  // namespace engine
