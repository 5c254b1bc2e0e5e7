// The landmarks' looks: a red fire station with its doors and hose tower, a
// white hospital with red crosses, a helipad with its H, a market of striped
// stalls, a school with a sports court, the depot's fenced yard, a park with
// a pond, and car parks with their bay lines. Plans (lots, halls, poses) come
// from the layout; this file dresses them.

#include <algorithm>
#include <cmath>
#include <functional>

#include "career/city/city_parts.h"

using engine::Color;
namespace pal = city_palette;

namespace city_parts {
namespace {

// A wall's variant from its direction: the sum can be negative (a wall
// facing west), which wraps as a whole number; a float below zero has no
// unsigned value at all.
unsigned SideSeed(float sum) { return static_cast<unsigned>(static_cast<int>(sum)); }

// Darkens or lightens the colour channels and leaves alpha as it was.
Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// The landmark's frame in plan units (see CityLayout::LandmarkPoint).
struct Frame {
  // Held by reference, so the frame must not outlive the call that made it.
  const CityLayout& city;
  const CityLandmark& l;
  CityMeshKit& kit;
  CityBuildOutput& out;
  // Ground surfaces, drawn after everything standing on them.
  mutable std::vector<std::function<void()>> late;
  // Metres per plan unit. Plans are drawn for a plot 45 units wide: a 45 m area gives 1, a 54 m
  // area gives 1.2.
  float s;
  Vector3G in, across;
  bool uAlongX;

