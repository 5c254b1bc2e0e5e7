// TruckBuilder: the object tree, materials, lights and physics of a truck.

#include "career/models/truck_builder.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "career/models/truck_lamps.h"
#include "career/models/truck_look.h"
#include "career/models/truck_meshes.h"
#include "engine/vehicle/vehicle_controller.h"

using namespace engine;


namespace {

using Q = QuaternionG;

// Loaded springs are shorter than at rest by about the sag, lifting the hub
// relative to the body; hubs placed this much below one radius at rest length
// put the standing truck's tyres, and its origin, on y = 0.
constexpr float kSag = vehicle_defaults::kSag;

// Rows are read by StyleIndex, so they follow TruckStyle's order, and the values fill TruckSpec's
// fields by position. Several numbers are repeated in truck_meshes.cpp and must change together:
// wheel radius and width, axle positions and lamp places. Delivery's collider shows the ground
// gap: its underside is at 1.98 - 2.85 / 2 = 0.555 m, which leaves the wheels to carry the truck.
const std::array<TruckSpec, TruckBuilder::kStyleCount> kSpecs{{
    // Delivery
    {3000.0f, Vector3G(2.4f, 2.85f, 6.5f), Vector3G(0, 1.98f, 0), 0.48f, 0.4f, 1.98f, 2.2f, -1.6f,  //
     3.0f, 7.0f, 2.0f, 95.0f, 32.0f, Vector3G(0.82f, 1.3f, 3.22f), 1.2f,                          //
     Vector3G(2.2f, 0, 2.3f), Vector3G(2.2f, 0, 2.3f)},
    // Bus
    {6000.0f, Vector3G(2.55f, 2.75f, 10.5f), Vector3G(0, 1.88f, 0.3f), 0.52f, 0.4f, 2.06f, 3.6f, -2.6f,  //
     2.4f, 6.5f, 1.6f, 80.0f, 34.0f, Vector3G(0.85f, 1.0f, 5.54f), 1.28f,                              //
     Vector3G(2.3f, 0, 4.5f), Vector3G(2.3f, 0, 0.2f)},
    // Pickup
    {1800.0f, Vector3G(2.0f, 1.45f, 5.2f), Vector3G(0, 1.25f, 0), 0.42f, 0.32f, 1.76f, 1.7f, -1.5f,  //
     3.8f, 7.5f, 2.4f, 115.0f, 32.0f, Vector3G(0.72f, 1.02f, 2.59f), 1.0f,                           //
     Vector3G(2.0f, 0, 0.4f), Vector3G(2.0f, 0, 0.4f)},
    // Fire
    {7000.0f, Vector3G(2.45f, 2.1f, 8.0f), Vector3G(0, 1.67f, 0), 0.52f, 0.42f, 2.0f, 2.7f, -1.9f,  //
     2.7f, 6.5f, 1.8f, 90.0f, 32.0f, Vector3G(0.88f, 1.32f, 3.94f), 1.22f,                         //
     Vector3G(2.2f, 0, 2.8f), Vector3G(2.2f, 0, 2.8f)},
}};

// Paint per look: the first is the look's usual colour.
const std::array<std::array<unsigned, 5>, TruckBuilder::kStyleCount> kPalettes{{
    {0xD8342C, 0x2F6FB5, 0x2E9E5B, 0xF28C28, 0x6B4FA8},  // delivery: red, blue, green, orange, purple
    {0xF2B705, 0xD8342C, 0x2F6FB5, 0x3A9E4F, 0xE8E4DA},  // bus: yellow, red, blue, green, cream
    {0x2F6FB5, 0xC8302A, 0xB9BEC4, 0x2A2D33, 0x4E8A3C},  // pickup: blue, red, silver, black, green
    {0xC8161D, 0xF2C200, 0xB7D62E, 0xE9E9E4, 0x1F4FA0},  // fire: red, yellow, lime, white, blue
}};

// Both name tables are read by StyleIndex, so their order is TruckStyle's order.
const char* const kStyleNames[] = {"Delivery", "Bus", "Pickup", "Fire"};
const char* const kTemplateNames[] = {"Truck_Delivery", "Truck_Bus", "Truck_Pickup", "Truck_Fire"};

// Turns the enum into an index for the four-row tables. A cast value outside the enum is clamped:
// -1 reads row 0 (Delivery) and 9 reads row 3 (Fire).
int StyleIndex(TruckStyle style) { return std::clamp(static_cast<int>(style), 0, TruckBuilder::kStyleCount - 1); }

// Makes a new material on each call, so changing one truck's paint or glass leaves the other
// trucks alone.
std::shared_ptr<Material> Lit(const Color& c) { return std::make_shared<Material>("Standard", c); }

std::shared_ptr<Material> Glowing(const Color& base, const Color& glow) {
  auto m = Lit(base);
  m->emissionColor = glow;
  return m;
}

// Finds the child by name or creates it. pos and rot count only for a new child, so a LadderBase
// that was already there keeps its place.
GameObject* Child(GameObject* root, const char* name, const Vector3G& pos = Vector3G::zero,
                  const Q& rot = Q::identity) {
  if (GameObject* existing = root->Find(name)) return existing;  // built before: keep it
  GameObject* o = root->engine().CreateObject(name, root);
  o->transform().SetLocalPositionAndRotation(pos, rot);
  return o;
}

// A reused child keeps its one renderer, but mesh and materials are replaced on each call. The
// order of mats is the order of the mesh's sub-meshes.
MeshRenderer* Show(GameObject* o, const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> mats) {
  MeshRenderer* r = o->GetOrAddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterials(std::move(mats));
  return r;
}

// An existing group ends the call at once, which keeps its lamps and its on or off state and
// avoids a second pair of lights.
void AddHeadlights(GameObject* root, const TruckSpec& spec, const TruckMeshes& meshes) {
  if (root->Find("Headlights") != nullptr) return;
  GameObject* group = Child(root, "Headlights");
  group->SetActive(false);  // off until switched on (night)
  // Added while the group is hidden, so the window glow waits until the group is shown.
  group->AddComponent<TruckLamps>();
  auto lensMat = Glowing(Color::White(), Color(1.0f, 0.92f, 0.72f));
  for (float side : {-1.0f, 1.0f}) {
    // The spec holds the right lamp; side mirrors it, so Delivery's lamps stand at x = -0.82 and
    // 0.82.
    const Vector3G at(side * spec.headlight.x, spec.headlight.y, spec.headlight.z);
    GameObject* lamp = root->engine().CreateObject(side < 0 ? "HeadlightL" : "HeadlightR", group);
    lamp->transform().SetLocalPositionAndRotation(at, Q::Euler(7, 0, 0));  // aimed a little down
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = Color(1.0f, 0.93f, 0.78f);
    light->intensity = 2.6f;
    light->range = 32.0f;
    light->spotAngle = 55.0f;
    GameObject* lens = root->engine().CreateObject("Lens", lamp);
    // Moves the lens clear of the lamp box modelled on the cab: Delivery's lens centre is at about
    // z = 3.24, and that box ends at 3.215.
    lens->transform().SetLocalPosition(Vector3G(0, 0, 0.02f));
    Show(lens, meshes.lens, {lensMat});
  }
  // Stays at the group's origin because its mesh is already modelled in truck coordinates; as a
  // child of the group it shows and hides with the headlights.
  GameObject* tail = root->engine().CreateObject("TailGlow", group);
  Show(tail, meshes.tailGlow, {Glowing(Color::White(), Color(0.9f, 0.08f, 0.06f))});
}

void SetUpPhysics(GameObject* root, const TruckSpec& spec, const TruckMeshes& meshes,
                  const std::array<GameObject*, 4>& wheelObjects) {
  Rigidbody* rb = root->GetComponent<Rigidbody>();
  if (rb == nullptr) {
    rb = root->AddComponent<Rigidbody>();
    rb->SetMass(spec.mass);
    rb->SetAngularDrag(0.3f);
  }
  if (root->GetComponent<BoxCollider>() == nullptr) {
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize(spec.colliderSize);
    box->SetCenter(spec.colliderCenter);
  }
  VehicleController* drive = root->GetComponent<VehicleController>();
  // Noted before the component is added, since drive is non-null afterwards. Only a controller
  // created here gets the look's driving numbers further down.
  const bool tune = drive == nullptr;
  if (tune) drive = root->AddComponent<VehicleController>();
  const float hub = spec.wheelRadius - kSag;
  // The axle positions become a wheelbase and a centre: Delivery has 2.2 - (-1.6) = 3.8 m, centred
  // at z = (2.2 - 1.6) / 2 = 0.3.
  drive->wheels = VehicleController::DefaultWheels(spec.track, spec.frontAxle - spec.rearAxle, hub,
                                                   (spec.frontAxle + spec.rearAxle) * 0.5f);
  for (size_t i = 0; i < drive->wheels.size(); ++i) {
    VehicleWheel& w = drive->wheels[i];
    w.radius = spec.wheelRadius;
    // Wheels and objects are paired by index, so wheelObjects must have the order of
    // DefaultWheels, which may give four wheels at most.
    w.visual = wheelObjects[i];
    wheelObjects[i]->transform().SetLocalPosition(w.position);
  }
  (void)meshes;
  if (tune) {
    // Uses the body's real mass, not spec.mass, so a Rigidbody with its own mass still gets the
    // look's acceleration: Delivery's 3 m/s^2 needs 9000 N at 3000 kg and 12000 N at 4000 kg.
    const float m = rb->mass();
    drive->engineForce = spec.acceleration * m;
    drive->brakeForce = spec.braking * m;
    drive->reverseForce = spec.reverseAcceleration * m;
    drive->coastBrakeForce = 0.4f * m;
    drive->topSpeed = spec.topSpeed;
    drive->maxSteerAngle = spec.maxSteerAngle;
  }
}

}  // namespace

