#pragma once
// Meshes made in code: the low-poly primitives (flat shaded, so faces read
// clearly under one sun), a ribbon along a polyline for roads, a height field
// for terrain, and a combiner that merges parts with transforms and colours.
//
// Vehicles and buildings are built by game code from boxes and cylinders:
//
//   MeshBuilder car;
//   car.Add(MeshBuilder::Box({1.8f, 0.6f, 4.0f}), {0, 0.5f, 0}, QuaternionG::identity, Vector3G::one, body);
//   car.Add(MeshBuilder::Cylinder(0.35f, 0.3f, 10), {0.9f, 0.35f, 1.3f}, QuaternionG::Euler(0, 0, 90),
//           Vector3G::one, tyre);
//   std::shared_ptr<Mesh> mesh = car.BuildShared("car");
//
// The primitives match the usual unit sizes: a 1 m cube, a cylinder of radius
// 0.5 and height 2, a sphere of diameter 1, all centred on the origin; a
// 10 x 10 m plane facing up; a 1 x 1 quad facing -z (towards a camera that
// looks along +z).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/render/mesh.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class MeshBuilder {
public:
  // ---- primitives ----
  static Mesh Box(const Vector3G& size = Vector3G(1, 1, 1), const Color& color = Color::White());
  // Along y. `smooth` shares side normals (round look); flat facets otherwise.
  static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12, bool smooth = false,
                       const Color& color = Color::White());
  // Base at -height/2, apex at +height/2.
  static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 10, const Color& color = Color::White());
  // An icosphere: 20 * 4^subdivisions flat faces (1 gives 80).
  static Mesh Sphere(float radius = 0.5f, int subdivisions = 1, const Color& color = Color::White());
  // In the xz plane, facing up, uv 0..1 across the whole plane.
  static Mesh Plane(float width = 10.0f, float depth = 10.0f, int xSegments = 1, int zSegments = 1,
                    const Color& color = Color::White());
  // Facing -z.
  static Mesh Quad(float width = 1.0f, float height = 1.0f, const Color& color = Color::White());
  // A flat-shaded grid whose vertex heights come from `height(x, z)`; colours
  // from `color(x, z, height)` when given.
  static Mesh HeightField(float width, float depth, int xSegments, int zSegments,
                          const std::function<float(float x, float z)>& height,
                          const std::function<Color(float x, float z, float y)>& color = nullptr);
  // A ribbon of `width` centred on the polyline, facing `up`: uv.x runs 0..1
  // from left to right, uv.y is the distance along the line divided by
  // `uvLength` (metres per texture repeat). Corners are mitred. Fewer than two
  // distinct points give an empty mesh.
  static Mesh Strip(const std::vector<Vector3G>& polyline, float width, float uvLength = 1.0f,
                    const Vector3G& up = Vector3G(0, 1, 0), const Color& color = Color::White());

  // ---- combining parts ----
  // Adds a copy of `part` moved by `transform` (scale, rotation, position;
  // mirroring keeps faces outward) with its vertex colours multiplied by
  // `tint`, into sub-mesh `subMesh` of the result (one material each). The
  // part's glow comes along (see Mesh::glow).
  MeshBuilder& Add(const Mesh& part, const Matrix4x4& transform = Matrix4x4::Identity(),
                   const Color& tint = Color::White(), int subMesh = 0);
  MeshBuilder& Add(const Mesh& part, const Vector3G& position, const QuaternionG& rotation, const Vector3G& scale,
                   const Color& tint = Color::White(), int subMesh = 0);
  bool empty() const { return positions_.empty(); }
  void Clear();
  Mesh Build(std::string name = {}) const;
  std::shared_ptr<Mesh> BuildShared(std::string name = {}) const;

private:
  std::vector<Vector3G> positions_, normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<float> glow_;  // one a vertex once a part glows (glows_)
  bool glows_ = false;
  std::vector<std::vector<uint32_t>> indices_;  // per sub-mesh
};

}  // namespace engine
