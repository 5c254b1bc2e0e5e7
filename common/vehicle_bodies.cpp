// vehicle_bodies: saloons, vans and lorries as boxes and cylinders.

#include "common/vehicle_bodies.h"

#include <cmath>

#include "engine/render/mesh_builder.h"
#include "math/quaterniong.h"

namespace vehicle_bodies {

namespace {

using engine::Color;
using engine::MeshBuilder;
using Q = QuaternionG;

Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

struct Parts {
  MeshBuilder& b;
  void Box(const Vector3G& centre, const Vector3G& dims, const Color& c, const Q& r = Q::identity) {
    b.Add(MeshBuilder::Box(Vector3G::one), centre, r, dims, c);
  }
  // A head or tail lamp: it keeps its colour in the dark (Mesh::glow), so
  // traffic shows its lamps at night with no light or draw of its own.
  void Lamp(const Vector3G& centre, const Vector3G& dims, const Color& c) {
    engine::Mesh lamp = MeshBuilder::Box(Vector3G::one);
    lamp.glow.assign(lamp.vertexCount(), 1.0f);
    b.Add(lamp, centre, Q::identity, dims, c);
  }
  void Cyl(const Vector3G& centre, float radius, float height, const Color& c, const Q& r, int segments) {
    b.Add(MeshBuilder::Cylinder(radius, height, segments), centre, r, Vector3G::one, c);
  }
};

const Color kTyre(0.07f, 0.07f, 0.07f);
const Color kRim(0.72f, 0.74f, 0.77f);
const Color kHeadlamp(1.0f, 0.96f, 0.82f);
const Color kTailLamp(0.85f, 0.06f, 0.05f);

// A pair of wheels across the car at `z`: tyres whose outer faces sit flush
// with the body's sides at `halfWidth`, light rims and dark hubs.
void Axle(Parts& p, float halfWidth, float z, float radius, float width) {
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (halfWidth - width * 0.5f + 0.01f);
    p.Cyl({x, radius, z}, radius, width, kTyre, Q::Euler(0, 0, 90), 12);
    p.Cyl({x + side * 0.01f, radius, z}, radius * 0.6f, width, kRim, Q::Euler(0, 0, 90), 8);
    p.Box({x + side * 0.02f, radius, z}, {width, radius * 0.3f, radius * 0.3f}, Shade(kRim, 0.45f));
  }
}

// The lower body of a road vehicle with its wheels showing: sills between
// the wheels, the overhangs front and back, a dark chassis inside (seen in
// the wheel arches) and a shoulder over the wheel tops up to `belt`.
// Returns nothing; the wheels are put on at +-axle.
void LowerBody(Parts& p, const Vector3G& d, const Color& paint, float radius, float front, float back, float belt) {
  const float clearance = radius * 0.65f, arch = radius * 1.22f;
  const float sill = radius * 1.75f;  // top of the sills and overhangs
  const float halfL = d.z * 0.5f - 0.05f;
  auto slab = [&](float z0, float z1, float y0, float y1, const Color& c, float width) {
    if (z1 - z0 > 0.01f) p.Box({0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {width, y1 - y0, z1 - z0}, c);
  };
  slab(back + arch, front - arch, clearance, sill, paint, d.x);
  slab(front + arch, halfL, clearance, sill, paint, d.x);
  slab(-halfL, back - arch, clearance, sill, paint, d.x);
  slab(-halfL + 0.1f, halfL - 0.1f, clearance * 0.8f, sill, kTrimDark, d.x - 0.5f);
  slab(-halfL, halfL, sill, belt, paint, d.x);
}

// Lamps, bumpers, plates and grille on the two ends, lamp centres at `lamps`.
void Ends(Parts& p, const Vector3G& d, float lamps, float bumper) {
  const float f = d.z * 0.5f, lampX = d.x * 0.5f - 0.32f;
  for (float side : {-1.0f, 1.0f}) {
    p.Lamp({side * lampX, lamps, f - 0.03f}, {0.42f, 0.15f, 0.08f}, kHeadlamp);
    p.Box({side * (lampX + 0.26f), lamps, f - 0.04f}, {0.1f, 0.12f, 0.08f}, kIndicator);
    p.Lamp({side * lampX, lamps + 0.02f, -f + 0.03f}, {0.44f, 0.16f, 0.08f}, kTailLamp);
  }
  p.Box({0, lamps - 0.02f, f - 0.03f}, {d.x - 1.3f, 0.2f, 0.07f}, kTrimDark);  // grille
  for (float end : {1.0f, -1.0f}) {
    p.Box({0, bumper, end * (f - 0.02f)}, {d.x + 0.06f, 0.2f, 0.2f}, Shade(kTrimDark, 1.6f));
    p.Box({0, bumper + 0.02f, end * (f + 0.085f)}, {0.5f, 0.12f, 0.02f}, kPlate);
  }
}

// A saloon (or a pickup with an open bed) on the ground, +z forward.
void SaloonParts(Parts& p, const Vector3G& d, const Color& paint, const Color& glass, bool pickup, bool wheels) {
  const float h = d.y / 1.45f;  // heights scale with the car's
  const float r = 0.34f * h, axle = d.z * 0.32f, belt = 0.9f * h, roof = d.y;
  LowerBody(p, d, paint, r, axle, -axle, belt);
  if (wheels) {
    Axle(p, d.x * 0.5f, axle, r, 0.26f);
    Axle(p, d.x * 0.5f, -axle, r, 0.26f);
  }
  Ends(p, d, belt - 0.14f * h, 0.36f * h);
  // The cabin: glass all round under a painted roof, pillars between the
  // windows, raked screens front and back.
  const float cabinFront = pickup ? d.z * 0.2f : d.z * 0.16f;
  const float cabinBack = pickup ? -d.z * 0.08f : -d.z * 0.28f;
  const float glassTop = roof - 0.07f;
  const float cabinW = d.x * 0.84f, cabinL = cabinFront - cabinBack, mid = (cabinFront + cabinBack) * 0.5f;
  p.Box({0, (belt + glassTop) * 0.5f, mid}, {cabinW, glassTop - belt, cabinL}, glass);
  p.Box({0, roof - 0.035f, mid}, {cabinW + 0.02f, 0.07f, cabinL + 0.04f}, paint);
  const float rise = glassTop - belt;
  auto screen = [&](float edgeZ, float run, float dir) {
    // A sloped pane from the roof's edge down to the belt, `run` long in z.
    const float len = std::sqrt(run * run + rise * rise);
    const float angle = std::atan2(rise, run) * 57.29578f;
    p.Box({0, belt + rise * 0.5f, edgeZ + dir * run * 0.5f}, {cabinW, 0.05f, len}, glass, Q::Euler(dir * angle, 0, 0));
  };
  screen(cabinFront, 0.6f * h, 1.0f);
  if (pickup) {
    p.Box({0, (belt + glassTop) * 0.5f, cabinBack - 0.02f}, {cabinW, rise, 0.05f}, glass);
    // The bed: side walls and a tailgate in the paint round a dark floor.
    const float bedFront = cabinBack - 0.1f, bedBack = -d.z * 0.5f + 0.05f, wall = belt + 0.3f * h;
    for (float side : {-1.0f, 1.0f}) {
      p.Box({side * (d.x * 0.5f - 0.05f), (belt + wall) * 0.5f, (bedFront + bedBack) * 0.5f},
            {0.1f, wall - belt, bedFront - bedBack}, paint);
    }
    p.Box({0, (belt + wall) * 0.5f, bedBack + 0.05f}, {d.x, wall - belt, 0.1f}, paint);
    p.Box({0, belt + 0.01f, (bedFront + bedBack) * 0.5f}, {d.x - 0.2f, 0.02f, bedFront - bedBack}, kTrimDark);
  } else {
    screen(cabinBack, 0.5f * h, -1.0f);
    // The pillar between the doors.
    p.Box({0, (belt + glassTop) * 0.5f, mid + cabinL * 0.08f}, {cabinW + 0.02f, rise, 0.09f}, paint);
  }
  for (float side : {-1.0f, 1.0f}) {
    p.Box({side * (d.x * 0.5f + 0.06f), belt + 0.08f, cabinFront - 0.1f}, {0.12f, 0.1f, 0.16f}, kTrimDark);  // mirrors
  }
}

// A panel van: a short bonnet, a tall body, glass only in the cab.
void VanParts(Parts& p, const Vector3G& d, const Color& paint, const Color& glass) {
  const float r = 0.38f, axle = d.z * 0.33f, belt = 1.05f, top = d.y + 0.3f;
  const float nose = d.z * 0.5f - 0.75f;  // where the tall body starts
  LowerBody(p, d, paint, r, axle, -axle, belt);
  Axle(p, d.x * 0.5f, axle, r, 0.28f);
  Axle(p, d.x * 0.5f, -axle, r, 0.28f);
  Ends(p, d, 0.86f, 0.42f);
  const float back = -d.z * 0.5f + 0.05f;
  p.Box({0, (belt + top) * 0.5f, (nose + back) * 0.5f}, {d.x, top - belt, nose - back}, paint);
  p.Box({0, top - 0.04f, (nose + back) * 0.5f - 0.05f}, {d.x - 0.1f, 0.1f, nose - back - 0.2f}, Shade(paint, 0.9f));
  // The windscreen leans over the bonnet; side windows in the cab doors.
  p.Box({0, belt + 0.6f, nose + 0.12f}, {d.x * 0.88f, 1.0f, 0.06f}, glass, Q::Euler(-14, 0, 0));
  for (float side : {-1.0f, 1.0f}) {
    p.Box({side * (d.x * 0.5f + 0.005f), belt + 0.55f, nose - 0.45f}, {0.04f, 0.62f, 0.8f}, glass);
    p.Box({side * (d.x * 0.5f + 0.07f), belt + 0.3f, nose + 0.05f}, {0.12f, 0.22f, 0.14f}, kTrimDark);
    p.Box({side * (d.x * 0.5f + 0.005f), belt + 0.05f, (nose + back) * 0.5f - 0.4f}, {0.04f, 0.08f, 2.6f}, Shade(paint, 0.8f));
  }
  p.Box({0, (belt + top) * 0.5f, back - 0.01f}, {0.04f, top - belt - 0.2f, 0.02f}, kTrimDark);  // rear doors
}

// A lorry: a cab with a big grille and a box body on a dark frame, three
// axles (one under the cab, two under the box).
void LorryParts(Parts& p, const Vector3G& d, const Color& cab, const Color& glass, const Color& box) {
  const float r = 0.5f, f = d.z * 0.5f, cabBack = f - 2.4f;
  const float frontAxle = f - 1.3f, rear1 = -f + 2.6f, rear2 = -f + 1.4f;
  p.Box({0, 0.85f, -0.2f}, {1.3f, 0.35f, d.z - 0.8f}, kTrimDark);  // frame
  for (float z : {frontAxle, rear1, rear2}) Axle(p, d.x * 0.5f - 0.05f, z, r, 0.34f);
  // Cab: lower part with arches over the front wheels, then the upper cab.
  p.Box({0, 1.35f, f - 0.3f}, {d.x, 0.9f, 0.6f}, cab);
  p.Box({0, 1.35f, cabBack + 0.3f}, {d.x, 0.9f, 0.6f}, cab);
  p.Box({0, 2.0f, (f + cabBack) * 0.5f}, {d.x, 0.4f, f - cabBack}, cab);
  p.Box({0, 1.25f, frontAxle}, {d.x - 0.8f, 0.7f, 1.2f}, kTrimDark);
  p.Box({0, 2.75f, (f + cabBack) * 0.5f - 0.05f}, {d.x, 1.1f, f - cabBack - 0.1f}, cab);
  p.Box({0, 3.5f, (f + cabBack) * 0.5f - 0.2f}, {d.x - 0.2f, 0.4f, 1.6f}, Shade(cab, 0.85f), Q::Euler(-8, 0, 0));
  p.Box({0, 2.75f, f - 0.12f}, {d.x - 0.3f, 0.8f, 0.06f}, glass);
  for (float side : {-1.0f, 1.0f}) {
    p.Box({side * (d.x * 0.5f + 0.005f), 2.8f, f - 0.7f}, {0.04f, 0.6f, 0.7f}, glass);
    p.Box({side * (d.x * 0.5f + 0.16f), 2.6f, f - 0.35f}, {0.08f, 0.5f, 0.16f}, kTrimDark);  // mirrors
    p.Lamp({side * (d.x * 0.5f - 0.35f), 1.55f, f - 0.02f}, {0.4f, 0.18f, 0.06f}, kHeadlamp);
    p.Lamp({side * (d.x * 0.5f - 0.35f), 1.2f, -f + 0.03f}, {0.3f, 0.2f, 0.06f}, kTailLamp);
  }
  p.Box({0, 1.5f, f - 0.01f}, {1.1f, 0.7f, 0.05f}, Shade(kRim, 0.8f));  // grille
  p.Box({0, 0.75f, f + 0.05f}, {d.x + 0.04f, 0.3f, 0.22f}, Shade(kTrimDark, 1.6f));  // bumper
  p.Cyl({d.x * 0.5f - 0.45f, 1.0f, (cabBack + rear1) * 0.5f - 0.3f}, 0.3f, 1.2f, kRim, Q::Euler(90, 0, 0), 8);  // tank
  // The box body over the rear axles, a light stripe low on its sides.
  const float boxFront = cabBack - 0.15f, boxBack = -f + 0.05f, boxBottom = 1.1f, boxTop = 0.6f + d.y;
  p.Box({0, (boxBottom + boxTop) * 0.5f, (boxFront + boxBack) * 0.5f}, {d.x, boxTop - boxBottom, boxFront - boxBack}, box);
  p.Box({0, boxBottom + 0.25f, (boxFront + boxBack) * 0.5f}, {d.x + 0.02f, 0.22f, boxFront - boxBack - 0.2f}, cab);
  p.Box({0, (boxBottom + boxTop) * 0.5f, boxBack - 0.01f}, {0.04f, boxTop - boxBottom - 0.2f, 0.02f}, kTrimDark);
  p.Box({0, 0.7f, boxBack + 0.1f}, {d.x - 0.1f, 0.18f, 0.14f}, kTrimDark);  // under-run bar
}

}  // namespace

void Saloon(MeshBuilder& b, const Vector3G& size, const Color& paint, const Color& glass, bool pickup, bool wheels) {
  Parts p{b};
  SaloonParts(p, size, paint, glass, pickup, wheels);
}

void Van(MeshBuilder& b, const Vector3G& size, const Color& paint, const Color& glass) {
  Parts p{b};
  VanParts(p, size, paint, glass);
}

void Lorry(MeshBuilder& b, const Vector3G& size, const Color& cab, const Color& glass, const Color& box) {
  Parts p{b};
  LorryParts(p, size, cab, glass, box);
}

}  // namespace vehicle_bodies