  // Sets up the plan's axes: in points from the entrance road into the plot, across is in turned a
  // quarter about the vertical. With in = (0, 0, 1), across is (1, 0, 0) and uAlongX is true; with
  // in = (1, 0, 0), across is (0, 0, -1) and sizes have to swap x and z.
  Frame(const CityLayout& c, const CityLandmark& lm, CityMeshKit& k, CityBuildOutput& o)
      : city(c), l(lm), kit(k), out(o), s(lm.area.sizeX() / 45.0f) {
    in = -CitySideDirection(lm.faces);
    across = Vector3G(in.z, 0.0f, -in.x);
    uAlongX = std::abs(across.x) > 0.5f;
  }
  // u and v are plan units and are scaled, while y stays in metres. At a scale of 1.2, u = 10
  // lands 12 m from the plan's centre line.
  Vector3G P(float u, float v, float y = 0.0f) const { return city.LandmarkPoint(l, u * s, v * s, y); }
  CityRect R(float u0, float v0, float u1, float v1) const { return city.LandmarkRect(l, u0 * s, v0 * s, u1 * s, v1 * s); }
  // A size given across (u), up and inwards (v), in metres.
  Vector3G Size(float du, float h, float dv) const { return uAlongX ? Vector3G(du, h, dv) : Vector3G(dv, h, du); }
  // The position is in plan units, but du, h and dv are metres and keep their size on a larger
  // plot. y is the underside of the box, so 0 stands it on the ground.
  void Box(float u, float v, float y, float du, float h, float dv, const Color& c, int slot = CityMeshKit::kSolid) const {
    kit.Box(P(u, v, y + h * 0.5f), Size(du, h, dv), c, slot);
  }
  // Adds a collider and draws nothing; Box does the reverse. Something both seen and solid needs
  // both calls with matching numbers.
  void Solid(float u, float v, float y, float du, float h, float dv) const {
    out.colliders.push_back({P(u, v, y + h * 0.5f), Size(du, h, dv)});
  }
  // Face of a layout building looking along `outward`: ground-level centre and width.
  std::pair<Vector3G, float> FaceOf(const CityBuilding& b, const Vector3G& outward) const {
    // The axis that outward follows is the building's depth; the other one is the face's width. A
    // 20 x 10 m box seen along z has its face 5 m from the centre and 20 m wide.
    const bool alongX = std::abs(outward.z) > 0.5f;
    const float depth = alongX ? b.size.z : b.size.x;
    Vector3G c = b.center + outward * (depth * 0.5f);
    c.y = 0;
    return {c, alongX ? b.size.x : b.size.z};
  }
};

std::vector<const CityBuilding*> HallsOf(const CityLayout& city, const CityLandmark& l) {
  std::vector<const CityBuilding*> halls;
  // The index comes from the address, so l must be the element inside city.landmarks(); a copy
  // would give a meaningless number. The halls keep the layout's order, and the builders below
  // rely on it when they take halls[0] and halls[1].
  const int index = static_cast<int>(&l - city.landmarks().data());
  for (const CityBuilding& b : city.buildings()) {
    if (b.landmark == index) halls.push_back(&b);
  }
  return halls;
}

// The landmark's ground round its lot (the lot draws its own surface).
void Ground(const Frame& f, const Color& color, float tile, float jitter = 0.0f, unsigned seed = 0) {
  // Queued, not drawn: BuildLandmark runs it at the end. f is captured by reference and must still
  // be alive then, while the colour and numbers are copied.
  f.late.push_back([&f, color, tile, jitter, seed] {
  const CityRect a = f.l.area, l = f.l.lot;
  // The first two strips run the full width and the other two fill in beside the lot, so the
  // corners are covered once and no surfaces overlap.
  const CityRect parts[4] = {{a.minX, a.minZ, a.maxX, l.minZ},
                             {a.minX, l.maxZ, a.maxX, a.maxZ},
                             {a.minX, l.minZ, l.minX, l.maxZ},
                             {l.maxX, l.minZ, a.maxX, l.maxZ}};
  for (const CityRect& r : parts) {
    // A lot that reaches the edge of the area leaves an empty strip, which is skipped.
    if (r.sizeX() > 0.01f && r.sizeZ() > 0.01f) f.kit.Top(r, 0.03f, color, tile, CityMeshKit::kSolid, jitter, seed);
  }
  });
}

// Queued like Ground. The two cover separate areas, so their heights need not differ; markings at
// 0.04 have to stay above both.
void Lot(const Frame& f, float y, const Color& color, float tile, float jitter = 0.0f, unsigned seed = 0) {
  f.late.push_back([&f, y, color, tile, jitter, seed] { f.kit.Top(f.l.lot, y, color, tile, CityMeshKit::kSolid, jitter, seed); });
}

// A building box with a plinth and a parapet, in the facade slot.
void Hall(const Frame& f, const CityBuilding& b, const Color& wall, const Color& roof, bool parapet = true) {
  const int slot = f.kit.facadeSlot();
  f.kit.Box(b.center, b.size, wall, slot);
  // The plinth stands 6 cm out from the walls on each side, which keeps its faces off the wall's
  // plane.
  f.kit.Box(Vector3G(b.center.x, 0.3f, b.center.z), Vector3G(b.size.x + 0.12f, 0.6f, b.size.z + 0.12f), Shade(wall, 0.7f),
            slot);
  const float top = b.top();
  if (b.roof == 1) {
    // The ridge follows the plan's across direction, so the eaves face the entrance road whichever
    // way the landmark looks.
    const bool ridgeAlongX = std::abs(f.across.x) > 0.5f;
    const float acrossSize = ridgeAlongX ? b.size.z : b.size.x, along = ridgeAlongX ? b.size.x : b.size.z;
    // The rise is 30% of the depth, capped at 3.5 m: a 10 m deep hall gets 3 m, a 14 m one 3.5 m
    // instead of 4.2 m. The added 0.5 and 0.8 are the overhangs, and the 90 degree turn serves
    // ridges along z.
    f.kit.Gable(Vector3G(b.center.x, top, b.center.z), Vector3G(along + 0.5f, std::min(acrossSize * 0.3f, 3.5f), acrossSize + 0.8f),
                roof, slot, ridgeAlongX ? 0.0f : 90.0f);
  } else {
    // Raised 2 cm because the wall box already has a top face at that height, and the two would
    // flicker.
    f.kit.Top(CityRect::FromCenter(b.center.x, b.center.z, b.size.x - 0.4f, b.size.z - 0.4f), top + 0.02f, roof, 0.0f, slot);
    if (parapet) {
      const Color rim = Shade(wall, 0.9f);
      const float t = 0.3f, h = 0.6f, y = top + h * 0.5f;
      f.kit.Box(Vector3G(b.center.x, y, b.center.z + b.size.z * 0.5f - t * 0.5f), Vector3G(b.size.x, h, t), rim, slot);
      f.kit.Box(Vector3G(b.center.x, y, b.center.z - b.size.z * 0.5f + t * 0.5f), Vector3G(b.size.x, h, t), rim, slot);
      // The last two rims are shorter by two thicknesses, so they butt against the first two
      // instead of overlapping them at the corners.
      f.kit.Box(Vector3G(b.center.x + b.size.x * 0.5f - t * 0.5f, y, b.center.z), Vector3G(t, h, b.size.z - 2 * t), rim, slot);
      f.kit.Box(Vector3G(b.center.x - b.size.x * 0.5f + t * 0.5f, y, b.center.z), Vector3G(t, h, b.size.z - 2 * t), rim, slot);
    }
  }
  // The collider is the plain wall box; gable, parapet and plinth are for show.
  f.out.colliders.push_back({b.center, b.size});
}

// Lines marking bays: `count` bays of `width` side by side across u from
// u0, each `depth` deep from v0.
void BayLines(const Frame& f, float u0, float v0, int count, float width, float depth, const Color& c) {
  // One line more than there are bays, to close the last one: 8 bays take 9 lines. Neighbouring
  // bays share a line.
  for (int k = 0; k <= count; ++k) {
    const float u = u0 + static_cast<float>(k) * width;
    f.kit.Top(f.R(u - 0.06f, v0, u + 0.06f, v0 + depth), 0.04f, c);
  }
}

// Needs two buildings from the layout, the hall first and the hose tower second; neither is
// checked for.
void FireStation(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, pal::kGrassDark, 15.0f);
  Lot(f, 0.02f, pal::kConcrete, 10.0f);
  const CityBuilding& hall = *halls[0];
  const CityBuilding& tower = *halls[1];
  const Color brick = Color::Hex(0xB0392E);
  Hall(f, hall, brick, Color::Hex(0x6B6E73));
  const Vector3G front = -f.in;
  const auto [face, width] = f.FaceOf(hall, front);
  const int slot = f.kit.facadeSlot();
  // Three bay doors, red in white frames, with the station's band above.
  for (int k = -1; k <= 1; ++k) {
    // The spacing is scaled with the plot so the doors stay in line with the yellow ground lines,
    // which use the same 8 plan units through R.
    const Vector3G c = face + f.across * (static_cast<float>(k) * 8.0f * f.s) + front * 0.05f;
    f.kit.Panel(c + Vector3G(0, 2.45f, 0), 5.0f, 4.9f, front, pal::kWhite, slot);
    // The layers step outwards from the wall: white frame at 5 cm, red door at 8 cm, dark ribs at
    // 10 cm. On one plane they would flicker.
    f.kit.Panel(c + Vector3G(0, 2.3f, 0) + front * 0.03f, 4.3f, 4.4f, front, pal::kFireRed, slot);
    for (int r = 1; r <= 4; ++r) {
      f.kit.Panel(c + Vector3G(0, 0.2f + 0.9f * r, 0) + front * 0.05f, 4.3f, 0.08f, front, Shade(pal::kFireRed, 0.7f), slot);
    }
    // Yellow lines in front of each door.
    const float u = static_cast<float>(k) * 8.0f;
    f.kit.Top(f.R(u - 2.6f, 0.5f, u - 2.45f, 16.5f), 0.04f, pal::kMarkingYellow);
    f.kit.Top(f.R(u + 2.45f, 0.5f, u + 2.6f, 16.5f), 0.04f, pal::kMarkingYellow);
  }
  f.kit.Panel(face + Vector3G(0, 5.7f, 0) + front * 0.06f, width * 0.8f, 0.8f, front, pal::kWhite, f.kit.glowSlot());
  f.kit.Panel(face + Vector3G(0, 5.7f, 0) + front * 0.09f, width * 0.72f, 0.35f, front, pal::kFireRed, f.kit.glowSlot());
  // The front is left out because the doors and the band fill it.
  for (const Vector3G& side : {f.across, -f.across, f.in}) {
    const auto [c, w] = f.FaceOf(hall, side);
    // The direction goes into the seed so the sides differ: across x it adds 12 or 6, along z 14
    // or 4.
    Windows(f.kit, c, w, side, 0, 2, hall.variant + SideSeed(side.x * 3 + side.z * 5 + 9), 0.7f);
  }
  // The hose tower: red and white bands, slit windows, a cap.
  const float top = tower.top();
  f.kit.Box(tower.center, tower.size, brick, slot);
  // Bands every 4 m, ending at least a metre below the top: a 14 m tower gets them at 4, 8 and 12
  // m.
  for (float y = 4.0f; y < top - 1.0f; y += 4.0f) {
    f.kit.Box(Vector3G(tower.center.x, y, tower.center.z), Vector3G(tower.size.x + 0.12f, 0.5f, tower.size.z + 0.12f),
              pal::kWhite, slot);
  }
  for (const Vector3G& side : {f.across, -f.in, f.in, -f.across}) {
    const auto [c, w] = f.FaceOf(tower, side);
    // Starts 2 m above the first band with the same 4 m step, so the slits fall midway between
    // bands. On a 14 m tower they are at 6 and 10 m.
    for (float y = 6.0f; y < top - 2.0f; y += 4.0f) {
      f.kit.Panel(c + Vector3G(0, y, 0) + side * 0.05f, 0.7f, 1.6f, side,
                  f.kit.night() ? Color::Hex(0xFFD98A) : pal::kWindowDay, f.kit.glowSlot());
    }
    (void)w;
  }
  f.kit.Box(Vector3G(tower.center.x, top + 0.2f, tower.center.z), Vector3G(tower.size.x + 0.6f, 0.4f, tower.size.z + 0.6f),
            Color::Hex(0x4A4E57), slot);
  // Four sides make the cone a pyramid, matching the square tower; it starts on top of the 0.4 m
  // cap.
  f.kit.Cone(Vector3G(tower.center.x, top + 0.4f, tower.center.z), tower.size.x * 0.55f, 2.2f, 4, Color::Hex(0x4A4E57), slot);
  f.out.colliders.push_back({tower.center, tower.size});
  // A siren light on the roof and a light over the apron.
  f.kit.Box(f.P(0, 24, hall.top() + 0.3f), f.Size(1.2f, 0.5f, 0.6f), Color::Hex(0xFF3B30), f.kit.glowSlot());
  // Only a position is recorded. CityBuilder makes a light of it at night, within its limit.
  f.out.floodlights.push_back(f.P(0, 12, 6.0f));
  // A flag pole and a hydrant.
  f.kit.Cylinder(f.P(-18, 4, 0), 0.08f, 9.0f, 6, pal::kMetalLight);
  f.kit.Box(f.P(-17.3f, 4, 8.2f), f.Size(1.3f, 0.8f, 0.05f), pal::kFireRed);
  f.kit.Cylinder(f.P(17, 2.0f, 0), 0.22f, 0.8f, 8, pal::kFireRed);
}

void Hospital(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, pal::kGrass, 15.0f);
  Lot(f, 0.02f, pal::kLot, 12.0f);
  const Color white = Color::Hex(0xF2F2EE);
  const Color cross = Color::Hex(0xE0262B);
  const CityBuilding& main = *halls[0];
  const CityBuilding& wing = *halls[1];
  Hall(f, main, white, Color::Hex(0x9AA3AD));
  Hall(f, wing, white, Color::Hex(0x9AA3AD));
  const Vector3G front = -f.in;
  const int slot = f.kit.facadeSlot();
  const auto [face, width] = f.FaceOf(main, front);
  // Blue window bands on every floor; the red cross above the entrance.
  for (const Vector3G& side : {front, f.across, -f.across, f.in}) {
    const auto [c, w] = f.FaceOf(main, side);
    for (int floor = 0; floor < 4; ++floor) {
      // The ground floor is 3.6 m high and the others 3.2 m. The bands come out at 0.75, 4.2, 7.4
      // and 10.6 m.
      const float y = (floor == 0 ? 1.8f : 3.6f + 3.2f * static_cast<float>(floor - 1) + 1.65f) - 1.05f;
      f.kit.Panel(c + Vector3G(0, y, 0) + side * 0.04f, w - 2.0f, 0.25f, side, Color::Hex(0x3E7CB1), slot);
    }
    // The front starts at floor 1, leaving the ground floor free for the entrance. The exact
    // comparison is sound because the loop's first entry is a copy of front.
    Windows(f.kit, c, w, side, side == front ? 1 : 0, 4, main.variant + SideSeed(side.x * 7 + side.z * 3 + 11), 0.75f);
  }
  for (const Vector3G& side : {f.across, -f.across, f.in}) {
    const auto [c, w] = f.FaceOf(wing, side);
    Windows(f.kit, c, w, side, 0, 2, wing.variant + SideSeed(side.x * 5 + side.z * 2 + 4), 0.7f);
  }
  const Vector3G crossAt = face + Vector3G(0, main.top() - 3.2f, 0) + front * 0.08f;
  f.kit.Panel(crossAt, 4.2f, 1.4f, front, cross, f.kit.glowSlot());
  f.kit.Panel(crossAt + front * 0.01f, 1.4f, 4.2f, front, cross, f.kit.glowSlot());
  // Drawn last but lying furthest back: the white square is 6 cm from the wall, the cross bars 8
  // and 9 cm.
  f.kit.Panel(crossAt - front * 0.02f, 5.0f, 5.0f, front, white, slot);
  // And one on the roof, for the helicopter.
  const Vector3G roof = Vector3G(main.center.x, main.top() + 0.04f, main.center.z);
  f.kit.Top(CityRect::FromCenter(roof.x, roof.z, 9.0f, 9.0f), roof.y, white);
  f.kit.Top(CityRect::FromCenter(roof.x, roof.z, 7.0f, 2.2f), roof.y + 0.01f, cross);
  // Both bars share a height, which does no harm as they have the same colour where they cross;
  // the white square is 1 cm below.
  f.kit.Top(CityRect::FromCenter(roof.x, roof.z, 2.2f, 7.0f), roof.y + 0.01f, cross);
  // Entrance: glass doors under a canopy on two posts.
  f.kit.Panel(face + Vector3G(0, 1.3f, 0) + front * 0.05f, 4.0f, 2.6f, front,
              f.kit.night() ? Color::Hex(0xE6F0FF) : pal::kWindowDay, f.kit.glowSlot());
  f.Box(0, 13.2f, 3.2f, 8.0f, 0.35f, 3.6f, white, slot);
  // A little larger than the canopy and 2 cm lower, so the red shows as a trim round its lower
  // edge.
  f.Box(0, 13.25f, 3.18f, 8.05f, 0.12f, 3.65f, cross, slot);
  for (float u : {-3.6f, 3.6f}) f.Box(u, 11.8f, 0.0f, 0.3f, 3.2f, 0.3f, pal::kMetalLight);
  // Box draws the posts without making them solid, so each gets its own collider.
  f.Solid(-3.6f, 11.8f, 0.0f, 0.3f, 3.2f, 0.3f);
  f.Solid(3.6f, 11.8f, 0.0f, 0.3f, 3.2f, 0.3f);
  // Ambulance bays, one with an ambulance in it (away from the truck's pose).
  BayLines(f, -17, 1, 8, 4.0f, 9.0f, pal::kMarking);
  // Eight bays of 4 units from -17 end at 15, which is why this closing line runs between those
  // two.
  f.kit.Top(f.R(-17, 9.8f, 15, 10.0f), 0.04f, pal::kMarking);
  const Vector3G amb = f.P(-11, 5.5f, 0);
  // Turned half round from the inward heading, so the ambulance points at the road.
  const float heading = CityLayout::InwardHeading(f.l) + 180.0f;
  ParkedCar(f.kit, amb, heading, 3 + 8 * 4);
  f.kit.Box(amb + Vector3G(0, 1.05f, 0), f.Size(1.95f, 0.25f, 4.65f), cross);
  // ParkedCar receives the kit and not the output, so the collider has to be added here by hand.
  f.out.colliders.push_back({amb + Vector3G(0, 1.0f, 0), f.Size(2.0f, 2.0f, 4.7f)});
  f.out.floodlights.push_back(f.P(0, 10, 5.0f));
  for (float u : {-20.0f, 20.0f}) Tree(f.kit, f.P(u, 20, 0.03f), 1.2f, 6);
}

