// Blocks of the town: the pavement ring with its lamps and street trees,
// houses and shops with windows and roofs, courtyards and gardens.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "career/city/city_parts.h"

using engine::Color;
namespace pal = city_palette;

namespace city_parts {
namespace {

constexpr float kPavementHeight = 0.14f;
constexpr float kGroundTile = 15.0f;  // fog and lamps are per vertex / per object: keep faces this small

Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// BuildBuilding and Windows index these tables by a remainder with the length written as a number
// (12, 5, 3, 5 and 5), so a table that changes length needs its remainder changed too.
const Color kWalls[] = {Color::Hex(0xE8D5B7), Color::Hex(0xF2A65A), Color::Hex(0x8FB8DE), Color::Hex(0xE07A5F),
                        Color::Hex(0xF4F1DE), Color::Hex(0x81B29A), Color::Hex(0xC9ADA7), Color::Hex(0xF2CC8F),
                        Color::Hex(0xB8A9C9), Color::Hex(0xD9B48F), Color::Hex(0xA3C4BC), Color::Hex(0xEDE0C8)};
const Color kRoofs[] = {Color::Hex(0xA0522D), Color::Hex(0x8B3A2E), Color::Hex(0x5B6770), Color::Hex(0x6D4C41),
                        Color::Hex(0x4A4E57)};
const Color kFlatRoofs[] = {Color::Hex(0x7D7F84), Color::Hex(0x8E8A80), Color::Hex(0x6B6E73)};
const Color kAwnings[] = {Color::Hex(0xC0392B), Color::Hex(0x2E86AB), Color::Hex(0x27AE60), Color::Hex(0xF39C12),
                          Color::Hex(0x8E44AD)};
const Color kLitWindows[] = {Color::Hex(0xFFD98A), Color::Hex(0xFFE9B8), Color::Hex(0xF6C76B), Color::Hex(0xDCE6F5),
                             Color::Hex(0xFFCF7A)};

// The pavement strip along one side of a block, with gaps for driveways.
void PavementStrip(CityMeshKit& kit, CityRect strip, bool alongX, float cutFrom, float cutTo, bool cut) {
  auto emit = [&](const CityRect& r) {
    if (r.sizeX() < 0.05f || r.sizeZ() < 0.05f) return;
    kit.Slab(r, 0.0f, kPavementHeight, pal::kPavement);
  };
  if (!cut) {
    emit(strip);
    return;
  }
  // a is the pavement before the cut, b the pavement after it and d the driveway. A strip from 0
  // to 100 cut at 45..55 gives 0..45, 55..100 and 45..55. The clamps leave a or b empty when the
  // cut passes an end, and emit drops it.
  CityRect a = strip, b = strip, d = strip;
  if (alongX) {
    a.maxX = std::max(strip.minX, cutFrom);
    b.minX = std::min(strip.maxX, cutTo);
    d.minX = cutFrom;
    d.maxX = cutTo;
  } else {
    a.maxZ = std::max(strip.minZ, cutFrom);
    b.minZ = std::min(strip.maxZ, cutTo);
    d.minZ = cutFrom;
    d.maxZ = cutTo;
  }
  emit(a);
  emit(b);
  kit.Slab(d, 0.0f, 0.04f, pal::kConcrete);
}

// Tells whether the wall of b that looks along n is shared with a neighbour in the same cell: the
// two walls must lie within 0.6 m and the footprints overlap by more than 1 m along them. With b
// over z 0..10, a neighbour over z 8..20 counts and one over 9.5..20 does not. n must be a unit
// vector along x or z.
bool TouchesAnother(const CityLayout& city, const CityBuilding& b, const Vector3G& n) {
  const CityRect f = b.footprint();
  for (const CityBuilding& o : city.buildings()) {
    if (&o == &b || o.cellX != b.cellX || o.cellZ != b.cellZ) continue;
    const CityRect g = o.footprint();
    if (n.x > 0.5f && std::abs(g.minX - f.maxX) < 0.6f && g.minZ < f.maxZ - 1 && g.maxZ > f.minZ + 1) return true;
    if (n.x < -0.5f && std::abs(g.maxX - f.minX) < 0.6f && g.minZ < f.maxZ - 1 && g.maxZ > f.minZ + 1) return true;
    if (n.z > 0.5f && std::abs(g.minZ - f.maxZ) < 0.6f && g.minX < f.maxX - 1 && g.maxX > f.minX + 1) return true;
    if (n.z < -0.5f && std::abs(g.maxZ - f.minZ) < 0.6f && g.minX < f.maxX - 1 && g.maxX > f.minX + 1) return true;
  }
  return false;
}

}  // namespace

void Windows(CityMeshKit& kit, const Vector3G& center, float width, const Vector3G& outward, int firstFloor,
             int floors, unsigned seed, float litShare, const Color* wall) {
  const Vector3G across(outward.z, 0.0f, -outward.x);
  const int columns = width < 2.6f ? 0 : std::max(1, static_cast<int>((width - 0.8f) / 2.9f));
  constexpr float kWidth = 1.25f, kHeight = 1.55f;
  // From afar by day a floor's row of windows is one band over their span,
  // of the colour the windows and the wall between them blend to there (as
  // a filtered picture would show them): two triangles instead of two a
  // window, and no shimmer of windows a pixel or two wide.
  const bool band = kit.far() && !kit.night() && wall != nullptr && columns > 1;
  const float pitch = columns > 0 ? width / static_cast<float>(columns) : 0.0f;
  const float span = pitch * static_cast<float>(columns - 1) + kWidth;
  const float glass = std::min(1.0f, static_cast<float>(columns) * kWidth / std::max(span, kWidth));
  for (int f = firstFloor; f < floors; ++f) {
    const float y = f == 0 ? 1.8f : 3.6f + 3.2f * static_cast<float>(f - 1) + 1.65f;
    if (band) {
      const Color day = Shade(pal::kWindowDay, 1.02f);
      const Color c(wall->r + (day.r - wall->r) * glass, wall->g + (day.g - wall->g) * glass,
                    wall->b + (day.b - wall->b) * glass);
      kit.Panel(Vector3G(center.x, y, center.z) + outward * 0.05f, span, kHeight, outward, c, kit.facadeSlot());
      continue;
    }
    for (int k = 0; k < columns; ++k) {
      const float u = -width * 0.5f + (static_cast<float>(k) + 0.5f) * pitch;
      const Vector3G p = Vector3G(center.x, y, center.z) + across * u + outward * 0.05f;
      const unsigned h = Hash(seed, static_cast<unsigned>(f), static_cast<unsigned>(k));
      if (kit.far() && kit.night()) {
        // From afar at night only the lit ones show, as plain panels of
        // their light (a lit window in full takes six or eight triangles).
        if (Unit(h) < litShare) {
          kit.Panel(p, kWidth, kHeight, outward, Shade(kLitWindows[(h >> 8) % 5], 0.85f), kit.glowSlot());
        }
      } else if (kit.night()) {
        if (Unit(h) < litShare) {
          kit.LitWindow(p, kWidth, kHeight, outward, kLitWindows[(h >> 8) % 5], (h >> 12) % 3 == 0);
        } else {
          kit.Panel(p, kWidth, kHeight, outward, pal::kWindowDark, kit.facadeSlot());
        }
      } else {
        kit.Panel(p, kWidth, kHeight, outward, Shade(pal::kWindowDay, 0.9f + 0.25f * Unit(h >> 4)), kit.facadeSlot());
      }
    }
  }
}

void BuildBuilding(CityMeshKit& kit, const CityLayout& city, const CityBuilding& b, CityBuildOutput& out) {
  const unsigned v = b.variant;
  const int slot = kit.facadeSlot();
  const Color wall = kWalls[v % 12];
  const float top = b.top();
  // Details go in before the walls they sit on, and the walls before the
  // ground: what is drawn first hides what lies behind it, and a software
  // rasteriser skips hidden pixels cheaply.
  // A darker plinth and, on some, bands between the floors: panels just off
  // the walls (eight triangles a ring, where boxes would take twelve).
  auto ring = [&](float y, float height, const Color& c, float off) {
    const float hx = b.size.x * 0.5f + off, hz = b.size.z * 0.5f + off;
    kit.Panel(Vector3G(b.center.x, y, b.center.z + hz), b.size.x + 2 * off, height, Vector3G(0, 0, 1), c, slot);
    kit.Panel(Vector3G(b.center.x, y, b.center.z - hz), b.size.x + 2 * off, height, Vector3G(0, 0, -1), c, slot);
    kit.Panel(Vector3G(b.center.x + hx, y, b.center.z), b.size.z + 2 * off, height, Vector3G(1, 0, 0), c, slot);
    kit.Panel(Vector3G(b.center.x - hx, y, b.center.z), b.size.z + 2 * off, height, Vector3G(-1, 0, 0), c, slot);
  };
  if (!kit.far()) ring(0.35f, 0.7f, Shade(wall, 0.72f), 0.03f);
  if (!kit.far() && (v >> 4) % 3 == 0 && b.floors >= 2) {
    for (int f = 1; f < b.floors; ++f) ring(3.6f + 3.2f * static_cast<float>(f - 1), 0.18f, Shade(wall, 1.12f), 0.03f);
  }
  const Vector3G street = CitySideDirection(b.faces);
  const Vector3G sides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int k = 0; k < 4; ++k) {
    const Vector3G n = sides[k];
    if (TouchesAnother(city, b, n)) continue;
    const bool alongX = std::abs(n.z) > 0.5f;  // the face runs east-west
    const float width = alongX ? b.size.x : b.size.z;
    const float depth = alongX ? b.size.z : b.size.x;
    const Vector3G centre = b.center + n * (depth * 0.5f);
    const bool front = Vector3G::Dot(n, street) > 0.5f;
    if (front) {
      // Ground floor: a door, and a shop window under an awning on some.
      const bool shop = (v >> 8) % 3 == 0 && width > 7.0f;
      const Vector3G across(n.z, 0.0f, -n.x);
      const float doorU = (Unit(Hash(v, 3)) - 0.5f) * (width - 3.0f);
      if (!kit.far()) {
        kit.Panel(Vector3G(centre.x, 1.25f, centre.z) + across * doorU + n * 0.05f, 1.4f, 2.4f, n, pal::kDoor, slot);
      }
      if (shop) {
        const float shopW = width * 0.5f;
        const float shopU = doorU > 0 ? doorU - shopW * 0.5f - 1.2f : doorU + shopW * 0.5f + 1.2f;
        kit.Panel(Vector3G(centre.x, 1.55f, centre.z) + across * shopU + n * 0.05f, shopW, 2.0f, n,
                  kit.night() ? Color::Hex(0xFFE7B0) : Shade(pal::kWindowDay, 1.1f), kit.glowSlot());
        const Color awning = kAwnings[(v >> 12) % 5];
        const Vector3G awningSize = alongX ? Vector3G(shopW + 0.6f, 0.12f, 1.3f) : Vector3G(1.3f, 0.12f, shopW + 0.6f);
        kit.Box(Vector3G(centre.x, 3.0f, centre.z) + across * shopU + n * 0.65f, awningSize, awning, slot);
      }
      // Upper floors only: the ground floor has its door and shop.
      Windows(kit, centre, width, n, 1, b.floors, v + k * 7, 0.6f, &wall);
    } else {
      Windows(kit, centre, width, n, 0, b.floors, v + k * 7, 0.6f, &wall);
    }
  }
  // Roof.
  if (b.roof == 1) {
    const bool ridgeAlongX = b.faces == CitySide::North || b.faces == CitySide::South;
    const float across = ridgeAlongX ? b.size.z : b.size.x;
    const float along = ridgeAlongX ? b.size.x : b.size.z;
    kit.Gable(Vector3G(b.center.x, top, b.center.z), Vector3G(along + 0.4f, std::min(across * 0.32f, 3.2f), across + 0.7f),
              kRoofs[(v >> 2) % 5], slot, ridgeAlongX ? 0.0f : 90.0f);
  } else {
    // The roof's surface inset from the walls' top leaves a rim that reads
    // as a parapet from above, for two triangles.
    kit.Top(CityRect::FromCenter(b.center.x, b.center.z, b.size.x - 0.7f, b.size.z - 0.7f), top + 0.02f,
            kFlatRoofs[(v >> 6) % 3], 0.0f, slot);
    // Rooftop plant: a box or two, now and then a water tank.
    const float ux = (Unit(Hash(v, 11)) - 0.5f) * (b.size.x - 4.0f), uz = (Unit(Hash(v, 12)) - 0.5f) * (b.size.z - 4.0f);
    kit.Block(Vector3G(b.center.x + ux, top + 0.6f, b.center.z + uz), Vector3G(2.0f, 1.2f, 1.5f), pal::kMetalLight, slot);
    if (!kit.far() && (v >> 10) % 4 == 0 && b.size.x > 7 && b.size.z > 7) {
      kit.Cylinder(Vector3G(b.center.x - ux * 0.5f, top, b.center.z - uz * 0.5f), 1.1f, 2.4f, 6, Color::Hex(0x8D6E63), slot);
    }
  }
  kit.Box(b.center, b.size, wall, slot);
  out.colliders.push_back({b.center, b.size});
}

