/*
 * Makes basic shapes and joins meshes into larger ones. The shape functions write corners and
 * triangles through a Writer, which settles the winding, and end with MarkChanged so that the
 * result is ready to draw. The combining half works differently: Add appends transformed parts to
 * the builder's own arrays, with one index list per sub-mesh, and Build copies them into a mesh.
 * Since Build leaves the builder as it was, more parts can be added and built again until Clear.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends faces to a mesh, turning each so it faces the given normal: the
// shapes below state where a face looks and never worry about winding.
struct Writer {
  Mesh& mesh;
  // Given to vertices as they are written, so changing it between faces colours them differently.
  Color color;

  // The four arrays grow together, which keeps their counts equal as Mesh::Validate demands.
  uint32_t Vertex(const Vector3G& p, const Vector3G& n, Vector2 uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.uvs.push_back(uv);
    mesh.colors.push_back(color);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3G& facing) {
    const Vector3G& pa = mesh.positions[a];
    const Vector3G n = Vector3G::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); asked to face up,
    // the dot product is -1 and b and c trade places.
    if (Vector3G::Dot(n, facing) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // A flat face of three corners.
  void FlatTriangle(const Vector3G& a, const Vector3G& b, const Vector3G& c, const Vector3G& outward,
                    Vector2 ua = {}, Vector2 ub = {}, Vector2 uc = {}) {
    // The normal is the face's own, and `outward` merely picks its side, so a rough direction will
    // do. The corners are not shared with other faces, which gives the faceted look.
    Vector3G n = Vector3G::Cross(b - a, c - a).normalized();
    if (Vector3G::Dot(n, outward) < 0) n = -n;
    const uint32_t ia = Vertex(a, n, ua), ib = Vertex(b, n, ub), ic = Vertex(c, n, uc);
    Triangle(ia, ib, ic, n);
  }
  // A flat quad, corners in order around it.
  void Quad(const Vector3G& a, const Vector3G& b, const Vector3G& c, const Vector3G& d, const Vector3G& normal,
            Vector2 ua = {0, 0}, Vector2 ub = {1, 0}, Vector2 uc = {1, 1}, Vector2 ud = {0, 1}) {
    // The normal is stored as given, not worked out from the corners. The corners may run either
    // way round but must be in sequence, since the quad is cut from a to c.
    const uint32_t ia = Vertex(a, normal, ua), ib = Vertex(b, normal, ub), ic = Vertex(c, normal, uc),
                   id = Vertex(d, normal, ud);
    Triangle(ia, ib, ic, normal);
    Triangle(ia, ic, id, normal);
  }
};

Mesh Finish(Mesh m, const char* name) {
  m.name = name;
  // The shapes have already written one normal per vertex, so this keeps them and just sets the
  // bounds and version.
  m.MarkChanged();
  return m;
}

}  // namespace

Mesh MeshBuilder::Box(const Vector3G& size, const Color& color) {
  Mesh m;
  Writer w{m, color};
  const Vector3G h = size * 0.5f;
  // Each face: normal, then two in-face axes scaled to the half sizes.
  const std::array<std::array<Vector3G, 3>, 6> faces{{
      {Vector3G(1, 0, 0), Vector3G(0, 0, h.z), Vector3G(0, h.y, 0)},
      {Vector3G(-1, 0, 0), Vector3G(0, 0, -h.z), Vector3G(0, h.y, 0)},
      {Vector3G(0, 1, 0), Vector3G(h.x, 0, 0), Vector3G(0, 0, h.z)},
      {Vector3G(0, -1, 0), Vector3G(h.x, 0, 0), Vector3G(0, 0, -h.z)},
      {Vector3G(0, 0, 1), Vector3G(-h.x, 0, 0), Vector3G(0, h.y, 0)},
      {Vector3G(0, 0, -1), Vector3G(h.x, 0, 0), Vector3G(0, h.y, 0)},
  }};
  for (const auto& f : faces) {
    const Vector3G n = f[0];
    // The centre of the face. For size (2,4,6) the top one is at (0,2,0) and its corners lie 1
    // away in x and 3 in z. Faces do not share corners, so the edges stay sharp.
    const Vector3G c(n.x * h.x, n.y * h.y, n.z * h.z);
    w.Quad(c - f[1] - f[2], c + f[1] - f[2], c + f[1] + f[2], c - f[1] + f[2], n);
  }
  return Finish(std::move(m), "box");
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments, bool smooth, const Color& color) {
  // Fewer than three sides would enclose nothing.
  segments = std::max(segments, 3);
  Mesh m;
  Writer w{m, color};
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  auto ring = [&](int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3G(std::cos(a), 0, std::sin(a));
  };
  for (int i = 0; i < segments; ++i) {
    // The last side ends at ring(segments), the starting point again but with u = 1. Wrapping the
    // index to 0 here would run the whole texture backwards across that side.
    const Vector3G d0 = ring(i), d1 = ring(i + 1);
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    const Vector3G a = d0 * radius + Vector3G(0, y0, 0), b = d1 * radius + Vector3G(0, y0, 0);
    const Vector3G c = d1 * radius + Vector3G(0, y1, 0), d = d0 * radius + Vector3G(0, y1, 0);
    if (smooth) {
      const uint32_t ia = w.Vertex(a, d0, {u0, 0}), ib = w.Vertex(b, d1, {u1, 0}), ic = w.Vertex(c, d1, {u1, 1}),
                     id = w.Vertex(d, d0, {u0, 1});
      // Neighbouring sides have the same radial normals along their common edge, so the light
      // passes smoothly over it; `mid` serves just to settle the winding.
      const Vector3G mid = (d0 + d1).normalized();
      w.Triangle(ia, ib, ic, mid);
      w.Triangle(ia, ic, id, mid);
    } else {
      w.Quad(a, b, c, d, (d0 + d1).normalized(), {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
    }
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? y1 : y0;
    const Vector3G n(0, cap == 0 ? 1.0f : -1.0f, 0);
    // The caps need their own rim vertices, because their normals point along the axis and not
    // outwards.
    const uint32_t centre = w.Vertex(Vector3G(0, y, 0), n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < segments; ++i) {
      const Vector3G d = ring(i);
      w.Vertex(d * radius + Vector3G(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      // The modulo closes the fan: with 8 segments the last triangle uses rim vertices 7 and 0.
      w.Triangle(centre, first + i, first + (i + 1) % segments, n);
    }
  }
  return Finish(std::move(m), "cylinder");
}

Mesh MeshBuilder::Cone(float radius, float height, int segments, const Color& color) {
  segments = std::max(segments, 3);
  Mesh m;
  Writer w{m, color};
  const Vector3G apex(0, height * 0.5f, 0);
  const float y0 = -height * 0.5f;
  auto ring = [&](int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3G(std::cos(a) * radius, y0, std::sin(a) * radius);
  };
  for (int i = 0; i < segments; ++i) {
    const Vector3G a = ring(i), b = ring(i + 1);
    // Horizontal, from the axis to the middle of the base edge: enough to tell the outer side of
    // the slope from the inner one.
    const Vector3G outward = (a + b) * 0.5f - Vector3G(0, y0, 0);
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    // The apex takes the middle u of its side: with 4 segments the first side has 0 and 0.25 below
    // and 0.125 at the tip.
    w.FlatTriangle(a, b, apex, outward + Vector3G(0, 0.01f, 0), {u0, 0}, {u1, 0}, {(u0 + u1) * 0.5f, 1});
  }
  const Vector3G down(0, -1, 0);
  const uint32_t centre = w.Vertex(Vector3G(0, y0, 0), down, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  // One uv for the whole base, so it shows a single spot of the texture.
  for (int i = 0; i < segments; ++i) w.Vertex(ring(i), down, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) w.Triangle(centre, first + i, first + (i + 1) % segments, down);
  return Finish(std::move(m), "cone");
}

Mesh MeshBuilder::Sphere(float radius, int subdivisions, const Color& color) {
  // Each level makes four times the triangles: 20, 80, 320, 1280, then 5120 at the limit, with
  // three vertices apiece.
  subdivisions = std::clamp(subdivisions, 0, 4);
  // The golden ratio, which places the twelve corners of a regular icosahedron. They are then
  // pushed out to the unit sphere; the radius is applied at the end.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vector3G> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vector3G& p : v) p = p.normalized();
  std::vector<std::array<uint32_t, 3>> faces = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    // Midpoints made at this level, by edge. The two faces beside an edge name its ends in either
    // order, so the smaller index goes first and both find the same new vertex.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      // minmax returns references to a and b, so neither may be changed while key is in use.
      const auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).normalized());
      const uint32_t i = static_cast<uint32_t>(v.size() - 1);
      mid.emplace(key, i);
      return i;
    };
    std::vector<std::array<uint32_t, 3>> next;
    for (const auto& f : faces) {
      // Three triangles at the old corners and one in the middle, all wound like the face they
      // replace.
      const uint32_t a = midpoint(f[0], f[1]), b = midpoint(f[1], f[2]), c = midpoint(f[2], f[0]);
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    faces = std::move(next);
  }
  Mesh m;
  Writer w{m, color};
  auto uvOf = [](const Vector3G& d) {
    // Longitude and latitude as uv: +x gives (0.5, 0.5), +z gives (0.75, 0.5) and straight up has
    // v = 1. The clamp is for rounding that takes y just past 1, where asin has no answer.
    return Vector2(0.5f + std::atan2(d.z, d.x) / (2 * kPi), 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi);
  };
  for (const auto& f : faces) {
    const Vector3G a = v[f[0]], b = v[f[1]], c = v[f[2]];
    // On a sphere around the origin the sum of the corners points outwards.
    w.FlatTriangle(a * radius, b * radius, c * radius, a + b + c, uvOf(a), uvOf(b), uvOf(c));
  }
  return Finish(std::move(m), "sphere");
}

Mesh MeshBuilder::Plane(float width, float depth, int xSegments, int zSegments, const Color& color) {
  xSegments = std::max(xSegments, 1);
  zSegments = std::max(zSegments, 1);
  Mesh m;
  Writer w{m, color};
  const Vector3G up(0, 1, 0);
  for (int z = 0; z <= zSegments; ++z) {
    for (int x = 0; x <= xSegments; ++x) {
      const float u = static_cast<float>(x) / xSegments, v = static_cast<float>(z) / zSegments;
      // Cells share these vertices, which is fine on a flat sheet where all normals agree.
      w.Vertex(Vector3G((u - 0.5f) * width, 0, (v - 0.5f) * depth), up, {u, v});
    }
  }
  const uint32_t row = static_cast<uint32_t>(xSegments + 1);
  for (int z = 0; z < zSegments; ++z) {
    for (int x = 0; x < xSegments; ++x) {
      // The corners around one cell. With 2 segments in x a row has 3 vertices, so the cell at x =
      // 0, z = 1 has a = 3, b = 4, c = 7, d = 6.
      const uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
      w.Triangle(a, b, c, up);
      w.Triangle(a, c, d, up);
    }
  }
  return Finish(std::move(m), "plane");
}

Mesh MeshBuilder::Quad(float width, float height, const Color& color) {
  Mesh m;
  Writer w{m, color};
  const float hx = width * 0.5f, hy = height * 0.5f;
  // Faces -z, towards a viewer who looks along +z; u grows with x and v with y.
  w.Quad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, Vector3G(0, 0, -1));
  return Finish(std::move(m), "quad");
}

Mesh MeshBuilder::HeightField(float width, float depth, int xSegments, int zSegments,
                              const std::function<float(float, float)>& height,
                              const std::function<Color(float, float, float)>& color) {
  xSegments = std::max(xSegments, 1);
  zSegments = std::max(zSegments, 1);
  const int row = xSegments + 1;
  // Heights are taken once per grid point and kept, as up to six triangles meet at a point and
  // `height` may be costly.
  std::vector<Vector3G> grid;
  grid.reserve(static_cast<size_t>(row) * (zSegments + 1));
  for (int z = 0; z <= zSegments; ++z) {
    for (int x = 0; x <= xSegments; ++x) {
      const float px = (static_cast<float>(x) / xSegments - 0.5f) * width;
      const float pz = (static_cast<float>(z) / zSegments - 0.5f) * depth;
      // Without a height function the field is flat at 0.
      grid.emplace_back(px, height ? height(px, pz) : 0.0f, pz);
    }
  }
  Mesh m;
  Writer w{m, Color::White()};
  auto uv = [&](const Vector3G& p) { return Vector2(p.x / width + 0.5f, p.z / depth + 0.5f); };
  auto tri = [&](const Vector3G& a, const Vector3G& b, const Vector3G& c) {
    if (color) {
      const Vector3G centre = (a + b + c) / 3.0f;
      // Mind the order: x, z, then height. The height is the mean of the three corners, not what
      // height() would give at that point. Without a colour function the triangles stay white.
      w.color = color(centre.x, centre.z, centre.y);
    }
    w.FlatTriangle(a, b, c, Vector3G(0, 1, 0), uv(a), uv(b), uv(c));
  };
  for (int z = 0; z < zSegments; ++z) {
    for (int x = 0; x < xSegments; ++x) {
      const Vector3G& a = grid[z * row + x];
      const Vector3G& b = grid[z * row + x + 1];
      const Vector3G& c = grid[(z + 1) * row + x + 1];
      const Vector3G& d = grid[(z + 1) * row + x];
      // Alternate the diagonal so the facets do not all lean one way.
      if ((x + z) % 2 == 0) {
        tri(a, b, c);
        tri(a, c, d);
      } else {
        // The cut runs from b to d here, and both triangles must use it or the cell would have a
        // gap and an overlap.
        tri(a, b, d);
        tri(b, c, d);
      }
    }
  }
  return Finish(std::move(m), "heightfield");
}

Mesh MeshBuilder::Strip(const std::vector<Vector3G>& polyline, float width, float uvLength, const Vector3G& up,
                        const Color& color) {
  std::vector<Vector3G> pts;
  for (const Vector3G& p : polyline) {
    // Points closer than 0.00001 to the last one kept are dropped, since a segment without length
    // has no direction.
    if (pts.empty() || Vector3G::SqrDistance(pts.back(), p) > 1e-10f) pts.push_back(p);
  }
  Mesh m;
  m.name = "strip";
  // A single point makes no ribbon; the mesh comes back empty and Bind refuses it.
  if (pts.size() < 2) {
    m.MarkChanged();
    return m;
  }
  // Written as a negation so that NaN is caught along with zero and negative lengths.
  if (!(uvLength > 0)) uvLength = 1.0f;
  Writer w{m, color};
  const Vector3G upN = up.normalized();
  float along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The directions into and out of this point. At either end both are the one segment there is.
    const Vector3G in = i > 0 ? (pts[i] - pts[i - 1]).normalized() : (pts[1] - pts[0]).normalized();
    const Vector3G out = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).normalized() : in;
    Vector3G tangent = (in + out).normalized();
    if (tangent.sqrMagnitude() < 1e-6f) tangent = out;  // a full turn back
    // Points to the right of the direction of travel when seen from above. `up` must not run along
    // the line, or this product has no direction.
    Vector3G side = Vector3G::Cross(upN, tangent).normalized();
    const Vector3G sideOut = Vector3G::Cross(upN, out).normalized();
    // Mitre: keep the ribbon's width constant across the corner, within reason.
    const float c = Vector3G::Dot(side, sideOut);
    // On a flat path c is the cosine of half the turn: a right angle gives 0.707 and widens the
    // corner by 1.414. Sharper turns stop at 4, or the corner would shoot far out.
    const float miter = c > 0.25f ? 1.0f / c : 4.0f;
    if (i > 0) along += Vector3G::Distance(pts[i], pts[i - 1]);
    const Vector3G n = Vector3G::Cross(tangent, side).normalized();
    // Measured in distance, not in points, so the texture does not stretch on long segments: 25
    // units along with a uvLength of 10 gives v = 2.5.
    const float v = along / uvLength;
    // Left then right, so point i owns vertices 2i and 2i + 1; the index loop below relies on it.
    w.Vertex(pts[i] - side * (width * 0.5f * miter), n, {0, v});
    w.Vertex(pts[i] + side * (width * 0.5f * miter), n, {1, v});
  }
  for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
    const uint32_t l0 = i * 2, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    const Vector3G facing = m.normals[l0] + m.normals[l1];
    w.Triangle(l0, r0, r1, facing);
    w.Triangle(l0, r1, l1, facing);
  }
  m.MarkChanged();
  return m;
}

// ---- combining ----

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& t, const Color& tint, int subMesh) {
  // The whole part goes into this one sub-mesh; any sub-meshes of its own are ignored. Skipped
  // numbers become empty lists.
  subMesh = std::max(subMesh, 0);
  if (static_cast<int>(indices_.size()) <= subMesh) indices_.resize(subMesh + 1);
  // Normals go through the inverse transpose of the linear part: columns
  // (b x c, c x a, a x b) / det for columns a, b, c.
  const Vector3G a(t(0, 0), t(1, 0), t(2, 0)), b(t(0, 1), t(1, 1), t(2, 1)), c(t(0, 2), t(1, 2), t(2, 2));
  const Vector3G na = Vector3G::Cross(b, c), nb = Vector3G::Cross(c, a), nc = Vector3G::Cross(a, b);
  const float det = Vector3G::Dot(a, na);
  // The division by det is left out because the normals are normalised afterwards, so its sign is
  // all that matters. Stretching x by 2 turns the normal (1,1,0) into (1,2,0) before normalising:
  // the slope gets flatter and its normal more upright.
  const float sign = det < 0 ? -1.0f : 1.0f;
  // Taken before the part's vertices are appended, to shift its indices past those already here.
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  // Glow is stored from the first glowing part on. If none comes, the array stays empty, which a
  // mesh takes as no glow.
  if (!part.glow.empty() && !glows_) {
    glows_ = true;
    glow_.assign(positions_.size(), 0.0f);  // the parts so far do not glow
  }
  for (size_t i = 0; i < part.positions.size(); ++i) {
    positions_.push_back(t.MultiplyPoint3x4(part.positions[i]));
    const Vector3G n = i < part.normals.size() ? part.normals[i] : Vector3G(0, 1, 0);
    normals_.push_back(((na * n.x + nb * n.y + nc * n.z) * sign).normalized());
    uvs_.push_back(i < part.uvs.size() ? part.uvs[i] : Vector2());
    const Color pc = i < part.colors.size() ? part.colors[i] : Color::White();
    // The tint multiplies, alpha included, so white leaves a part as it is.
    colors_.push_back(Color(pc.r * tint.r, pc.g * tint.g, pc.b * tint.b, pc.a * tint.a));
    if (glows_) glow_.push_back(i < part.glow.size() ? part.glow[i] : 0.0f);
  }
  std::vector<uint32_t>& out = indices_[subMesh];
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    // A mirroring transform turns faces inside out unless the winding flips.
    if (det < 0) {
      out.insert(out.end(), {base + part.indices[i], base + part.indices[i + 2], base + part.indices[i + 1]});
    } else {
      out.insert(out.end(), {base + part.indices[i], base + part.indices[i + 1], base + part.indices[i + 2]});
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Vector3G& position, const QuaternionG& rotation,
                              const Vector3G& scale, const Color& tint, int subMesh) {
  return Add(part, Matrix4x4(Matrix4x4G::TRS(position, rotation, scale)), tint, subMesh);
}

// Vectors keep their capacity when cleared, so refilling the builder costs fewer allocations for
// the vertices.
void MeshBuilder::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  glow_.clear();
  glows_ = false;
  indices_.clear();
}

Mesh MeshBuilder::Build(std::string name) const {
  Mesh m(std::move(name));
  m.positions = positions_;
  m.normals = normals_;
  m.uvs = uvs_;
  m.colors = colors_;
  m.glow = glow_;
  if (indices_.size() > 1) {
    for (const auto& list : indices_) {
      // Empty lists get a range too, so that sub-mesh numbers still match those given to Add:
      // lists of 6, 0 and 3 indices become (0,6), (6,0) and (6,3).
      m.subMeshes.push_back({static_cast<uint32_t>(m.indices.size()), static_cast<uint32_t>(list.size())});
      m.indices.insert(m.indices.end(), list.begin(), list.end());
    }
  } else if (!indices_.empty()) {
    // A single list needs no sub-mesh entry, as a mesh without any counts as one with all the
    // indices.
    m.indices = indices_[0];
  }
  m.MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::BuildShared(std::string name) const {
  // Each call makes a separate mesh with its own upload; to share one, pass the pointer around.
  return std::make_shared<Mesh>(Build(std::move(name)));
}

}  // namespace engine