void Helipad(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, pal::kGrass, 15.0f, 0.05f, 17);
  Lot(f, 0.02f, pal::kLot, 12.0f);
  BayLines(f, -11, 1, 5, 4.4f, 7.5f, pal::kMarking);
  const Vector3G c = f.l.landing.position;
  // The layout's landing point gives the height of the pad. The slab, the markings and the
  // collider are measured from it, so a helicopter sent there meets the surface that is drawn.
  const float top = c.y;
  // The pad: a concrete square, a yellow ring, a white H.
  const CityRect pad = CityRect::FromCenter(c.x, c.z, 20.0f, 20.0f);
  f.kit.Slab(pad, 0.0f, top, Color::Hex(0x8C8F94));
  f.kit.Slab(pad.Expanded(-0.4f), top, top + 0.005f, Color::Hex(0x70747A));
  f.kit.Cylinder(Vector3G(c.x, top, c.z), 7.8f, 0.02f, 20, pal::kMarkingYellow);
  // The ring is two stacked discs: the grey one is 1 cm higher and 0.8 m smaller in radius,
  // leaving a yellow border of that width.
  f.kit.Cylinder(Vector3G(c.x, top, c.z), 7.0f, 0.03f, 20, Color::Hex(0x70747A));
  const Vector3G a = f.across, v = f.in;
  auto bar = [&](const Vector3G& at, float du, float dv) {
    // The bar is 3 cm thick and centred 4.5 cm up, so its underside rests on the top of the grey
    // disc.
    f.kit.Box(Vector3G(at.x, top + 0.045f, at.z), f.Size(du, 0.03f, dv), pal::kWhite);
  };
  bar(c + a * 2.0f, 1.0f, 7.0f);
  bar(c - a * 2.0f, 1.0f, 7.0f);
  // The uprights are 1 m wide and 2 m off centre, which leaves exactly 3 m between them for the
  // crossbar.
  bar(c, 3.0f, 1.0f);
  f.out.colliders.push_back({pad.center(top * 0.5f), Vector3G(pad.sizeX(), top, pad.sizeZ())});
  // Edge lights, green at night.
  for (int k = 0; k < 8; ++k) {
    // Steps of 45 degrees, in radians. The radius of 9.4 m keeps the lights on the pad, whose half
    // width is 10 m.
    const float ang = static_cast<float>(k) * 0.785398f;
    const Vector3G p(c.x + std::cos(ang) * 9.4f, top, c.z + std::sin(ang) * 9.4f);
    f.kit.Box(p + Vector3G(0, 0.12f, 0), Vector3G(0.3f, 0.24f, 0.3f), f.kit.night() ? Color::Hex(0x6DFF8A) : pal::kKerb,
              f.kit.glowSlot());
  }
  // The hut with its windows, a windsock on a pole.
  const CityBuilding& hut = *halls[0];
  Hall(f, hut, pal::kWhite, Color::Hex(0x7D7F84));
  f.kit.Box(Vector3G(hut.center.x, hut.size.y - 0.3f, hut.center.z), Vector3G(hut.size.x + 0.1f, 0.5f, hut.size.z + 0.1f),
            Color::Hex(0x3E7CB1), f.kit.facadeSlot());
  // Windows on the front and both ends; the back stays plain.
  for (const Vector3G& side : {-f.in, -f.across, f.across}) {
    const auto [fc, w] = f.FaceOf(hut, side);
    f.kit.Panel(fc + Vector3G(0, 2.0f, 0) + side * 0.05f, w - 1.5f, 1.0f, side,
                f.kit.night() ? Color::Hex(0xDCE6F5) : pal::kWindowDay, f.kit.glowSlot());
  }
  const Vector3G pole = f.P(-18, 38, 0);
  f.kit.Cylinder(pole, 0.1f, 6.0f, 6, pal::kMetalLight);
  f.kit.Box(pole + Vector3G(0, 5.6f, 0) + f.across * 1.0f, f.Size(2.0f, 0.5f, 0.5f), Color::Hex(0xFF7A1A));
  f.kit.Box(pole + Vector3G(0, 5.6f, 0) + f.across * 1.6f, f.Size(0.5f, 0.52f, 0.52f), pal::kWhite);
  // The collider is thicker than the pole's 0.2 m, and the sock has none.
  f.Solid(-18, 38, 0, 0.4f, 6.0f, 0.4f);
  // Flood light masts at two corners of the pad, trees round the edge.
  for (float side : {-1.0f, 1.0f}) {
    // 11.5 m each way puts the masts beyond the pad's 10 m half width, on the side nearer the
    // road.
    const Vector3G mast = c + a * (side * 11.5f) - v * 11.5f;
    f.kit.Cylinder(Vector3G(mast.x, 0, mast.z), 0.15f, 7.0f, 6, pal::kMetal);
    f.kit.Box(Vector3G(mast.x, 7.0f, mast.z) + v * 0.4f - a * (side * 0.4f), Vector3G(0.8f, 0.4f, 0.8f),
              f.kit.night() ? pal::kLampGlow : pal::kLampHeadDay, f.kit.glowSlot());
    // The light is shifted 3 m towards the pad on both axes and sits below the lamp head, so it
    // falls on the pad and not on the mast.
    f.out.floodlights.push_back(Vector3G(mast.x, 6.0f, mast.z) + v * 3.0f - a * (side * 3.0f));
  }
  // Adding 40 keeps the number positive before the unsigned cast: -20 becomes 20. Converting a
  // negative float to unsigned is undefined.
  for (float u = -20.0f; u <= 20.0f; u += 8.0f) Tree(f.kit, f.P(u, 43.5f, 0.03f), 1.0f, Hash(static_cast<unsigned>(u + 40), 3) % 15);
  for (float w = 14.0f; w <= 34.0f; w += 10.0f) {
    Tree(f.kit, f.P(-20.5f, w, 0.03f), 0.9f, Hash(static_cast<unsigned>(w), 5) % 15);
    Tree(f.kit, f.P(20.5f, w, 0.03f), 0.9f, Hash(static_cast<unsigned>(w), 6) % 15);
  }
}