// Builds a block from the inside out: landmark, garden or houses, then lamps and trees along its
// four sides, then ground, pavements and kerbs. Colliders and lamps are gathered in out for
// CityBuilder.
void BuildCell(CityMeshKit& kit, const CityLayout& city, const CityCell& cell, CityBuildOutput& out) {
  const CityRect blk = cell.block, a = cell.area;
  const CityLandmark* landmark = cell.landmark >= 0 ? &city.landmarks()[static_cast<size_t>(cell.landmark)] : nullptr;
  // Driveway across the pavement in front of a landmark's lot.
  float cutFrom = 0, cutTo = 0;
  CitySide cutSide = CitySide::South;
  if (landmark != nullptr) {
    cutSide = landmark->faces;
    // At most 5.5 m and at most half the lot: a lot 8 m wide gives 4, and with the centre at 50
    // the cut is 46..54.
    const float half = std::min(5.5f, landmark->lot.sizeX() * 0.5f);
    const Vector3G centre = city.LandmarkPoint(*landmark, landmark->lotCenterU, 0.0f);
    const bool alongX = cutSide == CitySide::North || cutSide == CitySide::South;
    const float c = alongX ? centre.x : centre.z;
    cutFrom = c - half;
    cutTo = c + half;
  }
  const unsigned seed = Hash(static_cast<unsigned>(city.config().seed), static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.z));
  if (landmark != nullptr) {
    BuildLandmark(kit, city, *landmark, out);
  } else if (cell.kind == CityCellKind::Garden) {
    const Vector3G c = a.center();
    // Paths crossing at a fountain, trees and benches in the quarters.
    kit.Top(CityRect::FromCenter(c.x, c.z, a.sizeX(), 2.6f), 0.05f, pal::kPath, kGroundTile);
    // Laid 1 cm above the other path so that the two do not share a height where they cross.
    kit.Top(CityRect::FromCenter(c.x, c.z, 2.6f, a.sizeZ()), 0.06f, pal::kPath, kGroundTile);
    kit.Cylinder(c, 3.2f, 0.6f, 12, pal::kConcrete);
    kit.Cylinder(c + Vector3G(0, 0.6f, 0), 2.8f, 0.02f, 12, pal::kWater);
    kit.Cylinder(c, 0.35f, 2.0f, 8, pal::kConcrete);
    out.colliders.push_back({c + Vector3G(0, 0.4f, 0), Vector3G(6.4f, 0.8f, 6.4f)});
    for (int q = 0; q < 4; ++q) {
      const float sx = q % 2 == 0 ? -1.0f : 1.0f, sz = q < 2 ? -1.0f : 1.0f;
      for (int t = 0; t < 3; ++t) {
        const unsigned h = Hash(seed, static_cast<unsigned>(q), static_cast<unsigned>(t));
        // Trees keep 6 m from the middle lines and 3 m from the edge: in a 60 m garden each offset
        // runs from 6 to 30 - 3 = 27.
        const float dx = 6.0f + Unit(h) * (a.sizeX() * 0.5f - 9.0f), dz = 6.0f + Unit(h >> 3) * (a.sizeZ() * 0.5f - 9.0f);
        Tree(kit, Vector3G(c.x + sx * dx, 0.03f, c.z + sz * dz), 0.9f + 0.5f * Unit(h >> 7), h >> 11);
      }
      Bench(kit, Vector3G(c.x + sx * 5.0f, 0.05f, c.z + sz * 2.4f), Vector3G(0, 0, -sz));
    }
  } else {
    for (const CityBuilding& b : city.buildings()) {
      if (b.cellX == cell.x && b.cellZ == cell.z) BuildBuilding(kit, city, b, out);
    }
    // A few trees in the courtyard, where there is room.
    for (int t = 0; t < 4; ++t) {
      const unsigned h = Hash(seed, 77, static_cast<unsigned>(t));
      const Vector3G p(a.minX + 14.0f + Unit(h) * (a.sizeX() - 28.0f), 0.03f, a.minZ + 14.0f + Unit(h >> 5) * (a.sizeZ() - 28.0f));
      bool free = true;
      for (const CityBuilding& b : city.buildings()) {
        // A spot within 2.2 m of a house is dropped and not tried again, so a courtyard may get
        // fewer than four trees.
        if (b.cellX == cell.x && b.cellZ == cell.z && b.footprint().DistanceTo(p) < 2.2f) free = false;
      }
      if (free) Tree(kit, p, 0.9f + 0.4f * Unit(h >> 9), h >> 13);
    }
  }

  // Lamps and street trees on this block's pavements.
  const CitySide sides[4] = {CitySide::North, CitySide::East, CitySide::South, CitySide::West};
  const CityConfig& cfg = city.config();
  for (CitySide side : sides) {
    // Index of the road segment on this side. Segments along x come first, row by row, then those
    // along z, with one more per row than there are cells. In a 3 by 2 grid, cell (1, 0) has south
    // 1, north 4, west 9 + 1 = 10 and east 11. This has to match the order of CityLayout's
    // segments.
    const int s = [&] {
      switch (side) {
        case CitySide::South: return cell.z * cfg.cellsX + cell.x;
        case CitySide::North: return (cell.z + 1) * cfg.cellsX + cell.x;
        case CitySide::West: return cfg.cellsX * (cfg.cellsZ + 1) + cell.z * (cfg.cellsX + 1) + cell.x;
        case CitySide::East: return cfg.cellsX * (cfg.cellsZ + 1) + cell.z * (cfg.cellsX + 1) + cell.x + 1;
      }
      return 0;
    }();
    const CitySegment& seg = city.segments()[static_cast<size_t>(s)];
    if (seg.closed) continue;
    const Vector3G from = city.nodes()[static_cast<size_t>(seg.junctionA)].position;
    const Vector3G along = seg.alongX ? Vector3G(1, 0, 0) : Vector3G(0, 0, 1);
    const Vector3G toRoad = CitySideDirection(side);
    // The block south or west of a road lights it at 0.3 of its length, the
    // block across at 0.7; a ring road's only block takes both.
    const bool southOrWest = side == CitySide::North || side == CitySide::East;
    const bool ring = (side == CitySide::South && cell.z == 0) || (side == CitySide::North && cell.z == cfg.cellsZ - 1) ||
                      (side == CitySide::West && cell.x == 0) || (side == CitySide::East && cell.x == cfg.cellsX - 1);
    std::vector<float> at;
    if (southOrWest || ring) at.push_back(0.3f);
    if (!southOrWest || ring) at.push_back(0.7f);
    const float kerbLine = cfg.roadWidth * 0.5f;
    const Vector3G line = from - toRoad * (kerbLine + 0.55f);  // on the pavement, near the kerb
    const bool front = landmark != nullptr && landmark->faces == side;
    for (float t : at) {
      float d = t * cfg.blockSize;
      const float along0 = seg.alongX ? from.x : from.z;
      // Moves a lamp that would stand in the driveway, or within 1 m of it, to 2 m past the far
      // edge: with the cut at 46..54 and the junction at 0, a lamp meant for 50 goes to 56.
      if (front && along0 + d > cutFrom - 1.0f && along0 + d < cutTo + 1.0f) d = cutTo + 2.0f - along0;
      Lamp(kit, line + along * d + Vector3G(0, kPavementHeight, 0), toRoad, out);
    }
    if (cell.kind == CityCellKind::Buildings) {
      for (float t : {0.15f, 0.5f, 0.85f}) {
        if (Unit(Hash(seed, static_cast<unsigned>(side), static_cast<unsigned>(t * 100))) < 0.35f) continue;
        const Vector3G p = from - toRoad * (kerbLine + 1.6f) + along * (t * cfg.blockSize) + Vector3G(0, kPavementHeight, 0);
        Tree(kit, p, 0.7f, Hash(seed, static_cast<unsigned>(t * 10)) % 10 + 5);
      }
    }
  }

  // Last, the ground: hidden under everything drawn above.
  if (landmark == nullptr) {
    kit.Top(a, 0.03f, cell.kind == CityCellKind::Garden ? pal::kGrass : pal::kGrassDark, kGroundTile,
            CityMeshKit::kSolid, 0.05f, seed);
  }
  // Without a landmark cutFrom and cutTo are still 0, which is also a possible position, so this
  // flag and not their values decides whether a strip is cut.
  const bool hasCut = landmark != nullptr;
  // South and north strips take the full width with the corners; west and east run only between
  // them, so no corner is paved twice.
  PavementStrip(kit, {blk.minX, blk.minZ, blk.maxX, a.minZ}, true, cutFrom, cutTo, hasCut && cutSide == CitySide::South);
  PavementStrip(kit, {blk.minX, a.maxZ, blk.maxX, blk.maxZ}, true, cutFrom, cutTo, hasCut && cutSide == CitySide::North);
  PavementStrip(kit, {blk.minX, a.minZ, a.minX, a.maxZ}, false, cutFrom, cutTo, hasCut && cutSide == CitySide::West);
  PavementStrip(kit, {a.maxX, a.minZ, blk.maxX, a.maxZ}, false, cutFrom, cutTo, hasCut && cutSide == CitySide::East);
  // Kerb stones along the road edge.
  const float k = 0.22f;
  // Kerbs lie over the pavement's outer edge and stand 1 cm higher, so the two tops do not
  // coincide. The west and east ones stop short by k at both ends, leaving the corners to the
  // others.
  kit.Slab({blk.minX, blk.minZ, blk.maxX, blk.minZ + k}, 0.0f, kPavementHeight + 0.01f, pal::kKerb);
  kit.Slab({blk.minX, blk.maxZ - k, blk.maxX, blk.maxZ}, 0.0f, kPavementHeight + 0.01f, pal::kKerb);
  kit.Slab({blk.minX, blk.minZ + k, blk.minX + k, blk.maxZ - k}, 0.0f, kPavementHeight + 0.01f, pal::kKerb);
  kit.Slab({blk.maxX - k, blk.minZ + k, blk.maxX, blk.maxZ - k}, 0.0f, kPavementHeight + 0.01f, pal::kKerb);

}

}  // namespace city_parts
