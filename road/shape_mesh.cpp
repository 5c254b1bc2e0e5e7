#include "road/shape_mesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "common/vehicle_bodies.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "math/quaterniong.h"

ENGINE_DEFINE_COMPONENT(ShapeMesh)

void ShapeMesh::Declare(engine::ComponentDecl<ShapeMesh>& d) {
  d.Field("shape", &ShapeMesh::shape);
  d.Field("size", &ShapeMesh::size);
  d.Field("color", &ShapeMesh::color);
  d.Field("color2", &ShapeMesh::color2);
  d.Field("color3", &ShapeMesh::color3);
  d.Field("variant", &ShapeMesh::variant);
}

namespace {

using engine::Color;
using engine::MeshBuilder;
using Q = QuaternionG;
using vehicle_bodies::kIndicator;
using vehicle_bodies::kPlate;
using vehicle_bodies::kTrimDark;

const Vector3G kOne = Vector3G::one;

// Scales the colour channels only and keeps alpha, so a darker part stays as opaque as its source
// colour.
Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// Collects the pieces of one shape in a single builder. Boxes and balls start at unit size and are
// stretched by `dims`, so `dims` are full widths, not half widths; cylinders and cones are made at
// their real size and take no stretch.
struct Parts {
  MeshBuilder b;
  void Box(const Vector3G& centre, const Vector3G& dims, const Color& c, const Q& r = Q::identity) {
    b.Add(MeshBuilder::Box(Vector3G::one), centre, r, dims, c);
  }
  void Cyl(const Vector3G& centre, float radius, float height, const Color& c, const Q& r = Q::identity,
           int segments = 10) {
    b.Add(MeshBuilder::Cylinder(radius, height, segments), centre, r, kOne, c);
  }
  void Cone(const Vector3G& centre, float radius, float height, const Color& c, int segments = 10,
            const Q& r = Q::identity) {
    b.Add(MeshBuilder::Cone(radius, height, segments), centre, r, kOne, c);
  }
  void Ball(const Vector3G& centre, const Vector3G& dims, const Color& c, int subdivisions = 1,
            const Q& r = Q::identity) {
    b.Add(MeshBuilder::Sphere(0.5f, subdivisions), centre, r, dims, c);
  }
};

// The fallback replaces the whole vector and only when all three parts are zero. A size of (4, 0,
// 0) is kept as it is, with its flat height and depth.
Vector3G Or(const Vector3G& v, const Vector3G& fallback) { return v.sqrMagnitude() > 0 ? v : fallback; }

// Builds the parts of one shape; false for an unknown name.
bool Build(const ShapeMesh& s, Parts& p) {
  const std::string& k = s.shape;
  const Color &c1 = s.color, &c2 = s.color2, &c3 = s.color3;
  if (k == "Box") {
    const Vector3G d = Or(s.size, kOne);
    p.Box({0, d.y * 0.5f, 0}, d, c1);
  } else if (k == "Tree") {
    const Vector3G d = Or(s.size, {4, 8, 4});
    p.Cyl({0, d.y * 0.25f, 0}, d.x * 0.07f, d.y * 0.5f, c2, Q::identity, 6);
    p.Ball({0, d.y - d.x * 0.45f, 0}, {d.x, d.x * 0.85f, d.z}, c1);
    p.Ball({d.x * 0.2f, d.y - d.x * 0.75f, -d.z * 0.15f}, {d.x * 0.7f, d.x * 0.6f, d.z * 0.7f}, Shade(c1, 0.85f));
  } else if (k == "Pine") {
    const Vector3G d = Or(s.size, {3.5f, 10, 3.5f});
    p.Cyl({0, d.y * 0.15f, 0}, d.x * 0.06f, d.y * 0.3f, c2, Q::identity, 6);
    for (int i = 0; i < 3; ++i) {
      const float f = 1.0f - 0.25f * static_cast<float>(i);
      p.Cone({0, d.y * (0.35f + 0.2f * static_cast<float>(i)), 0}, d.x * 0.5f * f, d.y * 0.4f, Shade(c1, 1.0f - 0.08f * static_cast<float>(i)), 8);
    }
  } else if (k == "Bush") {
    const Vector3G d = Or(s.size, {2.5f, 1.4f, 2.5f});
    p.Ball({0, d.y * 0.45f, 0}, d, c1);
  } else if (k == "Rock") {
    const Vector3G d = Or(s.size, {3, 2, 2.5f});
    p.Ball({0, d.y * 0.4f, 0}, d, c1, 0, Q::Euler(10.0f * static_cast<float>(s.variant), 37.0f * static_cast<float>(s.variant), 0));
  } else if (k == "Cactus") {
    const Vector3G d = Or(s.size, {1, 5, 1});
    p.Cyl({0, d.y * 0.5f, 0}, d.x * 0.3f, d.y, c1, Q::identity, 8);
    p.Cyl({d.x * 0.6f, d.y * 0.55f, 0}, d.x * 0.18f, d.y * 0.35f, c1, Q::identity, 8);
    p.Cyl({-d.x * 0.6f, d.y * 0.45f, 0}, d.x * 0.18f, d.y * 0.3f, c1, Q::identity, 8);
    p.Box({d.x * 0.35f, d.y * 0.38f, 0}, {d.x * 0.5f, d.x * 0.3f, d.x * 0.3f}, c1);
    p.Box({-d.x * 0.35f, d.y * 0.3f, 0}, {d.x * 0.5f, d.x * 0.3f, d.x * 0.3f}, c1);
  } else if (k == "Building") {
    // Body, a lighter band of windows per floor on every side, a roof.
    const Vector3G d = Or(s.size, {14, 24, 14});
    p.Box({0, d.y * 0.5f, 0}, d, c1);
    const float floorH = 3.2f;
    const int floors = static_cast<int>(d.y / floorH);
    for (int f = 1; f < floors; ++f) {
      const float y = floorH * static_cast<float>(f) - 0.2f;
      p.Box({0, y, 0}, {d.x + 0.08f, 1.3f, d.z + 0.08f}, c2);
    }
    p.Box({0, d.y + 0.3f, 0}, {d.x + 0.6f, 0.6f, d.z + 0.6f}, c3);
    if (s.variant % 2 == 1) p.Box({d.x * 0.2f, d.y + 1.4f, -d.z * 0.15f}, {d.x * 0.3f, 1.6f, d.z * 0.25f}, Shade(c3, 0.8f));
  } else if (k == "House") {
    const Vector3G d = Or(s.size, {8, 5, 7});
    p.Box({0, d.y * 0.5f, 0}, d, c1);
    p.Cone({0, d.y + d.y * 0.35f, 0}, d.x * 0.78f, d.y * 0.7f, c3, 4, Q::Euler(0, 45, 0));
    p.Box({0, d.y * 0.45f, -d.z * 0.5f - 0.03f}, {d.x * 0.6f, d.y * 0.3f, 0.1f}, c2);
  } else if (k == "Lamp") {
    // A pole with an arm reaching over the road along -x.
    const Vector3G d = Or(s.size, {2.5f, 9, 0.3f});
    const Color pole(0.55f, 0.57f, 0.6f);
    p.Cyl({0, d.y * 0.5f, 0}, 0.12f, d.y, pole, Q::identity, 8);
    p.Box({-d.x * 0.5f, d.y, 0}, {d.x, 0.15f, 0.15f}, pole);
    p.Box({-d.x, d.y - 0.15f, 0}, {0.9f, 0.25f, 0.45f}, c1);
  } else if (k == "GuardRail") {
    const Vector3G d = Or(s.size, {0.3f, 0.8f, 40});
    const int posts = std::max(2, static_cast<int>(d.z / 2.5f) + 1);
    for (int i = 0; i < posts; ++i) {
      const float z = -d.z * 0.5f + d.z * static_cast<float>(i) / static_cast<float>(posts - 1);
      p.Box({0, d.y * 0.5f, z}, {0.15f, d.y, 0.15f}, Shade(c1, 0.7f));
    }
    p.Box({-0.05f, d.y * 0.75f, 0}, {0.1f, 0.32f, d.z}, c1);
  } else if (k == "Chevron") {
    // A road-works barrier: red and white boards on two feet.
    const Vector3G d = Or(s.size, {3, 1.2f, 0.3f});
    const int boards = 6;
    for (int i = 0; i < boards; ++i) {
      const float x = -d.x * 0.5f + d.x * (static_cast<float>(i) + 0.5f) / boards;
      p.Box({x, d.y * 0.7f, 0}, {d.x / boards, d.y * 0.45f, d.z * 0.5f}, i % 2 == 0 ? c1 : c3);
    }
    for (float x : {-d.x * 0.4f, d.x * 0.4f}) p.Box({x, d.y * 0.25f, 0}, {0.12f, d.y * 0.5f, d.z}, Color(0.3f, 0.3f, 0.3f));
  } else if (k == "Tunnel") {
    // Walls either side of a road of width size.x, a roof, portals at both
    // ends and lights under the roof.
    const Vector3G d = Or(s.size, {21, 7.5f, 60});
    const float wall = 1.6f, roof = 1.2f;
    for (float side : {-1.0f, 1.0f}) {
      p.Box({side * (d.x * 0.5f + wall * 0.5f), d.y * 0.5f, 0}, {wall, d.y, d.z}, c1);
      for (float end : {-1.0f, 1.0f}) {
        p.Box({side * (d.x * 0.5f + wall), d.y * 0.5f + 0.5f, end * d.z * 0.5f}, {wall * 1.6f, d.y + 1.0f, 1.2f}, c2);
      }
    }
    p.Box({0, d.y + roof * 0.5f, 0}, {d.x + 2 * wall, roof, d.z}, c1);
    for (float end : {-1.0f, 1.0f}) p.Box({0, d.y + roof + 0.4f, end * d.z * 0.5f}, {d.x + 4 * wall, 0.8f, 1.4f}, c2);
    for (float x : {-d.x * 0.25f, d.x * 0.25f}) p.Box({x, d.y - 0.05f, 0}, {0.3f, 0.1f, d.z * 0.95f}, c3);
  } else if (k == "Gantry" || k == "Gate") {
    // Two posts across a road of width size.x and a sign between them.
    const Vector3G d = Or(s.size, {22, 7, 0.5f});
    const Color steel(0.5f, 0.52f, 0.55f);
    for (float side : {-1.0f, 1.0f}) p.Box({side * d.x * 0.5f, d.y * 0.5f, 0}, {0.5f, d.y, 0.5f}, k == "Gate" ? c3 : steel);
    p.Box({0, d.y - 0.3f, 0}, {d.x, 0.4f, 0.4f}, steel);
    if (k == "Gate") {
      const int squares = 12;
      for (int i = 0; i < squares; ++i) {
        const float x = -d.x * 0.45f + d.x * 0.9f * (static_cast<float>(i) + 0.5f) / squares;
        p.Box({x, d.y - 1.2f, 0}, {d.x * 0.9f / squares, 1.2f, 0.2f}, i % 2 == 0 ? c1 : c2);
      }
    } else {
      p.Box({d.x * 0.18f, d.y - 1.6f, -0.3f}, {d.x * 0.4f, 2.2f, 0.15f}, c2);
      p.Box({d.x * 0.18f, d.y - 1.3f, -0.4f}, {d.x * 0.3f, 0.35f, 0.05f}, c3);
      p.Box({d.x * 0.18f, d.y - 2.0f, -0.4f}, {d.x * 0.2f, 0.3f, 0.05f}, c3);
    }
  } else if (k == "SportsCar") {
    // The player's car without its wheels (they turn on their own). Its
    // body style by variant: 0 a coupe with a rear wing, 1 a hatchback,
    // 2 a pickup with an open bed, 3 a muscle car with a bonnet scoop and
    // stripes, 4 a tall off-roader with a roof rack, 5 a low wedge of a
    // supercar with side intakes and a big wing, 6 an open roadster with a
    // roll bar. Lamps front and back on all of them.
    const Vector3G d = Or(s.size, {1.9f, 1.3f, 4.4f});
    const Color glass = c2, trim(0.1f, 0.1f, 0.11f);
    const int style = s.variant;
    const float hood = style == 4 ? 0.55f : style == 5 ? 0.24f : 0.36f;  // body slab height
    const float base = style == 4 ? 0.78f : style == 5 ? 0.5f : 0.62f;   // its centre
    p.Box({0, base, -0.1f}, {d.x, hood, d.z - 0.2f}, c1);
    p.Box({0, base - 0.26f, -0.05f}, {d.x * 0.8f, 0.2f, d.z - 0.3f}, trim);
    p.Box({0, base, d.z * 0.5f - 0.35f}, {d.x * 0.96f, hood, 0.7f}, c1, Q::Euler(-8, 0, 0));
    if (style == 0) {
      p.Box({0, 0.95f, -0.35f}, {d.x * 0.8f, d.y - 0.75f, d.z * 0.42f}, glass);
      p.Box({0, 0.95f + (d.y - 0.75f) * 0.5f + 0.03f, -0.45f}, {d.x * 0.74f, 0.07f, d.z * 0.3f}, c1);
      p.Box({0, 0.82f, d.z * 0.1f}, {d.x * 0.78f, 0.3f, 0.5f}, glass, Q::Euler(-40, 0, 0));
      for (float x : {-d.x * 0.38f, d.x * 0.38f}) p.Box({x, 1.0f, -d.z * 0.5f + 0.25f}, {0.08f, 0.3f, 0.12f}, trim);
      p.Box({0, 1.16f, -d.z * 0.5f + 0.2f}, {d.x * 0.95f, 0.06f, 0.42f}, c3);
    } else if (style == 1) {
      // A tall cabin running to the tail, a steep windscreen.
      p.Box({0, 1.02f, -d.z * 0.12f}, {d.x * 0.86f, d.y - 0.62f, d.z * 0.6f}, glass);
      p.Box({0, 1.02f + (d.y - 0.62f) * 0.5f + 0.03f, -d.z * 0.14f}, {d.x * 0.88f, 0.08f, d.z * 0.58f}, c1);
      p.Box({0, 0.9f, d.z * 0.2f}, {d.x * 0.84f, 0.36f, 0.4f}, glass, Q::Euler(-50, 0, 0));
      p.Box({0, 0.66f + d.y * 0.5f, -d.z * 0.45f}, {d.x * 0.8f, 0.06f, 0.2f}, c3);
    } else if (style == 2) {
      // A cab up front, an open bed with its side rails behind.
      p.Box({0, 1.05f, d.z * 0.05f}, {d.x * 0.86f, d.y - 0.6f, d.z * 0.32f}, glass);
      p.Box({0, 1.05f + (d.y - 0.6f) * 0.5f + 0.03f, d.z * 0.05f}, {d.x * 0.88f, 0.08f, d.z * 0.32f}, c1);
      for (float x : {-d.x * 0.46f, d.x * 0.46f}) p.Box({x, 0.95f, -d.z * 0.3f}, {0.08f, 0.32f, d.z * 0.36f}, c1);
      p.Box({0, 0.95f, -d.z * 0.48f}, {d.x * 0.92f, 0.32f, 0.08f}, c1);
      p.Box({0, 0.82f, -d.z * 0.3f}, {d.x * 0.84f, 0.04f, d.z * 0.34f}, trim);
      p.Box({0, 1.15f, -d.z * 0.12f}, {d.x * 0.9f, 0.07f, 0.07f}, c3);
    } else if (style == 3) {
      // A long bonnet with a scoop, the cabin far back, two stripes.
      p.Box({0, 0.98f, -d.z * 0.22f}, {d.x * 0.8f, d.y - 0.78f, d.z * 0.34f}, glass);
      p.Box({0, 0.98f + (d.y - 0.78f) * 0.5f + 0.03f, -d.z * 0.24f}, {d.x * 0.76f, 0.07f, d.z * 0.26f}, c1);
      p.Box({0, 0.86f, d.z * 0.16f}, {d.x * 0.3f, 0.14f, 0.7f}, trim);
      for (float x : {-0.18f, 0.18f}) p.Box({x, base + hood * 0.5f + 0.01f, 0.0f}, {0.16f, 0.02f, d.z - 0.3f}, c3);
      p.Box({0, 0.86f, -d.z * 0.5f + 0.12f}, {d.x * 0.9f, 0.08f, 0.24f}, c1);
    } else if (style == 4) {
      // A tall box of a cabin, a roof rack, a spare wheel on the tail.
      p.Box({0, 1.3f, -d.z * 0.05f}, {d.x * 0.9f, d.y - 0.7f, d.z * 0.7f}, glass);
      const float roof = 1.3f + (d.y - 0.7f) * 0.5f;  // the glass box's top
      p.Box({0, roof + 0.03f, -d.z * 0.05f}, {d.x * 0.92f, 0.08f, d.z * 0.7f}, c1);
      for (float x : {-d.x * 0.4f, d.x * 0.4f}) {
        p.Box({x, roof + 0.11f, -d.z * 0.05f}, {0.06f, 0.08f, d.z * 0.6f}, trim);
      }
      p.Cyl({0, 0.95f, -d.z * 0.5f - 0.1f}, 0.34f, 0.22f, trim, Q::Euler(90, 0, 0), 12);
    } else if (style == 5) {
      // A low canopy, side intakes and a wide wing on tall posts.
      p.Box({0, 0.74f, -0.25f}, {d.x * 0.72f, d.y - 0.95f, d.z * 0.36f}, glass);
      p.Box({0, 0.72f, d.z * 0.08f}, {d.x * 0.7f, 0.24f, 0.6f}, glass, Q::Euler(-55, 0, 0));
      for (float x : {-d.x * 0.5f, d.x * 0.5f}) p.Box({x, 0.55f, -d.z * 0.12f}, {0.05f, 0.16f, 0.8f}, trim);
      for (float x : {-d.x * 0.34f, d.x * 0.34f}) p.Box({x, 0.86f, -d.z * 0.5f + 0.22f}, {0.08f, 0.44f, 0.1f}, trim);
      p.Box({0, 1.1f, -d.z * 0.5f + 0.18f}, {d.x * 1.02f, 0.06f, 0.5f}, c3);
    } else {
      // Open: a low windscreen, two seats, a roll bar.
      p.Box({0, 0.9f, d.z * 0.06f}, {d.x * 0.84f, 0.26f, 0.08f}, glass, Q::Euler(-25, 0, 0));
      for (float x : {-d.x * 0.22f, d.x * 0.22f}) p.Box({x, 0.86f, -d.z * 0.12f}, {d.x * 0.3f, 0.3f, 0.4f}, trim);
      p.Box({0, 1.12f, -d.z * 0.24f}, {d.x * 0.76f, 0.08f, 0.08f}, c3);
      for (float x : {-d.x * 0.36f, d.x * 0.36f}) p.Box({x, 0.95f, -d.z * 0.24f}, {0.08f, 0.36f, 0.08f}, c3);
    }
    p.Box({0, base - 0.26f, d.z * 0.5f - 0.02f}, {d.x * 0.7f, 0.14f, 0.06f}, trim);
    p.Box({0, base - 0.12f, -d.z * 0.5f + 0.02f}, {d.x * 0.6f, 0.16f, 0.06f}, trim);
    for (float x : {-d.x * 0.33f, d.x * 0.33f}) {
      p.Box({x, base + 0.06f, d.z * 0.5f - 0.02f}, {0.38f, 0.12f, 0.05f}, Color(1, 0.97f, 0.85f));
      p.Box({x, base + 0.1f, -d.z * 0.5f - 0.01f}, {0.42f, 0.12f, 0.05f}, Color(0.85f, 0.05f, 0.05f));
      p.Box({x * 1.36f, base + 0.06f, d.z * 0.5f - 0.03f}, {0.1f, 0.08f, 0.05f}, kIndicator);
    }
    // A grille between the lamps, plates front and back, dark sills along
    // the sides between the wheels.
    p.Box({0, base - 0.05f, d.z * 0.5f - 0.01f}, {d.x * 0.34f, 0.12f, 0.05f}, trim);
    p.Box({0, base - 0.17f, d.z * 0.5f + 0.02f}, {0.44f, 0.1f, 0.02f}, kPlate);
    p.Box({0, base - 0.02f, -d.z * 0.5f - 0.03f}, {0.44f, 0.1f, 0.02f}, kPlate);
    for (float x : {-d.x * 0.5f, d.x * 0.5f}) p.Box({x, base - 0.16f, -0.05f}, {0.04f, 0.08f, d.z * 0.36f}, trim);
  } else if (k == "Wheel") {
    // A wheel about the x axis at the origin: a tyre, a bright rim and five
    // spokes, so that it shows when it turns.
    const Vector3G d = Or(s.size, {0.3f, 0.36f, 0.36f});
    const float r = d.y;
    const Color tyre(0.07f, 0.07f, 0.07f), rim = c1;
    p.Cyl({0, 0, 0}, r, d.x, tyre, Q::Euler(0, 0, 90), 14);
    p.Cyl({0, 0, 0}, r * 0.62f, d.x + 0.02f, rim, Q::Euler(0, 0, 90), 12);
    for (int i = 0; i < 5; ++i) {
      p.Box({0, 0, 0}, {d.x + 0.05f, r * 1.15f, 0.07f}, Shade(rim, 0.55f), Q::Euler(72.0f * static_cast<float>(i), 0, 0));
    }
    p.Cyl({0, 0, 0}, r * 0.18f, d.x + 0.07f, Shade(rim, 0.4f), Q::Euler(0, 0, 90), 8);
  } else if (k == "Car" || k == "Police") {
    // A saloon (variant 1: a pickup with an open bed, 2: a taxi with its
    // roof sign); the police car adds a door band, a light bar and a push bar.
    const Vector3G d = Or(s.size, {1.9f, 1.45f, 4.3f});
    const int style = k == "Police" ? 0 : s.variant;
    vehicle_bodies::Saloon(p.b, d, c1, c2, style == 1);
    const float roof = d.y;
    if (style == 2) {
      p.Box({0, roof + 0.1f, -0.3f}, {0.62f, 0.2f, 0.26f}, Color(1.0f, 0.93f, 0.55f));
      p.Box({0, d.y * 0.56f, -0.1f}, {d.x + 0.02f, 0.09f, d.z * 0.44f}, kTrimDark);
    }
    if (k == "Police") {
      // A dark band on a light car, a light one on a dark car.
      const bool light = c1.r + c1.g + c1.b > 1.5f;
      const Color band = light ? Color(0.1f, 0.16f, 0.42f) : c3;
      p.Box({0, d.y * 0.5f, -0.1f}, {d.x + 0.02f, d.y * 0.12f, d.z * 0.46f}, band);
      p.Box({0, roof + 0.03f, -0.2f}, {1.2f, 0.06f, 0.32f}, kTrimDark);
      p.Box({-0.3f, roof + 0.12f, -0.2f}, {0.55f, 0.14f, 0.28f}, Color(0.95f, 0.12f, 0.12f));
      p.Box({0.3f, roof + 0.12f, -0.2f}, {0.55f, 0.14f, 0.28f}, Color(0.12f, 0.25f, 0.98f));
      p.Box({0, d.y * 0.27f, d.z * 0.5f + 0.1f}, {d.x * 0.6f, d.y * 0.2f, 0.08f}, kTrimDark);
    }
  } else if (k == "Van") {
    const Vector3G d = Or(s.size, {2.0f, 2.3f, 5.0f});
    vehicle_bodies::Van(p.b, d, c1, c2);
  } else if (k == "Truck") {
    const Vector3G d = Or(s.size, {2.5f, 3.6f, 11});
    vehicle_bodies::Lorry(p.b, d, c1, c2, c3);
  } else if (k == "Coin") {
    const Vector3G d = Or(s.size, {1.2f, 1.2f, 0.15f});
    p.Cyl({0, 1.0f, 0}, d.x * 0.5f, d.z, c1, Q::Euler(90, 0, 0), 16);
    p.Cyl({0, 1.0f, 0}, d.x * 0.32f, d.z * 1.3f, Shade(c1, 0.8f), Q::Euler(90, 0, 0), 12);
  } else if (k == "Gallon") {
    const Vector3G d = Or(s.size, {0.9f, 1.1f, 0.5f});
    p.Box({0, 0.6f + d.y * 0.5f, 0}, d, c1);
    p.Cyl({d.x * 0.25f, 0.6f + d.y + 0.12f, 0}, 0.12f, 0.25f, c3, Q::identity, 8);
  } else if (k == "Magnet") {
    const Vector3G d = Or(s.size, {1.2f, 1.2f, 0.35f});
    p.Box({0, 0.7f, 0}, {d.x, 0.3f, d.z}, c1);
    for (float x : {-d.x * 0.4f, d.x * 0.4f}) {
      p.Box({x, 1.1f, 0}, {0.3f, 0.6f, d.z}, c1);
      p.Box({x, 1.5f, 0}, {0.3f, 0.2f, d.z}, c3);
    }
  } else if (k == "Shield") {
    const Vector3G d = Or(s.size, {1.2f, 1.4f, 0.3f});
    p.Ball({0, 1.2f, 0}, d, c1);
    p.Box({0, 1.2f, -d.z * 0.45f}, {d.x * 0.2f, d.y * 0.6f, 0.05f}, c3);
  } else if (k == "Nitro") {
    const Vector3G d = Or(s.size, {0.5f, 1.3f, 0.5f});
    p.Cyl({0, 0.6f + d.y * 0.4f, 0}, d.x * 0.5f, d.y * 0.8f, c1, Q::identity, 12);
    p.Cone({0, 0.6f + d.y * 0.9f, 0}, d.x * 0.5f, d.y * 0.2f, c3, 12);
  } else if (k == "TrafficCone") {
    const Vector3G d = Or(s.size, {0.5f, 0.8f, 0.5f});
    p.Box({0, 0.03f, 0}, {d.x * 1.2f, 0.06f, d.z * 1.2f}, c1);
    p.Cone({0, d.y * 0.5f, 0}, d.x * 0.45f, d.y, c1, 10);
    p.Cyl({0, d.y * 0.55f, 0}, d.x * 0.28f, d.y * 0.12f, c3, Q::identity, 10);
  } else if (k == "Haystack") {
    const Vector3G d = Or(s.size, {1.6f, 1.6f, 2.2f});
    p.Cyl({0, d.y * 0.5f, 0}, d.y * 0.5f, d.z, c1, Q::Euler(90, 0, 0), 12);
  } else if (k == "FlowerBed") {
    const Vector3G d = Or(s.size, {4, 0.4f, 2});
    p.Box({0, d.y * 0.5f, 0}, d, c2);
    for (int i = 0; i < 6; ++i) {
      const float x = -d.x * 0.4f + d.x * 0.16f * static_cast<float>(i);
      p.Ball({x, d.y + 0.15f, (i % 2 == 0 ? -1.0f : 1.0f) * d.z * 0.2f}, {0.5f, 0.35f, 0.5f}, i % 2 == 0 ? c1 : c3, 0);
    }
  } else if (k == "TrashPile") {
    // Rubbish left on the road's edge: bin bags (colour), a cardboard box
    // (color2) and a wheelie bin (color3).
    const Vector3G d = Or(s.size, {2.2f, 1.2f, 1.8f});
    p.Box({d.x * 0.25f, d.y * 0.5f, -d.z * 0.15f}, {d.x * 0.35f, d.y, d.z * 0.45f}, c3);
    p.Box({d.x * 0.25f, d.y + 0.04f, -d.z * 0.15f}, {d.x * 0.38f, 0.08f, d.z * 0.5f}, Shade(c3, 0.75f));
    p.Box({-d.x * 0.25f, d.y * 0.25f, d.z * 0.25f}, {d.x * 0.4f, d.y * 0.5f, d.z * 0.35f}, c2, Q::Euler(0, 20, 0));
    p.Ball({-d.x * 0.2f, d.y * 0.25f, -d.z * 0.25f}, {d.x * 0.4f, d.y * 0.55f, d.z * 0.4f}, c1);
    p.Ball({0.0f, d.y * 0.2f, d.z * 0.35f}, {d.x * 0.3f, d.y * 0.45f, d.z * 0.3f}, Shade(c1, 0.8f));
  } else if (k == "TrashBurst") {
    // The same rubbish after a car went through it: bags burst flat, the box
    // broken into pieces, the bin on its side, all spread along the road.
    const Vector3G d = Or(s.size, {4, 1, 9});
    p.Box({d.x * 0.3f, 0.35f, d.z * 0.35f}, {0.7f, 1.1f, 0.7f}, c3, Q::Euler(90, 30, 0));
    for (int i = 0; i < 6; ++i) {
      const float f = static_cast<float>(i);
      const float x = d.x * (std::fmod(f * 0.37f, 1.0f) - 0.5f);
      const float z = d.z * (f / 6.0f - 0.4f);
      p.Box({x, 0.05f, z}, {0.5f, 0.08f, 0.4f}, i % 2 == 0 ? c2 : Shade(c2, 0.8f), Q::Euler(0, 35.0f * f, 0));
      p.Ball({-x * 0.8f, 0.12f, z + 0.6f}, {0.6f, 0.22f, 0.5f}, Shade(c1, 0.8f + 0.04f * f), 0);
    }
  } else if (k == "Turbine") {
    // A wind turbine's tower and nacelle; the rotor is its own shape, turned
    // by a mover. size: (rotor radius, hub height, -).
    const Vector3G d = Or(s.size, {14, 40, 0});
    p.Cone({0, d.y * 0.5f, 0}, 1.4f, d.y, c1, 10);
    p.Box({0, d.y, -0.8f}, {1.6f, 1.8f, 4.5f}, c1);
  } else if (k == "Rotor") {
    // Three blades round a hub, in the object's x-y plane (it turns about z).
    const Vector3G d = Or(s.size, {14, 0, 0});
    p.Ball({0, 0, 0}, {1.4f, 1.4f, 1.8f}, c1);
    for (int i = 0; i < 3; ++i) {
      const Q r = Q::Euler(0, 0, 120.0f * static_cast<float>(i));
      p.Box(r * Vector3G(0, d.x * 0.5f, 0), {0.9f, d.x, 0.25f}, c1, r);
    }
  } else if (k == "Gondola") {
    // A cable car's cabin (colour) with windows (color2) under its hanger.
    const Vector3G d = Or(s.size, {2.2f, 2.0f, 2.4f});
    p.Box({0, -1.2f - d.y * 0.5f, 0}, d, c1);
    p.Box({0, -1.2f - d.y * 0.4f, 0}, {d.x + 0.04f, d.y * 0.35f, d.z * 0.8f}, c2);
    p.Box({0, -0.6f, 0}, {0.12f, 1.2f, 0.12f}, Color(0.3f, 0.3f, 0.32f));
  } else {
    return false;
  }
  return true;
}

// Looked up by a key on the stack: a spawned object's shape is found
// without making a string.
std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> cache;
  return cache;
}