void Market(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, Color::Hex(0xCDB89A), 12.0f, 0.05f, 29);
  // 5 mm under the bay lines at 0.04, which must stay on top.
  Lot(f, 0.035f, pal::kLot, 12.0f);
  BayLines(f, -13, 1, 7, 3.7f, 7.5f, pal::kMarking);
  const CityBuilding& hall = *halls[0];
  Hall(f, hall, Color::Hex(0xD9B48F), Color::Hex(0x8B3A2E));
  const Vector3G front = -f.in;
  const auto [face, width] = f.FaceOf(hall, front);
  for (int k = -2; k <= 2; ++k) {
    f.kit.Panel(face + f.across * (static_cast<float>(k) * 4.8f) + Vector3G(0, 1.6f, 0) + front * 0.05f, 3.2f, 3.2f,
                front, f.kit.night() ? Color::Hex(0xFFD98A) : Color::Hex(0x4A3B2E), f.kit.glowSlot());
  }
  (void)width;
  // Stalls in three rows with striped awnings and crates of produce.
  static const Color stripes[] = {Color::Hex(0xD62828), Color::Hex(0x1D7FD6), Color::Hex(0x2A9D8F),
                                  Color::Hex(0xF7B801), Color::Hex(0xE76F51)};
  static const Color produce[] = {Color::Hex(0xE63946), Color::Hex(0xF4A261), Color::Hex(0x90BE6D),
                                  Color::Hex(0xF9C74F), Color::Hex(0x9B5DE5)};
  int n = 0;
  for (float v : {16.0f, 23.0f, 30.0f}) {
    // No stall stands at u = 0, which leaves a middle aisle open to the hall; the lamps further
    // down are placed in it.
    for (float u : {-15.0f, -7.5f, 7.5f, 15.0f}) {
      // Multiplying by 3 hops through the five colours, so stalls next to each other differ: the
      // first row takes indices 1, 4, 2 and 0.
      const Color stripe = stripes[(n * 3 + 1) % 5];
      const Color wood = Color::Hex(0x9C6B3F);
      f.Box(u, v, 0.0f, 3.0f, 0.9f, 1.6f, wood);
      for (int k = 0; k < 3; ++k) {
        f.Box(u - 1.0f + k * 1.0f, v, 0.9f, 0.8f, 0.28f, 1.2f, produce[(n + k) % 5]);
      }
      for (float du : {-1.45f, 1.45f}) {
        for (float dv : {-0.8f, 0.8f}) f.Box(u + du, v + dv, 0.0f, 0.1f, 2.4f, 0.1f, pal::kMetal);
      }
      for (int k = 0; k < 4; ++k) {
        // Strips alternate between the stall's colour and white, beginning with the colour.
        f.Box(u - 1.2f + k * 0.8f, v, 2.4f, 0.8f, 0.12f, 2.2f, k % 2 == 0 ? stripe : pal::kWhite);
      }
      // One low collider covers the counter and crates. The awning at 2.4 m has none, so it does
      // not stop things above 1.2 m.
      f.Solid(u, v, 0.0f, 3.1f, 1.2f, 1.7f);
      ++n;
    }
  }
  // Lamps down the middle of the square and a tree at each corner.
  for (float v : {19.5f, 26.5f}) {
    Lamp(f.kit, f.P(0, v, 0.03f), f.across, f.out);
  }
  for (float u : {-20.0f, 20.0f}) {
    for (float v : {13.0f, 34.0f}) Tree(f.kit, f.P(u, v, 0.03f), 0.9f, 7);
  }
}