const TruckSpec& TruckBuilder::Spec(TruckStyle style) { return kSpecs[static_cast<size_t>(StyleIndex(style))]; }

int TruckBuilder::ColorCount(TruckStyle style) {
  return static_cast<int>(kPalettes[static_cast<size_t>(StyleIndex(style))].size());
}

Color TruckBuilder::PaintColor(TruckStyle style, int colorIndex) {
  const auto& palette = kPalettes[static_cast<size_t>(StyleIndex(style))];
  const int n = static_cast<int>(palette.size());
  // Wraps into the palette: with five colours, index 7 gives entry 2, and -3 gives entry 0.
  const int i = colorIndex < 0 ? 0 : colorIndex % n;
  return Color::Hex(palette[static_cast<size_t>(i)]);
}

const char* TruckBuilder::StyleName(TruckStyle style) { return kStyleNames[StyleIndex(style)]; }
const char* TruckBuilder::TemplateName(TruckStyle style) { return kTemplateNames[StyleIndex(style)]; }

GameObject* TruckBuilder::Build(Engine& engine, TruckStyle style, int colorIndex, GameObject* parent) {
  GameObject* root = engine.CreateObject(TemplateName(style), parent);
  // Fields first, then creation: TruckLook builds in OnCreate.
  root->SetActive(false);
  // On an active object TruckLook would build at once with its defaults, a Delivery truck in
  // colour 0.
  auto* look = root->AddComponent<TruckLook>();
  look->style = style;
  look->colorIndex = colorIndex;
  root->SetActive(true);
  return root;
}

