/*
 * Joins a whole street scene into one mesh and swings a camera to and fro in front of it. OnCreate
 * takes the mesh from the MeshLibrary or, on a miss, has BuildCity make and store it, then gives
 * it to the object's renderer. BuildCity and its helpers append coloured shapes to a shared Parts
 * collector, with y up and the ground at 0. Each OnUpdate advances elapsed_, from which angle()
 * works out the direction and PlaceCamera the position, so the motion depends on that one counter
 * and the public settings.
 */
#include "menu/menu_backdrop.h"

#include <cmath>
#include <memory>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "math/quaterniong.h"

ENGINE_DEFINE_COMPONENT(MenuBackdrop)
void MenuBackdrop::Declare(engine::ComponentDecl<MenuBackdrop>& d) {
  d.Field("orbitCamera", &MenuBackdrop::orbitCamera);
  d.Field("focus", &MenuBackdrop::focus);
  d.Field("orbitRadius", &MenuBackdrop::orbitRadius);
  d.Field("orbitHeight", &MenuBackdrop::orbitHeight);
  d.Field("heading", &MenuBackdrop::heading);
  d.Field("swayAngle", &MenuBackdrop::swayAngle);
  d.Field("swayPeriod", &MenuBackdrop::swayPeriod);
}

namespace {

using engine::Color;
using engine::MeshBuilder;
using Q = QuaternionG;

// Used both to look the mesh up and to store it. The two must agree, or each new backdrop would
// build the city again.
constexpr const char* kMeshName = "menu_backdrop_city";

Color Hex(unsigned rgb) { return Color::Hex(rgb); }

// Gathers shapes in one builder. Each centre is the middle of a shape, not its foot, so a part of
// height h that stands on the ground needs y = h / 2.
struct Parts {
  MeshBuilder b;
  // The unit cube is scaled by `size`, which therefore means full edge lengths, not half extents.
  void Box(const Vector3G& centre, const Vector3G& size, const Color& c, const Q& r = Q::identity) {
    b.Add(MeshBuilder::Box(Vector3G::one), centre, r, size, c);
  }
  void Cyl(const Vector3G& centre, float radius, float height, const Color& c, const Q& r = Q::identity,
           int segments = 10) {
    b.Add(MeshBuilder::Cylinder(radius, height, segments), centre, r, Vector3G::one, c);
  }
  // The ball is made with radius 0.5, so scaling it by `diameter` gives exactly that width.
  void Ball(const Vector3G& centre, float diameter, const Color& c) {
    b.Add(MeshBuilder::Sphere(0.5f, 1), centre, Q::identity, Vector3G(diameter, diameter, diameter), c);
  }
  void Cone(const Vector3G& centre, float radius, float height, const Color& c) {
    b.Add(MeshBuilder::Cone(radius, height, 8), centre, Q::identity, Vector3G::one, c);
  }
};

// An office or flat block: body, a band of windows per floor, a roof rim.
void Building(Parts& p, float x, float z, float w, float d, float h, const Color& body) {
  p.Box({x, h * 0.5f, z}, {w, h, d}, body);
  const Color glass = Hex(0x9FC6E8);
  // Bands are 0.1 wider and deeper than the body, so they stand 0.05 out from each wall instead of
  // sharing its surface and flickering. The limit h - 1 keeps the top band under the roof: h = 14
  // gives y = 2.4, 5.4, 8.4 and 11.4.
  for (float y = 2.4f; y < h - 1.0f; y += 3.0f) p.Box({x, y, z}, {w + 0.1f, 1.2f, d + 0.1f}, glass);
  p.Box({x, h + 0.25f, z}, {w + 0.5f, 0.5f, d + 0.5f}, Color(body.r * 0.8f, body.g * 0.8f, body.b * 0.8f));
}

void Tree(Parts& p, float x, float z, float size) {
  // The trunk ends at 1.2 * size and the large crown starts at 0.85 * size, so they overlap and
  // leave no gap whatever the size.
  p.Cyl({x, size * 0.6f, z}, 0.18f * size, size * 1.2f, Hex(0x7A5230), Q::identity, 6);
  p.Ball({x, size * 1.7f, z}, size * 1.7f, Hex(0x4CAF50));
  p.Ball({x + 0.35f * size, size * 1.35f, z - 0.2f * size}, size * 1.1f, Hex(0x43A047));
}

// (armX, armZ) is the signed direction from the pole to the lamp head; callers set one and leave
// the other 0. For armZ = -1.4 the arm is 1.55 long with its middle 0.84 out, and the head sits
// 1.68 out. The absolute values keep box sizes positive, and the added 0.15 gives the unused axis
// its thickness.
void Lamp(Parts& p, float x, float z, float armX, float armZ) {
  const Color pole = Hex(0x6B7280);
  p.Cyl({x, 3.0f, z}, 0.1f, 6.0f, pole, Q::identity, 6);
  p.Box({x + armX * 0.6f, 6.0f, z + armZ * 0.6f}, {std::fabs(armX) + 0.15f, 0.12f, std::fabs(armZ) + 0.15f}, pole);
  p.Box({x + armX * 1.2f, 5.9f, z + armZ * 1.2f}, {0.6f, 0.2f, 0.6f}, Hex(0xFFF3B0));
}

// For vehicles that face along z: the turn about z lays each cylinder's axis along x. `axles`
// holds `count` offsets from z, and the centre height equals the radius so that the tyres touch
// the ground. The hub is longer and set slightly further out, which lets it show beyond the tyre.
void Wheels(Parts& p, float x, float z, float halfTrack, const float* axles, int count, float radius) {
  for (int i = 0; i < count; ++i) {
    for (float side : {-halfTrack, halfTrack}) {
      p.Cyl({x + side, radius, z + axles[i]}, radius, 0.4f, Hex(0x1F2226), Q::Euler(0, 0, 90), 12);
      p.Cyl({x + side * 1.02f, radius, z + axles[i]}, radius * 0.5f, 0.42f, Hex(0xB0B6BE), Q::Euler(0, 0, 90), 8);
    }
  }
}

// A fire truck facing +z, its middle at (x, z).
void FireTruckParts(Parts& p, float x, float z) {
  const Color red = Hex(0xE53935), dark = Hex(0xB71C1C), chrome = Hex(0xCFD8DC);
  p.Box({x, 1.5f, z - 1.0f}, {2.5f, 1.9f, 6.0f}, red);
  p.Box({x, 1.7f, z + 3.0f}, {2.5f, 2.3f, 2.2f}, red);
  p.Box({x, 2.25f, z + 4.05f}, {2.2f, 0.9f, 0.1f}, Hex(0x263238));         // windscreen
  p.Box({x, 0.75f, z + 4.15f}, {2.5f, 0.5f, 0.2f}, chrome);                // bumper
  // Stripe and lockers go right through the body, so one box serves both flanks. They stick out by
  // 0.03 and 0.04, which puts the lockers in front where the two overlap.
  p.Box({x, 1.2f, z - 1.0f}, {2.56f, 0.25f, 6.0f}, Hex(0xFFEB3B));         // stripe
  for (float dz : {-3.0f, -1.6f, -0.2f}) p.Box({x, 1.6f, z + dz}, {2.58f, 1.0f, 1.1f}, dark);  // lockers
  p.Box({x - 0.5f, 2.9f, z + 3.5f}, {0.7f, 0.25f, 0.4f}, Hex(0xFF1744));   // light bar
  p.Box({x + 0.5f, 2.9f, z + 3.5f}, {0.7f, 0.25f, 0.4f}, Hex(0x2979FF));
  // The ladder, folded on the roof.
  for (float side : {-0.45f, 0.45f}) p.Box({x + side, 2.7f, z - 1.0f}, {0.12f, 0.12f, 6.6f}, chrome);
  // The rungs start at -4 and stop near 2, inside the rails, which reach from -4.3 to 2.3.
  for (float dz = -4.0f; dz <= 2.0f; dz += 0.6f) p.Box({x, 2.7f, z + dz}, {0.9f, 0.08f, 0.08f}, chrome);
  const float axles[] = {2.9f, -2.6f};
  Wheels(p, x, z, 1.2f, axles, 2, 0.55f);
}

// An ambulance facing +x.
void AmbulanceParts(Parts& p, float x, float z) {
  const Color white = Hex(0xF5F5F5), red = Hex(0xE53935);
  p.Box({x - 0.6f, 1.6f, z}, {4.2f, 2.3f, 2.3f}, white);
  p.Box({x + 2.2f, 1.25f, z}, {1.6f, 1.6f, 2.2f}, white);
  p.Box({x + 2.75f, 1.55f, z}, {0.1f, 0.8f, 1.9f}, Hex(0x263238));
  p.Box({x - 0.6f, 1.3f, z}, {4.25f, 0.35f, 2.35f}, red);
  p.Box({x - 0.6f, 2.2f, z}, {1.0f, 0.35f, 2.36f}, red);  // cross, one bar
  p.Box({x - 0.6f, 2.2f, z}, {0.35f, 1.0f, 2.36f}, red);  // and the other
  p.Box({x + 1.6f, 2.85f, z}, {0.3f, 0.2f, 1.2f}, Hex(0x2979FF));
  for (float dx : {1.9f, -2.0f}) {
    for (float side : {-1.1f, 1.1f}) {
      // This vehicle faces x, so its wheel axes must lie along z, hence the turn about x rather
      // than the one in Wheels().
      p.Cyl({x + dx, 0.45f, z + side}, 0.45f, 0.35f, Hex(0x1F2226), Q::Euler(90, 0, 0), 12);
    }
  }
}

// A vehicle built about its own middle, turned by `yaw` and put at (x, z).
template <class Build>
void Vehicle(Parts& p, float x, float z, float yaw, Build build) {
  // The vehicle is first built at the origin in its own collector, because the turn has to move
  // all its parts together about its middle. Built straight into `p`, they could no longer be
  // turned as one.
  Parts v;
  build(v, 0.0f, 0.0f);
  p.b.Add(v.b.Build(), {x, 0, z}, Q::Euler(0, yaw, 0), Vector3G::one);
}

void FireStation(Parts& p, float x, float z) {
  const Color brick = Hex(0xC0392B), trim = Hex(0xF5E6CC);
  p.Box({x, 4.0f, z}, {14.0f, 8.0f, 10.0f}, brick);
  p.Box({x, 8.3f, z}, {14.6f, 0.6f, 10.6f}, trim);
  for (float dx : {-3.5f, 3.5f}) {
    p.Box({x + dx, 2.6f, z + 5.02f}, {5.0f, 5.2f, 0.1f}, Hex(0xECEFF1));  // garage doors
    // The slats lie at 0.9, 1.8, 2.7, 3.6 and 4.5, below the door's top at 5.2 and slightly in
    // front of its face.
    for (float y = 0.9f; y < 5.0f; y += 0.9f) p.Box({x + dx, y, z + 5.06f}, {5.0f, 0.08f, 0.06f}, Hex(0xB0BEC5));
  }
  p.Box({x, 6.8f, z + 5.05f}, {8.0f, 1.2f, 0.1f}, Hex(0xFFD54A));  // sign board
  p.Box({x + 5.5f, 6.0f, z - 3.0f}, {2.6f, 12.0f, 2.6f}, brick);     // hose tower
  p.Box({x + 5.5f, 12.3f, z - 3.0f}, {3.0f, 0.6f, 3.0f}, trim);
}

void Hospital(Parts& p, float x, float z) {
  const Color white = Hex(0xF2F4F7), glass = Hex(0x8FC1E3), red = Hex(0xE53935);
  p.Box({x, 7.0f, z}, {16.0f, 14.0f, 12.0f}, white);
  for (float y = 2.5f; y < 13.5f; y += 3.0f) p.Box({x, y, z}, {16.1f, 1.3f, 12.1f}, glass);
  p.Box({x, 14.2f, z}, {16.5f, 0.4f, 12.5f}, Hex(0xCFD8DC));
  // Helipad on the roof.
  p.Cyl({x, 14.5f, z}, 4.5f, 0.2f, Hex(0x37474F), Q::identity, 20);
  // The pad's top is at 14.6 and the bars of the H begin at 14.625, clear of it, so the surfaces
  // don't fight for the same depth.
  p.Box({x - 1.2f, 14.65f, z}, {0.5f, 0.05f, 3.2f}, Hex(0xFFFFFF));
  p.Box({x + 1.2f, 14.65f, z}, {0.5f, 0.05f, 3.2f}, Hex(0xFFFFFF));
  p.Box({x, 14.65f, z}, {2.4f, 0.05f, 0.5f}, Hex(0xFFFFFF));
  // Red cross over the entrance.
  p.Box({x, 10.5f, z - 6.1f}, {3.0f, 1.0f, 0.2f}, red);
  p.Box({x, 10.5f, z - 6.1f}, {1.0f, 3.0f, 0.2f}, red);
}

std::shared_ptr<engine::Mesh> BuildCity() {
  Parts p;
  const Color grass = Hex(0x7CB342), asphalt = Hex(0x3C4048), walk = Hex(0xC9CDD3), line = Hex(0xF5F5F5);
  // One unit thick and centred at -0.5, so the top of the grass is y = 0, the level the other
  // parts are measured from.
  p.Box({0, -0.5f, 0}, {240, 1, 240}, grass);
  // Two roads crossing at the origin, with kerbs and dashed centre lines.
  p.Box({0, 0.02f, 0}, {240, 0.04f, 12}, asphalt);
  // Raised by 0.001 so that the tops of the two roads, 0.04 and 0.041, don't coincide where they
  // cross.
  p.Box({0, 0.021f, 0}, {12, 0.04f, 240}, asphalt);
  for (float side : {-7.5f, 7.5f}) {
    p.Box({0, 0.1f, side}, {240, 0.2f, 3}, walk);
    p.Box({side, 0.1f, 0}, {3, 0.2f, 240}, walk);
  }
  p.Box({0, 0.1f, 0}, {12, 0.01f, 12}, asphalt);
  for (float t = -114.0f; t <= 114.0f; t += 6.0f) {
    // Leaves out the dashes at -6, 0 and 6, which would lie in the junction; the nearest ones are
    // at -12 and 12. The same t serves as x on one road and z on the other.
    if (std::fabs(t) < 9.0f) continue;
    p.Box({t, 0.05f, 0}, {3.0f, 0.02f, 0.25f}, line);
    p.Box({0, 0.05f, t}, {0.25f, 0.02f, 3.0f}, line);
  }
  // Zebra crossings round the junction.
  for (float k = -4.5f; k <= 4.5f; k += 1.5f) {
    p.Box({k, 0.05f, 10.0f}, {0.8f, 0.02f, 3.5f}, line);
    p.Box({k, 0.05f, -10.0f}, {0.8f, 0.02f, 3.5f}, line);
    p.Box({10.0f, 0.05f, k}, {3.5f, 0.02f, 0.8f}, line);
    p.Box({-10.0f, 0.05f, k}, {3.5f, 0.02f, 0.8f}, line);
  }

  // Landmarks at the corner the camera starts on, blocks of flats around.
  FireStation(p, -18.0f, 16.0f);
  Hospital(p, 26.0f, -20.0f);
  // The columns follow Building()'s parameters: middle x and z, width, depth, height, then the
  // colour as 0xRRGGBB.
  struct Block {
    float x, z, w, d, h;
    unsigned colour;
  };
  const Block blocks[] = {
      {18, 16, 10, 9, 18, 0xF4C27A},   {32, 18, 9, 12, 26, 0x90A4AE},  {46, 14, 12, 10, 14, 0xE57373},
      {20, 34, 12, 10, 30, 0x81D4FA},  {38, 36, 10, 10, 20, 0xFFF59D}, {-36, 16, 10, 10, 22, 0xA5D6A7},
      {-50, 18, 12, 10, 16, 0xCE93D8}, {-18, 36, 12, 10, 24, 0x80CBC4}, {-36, 38, 9, 9, 34, 0xFFCC80},
      {-25, -20, 12, 12, 20, 0x9FA8DA}, {-40, -18, 10, 10, 28, 0xF48FB1}, {42, -18, 10, 12, 22, 0xFFE082},
      {62, -20, 12, 10, 30, 0x90CAF9},  {-60, -20, 10, 12, 24, 0xE6EE9C},
      // Further down the avenue than the camera stands, so none of them
      // comes between it and the crossing.
      {-22, -64, 10, 10, 14, 0xBCAAA4}, {22, -64, 12, 10, 26, 0xC5E1A5},
  };
  for (const Block& b : blocks) Building(p, b.x, b.z, b.w, b.d, b.h, Hex(b.colour));
  // Trees and lamps along the pavements.
  for (float t = 14.0f; t <= 110.0f; t += 12.0f) {
    // `s` mirrors each position to the other side of the junction. The trees stand at 10.2, just
    // behind the pavement that runs from 6 to 9, while the lamps below stand on it at 8.6.
    // Starting at 14 keeps the trees clear of the zebra crossings, which end at 11.75.
    for (float s : {-1.0f, 1.0f}) {
      Tree(p, t * s, 10.2f, 1.2f);
      Tree(p, t * s, -10.2f, 1.1f);
      Tree(p, 10.2f, t * s, 1.15f);
      Tree(p, -10.2f, t * s, 1.2f);
    }
  }
  for (float t = 20.0f; t <= 100.0f; t += 24.0f) {
    for (float s : {-1.0f, 1.0f}) {
      // The sign of the arm is opposite to that of the lamp's side, so that each arm points
      // towards its road.
      Lamp(p, t * s, 8.6f, 0, -1.4f);
      Lamp(p, t * s, -8.6f, 0, 1.4f);
      Lamp(p, 8.6f, t * s, -1.4f, 0);
      Lamp(p, -8.6f, t * s, 1.4f, 0);
    }
  }
  // Traffic lights at the junction corners.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      p.Cyl({6.9f * sx, 2.0f, 6.9f * sz}, 0.1f, 4.0f, Hex(0x455A64), Q::identity, 6);
      p.Box({6.9f * sx, 4.3f, 6.9f * sz}, {0.5f, 1.4f, 0.5f}, Hex(0x263238));
      // The lights are 0.02 wider than the housing, so they show on all four of its sides.
      p.Box({6.9f * sx, 4.75f, 6.9f * sz}, {0.52f, 0.3f, 0.52f}, Hex(0xFF5252));
      p.Box({6.9f * sx, 3.85f, 6.9f * sz}, {0.52f, 0.3f, 0.52f}, Hex(0x69F0AE));
    }
  }
  // The fire truck turned towards the camera down the avenue, the ambulance
  // waiting at the crossing.
  Vehicle(p, -7.0f, -1.0f, 222.0f, FireTruckParts);
  // Modelled facing +x, the ambulance points to -x after a half turn, and so from x = 16 towards
  // the crossing.
  Vehicle(p, 16.0f, 2.8f, 180.0f, AmbulanceParts);
  // Cones where the crew is at work.
  for (float dx : {1.6f, 3.0f, 4.4f}) p.Cone({dx, 0.45f, -9.0f + dx}, 0.3f, 0.9f, Hex(0xFF7043));
  return p.b.BuildShared(kMeshName);
}

