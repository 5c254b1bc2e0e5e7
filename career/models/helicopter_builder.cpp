/*
 * Builds a helicopter from boxes, cylinders and spheres, merged into a few meshes with their
 * colours in the vertices and hung on a small tree of objects under a root. Work starts in Create,
 * which makes the root and adds physics and flight, or in the component's OnCreate, which fills an
 * object that already exists; both go through BuildParts. The body and rotor functions turn the
 * livery into a palette first. Heights are measured from the ground and lowered by kPivotHeight on
 * their way into the Model's space, so a new part must make that step exactly once.
 */
#include "career/models/helicopter_builder.h"

#include <memory>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;


ENGINE_DEFINE_COMPONENT(HelicopterModel)

void HelicopterModel::Declare(ComponentDecl<HelicopterModel>& d) {
  d.Field("livery", &HelicopterModel::livery);
  d.Field("colliders", &HelicopterModel::colliders);
}

// Reads both fields once, here, so they must be set before creation; a later change of livery does
// not repaint the meshes.
void HelicopterModel::OnCreate() { HelicopterBuilder::BuildParts(gameObject(), livery, colliders); }

namespace {

// PaletteOf fills this by position, so a colour added or moved here must be added or moved in each
// of its return lines.
struct Palette {
  Color paint, stripe, accent, glass, dark, metal, tip;
};

Palette PaletteOf(HeliLivery livery) {
  const Color glass = Color::Hex(0x27435E), dark = Color::Hex(0x2A2C31), metal = Color::Hex(0x9AA1A8);
  switch (livery) {
    case HeliLivery::Patrol:
      return {Color::Hex(0x1F4E9C), Color::Hex(0xF2F2F2), Color::Hex(0xF2F2F2), glass, dark, metal,
              Color::Hex(0xF2F2F2)};
    case HeliLivery::Medic:
      return {Color::Hex(0xF5C400), Color::Hex(0x1E9E5A), Color::Hex(0xF4F4F4), glass, dark, metal,
              Color::Hex(0x1E9E5A)};
    // Rescue shares the default branch, so a value outside the enum still gets a full palette, the
    // red one.
    case HeliLivery::Rescue:
    default:
      return {Color::Hex(0xD62828), Color::Hex(0xF4F4F4), Color::Hex(0xFFC93C), glass, dark, metal,
              Color::Hex(0xFFC93C)};
  }
}

// Scales the colour and leaves alpha alone; a k below 1 darkens, and nothing clamps a k above 1.
Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// Parts are written with heights above the ground; the Model pivot sits at
// kPivotHeight, so everything goes down by that much.
struct Parts {
  MeshBuilder b;
  // Takes `at` as a height above the ground: the cabin centre at 1.5 is stored at 1.5 - 1.4 = 0.1,
  // and the Model pivot at 1.4 lifts it back to 1.5.
  void Add(const Mesh& m, const Vector3G& at, const Vector3G& euler, const Color& c, const Vector3G& scale = Vector3G::one) {
    b.Add(m, at - Vector3G(0, HelicopterBuilder::kPivotHeight, 0), QuaternionG::Euler(euler), scale, c);
  }
};

std::shared_ptr<Mesh> BodyMesh(HeliLivery livery) {
  const Palette p = PaletteOf(livery);
  Parts s;
  const Vector3G none;
  // Cabin, chin and the glass bubble of the cockpit.
  s.Add(MeshBuilder::Box(Vector3G(1.7f, 1.35f, 2.5f)), Vector3G(0, 1.5f, -0.05f), none, p.paint);
  s.Add(MeshBuilder::Box(Vector3G(1.5f, 0.62f, 1.1f)), Vector3G(0, 1.12f, 1.55f), none, p.paint);
  // The scale makes the ball an ellipsoid with half sizes 0.75, 0.54 and 0.85, so it reaches from
  // z 0.43, inside the cabin, to 2.13, just ahead of the nose box.
  s.Add(MeshBuilder::Sphere(0.5f, 1), Vector3G(0, 1.66f, 1.28f), none, p.glass, Vector3G(1.5f, 1.08f, 1.7f));
  // Belly stripe and a stripe round the nose.
  s.Add(MeshBuilder::Box(Vector3G(1.74f, 0.24f, 2.54f)), Vector3G(0, 1.18f, -0.05f), none, p.stripe);
  // Both stripes are 0.04 wider and longer than the box they wrap, so they stand out 0.02 on each
  // side; equal sizes would put two faces in one plane and make them flicker.
  s.Add(MeshBuilder::Box(Vector3G(1.54f, 0.16f, 1.14f)), Vector3G(0, 1.12f, 1.55f), none, p.stripe);
  // Side windows.
  for (float side : {-1.0f, 1.0f}) {
    s.Add(MeshBuilder::Box(Vector3G(0.04f, 0.5f, 0.75f)), Vector3G(side * 0.85f, 1.75f, 0.55f), none, p.glass);
    s.Add(MeshBuilder::Box(Vector3G(0.04f, 0.5f, 0.55f)), Vector3G(side * 0.85f, 1.75f, -0.55f), none, p.glass);
  }
  // Emblem on both doors: a cross on a light square.
  for (float side : {-1.0f, 1.0f}) {
    // The square's centre ends at 1.55 - 0.2 = 1.35, the height of the cross. Its outer face is at
    // 0.86 + 0.015 = 0.875, just beyond the stripe at 0.87, and the cross reaches 0.89, so the
    // layers stay in order.
    s.Add(MeshBuilder::Box(Vector3G(0.03f, 0.5f, 0.5f)), Vector3G(side * 0.86f, 1.55f, -0.05f) + Vector3G(0, -0.2f, 0),
          none, p.accent);
    s.Add(MeshBuilder::Box(Vector3G(0.04f, 0.36f, 0.11f)), Vector3G(side * 0.87f, 1.35f, -0.05f), none, p.paint);
    s.Add(MeshBuilder::Box(Vector3G(0.04f, 0.11f, 0.36f)), Vector3G(side * 0.87f, 1.35f, -0.05f), none, p.paint);
  }
  // Engine deck, exhausts and the rotor mast.
  s.Add(MeshBuilder::Box(Vector3G(1.15f, 0.5f, 1.9f)), Vector3G(0, 2.42f, -0.45f), none, Shade(p.paint, 0.82f));
  s.Add(MeshBuilder::Box(Vector3G(1.2f, 0.12f, 1.95f)), Vector3G(0, 2.22f, -0.45f), none, p.stripe);
  for (float side : {-1.0f, 1.0f}) {
    s.Add(MeshBuilder::Cylinder(0.11f, 0.5f, 8), Vector3G(side * 0.35f, 2.45f, -1.5f), Vector3G(90, 0, 0), p.dark);
  }
  // The mast runs from 2.6 to 3.1: its foot is sunk in the engine deck, whose top is at 2.67, and
  // its head ends inside the hub of the main rotor centred at 3.12.
  s.Add(MeshBuilder::Cylinder(0.1f, 0.5f, 8), Vector3G(0, 2.85f, 0), none, p.metal);
  // Tail boom, fin, stabiliser and the rotor guard, with a beacon on top.
  s.Add(MeshBuilder::Cylinder(0.26f, 3.7f, 10), Vector3G(0, 1.95f, -3.0f), Vector3G(90, 0, 0), p.paint);
  s.Add(MeshBuilder::Box(Vector3G(0.55f, 0.1f, 3.6f)), Vector3G(0, 1.95f, -3.0f), none, p.stripe);
  s.Add(MeshBuilder::Box(Vector3G(0.12f, 1.35f, 0.8f)), Vector3G(0, 2.5f, -4.7f), Vector3G(-12, 0, 0), p.paint);
  s.Add(MeshBuilder::Box(Vector3G(1.6f, 0.08f, 0.45f)), Vector3G(0, 1.95f, -4.15f), none, p.paint);
  for (float side : {-1.0f, 1.0f}) {
    s.Add(MeshBuilder::Box(Vector3G(0.06f, 0.35f, 0.45f)), Vector3G(side * 0.8f, 2.05f, -4.15f), none, p.accent);
  }
  // The fin leans back 12 degrees, which puts the middle of its top near height 3.16 and z -4.84;
  // the beacon is placed by those numbers and must follow if the fin changes.
  s.Add(MeshBuilder::Sphere(0.09f, 1), Vector3G(0, 3.2f, -4.85f), none, Color::Hex(0xFF3B30));
  // Searchlight under the nose and the hoist arm over the right door.
  s.Add(MeshBuilder::Cylinder(0.12f, 0.16f, 8), Vector3G(0, 0.78f, 1.7f), none, p.dark);
  s.Add(MeshBuilder::Box(Vector3G(0.55f, 0.1f, 0.12f)), Vector3G(1.05f, 2.15f, 0.2f), none, p.metal);
  s.Add(MeshBuilder::Box(Vector3G(0.12f, 0.25f, 0.12f)), Vector3G(1.3f, 2.05f, 0.2f), none, p.accent);
  // Skids with upturned tips, on slanted struts.
  for (float side : {-1.0f, 1.0f}) {
    s.Add(MeshBuilder::Cylinder(0.065f, 3.1f, 8), Vector3G(side * 0.92f, 0.07f, 0.1f), Vector3G(90, 0, 0), p.dark);
    // At 53 degrees the tip rises 0.27 over its length and runs 0.36 forward. Its lower end is
    // near height 0.065 and z 1.6, inside the skid, which ends at z 1.65.
    s.Add(MeshBuilder::Cylinder(0.065f, 0.45f, 8), Vector3G(side * 0.92f, 0.2f, 1.78f), Vector3G(53, 0, 0), p.dark);
    for (float z : {-0.8f, 0.75f}) {
      // The tilt takes the sign of the side, so the struts mirror each other with their feet
      // outwards: the lower end comes to about 0.78 + 0.15 = 0.93, over the skid at 0.92.
      s.Add(MeshBuilder::Box(Vector3G(0.08f, 0.78f, 0.1f)), Vector3G(side * 0.78f, 0.45f, z), Vector3G(0, 0, side * 22.0f),
            p.metal);
    }
  }
  return s.b.BuildShared("heli_body");
}

// Modelled round its own origin, not above the ground, because the object spins about that point;
// BuildParts supplies the height of the hub.
std::shared_ptr<Mesh> MainRotorMesh(HeliLivery livery) {
  const Palette p = PaletteOf(livery);
  MeshBuilder b;
  b.Add(MeshBuilder::Cylinder(0.24f, 0.22f, 10), Vector3G(), QuaternionG::identity, Vector3G::one, p.metal);
  for (int i = 0; i < 4; ++i) {
    const QuaternionG turn = QuaternionG::Euler(0, 90.0f * static_cast<float>(i), 0);
    // The offset is turned along with the blade, so each one points outwards from the hub. A blade
    // covers 0.2 to 4.5 from the centre, starting inside the hub's radius of 0.24.
    b.Add(MeshBuilder::Box(Vector3G(0.3f, 0.05f, 4.3f)), turn * Vector3G(0, 0.02f, 2.35f), turn, Vector3G::one, p.dark);
    b.Add(MeshBuilder::Box(Vector3G(0.31f, 0.06f, 0.35f)), turn * Vector3G(0, 0.02f, 4.35f), turn, Vector3G::one,
          p.tip);
  }
  return b.BuildShared("heli_main_rotor");
}

std::shared_ptr<Mesh> TailRotorMesh(HeliLivery livery) {
  const Palette p = PaletteOf(livery);
  MeshBuilder b;
  // The hub is laid along x, the axis this rotor spins about.
  b.Add(MeshBuilder::Cylinder(0.08f, 0.16f, 8), Vector3G(), QuaternionG::Euler(0, 0, 90), Vector3G::one, p.metal);
  // One bar passes through the hub and makes two blades, so two crossed bars give four, each
  // reaching 0.725 from the centre.
  b.Add(MeshBuilder::Box(Vector3G(0.04f, 1.45f, 0.16f)), Vector3G(0.04f, 0, 0), QuaternionG::identity, Vector3G::one,
        p.dark);
  b.Add(MeshBuilder::Box(Vector3G(0.04f, 0.16f, 1.45f)), Vector3G(0.04f, 0, 0), QuaternionG::identity, Vector3G::one,
        p.dark);
  for (const Vector3G& tip : {Vector3G(0.045f, 0.66f, 0), Vector3G(0.045f, -0.66f, 0), Vector3G(0.045f, 0, 0.66f),
                              Vector3G(0.045f, 0, -0.66f)}) {
    b.Add(MeshBuilder::Box(Vector3G(0.05f, 0.17f, 0.17f)), tip, QuaternionG::identity, Vector3G::one, p.tip);
  }
  return b.BuildShared("heli_tail_rotor");
}

// The navigation lights - red on the left, green on the right, white at
// the tail - the red beacon on the engine deck and the landing light's lens
// under the nose: drawn unlit, so they shine by night and show by day.
// The navigation light on `side` (-1 left, +1 right), above the ground.
Vector3G NavLight(float side) { return Vector3G(side * 0.86f, 2.05f, -4.05f); }

std::shared_ptr<Mesh> LightsMesh() {
  Parts s;
  const Vector3G none;
  const Color red = Color::Hex(0xFF2A22), green = Color::Hex(0x2AFF5A), white = Color::Hex(0xFFF8E6);
  for (float side : {-1.0f, 1.0f}) {
    const Color c = side < 0 ? red : green;
    s.Add(MeshBuilder::Box(Vector3G(0.08f, 0.16f, 0.22f)), NavLight(side), none, c);
    s.Add(MeshBuilder::Box(Vector3G(0.06f, 0.12f, 0.18f)), Vector3G(side * 0.77f, 1.2f, 1.55f), none, c);
  }
  s.Add(MeshBuilder::Box(Vector3G(0.12f, 0.12f, 0.08f)), Vector3G(0, 2.3f, -5.13f), none, white);
  s.Add(MeshBuilder::Box(Vector3G(0.2f, 0.14f, 0.2f)), Vector3G(0, 2.74f, -1.25f), none, red);
  // The lens spans 0.67 to 0.71 and so closes the lower end of the searchlight housing, which
  // stops at 0.70.
  s.Add(MeshBuilder::Cylinder(0.1f, 0.04f, 8), Vector3G(0, 0.69f, 1.7f), none, white);
  return s.b.BuildShared("heli_lights");
}

// One lit material for every part: the colours live in the vertices.
std::shared_ptr<Material> PartsMaterial() {
  // White leaves the vertex colours as they are.
  auto m = std::make_shared<Material>("Standard", Color::White());
  m->name = "Helicopter";
  return m;
}

// `at` is relative to the parent. The material is shared, not copied, so changing it changes every
// part that was given it.
GameObject* MeshChild(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                      const std::shared_ptr<Material>& material, const Vector3G& at) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(material);
  return o;
}