// Meshes come from a cache shared by the trucks of a look, while the materials are made here for
// this truck. On a second call Child finds the parts again, but they get fresh materials.
void TruckBuilder::BuildParts(GameObject* root, TruckStyle style, int colorIndex) {
  if (root == nullptr) return;
  const TruckSpec& spec = Spec(style);
  const TruckMeshes& meshes = TruckMeshesFor(style);

  // One material for both Body and Cabin, so a single colour change repaints the two together.
  auto paint = Lit(PaintColor(style, colorIndex));
  paint->name = "Paint";
  auto trimMat = Lit(Color::White());
  trimMat->name = "Trim";
  auto glass = Lit(Color::White());
  glass->name = "Glass";

  // The order matches kPaint = 0 and kTrim = 1 in the meshes, and TruckLook::paint() relies on the
  // paint being first.
  Show(Child(root, "Body"), meshes.body, {paint, trimMat});
  Show(Child(root, "Cabin"), meshes.cabin, {paint, trimMat});
  Show(Child(root, "Windows"), meshes.windows, {glass});

  static const char* const kWheelNames[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  std::array<GameObject*, 4> wheels{};
  auto tyreMat = Lit(Color::White());
  for (size_t i = 0; i < wheels.size(); ++i) {
    wheels[i] = Child(root, kWheelNames[i]);
    Show(wheels[i], meshes.wheel, {tyreMat});
  }

  // Only the Fire look sets this mesh, so the test also decides who gets the ladder and basket
  // points.
  if (meshes.lightBar) {
    Show(Child(root, "LightBar"), meshes.lightBar,
         {Glowing(Color::White(), Color(0.85f, 0.05f, 0.05f)), Glowing(Color::White(), Color(0.1f, 0.25f, 0.95f))});
    // The height is the top of the turntable ring in the mesh: 3.09 + 0.12 / 2 = 3.15.
    Child(root, "LadderBase", Vector3G(0, 3.15f, -0.2f));
    Child(root, "BasketPoint", Vector3G(0, 1.6f, -4.3f), Q::Euler(0, 180, 0));
  }
  Child(root, "EnterPoint", spec.enterPoint, Q::Euler(0, -90, 0));  // facing the door
  Child(root, "ExitPoint", spec.exitPoint, Q::Euler(0, 90, 0));     // facing away
  AddHeadlights(root, spec, meshes);
  // Needs the wheel objects made above: they start at the root's origin, and this call moves them
  // to their hubs.
  SetUpPhysics(root, spec, meshes, wheels);
}

