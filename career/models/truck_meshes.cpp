// The four truck looks as boxes and cylinders. Units: metres, root origin on
// the ground between the axles, +z forward, +x right.

#include "career/models/truck_meshes.h"

#include <array>

#include "engine/render/mesh_builder.h"

using namespace engine;


namespace {

using Q = QuaternionG;

// Sub-mesh numbers, which are also the slots in the {paint, trimMat} list that BuildParts hands to
// the renderers. Changing one side alone would swap paint and trim.
constexpr int kPaint = 0;
constexpr int kTrim = 1;

// An equal grey that tints the paint without changing its hue: 0.9 leaves the part a tenth darker
// than the truck's colour.
Color Shade(float s) { return Color(s, s, s); }

// Parts of one mesh: painted boxes in sub-mesh 0, fixed colours in 1.
struct Kit {
  // Collects parts until Build turns them into one mesh, so many boxes end up in a single
  // renderer.
  MeshBuilder mb;

  // pos is the middle of the box in truck coordinates, so a face lies half the size away from it.
  // The calls below rely on this to make parts meet or stand slightly proud.
  void Paint(const Vector3G& size, const Vector3G& pos, float shade = 1.0f, const Q& rot = Q::identity) {
    mb.Add(MeshBuilder::Box(size), pos, rot, Vector3G::one, Shade(shade), kPaint);
  }
  void Trim(const Vector3G& size, const Vector3G& pos, unsigned hex, const Q& rot = Q::identity) {
    mb.Add(MeshBuilder::Box(size), pos, rot, Vector3G::one, Color::Hex(hex), kTrim);
  }
  // For shapes other than boxes; the fire truck's turntable ring uses it.
  void TrimMesh(const Mesh& m, const Vector3G& pos, unsigned hex, const Q& rot = Q::identity) {
    mb.Add(m, pos, rot, Vector3G::one, Color::Hex(hex), kTrim);
  }
  // A pair mirrored across x = 0 (pos.x > 0 is the right one).
  void PaintPair(const Vector3G& size, const Vector3G& pos, float shade = 1.0f) {
    // Only the position is mirrored, and there is no rotation to pass. With pos.x = 0 the two
    // boxes would coincide, so centred parts go through Paint or Trim instead.
    Paint(size, pos, shade);
    Paint(size, Vector3G(-pos.x, pos.y, pos.z), shade);
  }
  void TrimPair(const Vector3G& size, const Vector3G& pos, unsigned hex) {
    Trim(size, pos, hex);
    Trim(size, Vector3G(-pos.x, pos.y, pos.z), hex);
  }
  std::shared_ptr<Mesh> Build(const char* name) const { return mb.BuildShared(name); }
};

// Glass: one sub-mesh in the glass colour.
struct Glass {
  MeshBuilder mb;
  void Pane(const Vector3G& size, const Vector3G& pos, const Q& rot = Q::identity) {
    // Everything goes in sub-mesh 0 because Windows has a single material, which lets TruckLamps
    // light all the panes with one change.
    mb.Add(MeshBuilder::Box(size), pos, rot, Vector3G::one, Color::Hex(trim::kGlass), 0);
  }
  void PanePair(const Vector3G& size, const Vector3G& pos) {
    Pane(size, pos);
    Pane(size, Vector3G(-pos.x, pos.y, pos.z));
  }
  std::shared_ptr<Mesh> Build(const char* name) const { return mb.BuildShared(name); }
};

// Stacks tyre, rim and hub around the origin, which is the hub centre, since the wheel object is
// placed and turned there. Each smaller cylinder is wider than the tyre, the rim by 0.01 and the
// hub by 0.03 on either side, so it shows instead of being buried.
std::shared_ptr<Mesh> WheelMesh(float radius, float width, const char* name) {
  MeshBuilder w;
  const Q axle = Q::Euler(0, 0, 90);  // cylinders stand along y; the axle is x
  w.Add(MeshBuilder::Cylinder(radius, width, 16), Vector3G::zero, axle, Vector3G::one, Color::Hex(trim::kTyre));
  w.Add(MeshBuilder::Cylinder(radius * 0.62f, width + 0.02f, 12), Vector3G::zero, axle, Vector3G::one,
        Color::Hex(trim::kRim));
  w.Add(MeshBuilder::Cylinder(radius * 0.22f, width + 0.06f, 8), Vector3G::zero, axle, Vector3G::one,
        Color::Hex(trim::kDark));
  // Five bolts through the hub, so a turning wheel shows it turns.
  for (int i = 0; i < 5; ++i) {
    // Five steps of 72 degrees make the full 360.
    const float a = static_cast<float>(i) * 72.0f;
    const Q spin = Q::AngleAxis(a, Vector3G::right);
    // The offset and the box get the same spin, so each bolt stays square to its radius. For a
    // 0.48 wheel the centres lie 0.192 out, between the hub's edge at 0.106 and the rim's at
    // 0.298.
    w.Add(MeshBuilder::Box(Vector3G(width + 0.05f, radius * 0.12f, radius * 0.12f)),
          spin * Vector3G(0, radius * 0.4f, 0), spin, Vector3G::one, Color::Hex(trim::kDark));
  }
  return w.BuildShared(name);
}

// Modelled around its own centre, unlike the bodies, because the lamp object it hangs on supplies
// the place.
std::shared_ptr<Mesh> LensMesh() {
  MeshBuilder m;
  m.Add(MeshBuilder::Box(Vector3G(0.36f, 0.22f, 0.05f)), Vector3G::zero, Q::identity, Vector3G::one,
        Color::Hex(trim::kLamp));
  return m.BuildShared("truck lens");
}

// Modelled in truck coordinates, with x as half the distance between the lamps. The looks pass the
// place of their tail lamps, a little further back and 0.02 larger each way, so the glow covers
// the lamp.
std::shared_ptr<Mesh> TailGlowMesh(float x, float y, float z, const Vector3G& size) {
  MeshBuilder m;
  for (float side : {-1.0f, 1.0f}) {
    m.Add(MeshBuilder::Box(size), Vector3G(side * x, y, z), Q::identity, Vector3G::one, Color::Hex(0xFF3A3A));
  }
  return m.BuildShared("truck tail glow");
}

// ---- delivery truck: a cab and a tall cargo box ----

TruckMeshes Delivery() {
  // Body, cab and glass are separate meshes because BuildParts puts each on its own child. The
  // lens is left to Make, and lightBar stays empty, which marks a truck without beacons.
  TruckMeshes out;
  Kit body;
  body.Trim(Vector3G(1.7f, 0.28f, 6.1f), Vector3G(0, 0.78f, -0.1f), trim::kDark);  // frame
  // Cargo box, white with a stripe in the paint.
  body.Trim(Vector3G(2.4f, 2.45f, 4.3f), Vector3G(0, 2.18f, -1.0f), trim::kWhite);
  // 0.03 wider and longer than the cargo box, so the stripe stands 0.015 proud on each side; faces
  // in the same plane would flicker.
  body.Paint(Vector3G(2.43f, 0.42f, 4.33f), Vector3G(0, 1.55f, -1.0f));
  // Caps the box: the band reaches 3.36 + 0.06 = 3.42, just over the cargo's top at 2.18 + 1.225 =
  // 3.405.
  body.Paint(Vector3G(2.43f, 0.12f, 4.33f), Vector3G(0, 3.36f, -1.0f), 0.9f);
  body.Trim(Vector3G(0.05f, 2.2f, 0.03f), Vector3G(0, 2.2f, -3.16f), trim::kGrey);  // rear doors
  body.TrimPair(Vector3G(0.08f, 0.3f, 0.04f), Vector3G(0.25f, 1.9f, -3.17f), trim::kChrome);
  body.Trim(Vector3G(2.2f, 0.22f, 0.22f), Vector3G(0, 0.68f, -3.2f), trim::kDark);  // rear bumper
  // The tail glow below is laid over these lamps, so move both together.
  body.TrimPair(Vector3G(0.28f, 0.3f, 0.05f), Vector3G(0.95f, 1.15f, -3.18f), trim::kTail);
  // Mudguards over the rear wheels.
  body.TrimPair(Vector3G(0.5f, 0.08f, 1.3f), Vector3G(1.0f, 1.12f, -1.6f), trim::kDark);
  body.Trim(Vector3G(0.52f, 0.12f, 0.02f), Vector3G(0, 0.86f, -3.32f), trim::kWhite);  // plate
  out.body = body.Build("delivery body");

  Kit cab;
  // The lower cab ends at z = 2.3 + 0.875 = 3.175; grille, lamps and indicators sit at 3.19 to
  // stand out from that face.
  cab.Paint(Vector3G(2.3f, 1.05f, 1.75f), Vector3G(0, 1.36f, 2.3f));
  cab.Paint(Vector3G(2.2f, 0.9f, 1.5f), Vector3G(0, 2.32f, 2.2f));
  cab.Paint(Vector3G(2.2f, 0.1f, 1.3f), Vector3G(0, 3.0f, 2.05f), 0.92f, Q::Euler(-14, 0, 0));  // wind deflector
  cab.Trim(Vector3G(1.2f, 0.42f, 0.05f), Vector3G(0, 1.32f, 3.19f), trim::kDark);                 // grille
  // Same x and y as Delivery's headlight in kSpecs, so the real light shines from the modelled
  // lamp.
  cab.TrimPair(Vector3G(0.38f, 0.22f, 0.05f), Vector3G(0.82f, 1.3f, 3.19f), trim::kLamp);
  cab.TrimPair(Vector3G(0.14f, 0.14f, 0.05f), Vector3G(1.08f, 1.05f, 3.19f), trim::kIndicator);
  cab.Trim(Vector3G(2.35f, 0.32f, 0.24f), Vector3G(0, 0.72f, 3.22f), trim::kDark);  // bumper
  // These reach x = 1.32, outside the 1.2 half width of the look's collider, so they don't take
  // part in collisions.
  cab.TrimPair(Vector3G(0.08f, 0.38f, 0.22f), Vector3G(1.28f, 2.3f, 2.85f), trim::kDark);  // mirrors
  cab.Trim(Vector3G(0.05f, 0.05f, 1.0f), Vector3G(1.16f, 1.45f, 2.35f), trim::kDark);     // door lines
  cab.Trim(Vector3G(0.05f, 0.05f, 1.0f), Vector3G(-1.16f, 1.45f, 2.35f), trim::kDark);
  out.cabin = cab.Build("delivery cabin");

  Glass glass;
  // The upper cab's front is at 2.2 + 0.75 = 2.95 and the pane reaches 2.985, so the glass lies on
  // the solid box; no opening is cut.
  glass.Pane(Vector3G(2.0f, 0.66f, 0.05f), Vector3G(0, 2.36f, 2.96f));
  glass.PanePair(Vector3G(0.05f, 0.55f, 1.0f), Vector3G(1.11f, 2.38f, 2.3f));
  out.windows = glass.Build("delivery windows");

  // Radius and width repeat Delivery's row in kSpecs. The physics uses the spec's radius, so a
  // different one here would sink the tyre or let it float.
  out.wheel = WheelMesh(0.48f, 0.4f, "delivery wheel");
  out.tailGlow = TailGlowMesh(0.95f, 1.15f, -3.22f, Vector3G(0.3f, 0.32f, 0.04f));
  return out;
}

// ---- bus: one long box with a window band ----

TruckMeshes Bus() {
  TruckMeshes out;
  Kit body;
  // Spans z = -4.9 to 5.5 and ends at y = 1.63; bumpers, lamps and the window band are placed
  // against these faces.
  body.Paint(Vector3G(2.55f, 1.1f, 10.4f), Vector3G(0, 1.08f, 0.3f));                        // lower body
  body.Trim(Vector3G(2.57f, 0.14f, 10.42f), Vector3G(0, 1.55f, 0.3f), trim::kWhite);          // belt line
  body.Trim(Vector3G(2.57f, 0.2f, 10.42f), Vector3G(0, 0.6f, 0.3f), trim::kDark);             // skirt
  body.Trim(Vector3G(2.6f, 0.3f, 0.22f), Vector3G(0, 0.68f, 5.5f), trim::kDark);              // bumpers
  body.Trim(Vector3G(2.6f, 0.3f, 0.22f), Vector3G(0, 0.68f, -4.9f), trim::kDark);
  body.TrimPair(Vector3G(0.42f, 0.22f, 0.05f), Vector3G(0.85f, 1.0f, 5.51f), trim::kLamp);
  body.TrimPair(Vector3G(0.14f, 0.14f, 0.05f), Vector3G(1.12f, 1.22f, 5.51f), trim::kIndicator);
  body.Trim(Vector3G(1.5f, 0.3f, 0.05f), Vector3G(0, 1.05f, 5.51f), trim::kChrome);           // grille
  body.TrimPair(Vector3G(0.3f, 0.4f, 0.05f), Vector3G(0.95f, 1.15f, -4.91f), trim::kTail);
  // The arches sit over the axles in the Bus row, z = 3.6 and -2.6. Their underside at 1.05 just
  // clears a tyre top at 2 * 0.52 = 1.04.
  body.TrimPair(Vector3G(0.5f, 0.06f, 1.4f), Vector3G(1.28f, 1.08f, 3.6f), trim::kDark);      // arches
  body.TrimPair(Vector3G(0.5f, 0.06f, 1.4f), Vector3G(1.28f, 1.08f, -2.6f), trim::kDark);
  body.Trim(Vector3G(0.52f, 0.12f, 0.02f), Vector3G(0, 0.92f, -5.02f), trim::kWhite);  // plate
  body.Trim(Vector3G(1.6f, 0.5f, 0.03f), Vector3G(0, 1.3f, -4.92f), trim::kDark);      // engine grille
  out.body = body.Build("bus body");

  // This becomes the Cabin child, so the pillars and the roof edge use the paint sub-mesh and
  // change colour with the lower body.
  Kit upper;
  // Pillars between the windows, a white roof with a cooling unit, the sign.
  for (float z = -4.8f; z <= 5.41f; z += 1.3f) {
    // Gives eight pairs, at z = -4.8, -3.5 and so on to 4.3; the next step, 5.6, is past the
    // limit. The limit lies well between steps, so float rounding can't add or drop a pair.
    upper.PaintPair(Vector3G(0.06f, 1.0f, 0.18f), Vector3G(1.255f, 2.12f, z));
  }
  // The wider corner pillars end flush with the body, at 5.35 + 0.15 = 5.5 and -4.75 - 0.15 =
  // -4.9. The rear one swallows the loop's first pillar.
  upper.PaintPair(Vector3G(0.06f, 1.0f, 0.3f), Vector3G(1.255f, 2.12f, 5.35f));
  upper.PaintPair(Vector3G(0.06f, 1.0f, 0.3f), Vector3G(1.255f, 2.12f, -4.75f));
  upper.Paint(Vector3G(2.55f, 0.16f, 10.4f), Vector3G(0, 2.68f, 0.3f), 0.95f);
  upper.Trim(Vector3G(2.5f, 0.3f, 10.35f), Vector3G(0, 2.9f, 0.3f), trim::kWhite);
  upper.Trim(Vector3G(1.5f, 0.28f, 2.4f), Vector3G(0, 3.18f, -1.2f), trim::kGrey);
  upper.Trim(Vector3G(1.7f, 0.3f, 0.06f), Vector3G(0, 2.55f, 5.48f), trim::kDark);
  // Its face at 5.54 is 0.03 in front of the dark backing board, which ends at 5.51.
  upper.Trim(Vector3G(1.5f, 0.18f, 0.04f), Vector3G(0, 2.55f, 5.52f), trim::kIndicator);  // destination sign
  upper.Trim(Vector3G(0.3f, 0.3f, 0.4f), Vector3G(1.45f, 2.2f, 5.3f), trim::kDark);        // mirror
  upper.Trim(Vector3G(0.3f, 0.3f, 0.4f), Vector3G(-1.45f, 2.2f, 5.3f), trim::kDark);
  out.cabin = upper.Build("bus upper");

  Glass glass;
  // One solid box serves both sides. It starts at 2.12 - 0.49 = 1.63, exactly on the lower body,
  // and runs just into the roof edge, so no gap shows.
  glass.Pane(Vector3G(2.48f, 0.98f, 10.3f), Vector3G(0, 2.12f, 0.3f));  // the band, pillars sit on it
  glass.Pane(Vector3G(2.3f, 1.05f, 0.05f), Vector3G(0, 2.05f, 5.49f));  // windscreen
  glass.Pane(Vector3G(2.3f, 0.8f, 0.05f), Vector3G(0, 2.15f, -4.89f));  // rear window
  // Doors on the kerb side, glass to the floor.
  glass.Pane(Vector3G(0.05f, 1.9f, 1.1f), Vector3G(1.28f, 1.55f, 4.5f));
  // The doors' z values, 4.5 and 0.2, are those of the Bus row's enterPoint and exitPoint, so
  // passengers meet a door.
  glass.Pane(Vector3G(0.05f, 1.9f, 1.1f), Vector3G(1.28f, 1.55f, 0.2f));
  out.windows = glass.Build("bus windows");

  out.wheel = WheelMesh(0.52f, 0.4f, "bus wheel");
  out.tailGlow = TailGlowMesh(0.95f, 1.15f, -4.94f, Vector3G(0.32f, 0.42f, 0.04f));
  return out;
}

// ---- pickup: bonnet, cab and an open bed ----

TruckMeshes Pickup() {
  TruckMeshes out;
  Kit body;
  // The top is at 0.92 + 0.31 = 1.23; the cab and the bed walls start at 1.22, a centimetre inside
  // it, which closes the seam.
  body.Paint(Vector3G(2.0f, 0.62f, 5.1f), Vector3G(0, 0.92f, 0.0f));         // lower body
  body.Paint(Vector3G(1.96f, 0.08f, 1.3f), Vector3G(0, 1.25f, 1.85f), 0.93f);  // bonnet
  // Outer faces at x = 1.0 are flush with the lower body, and inner faces at 0.9 leave exactly the
  // 1.8 m that the bed floor fills.
  body.PaintPair(Vector3G(0.1f, 0.46f, 2.25f), Vector3G(0.95f, 1.45f, -1.4f));  // bed walls
  body.Paint(Vector3G(2.0f, 0.46f, 0.1f), Vector3G(0, 1.45f, -2.5f));           // tailgate
  body.Trim(Vector3G(1.8f, 0.04f, 2.25f), Vector3G(0, 1.24f, -1.4f), trim::kDark);  // bed floor
  body.Trim(Vector3G(1.3f, 0.3f, 0.05f), Vector3G(0, 0.98f, 2.56f), trim::kChrome);  // grille
  body.TrimPair(Vector3G(0.3f, 0.2f, 0.05f), Vector3G(0.72f, 1.02f, 2.56f), trim::kLamp);
  body.Trim(Vector3G(2.06f, 0.22f, 0.16f), Vector3G(0, 0.64f, 2.6f), trim::kChrome);   // bumpers
  body.Trim(Vector3G(2.06f, 0.2f, 0.16f), Vector3G(0, 0.64f, -2.6f), trim::kDark);
  body.TrimPair(Vector3G(0.16f, 0.26f, 0.05f), Vector3G(0.86f, 1.28f, -2.56f), trim::kTail);
  // Centred on the Pickup row's axles, z = 1.7 and -1.5.
  body.TrimPair(Vector3G(0.45f, 0.06f, 1.15f), Vector3G(0.9f, 1.22f, 1.7f), trim::kDark);  // arches
  body.TrimPair(Vector3G(0.45f, 0.06f, 1.15f), Vector3G(0.9f, 1.22f, -1.5f), trim::kDark);
  body.Trim(Vector3G(0.52f, 0.12f, 0.02f), Vector3G(0, 0.95f, -2.56f), trim::kWhite);  // plate
  out.body = body.Build("pickup body");

  Kit cab;
  cab.Paint(Vector3G(1.9f, 0.72f, 1.65f), Vector3G(0, 1.58f, 0.42f));
  // Rests on the cab without a gap: its underside is 1.97 - 0.03 = 1.94, the cab's top 1.58 + 0.36
  // = 1.94.
  cab.Paint(Vector3G(1.86f, 0.06f, 1.45f), Vector3G(0, 1.97f, 0.38f), 0.92f);
  cab.TrimPair(Vector3G(0.07f, 0.24f, 0.18f), Vector3G(1.02f, 1.5f, 1.15f), trim::kDark);  // mirrors
  cab.Trim(Vector3G(1.6f, 0.08f, 0.08f), Vector3G(0, 2.03f, -0.3f), trim::kChrome);       // roof light bar base
  out.cabin = cab.Build("pickup cabin");

  Glass glass;
  // The negative angle leans the top of the pane backwards.
  glass.Pane(Vector3G(1.74f, 0.52f, 0.05f), Vector3G(0, 1.62f, 1.25f), Q::Euler(-12, 0, 0));
  glass.PanePair(Vector3G(0.05f, 0.44f, 1.3f), Vector3G(0.955f, 1.64f, 0.42f));
  glass.Pane(Vector3G(1.6f, 0.4f, 0.05f), Vector3G(0, 1.66f, -0.41f));
  out.windows = glass.Build("pickup windows");

  out.wheel = WheelMesh(0.42f, 0.32f, "pickup wheel");
  out.tailGlow = TailGlowMesh(0.86f, 1.28f, -2.6f, Vector3G(0.18f, 0.28f, 0.04f));
  return out;
}

// ---- fire truck: crew cab, lockers, roof walkway, beacons ----

TruckMeshes Fire() {
  TruckMeshes out;
  Kit body;
  body.Trim(Vector3G(1.8f, 0.3f, 7.6f), Vector3G(0, 0.8f, 0), trim::kDark);     // frame
  // Ends at z = -0.95 + 2.85 = 1.9, where the lower cab begins (2.9 - 1.0), so the two meshes join
  // without a gap.
  body.Paint(Vector3G(2.45f, 1.75f, 5.7f), Vector3G(0, 1.78f, -0.95f));          // body
  body.Trim(Vector3G(2.47f, 0.16f, 5.72f), Vector3G(0, 1.05f, -0.95f), trim::kWhite);  // stripe
  // Lockers with roll-up doors in grey, handles in chrome.
  for (float z : {1.05f, -0.35f, -2.45f, -3.45f}) {
    // The two front lockers on each side are 1.2 long and the two rear ones 0.8; the handle takes
    // half of that length.
    const float len = z > -2.0f ? 1.2f : 0.8f;
    body.TrimPair(Vector3G(0.03f, 1.05f, len), Vector3G(1.235f, 1.95f, z), trim::kGrey);
    body.TrimPair(Vector3G(0.04f, 0.06f, len * 0.5f), Vector3G(1.25f, 1.5f, z), trim::kChrome);
  }
  body.Trim(Vector3G(2.3f, 0.08f, 5.6f), Vector3G(0, 2.7f, -0.95f), trim::kChrome);  // roof walkway
  body.TrimPair(Vector3G(0.05f, 0.3f, 5.5f), Vector3G(1.16f, 2.86f, -0.95f), trim::kChrome);  // rails
  body.Trim(Vector3G(1.1f, 0.3f, 1.1f), Vector3G(0, 2.88f, -0.2f), trim::kDark);    // ladder turntable
  // Stands on the turntable block, from 3.03 to 3.15. LadderBase is set at that top and at the
  // same z of -0.2, so a change here must be carried over to BuildParts.
  body.TrimMesh(MeshBuilder::Cylinder(0.5f, 0.12f, 12), Vector3G(0, 3.09f, -0.2f), trim::kGrey);
  body.Trim(Vector3G(2.3f, 0.12f, 0.4f), Vector3G(0, 0.78f, -3.95f), trim::kGrey);  // rear step
  body.Trim(Vector3G(2.0f, 1.2f, 0.04f), Vector3G(0, 1.95f, -3.82f), trim::kGrey);  // rear panel
  body.TrimPair(Vector3G(0.26f, 0.34f, 0.05f), Vector3G(1.0f, 1.2f, -3.82f), trim::kTail);
  body.TrimPair(Vector3G(0.5f, 0.08f, 1.35f), Vector3G(1.0f, 1.14f, -1.9f), trim::kDark);  // rear guards
  body.Trim(Vector3G(0.52f, 0.12f, 0.02f), Vector3G(0, 1.02f, -3.85f), trim::kWhite);  // plate
  out.body = body.Build("fire body");

  Kit cab;
  cab.Paint(Vector3G(2.45f, 1.1f, 2.0f), Vector3G(0, 1.42f, 2.9f));
  cab.Paint(Vector3G(2.4f, 0.95f, 1.85f), Vector3G(0, 2.44f, 2.82f));
  // Same height, thickness and width as the body's stripe, so the line runs on across both meshes.
  cab.Trim(Vector3G(2.47f, 0.16f, 2.02f), Vector3G(0, 1.05f, 2.9f), trim::kWhite);  // stripe
  cab.Trim(Vector3G(1.3f, 0.5f, 0.05f), Vector3G(0, 1.4f, 3.91f), trim::kChrome);   // grille
  cab.TrimPair(Vector3G(0.36f, 0.22f, 0.05f), Vector3G(0.88f, 1.32f, 3.91f), trim::kLamp);
  cab.TrimPair(Vector3G(0.14f, 0.14f, 0.05f), Vector3G(1.12f, 1.62f, 3.91f), trim::kIndicator);
  cab.Trim(Vector3G(2.5f, 0.34f, 0.26f), Vector3G(0, 0.74f, 3.95f), trim::kChrome);  // bumper
  cab.TrimPair(Vector3G(0.08f, 0.42f, 0.24f), Vector3G(1.34f, 2.4f, 3.5f), trim::kDark);
  // The top at 2.96 + 0.05 = 3.01 carries the light bar, whose boxes start at 3.09 - 0.08 = 3.01.
  cab.Trim(Vector3G(1.7f, 0.1f, 0.36f), Vector3G(0, 2.96f, 3.3f), trim::kDark);  // beacon base
  out.cabin = cab.Build("fire cabin");

  Glass glass;
  glass.Pane(Vector3G(2.2f, 0.72f, 0.05f), Vector3G(0, 2.46f, 3.74f));
  glass.PanePair(Vector3G(0.05f, 0.56f, 0.75f), Vector3G(1.215f, 2.5f, 3.3f));
  glass.PanePair(Vector3G(0.05f, 0.56f, 0.75f), Vector3G(1.215f, 2.5f, 2.35f));
  out.windows = glass.Build("fire windows");

  // Built without Kit because its sub-meshes mean something else: 0 is the red left half and 1 the
  // blue right half, in the order of the two glowing materials in BuildParts.
  MeshBuilder bar;
  bar.Add(MeshBuilder::Box(Vector3G(0.78f, 0.16f, 0.3f)), Vector3G(-0.42f, 3.09f, 3.3f), Q::identity, Vector3G::one,
          Color::Hex(0xFF3030), 0);
  bar.Add(MeshBuilder::Box(Vector3G(0.78f, 0.16f, 0.3f)), Vector3G(0.42f, 3.09f, 3.3f), Q::identity, Vector3G::one,
          Color::Hex(0x3A6BFF), 1);
  out.lightBar = bar.BuildShared("fire light bar");

  out.wheel = WheelMesh(0.52f, 0.42f, "fire wheel");
  out.tailGlow = TailGlowMesh(1.0f, 1.2f, -3.86f, Vector3G(0.28f, 0.36f, 0.04f));
  return out;
}

TruckMeshes Make(TruckStyle style) {
  TruckMeshes m;
  // There is no default case: a value outside the enum would give empty meshes with just a lens.
  // TruckMeshesFor passes only the four listed styles.
  switch (style) {
    case TruckStyle::Delivery: m = Delivery(); break;
    case TruckStyle::Bus: m = Bus(); break;
    case TruckStyle::Pickup: m = Pickup(); break;
    case TruckStyle::Fire: m = Fire(); break;
  }
  m.lens = LensMesh();
  return m;
}

}  // namespace

const TruckMeshes& TruckMeshesFor(TruckStyle style) {
  // Built once, for the four looks together, on the first call; later trucks share the same
  // meshes. The references handed out stay valid while the program runs, and the entries must keep
  // TruckStyle's order.
  static const std::array<TruckMeshes, TruckBuilder::kStyleCount> all = {
      Make(TruckStyle::Delivery), Make(TruckStyle::Bus), Make(TruckStyle::Pickup), Make(TruckStyle::Fire)};
  const int i = static_cast<int>(style);
  // A style outside the range, such as -1 or 7, gets the Delivery meshes.
  return all[static_cast<size_t>(i >= 0 && i < TruckBuilder::kStyleCount ? i : 0)];
}