void AddBox(GameObject* root, const Vector3G& size, const Vector3G& center) {
  auto* box = root->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
}

}  // namespace

HeliParts HelicopterBuilder::BuildParts(GameObject* root, HeliLivery livery, bool colliders) {
  HeliParts parts;
  if (root == nullptr) return parts;
  // An existing Model ends the work here: `livery` and `colliders` are then ignored, which keeps a
  // second call from doubling the meshes and boxes. A rotor that is not found is left empty.
  if (GameObject* existing = root->Find("Model")) {
    parts.model = existing;
    parts.mainRotor = root->Find("Model/MainRotor");
    parts.tailRotor = root->Find("Model/TailRotor");
    return parts;
  }
  const std::shared_ptr<Material> material = PartsMaterial();
  GameObject* model = MeshChild(root, "Model", BodyMesh(livery), material, Vector3G(0, kPivotHeight, 0));
  parts.model = model;
  // Takes the hub from its height above the ground into Model space: 3.12 - 1.4 = 1.72.
  parts.mainRotor = MeshChild(model, "MainRotor", MainRotorMesh(livery), material, Vector3G(0, 3.12f - kPivotHeight, 0));
  parts.tailRotor =
      MeshChild(model, "TailRotor", TailRotorMesh(livery), material, Vector3G(0.12f, 2.55f - kPivotHeight, -4.85f));
  // The lamps need a material of their own, since the lit one would go dark at night.
  auto lamps = std::make_shared<Material>("Unlit", Color::White());
  lamps->name = "HelicopterLights";
  GameObject* lights = MeshChild(model, "Lights", LightsMesh(), lamps, Vector3G::zero);
  // Faint point lights at the two navigation lights: the renderer draws a
  // soft glow round each at night.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* o = root->engine().CreateObject(side < 0 ? "PortGlow" : "StarboardGlow", lights);
    // These objects bypass Parts::Add, so the pivot height comes off by hand: 2.05 - 1.4 = 0.65.
    o->transform().SetLocalPosition(NavLight(side) - Vector3G(0, kPivotHeight, 0));
    auto* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = side < 0 ? Color(1.0f, 0.2f, 0.15f) : Color(0.2f, 1.0f, 0.35f);
    l->intensity = 0.7f;
    l->range = 3.0f;
  }
  if (colliders) {
    // The boxes sit on the root, so they use ground heights unchanged and do not lean with the
    // Model. The skid box spans 0 to 0.25, which rests the root exactly on the ground.
    AddBox(root, Vector3G(1.8f, 1.7f, 3.9f), Vector3G(0, 1.55f, 0.35f));   // cabin and nose
    AddBox(root, Vector3G(0.6f, 0.9f, 3.7f), Vector3G(0, 2.05f, -3.1f));   // tail boom and fin
    AddBox(root, Vector3G(2.0f, 0.25f, 3.3f), Vector3G(0, 0.125f, 0.2f));  // skids
  }
  return parts;
}

GameObject* HelicopterBuilder::Create(Engine& engine, const std::string& name, HeliLivery livery, GameObject* parent) {
  GameObject* root = engine.CreateObject(name, parent);
  BuildParts(root, livery, true);
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(1400.0f);
  rb->SetAngularDrag(4.0f);
  // Physics may only yaw the body; pitch and roll stay locked, as the visible lean belongs to the
  // Model child.
  rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  root->AddComponent<HelicopterController>();
  return root;
}