void School(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, pal::kGrass, 15.0f, 0.06f, 41);
  Lot(f, 0.02f, pal::kLot, 12.0f);
  // A yellow zig-zag by the kerb: keep the bus stop clear.
  for (float u = -15.0f; u < 15.0f; u += 2.0f) f.kit.Top(f.R(u, 0.4f, u + 1.0f, 0.55f), 0.04f, pal::kMarkingYellow);
  const Color wall = Color::Hex(0xF2C57C);
  const Color roof = Color::Hex(0xA0522D);
  for (const CityBuilding* b : halls) {
    Hall(f, *b, wall, roof);
    for (const Vector3G& side : {-f.in, f.in, f.across, -f.across}) {
      const auto [c, w] = f.FaceOf(*b, side);
      Windows(f.kit, c, w, side, 0, 2, b->variant + SideSeed(side.x * 3 + side.z * 7 + 13), 0.5f);
    }
  }
  // All the halls were dressed alike above; the layout's first one is the main building and also
  // gets the door and clock.
  const CityBuilding& main = *halls[0];
  const Vector3G front = -f.in;
  const auto [face, width] = f.FaceOf(main, front);
  (void)width;
  // The clock gable over the door.
  const int slot = f.kit.facadeSlot();
  f.kit.Panel(face + Vector3G(0, 1.3f, 0) + front * 0.05f, 2.4f, 2.6f, front, pal::kDoor, slot);
  // A 3.2 m cube moved inwards by half its depth, so its front is flush with the hall's face, and
  // raised by half its height, so it stands on the roof line.
  f.kit.Box(Vector3G(face.x, main.top() + 1.6f, face.z) + f.in * 1.6f, f.Size(3.2f, 3.2f, 3.2f), wall, slot);
  f.kit.Cone(Vector3G(face.x, main.top() + 3.2f, face.z) + f.in * 1.6f, 2.4f, 2.2f, 4, roof, slot);
  // Set 2 cm in front of the gable, with the hand below at 4 cm.
  f.kit.Panel(Vector3G(face.x, main.top() + 1.9f, face.z) + f.in * 0.0f - f.in * 0.02f, 1.7f, 1.7f, front, pal::kWhite,
              f.kit.glowSlot());
  f.kit.Panel(Vector3G(face.x, main.top() + 2.2f, face.z) - f.in * 0.04f, 0.12f, 0.7f, front, Color::Hex(0x202124), slot);
  // The sports court with its lines, hoops and a fence.
  const CityRect court = f.R(-6, 27, 20, 43);
  f.kit.Slab(court, 0.0f, 0.06f, Color::Hex(0xD0693F));
  const CityRect inner = f.R(-4, 29, 18, 41);
  // The layers rise by 5 mm each: base at 0.06, playing field at 0.065, centre line at 0.07.
  f.kit.Top(inner, 0.065f, Color::Hex(0x3F8F6B));
  f.kit.Top(f.R(6.9f, 29, 7.1f, 41), 0.07f, pal::kWhite);
  f.kit.Cylinder(f.P(7, 35, 0.07f), 2.0f, 0.005f, 14, pal::kWhite);
  f.kit.Cylinder(f.P(7, 35, 0.07f), 1.85f, 0.006f, 14, Color::Hex(0x3F8F6B));
  for (float u : {-4.5f, 18.5f}) {
    f.kit.Cylinder(f.P(u, 35, 0.06f), 0.1f, 3.2f, 6, pal::kMetal);
    // The sign of u tells the ends apart, so each board is offset from its post towards the middle
    // of the court.
    f.Box(u + (u < 0 ? 0.3f : -0.3f), 35, 2.9f, 0.1f, 1.0f, 1.8f, pal::kWhite);
  }
  auto fence = [&](float u0, float v0, float u1, float v1) {
    // A straight run has no extent along one axis; the minimum gives the rails and the collider a
    // thickness there.
    const float du = std::max(std::abs(u1 - u0), 0.08f), dv = std::max(std::abs(v1 - v0), 0.08f);
    const float cu = (u0 + u1) * 0.5f, cv = (v0 + v1) * 0.5f;
    f.Box(cu, cv, 0.9f, du, 0.06f, dv, pal::kMetalLight);
    f.Box(cu, cv, 1.8f, du, 0.06f, dv, pal::kMetalLight);
    // One solid box per run, so the drawn posts need no colliders of their own.
    f.Solid(cu, cv, 0.0f, du, 2.0f, dv);
  };
  fence(-6, 27, 20, 27);
  fence(-6, 43, 20, 43);
  fence(-6, 27, -6, 43);
  fence(20, 27, 20, 43);
  for (float u = -6.0f; u <= 20.0f; u += 2.6f) {
    for (float v : {27.0f, 43.0f}) f.Box(u, v, 0.0f, 0.08f, 2.0f, 0.08f, pal::kMetal);
  }
  // A school bus in the bus bay, clear of the truck's pose.
  const float heading = CityLayout::InwardHeading(f.l) + 90.0f;
  const Vector3G bus = f.P(-10, 4.5f, 0);
  f.kit.Box(bus + Vector3G(0, 1.5f, 0), f.Size(9.5f, 2.4f, 2.4f), Color::Hex(0xF7B801));
  // Slightly wider than the body, so the window band shows 2.5 cm proud on both long sides.
  f.kit.Box(bus + Vector3G(0, 2.0f, 0), f.Size(8.6f, 0.8f, 2.45f), f.kit.night() ? pal::kWindowDark : pal::kWindowDay);
  f.out.colliders.push_back({bus + Vector3G(0, 1.4f, 0), f.Size(9.5f, 2.8f, 2.4f)});
  (void)heading;
  for (float u : {-15.0f, 15.0f}) Tree(f.kit, f.P(u, 11, 0.03f), 0.9f, 5);
}

