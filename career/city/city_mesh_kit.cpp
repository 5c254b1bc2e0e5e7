// Merging the city's shapes into chunk meshes, and baking the night light
// into the buildings' colours.

#include "career/city/city_mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "math/matrix4x4g.h"

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;

namespace {

// A flat face from its corners (in order round it), wound to face `outward`.
void Face(Mesh& m, const std::vector<Vector3G>& corners, const Vector3G& outward) {
  // Callers may pass an outward vector of any length but zero; the roof slopes and cones rely on
  // this.
  const Vector3G n = outward.normalized();
  // Triangle indices count from the start of the whole mesh, so this face's corners begin after
  // the vertices already there.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const Vector3G& p : corners) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(Color::White());
    m.uvs.push_back({0, 0});
  }
  const uint32_t count = static_cast<uint32_t>(corners.size());
  // Fans out from the first corner, so the face must be convex: four corners give triangles 0-1-2
  // and 0-2-3. Writing the test as k + 1 < count avoids unsigned wrap-around on an empty list.
  for (uint32_t k = 1; k + 1 < count; ++k) {
    uint32_t a = base, b = base + k, c = base + k + 1;
    const Vector3G cross = Vector3G::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Swaps two corners when the triangle would face away from `outward`, so corners may be listed
    // either way round.
    if (Vector3G::Dot(cross, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
}

// The unit shapes are built on first use and then shared by every kit. Each part is a scaled,
// turned placement of one, so they must stay unchanged.
const Mesh& UnitBox() {
  static const Mesh m = MeshBuilder::Box(Vector3G(1, 1, 1));
  return m;
}

struct FacePlan {
  std::vector<Vector3G> corners;
  Vector3G outward;
};

// A mesh made of flat faces, ready to draw.
Mesh MadeOf(const std::vector<FacePlan>& faces) {
  Mesh t;
  for (const FacePlan& f : faces) {
    Face(t, f.corners, f.outward);
  }
  t.MarkChanged();
  return t;
}

// A lit window at night, 1 x 1 facing -z, shaded by its vertex colours (the
// light's colour comes as the tint): the room's light brightest under the
// ceiling and falling off to the sill, the frame's mullion and transom dark
// against it, and in the second style a blind pulled a third of the way down.
Mesh LitWindowUnit(bool blind) {
  auto quad = [](Mesh& m, float x0, float y0, float x1, float y1, float z, const Color& bottom, const Color& top) {
    Face(m, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, Vector3G(0, 0, -1));
    const size_t n = m.colors.size();
    m.colors[n - 4] = m.colors[n - 3] = bottom;
    m.colors[n - 2] = m.colors[n - 1] = top;
  };
  Mesh m;
  const Color frame(0.16f, 0.15f, 0.14f);
  quad(m, -0.5f, -0.5f, 0.5f, 0.5f, 0.0f, Color(0.58f, 0.56f, 0.54f), Color::White());
  quad(m, -0.035f, -0.5f, 0.035f, 0.5f, -0.01f, frame, frame);
  quad(m, -0.5f, 0.1f, 0.5f, 0.16f, -0.01f, frame, frame);
  if (blind) quad(m, -0.5f, 0.18f, 0.5f, 0.5f, -0.005f, Color(0.5f, 0.45f, 0.4f), Color(0.42f, 0.38f, 0.34f));
  m.MarkChanged();
  return m;
}

// A box without its bottom face, for things that stand on something.
const Mesh& UnitStandingBox() {
  constexpr float h = 0.5f;
  static const Mesh m = MadeOf({
      {{{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, Vector3G(0, 1, 0)},
      {{{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, Vector3G(0, 0, -1)},
      {{{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, Vector3G(0, 0, 1)},
      {{{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, Vector3G(-1, 0, 0)},
      {{{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}}, Vector3G(1, 0, 0)},
  });
  return m;
}

const Mesh& UnitTop() {
  static const Mesh m = MadeOf({{{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, Vector3G(0, 1, 0)}});
  return m;
}

// Faces -z, 1 x 1.
const Mesh& UnitPanel() {
  static const Mesh m =
      MadeOf({{{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, Vector3G(0, 0, -1)}});
  return m;
}

// Eaves at y = 0 across z = -0.5..0.5, ridge at y = 1 along x.
const Mesh& UnitGableSlopes() {
  // The outward vectors are true normals of the unit slopes: a slope rises by (0, 1, 0.5), and its
  // dot product with (0, 0.5, -1) is 0.5 - 0.5 = 0.
  static const Mesh m = MadeOf({
      {{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, 0}, {-0.5f, 1, 0}}, Vector3G(0, 0.5f, -1)},
      {{{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 1, 0}, {-0.5f, 1, 0}}, Vector3G(0, 0.5f, 1)},
  });
  return m;
}

const Mesh& UnitGableEnds() {
  static const Mesh m = MadeOf({
      {{{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {-0.5f, 1, 0}}, Vector3G(-1, 0, 0)},
      {{{0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 1, 0}}, Vector3G(1, 0, 0)},
  });
  return m;
}

// Radius 0.5, height 1, base at y = 0, no base face: a cylinder with its
// top, or a cone. Made once per kind and number of segments.
const Mesh& UnitRound(int segments, bool cone) {
  // References into a std::map stay valid when more entries are added, so a shape handed out
  // earlier survives later calls with other segment counts.
  static std::map<std::pair<int, bool>, Mesh> cache;
  auto it = cache.find({segments, cone});
  if (it != cache.end()) return it->second;
  std::vector<FacePlan> faces;
  const Vector3G up(0, 1, 0);
  const float step = 6.2831853f / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    // The angle halfway between the two edges serves as the facet's normal, which gives flat
    // shading; six segments put the edges 60 degrees apart.
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1), am = (a0 + a1) * 0.5f;
    const Vector3G p0(std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f), p1(std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f);
    if (cone) {
      // The upward part of the normal is radius over height, 0.5 / 1, which tilts it to suit the
      // cone's slope.
      faces.push_back({{p0, p1, up}, Vector3G(std::cos(am), 0.5f, std::sin(am))});
    } else {
      faces.push_back({{p0, p1, p1 + up, p0 + up}, Vector3G(std::cos(am), 0, std::sin(am))});
      // The top is built as one triangle per segment around the centre, each facing straight up.
      faces.push_back({{up, p1 + up, p0 + up}, up});
    }
  }
  return cache.emplace(std::make_pair(segments, cone), MadeOf(faces)).first->second;
}

const Mesh& UnitBall() {
  static const Mesh m = MeshBuilder::Sphere(0.5f, 0);
  return m;
}

QuaternionG Yaw(float degrees) { return QuaternionG::Euler(0, degrees, 0); }

}  // namespace

// Expects a unit normal. The ambient part blends from ground to sky: 0 facing down, 0.5 for a
// wall, 1 facing up. The sun part is 1 facing the sun and 0.1 edge-on, and reaches 0 slightly past
// that, at a dot product of about -0.11. The sum is not clamped, so it can exceed 1.
Color CityBakedLight::At(const Vector3G& n) const {
  const float k = n.y * 0.5f + 0.5f;
  const float s = std::max(Vector3G::Dot(n, toSun) * 0.9f + 0.1f, 0.0f);
  return Color(ambientGround.r + (ambientSky.r - ambientGround.r) * k + sun.r * s,
               ambientGround.g + (ambientSky.g - ambientGround.g) * k + sun.g * s,
               ambientGround.b + (ambientSky.b - ambientGround.b) * k + sun.b * s, 1.0f);
}

// The height of the base decides which shape is used: a centre at 0.34 with a height of 0.66 puts
// the base at 0.01, within the 0.05 limit, so the bottom is left out. Ground is taken to be y = 0.
void CityMeshKit::Box(const Vector3G& center, const Vector3G& size, const Color& color, int slot, float yaw) {
  // Nothing sees the underside of what stands on the ground.
  const bool standing = center.y - size.y * 0.5f <= 0.05f;
  builder_.Add(standing ? UnitStandingBox() : UnitBox(), center, Yaw(yaw), size, color, slot);
}

void CityMeshKit::CameraBlocker(const Vector3G& center, const Vector3G& size, float yaw) {
  const float a = yaw * 0.01745329f;
  const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  blockers_.push_back({center, Vector3G(c * size.x + s * size.z, size.y, s * size.x + c * size.z)});
}

void CityMeshKit::Block(const Vector3G& center, const Vector3G& size, const Color& color, int slot, float yaw) {
  builder_.Add(UnitStandingBox(), center, Yaw(yaw), size, color, slot);
}

void CityMeshKit::Slab(const CityRect& r, float y0, float y1, const Color& color, int slot) {
  // Empty, inverted or hair-thin rectangles and slabs without height draw nothing, so callers can
  // pass leftover strips unchecked.
  if (r.sizeX() <= 0.001f || r.sizeZ() <= 0.001f || y1 <= y0) return;
  Block(r.center((y0 + y1) * 0.5f), Vector3G(r.sizeX(), y1 - y0, r.sizeZ()), color, slot);
}

void CityMeshKit::Top(const CityRect& r, float y, const Color& color, float maxTile, int slot, float jitter,
                      unsigned seed) {
  if (r.sizeX() <= 0.001f || r.sizeZ() <= 0.001f) return;
  // Rounds the tile count up and then divides evenly: 25 m with a maxTile of 10 gives three tiles
  // of 8.33 m. A maxTile of 0 leaves the face whole.
  const int nx = maxTile > 0 ? std::max(1, static_cast<int>(std::ceil(r.sizeX() / maxTile))) : 1;
  const int nz = maxTile > 0 ? std::max(1, static_cast<int>(std::ceil(r.sizeZ() / maxTile))) : 1;
  const float tx = r.sizeX() / nx, tz = r.sizeZ() / nz;
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      Color c = color;
      if (jitter > 0) {
        // Hashes the tile's indices with the seed, so rebuilding gives the same shades. The
        // indices start at the rectangle's own corner, so two rectangles sharing a seed repeat the
        // same pattern.
        uint32_t h = (static_cast<uint32_t>(i) * 73856093u) ^ (static_cast<uint32_t>(k) * 19349663u) ^ (seed * 83492791u);
        h = (h ^ (h >> 13)) * 1274126177u;
        // Maps the hash's low byte from 0..255 to -1..1, so a jitter of 0.1 scales the colour by
        // 0.9 to 1.1.
        const float f = 1.0f + jitter * (static_cast<float>(h & 0xFF) / 127.5f - 1.0f);
        c = Color(color.r * f, color.g * f, color.b * f, color.a);
      }
      const Vector3G centre(r.minX + tx * (i + 0.5f), y, r.minZ + tz * (k + 0.5f));
      builder_.Add(UnitTop(), centre, QuaternionG::identity, Vector3G(tx, 1, tz), c, slot);
    }
  }
}

// The yaw comes from x and z alone, so any tilt in `outward` is ignored. Facing -z gives 0
// degrees, facing +x gives -90.
void CityMeshKit::Panel(const Vector3G& center, float width, float height, const Vector3G& outward, const Color& color,
                        int slot) {
  // The unit panel faces -z: turn -z onto `outward`.
  const float yaw = std::atan2(-outward.x, -outward.z) * 57.2957795f;
  builder_.Add(UnitPanel(), center, Yaw(yaw), Vector3G(width, height, 1), color, slot);
}

void CityMeshKit::LitWindow(const Vector3G& center, float width, float height, const Vector3G& outward,
                           const Color& light, bool blind) {
  static const Mesh plain = LitWindowUnit(false), withBlind = LitWindowUnit(true);
  const float yaw = std::atan2(-outward.x, -outward.z) * 57.2957795f;
  builder_.Add(blind ? withBlind : plain, center, Yaw(yaw), Vector3G(width, height, 1), light, glowSlot());
}

void CityMeshKit::Gable(const Vector3G& center, const Vector3G& size, const Color& color, int slot, float yaw) {
  // The ends are scaled a touch smaller than the slopes so that they sit just inside the roof's
  // edges: on a 10 m ridge each moves in by 5 mm.
  builder_.Add(UnitGableSlopes(), center, Yaw(yaw), size, color, slot);
  // The gable ends take the colour of the walls below, a little darker.
  builder_.Add(UnitGableEnds(), center, Yaw(yaw), Vector3G(size.x * 0.999f, size.y, size.z * 0.96f),
               Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f), slot);
}

void CityMeshKit::Cylinder(const Vector3G& base, float radius, float height, int segments, const Color& color,
                           int slot) {
  // The unit shape has radius 0.5, hence the scale by diameter: a radius of 1.5 becomes a scale of
  // 3.
  builder_.Add(UnitRound(segments, false), base, QuaternionG::identity, Vector3G(radius * 2, height, radius * 2), color,
               slot);
}

void CityMeshKit::Cone(const Vector3G& base, float radius, float height, int segments, const Color& color, int slot) {
  builder_.Add(UnitRound(segments, true), base, QuaternionG::identity, Vector3G(radius * 2, height, radius * 2), color, slot);
}

void CityMeshKit::Ball(const Vector3G& center, float radius, const Color& color, int slot) {
  builder_.Add(UnitBall(), center, QuaternionG::identity, Vector3G(radius * 2, radius * 2, radius * 2), color, slot);
}

std::shared_ptr<Mesh> CityMeshKit::Build(const std::string& name, const CityBakedLight* bake) const {
  auto mesh = builder_.BuildShared(name);
  if (bake != nullptr && mesh->subMeshCount() > kFacade) {
    const engine::SubMesh sm = mesh->subMesh(kFacade);
    // Each part's vertices belong to one slot only, so recolouring through
    // the slot's indices touches nothing else; a vertex is baked once.
    std::vector<bool> done(mesh->positions.size(), false);
    for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i) {
      const uint32_t v = mesh->indices[i];
      if (done[v]) continue;
      done[v] = true;
      const Color l = bake->At(mesh->normals[v]);
      Color& c = mesh->colors[v];
      c = Color(c.r * l.r, c.g * l.g, c.b * l.b, c.a);
    }
    mesh->MarkChanged();
  }
  if (mesh->subMeshCount() > kFacade) {
    // The facades' indices follow the glow's: one unlit draw for both.
    const engine::SubMesh glow = mesh->subMesh(kGlow), facade = mesh->subMesh(kFacade);
    mesh->subMeshes.resize(kFacade);
    mesh->subMeshes[kGlow] = {glow.indexStart, glow.indexCount + facade.indexCount};
  }
  return mesh;
}