const std::shared_ptr<engine::Material>& ShapeMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>("Standard", engine::Color::White());
    m->name = "ShapeColours";
    return m;
  }();
  return material;
}

}  // namespace

std::shared_ptr<engine::Mesh> ShapeMesh::BuildMesh() const {
  char key[256];
  std::snprintf(key, sizeof key, "%s|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%d", shape.c_str(),
                size.x, size.y, size.z, color.r, color.g, color.b, color2.r, color2.g, color2.b, color3.r, color3.g,
                color3.b, variant);
  if (auto found = Cache().find(std::string_view(key)); found != Cache().end() && found->second) return found->second;
  auto& cached = Cache()[key];
  Parts parts;
  if (!Build(*this, parts)) {
    engine::Log::Warning("ShapeMesh: unknown shape '" + shape + "' on '" + gameObject()->name() + "'");
    Cache().erase(key);
    return nullptr;
  }
  cached = parts.b.BuildShared(shape);
  return cached;
}

void ShapeMesh::OnCreate() {
  std::shared_ptr<engine::Mesh> mesh = BuildMesh();
  // An unknown shape leaves the object without a renderer from here; the warning has already been
  // logged.
  if (!mesh) return;
  auto* renderer = gameObject()->GetOrAddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterial(ShapeMaterial());
}