void Depot(const Frame& f) {
  const auto halls = HallsOf(f.city, f.l);
  Ground(f, pal::kGrassDark, 15.0f);
  Lot(f, 0.02f, pal::kLot, 12.0f, 0.03f, 51);
  const CityBuilding& shed = *halls[0];
  const CityBuilding& office = *halls[1];
  Hall(f, shed, Color::Hex(0x7D95A8), Color::Hex(0x566270));
  Hall(f, office, Color::Hex(0xE9E2D0), Color::Hex(0x6B6E73));
  const Vector3G front = -f.in;
  const int slot = f.kit.facadeSlot();
  {
    const auto [face, width] = f.FaceOf(shed, front);
    // Ribbed walls and two big doors.
    for (float u = -width * 0.5f + 1.0f; u < width * 0.5f; u += 2.0f) {
      f.kit.Panel(face + f.across * u + Vector3G(0, shed.size.y * 0.5f, 0) + front * 0.04f, 0.12f, shed.size.y - 0.2f,
                  front, Color::Hex(0x6A8194), slot);
    }
    for (float u : {-5.5f, 5.5f}) {
      f.kit.Panel(face + f.across * (u * f.s) + Vector3G(0, 2.8f, 0) + front * 0.06f, 7.0f, 5.6f, front,
                  f.kit.night() ? Color::Hex(0xFFE2A6) : Color::Hex(0x3A3F46), f.kit.glowSlot());
    }
    f.kit.Panel(face + Vector3G(0, shed.size.y - 1.0f, 0) + front * 0.07f, width * 0.5f, 1.0f, front,
                Color::Hex(0xF7B801), slot);
  }
  {
    // The office gets windows on its front and on one end; the other two walls stay blank.
    const auto [face, width] = f.FaceOf(office, front);
    Windows(f.kit, face, width, front, 0, 1, office.variant, 0.9f);
    const auto [side, sw] = f.FaceOf(office, -f.across);
    Windows(f.kit, side, sw, -f.across, 0, 1, office.variant + 5, 0.9f);
  }
  // Truck bays along the shed, two trucks parked at the ends.
  BayLines(f, -20, 19, 6, 4.0f, 9.0f, pal::kMarking);
  const float out = CityLayout::InwardHeading(f.l) + 180.0f;
  for (float u : {-18.0f, 18.25f}) {
    // u = -18 is the middle of the first bay (-20 to -16), and v = 23.5 the middle of the bays'
    // depth (19 to 28).
    const Vector3G t = f.P(u, 23.5f, 0);
    const Color body = u < 0 ? pal::kFireRed : Color::Hex(0x1D7FD6);
    // Measured from the truck's middle, the cab covers 1.5 to 3.7 m towards the road and the load
    // box reaches from 1.4 m on that side to 3.8 m inwards, leaving a 10 cm gap. The windscreen is
    // just proud of the cab.
    f.kit.Box(t + Vector3G(0, 1.6f, 0) - f.in * 2.6f, f.Size(2.4f, 2.2f, 2.2f), body);
    f.kit.Box(t + Vector3G(0, 2.0f, 0) - f.in * 3.72f, f.Size(2.1f, 0.9f, 0.05f), f.kit.night() ? pal::kWindowDark : pal::kWindowDay);
    f.kit.Box(t + Vector3G(0, 1.7f, 0) + f.in * 1.2f, f.Size(2.4f, 2.6f, 5.2f), Color::Hex(0xE9E6DA));
    for (float dv : {-2.6f, 1.0f, 2.8f}) {
      // The wheels stick out 10 cm beyond the 2.4 m body, and their centre at 0.5 m rests them on
      // the ground.
      for (float du : {-1.1f, 1.1f}) f.kit.Box(t + f.across * du + f.in * dv + Vector3G(0, 0.5f, 0), f.Size(0.4f, 1.0f, 1.0f), Color::Hex(0x202124));
    }
    f.out.colliders.push_back({t + Vector3G(0, 1.5f, 0) + f.in * 0.0f, f.Size(2.5f, 3.0f, 7.8f)});
  }
  (void)out;
  // Fuel pumps under a canopy beside the office.
  const Vector3G pumps = f.P(13, 26, 0);
  f.kit.Box(pumps + Vector3G(0, 4.3f, 0), f.Size(9.0f, 0.4f, 5.0f), pal::kWhite);
  f.kit.Box(pumps + Vector3G(0, 4.0f, 0), f.Size(9.05f, 0.2f, 5.05f), pal::kFireRed, f.kit.glowSlot());
  for (float du : {-2.5f, 2.5f}) {
    f.kit.Box(pumps + f.across * du + Vector3G(0, 2.0f, 0), f.Size(0.3f, 4.0f, 0.3f), pal::kMetalLight);
    f.kit.Box(pumps + f.across * du + Vector3G(0, 0.8f, 0) + f.in * 0.8f, f.Size(0.8f, 1.6f, 0.5f), Color::Hex(0x2E86AB));
    // One box takes in both the post and the pump in front of it, from 0.3 m behind the post's
    // centre to 1.1 m before it. The canopy is left without a collider.
    f.out.colliders.push_back({pumps + f.across * du + Vector3G(0, 1.0f, 0) + f.in * 0.4f, f.Size(0.9f, 2.0f, 1.4f)});
  }
  f.out.floodlights.push_back(f.P(0, 14, 6.0f));
  // A fence round the yard, open at the driveway.
  const float gap0 = f.l.lotCenterU / f.s - 6.0f, gap1 = f.l.lotCenterU / f.s + 6.0f;
  auto fence = [&](float u0, float v0, float u1, float v1) {
    const float du = std::max(std::abs(u1 - u0), 0.1f), dv = std::max(std::abs(v1 - v0), 0.1f);
    const float cu = (u0 + u1) * 0.5f, cv = (v0 + v1) * 0.5f;
    f.Box(cu, cv, 0.8f, du, 0.08f, dv, pal::kMetalLight);
    f.Box(cu, cv, 1.7f, du, 0.08f, dv, pal::kMetalLight);
    f.Solid(cu, cv, 0.0f, du, 2.0f, dv);
    const float len = std::max(du, dv);
    // A post every 3 units from the start of the run; the small allowance keeps rounding from
    // losing one at the very end. A run of 29.1 gets ten posts, the last at 27.
    for (float t = 0.0f; t <= len + 0.01f; t += 3.0f) {
      // Turns the distance into a fraction of the run, so the same loop serves fences along u and
      // along v.
      const float k = len > 0 ? t / len : 0;
      f.Box(u0 + (u1 - u0) * k, v0 + (v1 - v0) * k, 0.0f, 0.1f, 2.0f, 0.1f, pal::kMetal);
    }
  };
  fence(-22.3f, 0.4f, gap0, 0.4f);
  fence(gap1, 0.4f, 22.3f, 0.4f);
  // The sides stop at different depths, and no run is drawn across the back.
  fence(-22.3f, 0.4f, -22.3f, 29.5f);
  fence(22.3f, 0.4f, 22.3f, 31.5f);
}

