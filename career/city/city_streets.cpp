// The streets: each junction with the near halves of its roads (asphalt,
// lane and edge lines, zebra crossings, stop lines), pocket parks where a
// road is closed, the ring road's outer pavement, and the land round town.

#include <algorithm>
#include <cmath>

#include "career/city/city_parts.h"

using engine::Color;
namespace pal = city_palette;

namespace city_parts {
namespace {

constexpr float kRoadY = 0.01f;
constexpr float kMarkY = 0.025f;
constexpr float kPavementHeight = 0.14f;
constexpr float kRoadTile = 13.0f;

// A rectangle given in a road's own frame: d along the road from the
// junction's edge, u across it (right of the direction leaving the junction).
struct RoadFrame {
  Vector3G origin;  // junction centre
  Vector3G dir;     // leaving the junction
  float start;      // distance from the centre to the junction's edge
  CityRect Rect(float d0, float d1, float u0, float u1) const {
    const Vector3G right(dir.z, 0.0f, -dir.x);
    const Vector3G a = origin + dir * (start + d0) + right * u0;
    const Vector3G b = origin + dir * (start + d1) + right * u1;
    return {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
  }
  Vector3G Point(float d, float u, float y) const {
    const Vector3G right(dir.z, 0.0f, -dir.x);
    Vector3G p = origin + dir * (start + d) + right * u;
    p.y = y;
    return p;
  }
};

void OpenHalf(CityMeshKit& kit, const RoadFrame& f, float length, float width) {
  const float h = width * 0.5f;
  // Zebra crossing just off the junction.
  for (float u = -h + 0.7f; u + 0.5f <= h - 0.5f; u += 1.0f) {
    kit.Top(f.Rect(0.6f, 3.4f, u, u + 0.5f), kMarkY, pal::kMarking);
  }
  // Stop line across the lane coming in (its right is -u).
  kit.Top(f.Rect(4.0f, 4.4f, -h + 0.35f, -0.1f), kMarkY, pal::kMarking);
  // A short solid centre line at the approach, then dashes.
  kit.Top(f.Rect(4.0f, 9.0f, -0.08f, 0.08f), kMarkY, pal::kMarkingYellow);
  for (float d = 12.0f; d < length - 0.5f; d += 6.0f) {
    kit.Top(f.Rect(d, std::min(d + 3.0f, length), -0.08f, 0.08f), kMarkY, pal::kMarkingYellow);
  }
  // Edge lines.
  for (float s : {-1.0f, 1.0f}) {
    const float u = s * (h - 0.45f);
    kit.Top(f.Rect(4.0f, length, u - 0.07f, u + 0.07f), kMarkY, pal::kMarking);
  }
  // The asphalt after its markings: the lines hide it.
  kit.Top(f.Rect(0, length, -h, h), kRoadY, pal::kAsphalt, kRoadTile);
}

void ClosedHalf(CityMeshKit& kit, const RoadFrame& f, float length, float width, unsigned seed,
                CityBuildOutput& out) {
  const float h = width * 0.5f;
  kit.Slab(f.Rect(0, length, -h, h), 0.0f, kPavementHeight, pal::kPavement);
  kit.Slab(f.Rect(0, 0.25f, -h, h), 0.0f, kPavementHeight + 0.01f, pal::kKerb);
  // A planted bed down the middle, a tree in it and benches beside it.
  const float bed = h - 1.8f;
  kit.Slab(f.Rect(2.0f, length, -bed, bed), kPavementHeight, 0.45f, Color::Hex(0x9E9A90));
  kit.Top(f.Rect(2.2f, length, -bed + 0.2f, bed - 0.2f), 0.46f, pal::kGrass);
  Tree(kit, f.Point(length * 0.55f, 0.0f, 0.46f), 1.0f, Hash(seed, 5) % 15);
  Tree(kit, f.Point(length * 0.2f + 2.0f, 0.8f, 0.46f), 0.75f, Hash(seed, 6) % 15);
  const Vector3G right(f.dir.z, 0.0f, -f.dir.x);
  Bench(kit, f.Point(length * 0.4f, h - 0.9f, kPavementHeight), -right);
  // Bollards across the end: nothing drives in.
  for (float u = -h + 0.8f; u <= h - 0.7f; u += 1.6f) {
    kit.Cylinder(f.Point(0.5f, u, kPavementHeight), 0.14f, 0.9f, 6, Color::Hex(0x3C3F44));
  }
  const CityRect end = f.Rect(0.3f, 0.7f, -h, h);
  out.colliders.push_back({end.center(0.5f), Vector3G(end.sizeX(), 1.0f, end.sizeZ())});
  const CityRect bedRect = f.Rect(2.0f, length, -bed, bed);
  out.colliders.push_back({bedRect.center(0.3f), Vector3G(bedRect.sizeX(), 0.6f, bedRect.sizeZ())});
}

}  // namespace

void BuildJunction(CityMeshKit& kit, const CityLayout& city, int junction, CityBuildOutput& out) {
  const CityConfig& c = city.config();
  const int i = junction % (c.cellsX + 1), j = junction / (c.cellsX + 1);
  const Vector3G centre = city.nodes()[static_cast<size_t>(junction)].position;
  const float w = c.roadWidth, h = w * 0.5f, pave = c.pavementWidth;
  const float half = c.blockSize * 0.5f - h;

  struct Arm {
    Vector3G dir;
    int segment;  // -1 at the city's edge
  };
  const int hBase = 0, vBase = c.cellsX * (c.cellsZ + 1);
  const Arm arms[4] = {
      {{1, 0, 0}, i < c.cellsX ? hBase + j * c.cellsX + i : -1},
      {{-1, 0, 0}, i > 0 ? hBase + j * c.cellsX + i - 1 : -1},
      {{0, 0, 1}, j < c.cellsZ ? vBase + j * (c.cellsX + 1) + i : -1},
      {{0, 0, -1}, j > 0 ? vBase + (j - 1) * (c.cellsX + 1) + i : -1},
  };
  const unsigned seed = Hash(static_cast<unsigned>(c.seed), static_cast<unsigned>(junction), 909);
  for (const Arm& arm : arms) {
    const RoadFrame f{centre, arm.dir, h};
    if (arm.segment < 0) {
      // The city's edge: pavement across the end of the junction.
      kit.Slab(f.Rect(0, pave, -h, h), 0.0f, kPavementHeight, pal::kPavement);
      kit.Slab(f.Rect(0, 0.22f, -h, h), 0.0f, kPavementHeight + 0.01f, pal::kKerb);
      continue;
    }
    if (city.segments()[static_cast<size_t>(arm.segment)].closed) {
      ClosedHalf(kit, f, half, w, Hash(seed, static_cast<unsigned>(arm.segment)), out);
    } else {
      OpenHalf(kit, f, half, w);
    }
    // Along the ring: the outer pavement.
    const Vector3G right(arm.dir.z, 0.0f, -arm.dir.x);
    for (float s : {-1.0f, 1.0f}) {
      const Vector3G side = right * s;
      const Vector3G probe = centre + side * (h + pave + 1.0f) + arm.dir * (h + 2.0f);
      if (city.bounds().Contains(probe)) continue;  // a block's own pavement is there
      const float u0 = s > 0 ? h : -h - pave, u1 = s > 0 ? h + pave : -h;
      kit.Slab(f.Rect(0, half, u0, u1), 0.0f, kPavementHeight, pal::kPavement);
      const float k0 = s > 0 ? h : -h - 0.22f, k1 = s > 0 ? h + 0.22f : -h;
      kit.Slab(f.Rect(0, half, k0, k1), 0.0f, kPavementHeight + 0.01f, pal::kKerb);
    }
  }
  // Corners of the town: the pavement round the outside corner.
  const bool west = i == 0, east = i == c.cellsX, south = j == 0, north = j == c.cellsZ;
  if ((west || east) && (south || north)) {
    const float x0 = west ? centre.x - h - pave : centre.x + h;
    const float z0 = south ? centre.z - h - pave : centre.z + h;
    kit.Slab({x0, z0, x0 + pave, z0 + pave}, 0.0f, kPavementHeight, pal::kPavement);
  }
  kit.Top(city.JunctionRect(junction), kRoadY, pal::kAsphaltDark, 0.0f);
}

void BuildOutskirts(CityMeshKit& kit, const CityLayout& city, int piece, CityBuildOutput& out) {
  (void)out;
  const CityRect b = city.bounds();
  const CityRect play = city.playArea();
  const float reach = 260.0f;
  const CityRect o = b.Expanded(reach);
  const float mx = (b.minX + b.maxX) * 0.5f, mz = (b.minZ + b.maxZ) * 0.5f;
  CityRect r;
  switch (piece) {
    case 0: r = {o.minX, o.minZ, mx, b.minZ}; break;
    case 1: r = {mx, o.minZ, o.maxX, b.minZ}; break;
    case 2: r = {o.minX, b.maxZ, mx, o.maxZ}; break;
    case 3: r = {mx, b.maxZ, o.maxX, o.maxZ}; break;
    case 4: r = {o.minX, b.minZ, b.minX, mz}; break;
    case 5: r = {o.minX, mz, b.minX, b.maxZ}; break;
    case 6: r = {b.maxX, b.minZ, o.maxX, mz}; break;
    default: r = {b.maxX, mz, o.maxX, b.maxZ}; break;
  }
  const unsigned seed = Hash(static_cast<unsigned>(city.config().seed), static_cast<unsigned>(piece), 4242);
  // The hedge along the edge of the play area, where this piece meets it.
  const float hedgeH = 1.4f, hedgeT = 1.2f;
  auto hedge = [&](const CityRect& line) {
    CityRect clip{std::max(line.minX, r.minX), std::max(line.minZ, r.minZ), std::min(line.maxX, r.maxX),
                  std::min(line.maxZ, r.maxZ)};
    if (clip.sizeX() > 0.01f && clip.sizeZ() > 0.01f) kit.Slab(clip, 0.0f, hedgeH, pal::kHedge);
  };
  hedge({play.minX - hedgeT, play.minZ - hedgeT, play.maxX + hedgeT, play.minZ});
  hedge({play.minX - hedgeT, play.maxZ, play.maxX + hedgeT, play.maxZ + hedgeT});
  hedge({play.minX - hedgeT, play.minZ, play.minX, play.maxZ});
  hedge({play.maxX, play.minZ, play.maxX + hedgeT, play.maxZ});
  // Trees: a belt just beyond the hedge, thinning out.
  for (int t = 0; t < 70; ++t) {
    const unsigned hsh = Hash(seed, static_cast<unsigned>(t), 31);
    const float fx = Unit(hsh), fz = Unit(hsh >> 7);
    const Vector3G p(r.minX + fx * r.sizeX(), 0.0f, r.minZ + fz * r.sizeZ());
    const float away = play.DistanceTo(p);
    if (away < 4.0f) continue;
    if (away > 70.0f && Unit(hsh >> 3) < 0.7f) continue;
    Tree(kit, p, 1.0f + 0.8f * Unit(hsh >> 11), hsh >> 15);
  }
  // Low hills far out, soft in the haze.
  for (int k = 0; k < 2; ++k) {
    const unsigned hsh = Hash(seed, static_cast<unsigned>(k), 77);
    const Vector3G p(r.minX + Unit(hsh) * r.sizeX(), -1.0f, r.minZ + Unit(hsh >> 6) * r.sizeZ());
    const float away = b.DistanceTo(p);
    if (away < 150.0f) continue;
    kit.Cone(p, 55.0f + 40.0f * Unit(hsh >> 12), 16.0f + 14.0f * Unit(hsh >> 17), 9, Color::Hex(0x6F9A5A));
  }
  // Grass: fine tiles near town, coarse ones further out.
  const CityRect nearBand = b.Expanded(40.0f);
  for (float x = r.minX; x < r.maxX - 0.01f; x += 40.0f) {
    for (float z = r.minZ; z < r.maxZ - 0.01f; z += 40.0f) {
      const CityRect t{x, z, std::min(x + 40.0f, r.maxX), std::min(z + 40.0f, r.maxZ)};
      const bool close = t.Overlaps(nearBand);
      kit.Top(t, 0.0f, pal::kGrass, close ? 13.5f : 40.0f, CityMeshKit::kSolid, 0.035f,
              Hash(seed, static_cast<unsigned>(static_cast<int>(x)), static_cast<unsigned>(static_cast<int>(z))));
    }
  }
}

}  // namespace city_parts