// Created on the first call and then shared by each backdrop, so a change to it shows on all of
// them.
const std::shared_ptr<engine::Material>& BackdropMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>("Standard", Color::White());
    m->name = "MenuBackdrop";
    return m;
  }();
  return material;
}

}  // namespace

void MenuBackdrop::OnCreate() {
  std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::Get(kMeshName);
  if (!mesh) {
    mesh = BuildCity();
    engine::MeshLibrary::Add(kMeshName, mesh);
  }
  auto* renderer = gameObject()->GetOrAddComponent<engine::MeshRenderer>();
  // `mesh` is moved from here and must not be used further down.
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterial(BackdropMaterial());
  elapsed_ = 0.0f;
  // Sets the camera at once rather than at the first update. With elapsed_ at 0 the sine is 0, so
  // the view starts exactly on `heading`.
  PlaceCamera();
}

void MenuBackdrop::OnUpdate() {
  // Real time keeps the camera moving at its usual pace even when game time is slowed or stopped.
  elapsed_ += engine::Time::unscaledDeltaTime();
  // Wrapping at a full period causes no jump, as the sine repeats there, and keeps the float small
  // enough to stay precise in a menu left open for long. A period of 0 or less skips the wrap,
  // which would otherwise divide by it.
  if (swayPeriod > 0.0f) elapsed_ = std::fmod(elapsed_, swayPeriod);
  PlaceCamera();
}

// With the defaults the swing starts at 180, reaches 190 after 6 seconds, is back at 180 after 12
// and at 170 after 18. A period of 0 or less gives a still camera at `heading`.
float MenuBackdrop::angle() const {
  const float phase = swayPeriod > 0.0f ? 2.0f * 3.14159265f * elapsed_ / swayPeriod : 0.0f;
  return heading + swayAngle * std::sin(phase);
}

void MenuBackdrop::PlaceCamera() {
  engine::GameObject* cam = orbitCamera.get();
  if (cam == nullptr) return;
  const float a = angle() * 3.14159265f / 180.0f;
  // The radius is measured along the ground and the height is added above the focus. The defaults
  // put the eye at about (0, 12, -34).
  const Vector3G eye = focus + Vector3G(std::sin(a) * orbitRadius, orbitHeight, std::cos(a) * orbitRadius);
  cam->transform().SetPosition(eye);
  // Must follow SetPosition, since the direction to the focus depends on where the camera stands.
  cam->transform().LookAt(focus);
}