void Park(const Frame& f) {
  Ground(f, pal::kGrass, 12.0f, 0.08f, 61);
  Lot(f, 0.035f, pal::kLot, 10.0f);
  // Five bays of 3.8 units from -9.5 end at 9.5, which centres them on the plan.
  BayLines(f, -9.5f, 1, 5, 3.8f, 8.0f, pal::kMarking);
  // Paths from the car park round the pond.
  f.kit.Top(f.R(-1.5f, 10, 1.5f, 20), 0.05f, pal::kPath);
  // The strips meet edge to edge and do not overlap, as they share one height.
  f.kit.Top(f.R(-18, 20, 18, 23), 0.05f, pal::kPath);
  f.kit.Top(f.R(-18, 23, -15, 42), 0.05f, pal::kPath);
  f.kit.Top(f.R(15, 23, 18, 42), 0.05f, pal::kPath);
  f.kit.Top(f.R(-15, 39, 15, 42), 0.05f, pal::kPath);
  // The pond with its stone rim, a little island and a jetty.
  const Vector3G pond = f.P(0, 31, 0);
  f.kit.Cylinder(pond, 8.4f, 0.25f, 16, Color::Hex(0xB5AFA3));
  // Nested discs: the water is 2 cm higher than the stone and 0.6 m smaller in radius, so the
  // stone shows as a rim. The island rises through both.
  f.kit.Cylinder(pond, 7.8f, 0.27f, 16, pal::kWater);
  f.kit.Cylinder(pond, 1.6f, 0.45f, 8, pal::kGrassDark);
  Tree(f.kit, pond + Vector3G(0, 0.45f, 0), 0.8f, 10);
  // A square stands in for the round pond. Its sides are 7 m from the centre, inside the 8.4 m
  // rim, while its corners reach about 9.9 m, past it.
  f.out.colliders.push_back({pond + Vector3G(0, 0.4f, 0), Vector3G(14.0f, 0.8f, 14.0f)});
  // Trees round the edge, benches by the paths, flower beds.
  static const Color flowers[] = {Color::Hex(0xE63946), Color::Hex(0xF9C74F), Color::Hex(0xB5179E), Color::Hex(0xF4F1DE)};
  int n = 0;
  for (float u = -20.0f; u <= 20.0f; u += 6.5f) {
    for (float v : {12.0f, 44.0f}) {
      // Leaves out the front tree at u = -0.5, which would stand in the way from the car park to
      // the path.
      if (v < 13 && std::abs(u) < 4) continue;
      // n numbers the trees: it seeds size and variant and pulls each odd one 1.5 units towards
      // the road, so the rows look less straight. It runs on into the next loop, so the side trees
      // get seeds of their own.
      Tree(f.kit, f.P(u, v - (n % 2) * 1.5f, 0.03f), 0.9f + 0.4f * Unit(Hash(n, 3)), Hash(n, 7) % 15);
      ++n;
    }
  }
  for (float v = 16.0f; v <= 40.0f; v += 6.0f) {
    for (float u : {-21.0f, 21.0f}) {
      Tree(f.kit, f.P(u, v, 0.03f), 1.0f + 0.3f * Unit(Hash(n, 5)), Hash(n, 9) % 15);
      ++n;
    }
  }
  for (float u : {-9.0f, 9.0f}) Bench(f.kit, f.P(u, 24, 0.05f), -f.in);
  for (float v : {28.0f, 35.0f}) {
    // The benches beside the pond stand on the side paths and are turned in opposite directions,
    // mirrored about the middle.
    Bench(f.kit, f.P(-13.8f, v, 0.05f), f.across);
    Bench(f.kit, f.P(13.8f, v, 0.05f), -f.across);
  }
  const float beds[4] = {-11.0f, -6.0f, 6.0f, 11.0f};
  for (int k = 0; k < 4; ++k) {
    const Vector3G c = f.P(beds[k], 15.5f, 0);
    f.kit.Slab(CityRect::FromCenter(c.x, c.z, 3.6f, 3.6f), 0.0f, 0.3f, pal::kSoil);
    for (int p = 0; p < 6; ++p) {
      const unsigned h = Hash(k, p, 19);
      // x and z are taken from different bits of one hash, so the flowers scatter instead of
      // lining up on a diagonal.
      f.kit.Ball(c + Vector3G((Unit(h) - 0.5f) * 3.0f, 0.45f, (Unit(h >> 6) - 0.5f) * 3.0f), 0.35f, flowers[(k + p) % 4]);
    }
  }
  // The direction flips with the side, so both lamps point towards the middle of the park.
  for (float u : {-16.5f, 16.5f}) Lamp(f.kit, f.P(u, 21.5f, 0.05f), f.across * (u < 0 ? 1.0f : -1.0f), f.out);
}

void CarPark(const Frame& f) {
  Ground(f, pal::kGrassDark, 15.0f);
  Lot(f, 0.02f, pal::kLot, 11.0f, 0.03f, 71);
  // Aisle up the middle, two rows of bays either side of it, green
  // islands with trees beyond.
  const int bays = 11;
  // Eleven bays of 3.5 units run from v = 5 to 43.5.
  const float bay = 3.5f, v0 = 5.0f;
  for (float side : {-1.0f, 1.0f}) {
    // The left row spans -10 to -3.5 and the right one 3.5 to 10, which leaves an aisle 7 units
    // wide.
    const float u0 = side < 0 ? -10.0f : 3.5f;
    for (int k = 0; k <= bays; ++k) {
      const float v = v0 + static_cast<float>(k) * bay;
      f.kit.Top(f.R(u0, v - 0.06f, u0 + 6.5f, v + 0.06f), 0.04f, pal::kMarking);
    }
    const float back = side < 0 ? -10.0f : 10.0f;
    f.kit.Top(f.R(back - 0.06f, v0, back + 0.06f, v0 + bays * bay), 0.04f, pal::kMarking);
    // The island: kerbed grass with trees.
    const CityRect island = side < 0 ? f.R(-21.5f, 2, -11.5f, 44) : f.R(11.5f, 2, 21.5f, 44);
    f.kit.Slab(island, 0.0f, 0.16f, pal::kKerb);
    // Inset by 0.3 m and 1 cm higher than the slab, so the kerb shows as a border round the grass.
    f.kit.Top(island.Expanded(-0.3f), 0.17f, pal::kGrass, 12.0f);
    for (int t = 0; t < 5; ++t) {
      // side + 2 gives 1 or 3, which is positive for the cast and different for the two islands.
      Tree(f.kit, f.P(side * 16.5f, 6.0f + t * 8.5f, 0.17f), 1.0f, Hash(t, static_cast<unsigned>(side + 2)) % 15);
    }
    f.out.colliders.push_back({island.center(0.1f), Vector3G(island.sizeX(), 0.2f, island.sizeZ())});
    // Cars in some bays; never in the truck's bay (second on the right).
    for (int k = 0; k < bays; ++k) {
      // Keeps the bay from v = 8.5 to 12 on the right empty.
      if (side > 0 && k == 1) continue;
      // Seeded by cell, bay and side rather than by a running random source, so two car parks
      // differ while a rebuild, or a second pass for a far mesh, fills the same bays. Cell (3, 4)
      // gives 3 x 31 + 4 = 97.
      const unsigned h = Hash(static_cast<unsigned>(f.l.cellX * 31 + f.l.cellZ), static_cast<unsigned>(k),
                              static_cast<unsigned>(side + 5));
      // A draw under 0.45 leaves the bay empty.
      if (Unit(h) < 0.45f) continue;
      // 6.75 is halfway between 3.5 and 10, and the added half centres the car between its two
      // lines.
      const Vector3G at = f.P(side * 6.75f, v0 + (static_cast<float>(k) + 0.5f) * bay, 0.02f);
      // The angle from +z towards +x, in degrees. With across = (1, 0, 0) the right row gets 90
      // and the left row -90, so both rows are turned away from the aisle.
      const float heading = std::atan2(f.across.x * side, f.across.z * side) * 57.2957795f;
      ParkedCar(f.kit, at, heading, h >> 8);
      // The 4.3 m length goes across u, since the cars stand at right angles to the aisle.
      f.out.colliders.push_back({at + Vector3G(0, 0.8f, 0), f.Size(4.3f, 1.6f, 2.0f)});
    }
  }
  // A ticket machine by the entrance.
  f.Box(-4.5f, 2.0f, 0.0f, 0.6f, 1.5f, 0.4f, Color::Hex(0x2E86AB));
  // The line in the driveway stops at 4.5, just before the bays begin at v = 5.
  f.kit.Top(f.R(-0.08f, 0.5f, 0.08f, 4.5f), 0.04f, pal::kMarking);
}

}  // namespace

// Picks the builder for the landmark's kind, then draws the ground surfaces it queued. l must be
// an element of city.landmarks(), because HallsOf finds the buildings by its address. "parking"
// has no test of its own and takes the final else, as would an unknown kind if FromJson let one
// through.
void BuildLandmark(CityMeshKit& kit, const CityLayout& city, const CityLandmark& l, CityBuildOutput& out) {
  // The queued drawings hold this object's address, so it has to stay in place until they have
  // run; returning or copying the frame would leave them pointing at the old one.
  const Frame f(city, l, kit, out);
  if (l.kind == "fire_station") {
    FireStation(f);
  } else if (l.kind == "hospital") {
    Hospital(f);
  } else if (l.kind == "helipad") {
    Helipad(f);
  } else if (l.kind == "market") {
    Market(f);
  } else if (l.kind == "school") {
    School(f);
  } else if (l.kind == "depot") {
    Depot(f);
  } else if (l.kind == "park") {
    Park(f);
  } else {
    CarPark(f);
  }
  for (const auto& draw : f.late) draw();
}

}  // namespace city_parts
