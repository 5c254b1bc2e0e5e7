/*
 * Builds low-detail people out of boxes, cylinders and spheres and gives them a physics body and
 * an animation rig. LookOf turns a style and a colour index into a Look, the mesh functions merge
 * coloured shapes into one mesh per body part, and BuildParts hangs those meshes on named pivot
 * objects under "Model". The names are a contract: FindParts gets the parts back by path, and an
 * existing "Model" stops a second build. Create runs the whole chain, while a PersonLook component
 * placed on an object by other means builds the parts from its own fields when it is created.
 */
#include "career/models/character_builder.h"

#include <memory>

#include "engine/character/animator.h"
#include "career/models/procedural_character_rig.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;


ENGINE_DEFINE_COMPONENT(PersonLook)

void PersonLook::Declare(ComponentDecl<PersonLook>& d) {
  d.Field("style", &PersonLook::style);
  d.Field("colorIndex", &PersonLook::colorIndex);
}

void PersonLook::OnCreate() { CharacterBuilder::BuildParts(gameObject(), style, colorIndex); }

namespace {

enum class Hair { Short, Long, Bun, Cap, None };
enum class Headgear { None, FireHelmet, PilotHelmet };

// What the mesh functions need to know about one person. Hands have their own colour because
// gloves differ from skin.
struct Look {
  Color skin, hair, top, bottom, shoes, hands;
  Color band = Color::Clear();     // reflective bands (alpha 0: none)
  Color headgear = Color::White();
  Color accent = Color::White();   // tank, pockets, collar
  Hair hairStyle = Hair::Short;
  Headgear gear = Headgear::None;
};

// LookOf picks from these by position, and the passenger table stores positions up to 4, so
// entries must not be removed or reordered without changing those numbers.
const Color kSkins[] = {Color::Hex(0xF1C27D), Color::Hex(0xE0AC69), Color::Hex(0xC68642), Color::Hex(0x8D5524),
                        Color::Hex(0xFFDBAC)};

// The counts bound the index into LookOf's colour arrays. The fire and pilot arrays take their
// length from their own entries, so raising a count without adding a colour to each of them would
// read past the end.
constexpr int kFireVariants = 3, kPassengerVariants = 6, kPilotVariants = 3;

// The remainder in C++ keeps the sign of the dividend, hence the second step: index -1 with count
// 3 gives -1, then 2, then 2. Index 7 with count 6 gives 1. The count must not be zero.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

// Any colour index is accepted, since each style wraps it to its own number of variants. Fields a
// style leaves alone keep the defaults of Look, such as the clear band that means no reflective
// strips.
Look LookOf(PersonStyle style, int colorIndex) {
  Look l;
  switch (style) {
    case PersonStyle::FireFighter: {
      const int i = Wrap(colorIndex, kFireVariants);
      l.gear = Headgear::FireHelmet;
      l.hairStyle = Hair::None;
      // The third variant takes skin 2, the other two skin 0.
      l.skin = kSkins[i == 2 ? 2 : 0];
      l.hair = Color::Hex(0x3B2A1E);
      l.shoes = Color::Hex(0x1E1E22);
      l.hands = Color::Hex(0xF5C400);
      l.band = Color::Hex(0xFFD54A);
      l.accent = Color::Hex(0xB8BEC6);  // air tank
      const Color tops[] = {Color::Hex(0xD32F2F), Color::Hex(0xC9A66B), Color::Hex(0x25334F)};
      const Color bottoms[] = {Color::Hex(0xA82424), Color::Hex(0xB08F55), Color::Hex(0x1C273D)};
      const Color helmets[] = {Color::Hex(0xFFC400), Color::Hex(0xD32F2F), Color::Hex(0xF4F4F4)};
      l.top = tops[i];
      l.bottom = bottoms[i];
      l.headgear = helmets[i];
      break;
    }
    case PersonStyle::Pilot: {
      const int i = Wrap(colorIndex, kPilotVariants);
      l.gear = Headgear::PilotHelmet;
      l.hairStyle = Hair::None;
      l.skin = kSkins[i == 1 ? 1 : 4];
      l.hair = Color::Hex(0x2B2B2B);
      l.shoes = Color::Hex(0x2A2420);
      l.hands = Color::Hex(0x3A3A3E);
      const Color suits[] = {Color::Hex(0x2E4A7D), Color::Hex(0xE8772E), Color::Hex(0x5D6B3A)};
      const Color helmets[] = {Color::Hex(0xF4F4F4), Color::Hex(0xF4F4F4), Color::Hex(0x3C4430)};
      // A flight suit is one piece, so top and bottom share a colour.
      l.top = suits[i];
      l.bottom = suits[i];
      l.headgear = helmets[i];
      l.accent = Color::Hex(0xFFD54A);  // shoulder flashes and name patch
      break;
    }
    case PersonStyle::Passenger:
    default: {
      const int i = Wrap(colorIndex, kPassengerVariants);
      // One row of the passenger table: colours as plain 0xRRGGBB numbers, converted only for the
      // row that is picked, and `skin` as a position in kSkins.
      struct V {
        unsigned top, bottom, hair, shoes, accent;
        int skin;
        Hair hair_;
      };
      static constexpr V variants[kPassengerVariants] = {
          {0x3F7CC8, 0x2F3440, 0x3B2A1E, 0x5A3A24, 0xF4F4F4, 0, Hair::Short},  // blue shirt, dark trousers
          {0x2FA36B, 0xD9C7A0, 0xE2B04A, 0x7A4E2D, 0xFFFFFF, 4, Hair::Long},   // green top, beige trousers
          {0xF2B134, 0x3D4F7A, 0x1F1A17, 0x2B2B2B, 0xE05A47, 2, Hair::Bun},    // yellow top, jeans
          {0xE05A47, 0x4A4A52, 0x6B4A2F, 0x2B2B2B, 0xF4F4F4, 1, Hair::Cap},    // red jacket, grey trousers, cap
          {0x8E5BB5, 0x25283A, 0x1F1A17, 0xE8E8E8, 0xF2B134, 3, Hair::Short},  // purple top, navy trousers
          {0xF4F1E6, 0x6E7F5A, 0xA0A0A0, 0x4A3322, 0x3F7CC8, 0, Hair::Short},  // white shirt, olive trousers, grey hair
      };
      const V& v = variants[i];
      l.top = Color::Hex(v.top);
      l.bottom = Color::Hex(v.bottom);
      l.hair = Color::Hex(v.hair);
      l.shoes = Color::Hex(v.shoes);
      l.accent = Color::Hex(v.accent);
      l.skin = kSkins[v.skin];
      // Passengers wear no gloves.
      l.hands = l.skin;
      l.hairStyle = v.hair_;
      break;
    }
  }
  return l;
}

// Scales the colour and keeps its alpha. A factor above 1 lightens: a channel of 30 at 1.4 becomes
// 42. Nothing is clamped here, so large factors suit dark colours only.
Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// Collects coloured shapes for one mesh. A body part made of many boxes thus ends up as one mesh
// on one renderer, with the colours stored in the mesh rather than in separate materials.
struct Parts {
  MeshBuilder b;
  void Box(const Vector3G& size, const Vector3G& at, const Color& c, const Vector3G& euler = Vector3G()) {
    b.Add(MeshBuilder::Box(size), at, QuaternionG::Euler(euler), Vector3G::one, c);
  }
  void Cylinder(float radius, float height, const Vector3G& at, const Color& c, const Vector3G& euler = Vector3G(),
                int segments = 10, const Vector3G& scale = Vector3G::one) {
    b.Add(MeshBuilder::Cylinder(radius, height, segments), at, QuaternionG::Euler(euler), scale, c);
  }
  void Sphere(const Vector3G& size, const Vector3G& at, const Color& c) {
    // A sphere of radius 0.5 is 1 across, so `size` works as the full width, height and depth,
    // just as it does for Box. Unequal values give an ellipsoid.
    b.Add(MeshBuilder::Sphere(0.5f, 1), at, QuaternionG::identity, size, c);
  }
  std::shared_ptr<Mesh> Build(const char* name) const { return b.BuildShared(name); }
};

// Torso, hips and neck, in Model space (feet at y = 0).
std::shared_ptr<Mesh> BodyMesh(const Look& l, PersonStyle style) {
  Parts p;
  p.Box(Vector3G(0.40f, 0.18f, 0.24f), Vector3G(0, 0.96f, 0), l.bottom);             // hips
  // The blocks overlap to leave no gaps: hips reach from 0.87 to 1.05, the chest from 1.00 to
  // 1.40, the shoulders from 1.35 to 1.49 and the neck from 1.47 to 1.57. Moving one means
  // checking its neighbours.
  p.Box(Vector3G(0.44f, 0.40f, 0.26f), Vector3G(0, 1.20f, 0), l.top);                // belly and chest
  p.Box(Vector3G(0.52f, 0.14f, 0.27f), Vector3G(0, 1.42f, 0), l.top);                // shoulders
  p.Box(Vector3G(0.41f, 0.05f, 0.25f), Vector3G(0, 1.03f, 0), Shade(l.bottom, 0.6f)); // belt
  p.Cylinder(0.065f, 0.1f, Vector3G(0, 1.52f, 0), l.skin, Vector3G(), 8);             // neck
  switch (style) {
    case PersonStyle::FireFighter:
      // Reflective bands round the jacket, a collar and the breathing set.
      p.Box(Vector3G(0.45f, 0.05f, 0.27f), Vector3G(0, 1.11f, 0), l.band);
      // The bands are 0.01 wider and deeper than the chest block, so they stand out 0.005 on each
      // side instead of flickering in the same plane as the jacket.
      p.Box(Vector3G(0.45f, 0.05f, 0.27f), Vector3G(0, 1.28f, 0), l.band);
      p.Box(Vector3G(0.30f, 0.06f, 0.22f), Vector3G(0, 1.5f, -0.01f), Shade(l.top, 0.8f));
      // The front is +z, so the tank sits at negative z. Its radius of 0.1 around -0.23 ends at
      // -0.13, which is just where the back of the jacket lies.
      p.Cylinder(0.1f, 0.48f, Vector3G(0, 1.22f, -0.23f), l.accent, Vector3G(), 10);
      p.Sphere(Vector3G(0.2f, 0.1f, 0.2f), Vector3G(0, 1.46f, -0.23f), l.accent);
      p.Box(Vector3G(0.26f, 0.5f, 0.04f), Vector3G(0, 1.2f, -0.15f), Shade(l.shoes, 1.4f));  // back plate
      for (float side : {-1.0f, 1.0f}) {
        p.Box(Vector3G(0.06f, 0.42f, 0.02f), Vector3G(side * 0.12f, 1.24f, 0.135f), Shade(l.shoes, 1.6f));  // straps
      }
      break;
    case PersonStyle::Pilot:
      // Chest pockets, a name patch and shoulder flashes.
      for (float side : {-1.0f, 1.0f}) {
        // The chest front is at z = 0.13; a patch 0.02 thick centred on 0.135 sinks in a little
        // and shows 0.015 in front.
        p.Box(Vector3G(0.12f, 0.1f, 0.02f), Vector3G(side * 0.11f, 1.27f, 0.135f), Shade(l.top, 0.75f));
        p.Box(Vector3G(0.1f, 0.02f, 0.22f), Vector3G(side * 0.24f, 1.495f, 0), l.accent);
      }
      p.Box(Vector3G(0.1f, 0.04f, 0.02f), Vector3G(0.11f, 1.35f, 0.135f), l.accent);
      p.Box(Vector3G(0.05f, 0.38f, 0.02f), Vector3G(0, 1.2f, 0.133f), Shade(l.top, 0.8f));  // zip
      break;
    case PersonStyle::Passenger:
    default:
      // A collar or neckline in the accent colour.
      p.Box(Vector3G(0.22f, 0.05f, 0.2f), Vector3G(0, 1.5f, 0.01f), l.accent);
      break;
  }
  return p.Build("person_body");
}

// The head above the neck pivot.
std::shared_ptr<Mesh> HeadMesh(const Look& l) {
  Parts p;
  p.Box(Vector3G(0.23f, 0.26f, 0.24f), Vector3G(0, 0.16f, 0.01f), l.skin);
  const Color eye = Color::Hex(0x1D1D24);
  for (float side : {-1.0f, 1.0f}) {
    // The face ends at z = 0.13, so half of each eye's depth stands out from it. The loop mirrors
    // eyes and ears by the sign of x.
    p.Box(Vector3G(0.04f, 0.045f, 0.02f), Vector3G(side * 0.055f, 0.18f, 0.13f), eye);
    p.Box(Vector3G(0.03f, 0.06f, 0.05f), Vector3G(side * 0.118f, 0.15f, 0.0f), Shade(l.skin, 0.9f));  // ears
  }
  p.Box(Vector3G(0.04f, 0.06f, 0.04f), Vector3G(0, 0.13f, 0.14f), Shade(l.skin, 0.92f));  // nose
  p.Box(Vector3G(0.08f, 0.015f, 0.02f), Vector3G(0, 0.075f, 0.13f), Shade(l.skin, 0.7f));  // mouth
  switch (l.hairStyle) {
    case Hair::Short:
      p.Box(Vector3G(0.25f, 0.07f, 0.26f), Vector3G(0, 0.3f, 0.0f), l.hair);
      p.Box(Vector3G(0.25f, 0.16f, 0.06f), Vector3G(0, 0.22f, -0.11f), l.hair);
      break;
    case Hair::Long:
      p.Box(Vector3G(0.26f, 0.08f, 0.27f), Vector3G(0, 0.3f, 0.0f), l.hair);
      p.Box(Vector3G(0.27f, 0.34f, 0.08f), Vector3G(0, 0.14f, -0.11f), l.hair);
      for (float side : {-1.0f, 1.0f}) {
        p.Box(Vector3G(0.04f, 0.22f, 0.18f), Vector3G(side * 0.125f, 0.2f, -0.03f), l.hair);
      }
      break;
    case Hair::Bun:
      p.Box(Vector3G(0.25f, 0.07f, 0.26f), Vector3G(0, 0.3f, 0.0f), l.hair);
      p.Box(Vector3G(0.25f, 0.18f, 0.06f), Vector3G(0, 0.21f, -0.11f), l.hair);
      p.Sphere(Vector3G(0.13f, 0.13f, 0.13f), Vector3G(0, 0.32f, -0.14f), l.hair);
      break;
    case Hair::Cap:
      p.Box(Vector3G(0.25f, 0.12f, 0.06f), Vector3G(0, 0.2f, -0.11f), l.hair);
      // The cap uses the accent colour, which also colours the passenger's collar, so changing the
      // one changes the other.
      p.Box(Vector3G(0.26f, 0.09f, 0.27f), Vector3G(0, 0.32f, 0.0f), l.accent);
      p.Box(Vector3G(0.22f, 0.025f, 0.12f), Vector3G(0, 0.285f, 0.18f), l.accent);  // visor
      p.Box(Vector3G(0.27f, 0.02f, 0.28f), Vector3G(0, 0.28f, 0.0f), Shade(l.accent, 0.8f));
      break;
    case Hair::None:
      break;
  }
  switch (l.gear) {
    case Headgear::FireHelmet:
      p.Sphere(Vector3G(0.3f, 0.26f, 0.32f), Vector3G(0, 0.27f, 0.0f), l.headgear);
      // The brim is a flat disc stretched along z only: 0.2 to each side, but 0.244 to the front
      // and back.
      p.Cylinder(0.2f, 0.03f, Vector3G(0, 0.22f, -0.04f), l.headgear, Vector3G(), 12, Vector3G(1.0f, 1.0f, 1.22f));
      p.Box(Vector3G(0.045f, 0.06f, 0.22f), Vector3G(0, 0.385f, -0.01f), Shade(l.headgear, 0.85f));  // comb
      p.Box(Vector3G(0.08f, 0.08f, 0.03f), Vector3G(0, 0.3f, 0.15f), Color::Hex(0xF4F4F4));          // badge
      p.Box(Vector3G(0.2f, 0.04f, 0.04f), Vector3G(0, 0.245f, 0.14f), Color::Hex(0x2A2C31));    // visor edge
      break;
    case Headgear::PilotHelmet:
      // Open-faced: set back on the head so the face shows.
      p.Sphere(Vector3G(0.32f, 0.32f, 0.31f), Vector3G(0, 0.27f, -0.04f), l.headgear);
      p.Box(Vector3G(0.22f, 0.06f, 0.06f), Vector3G(0, 0.33f, 0.1f), Color::Hex(0x22303F));  // visor, up
      for (float side : {-1.0f, 1.0f}) {
        // Turned 90 degrees about z, the cylinder lies along x and forms a round ear piece on the
        // side of the helmet.
        p.Cylinder(0.045f, 0.04f, Vector3G(side * 0.15f, 0.15f, 0.0f), Shade(l.headgear, 0.7f), Vector3G(0, 0, 90), 8);
      }
      break;
    case Headgear::None:
      break;
  }
  return p.Build("person_head");
}

// An arm hanging from the shoulder pivot.
std::shared_ptr<Mesh> ArmMesh(const Look& l, PersonStyle style) {
  Parts p;
  // The shapes hang below the origin, so turning the pivot swings the arm from the shoulder. None
  // is shifted in x, which lets one mesh serve both arms.
  p.Box(Vector3G(0.13f, 0.5f, 0.14f), Vector3G(0, -0.24f, 0), l.top);
  p.Box(Vector3G(0.11f, 0.13f, 0.12f), Vector3G(0, -0.56f, 0.005f), l.hands);
  // Alpha 0 marks a look without bands, so this needs no test of the style.
  if (l.band.a > 0) p.Box(Vector3G(0.14f, 0.05f, 0.15f), Vector3G(0, -0.4f, 0), l.band);
  if (style == PersonStyle::FireFighter) {
    p.Box(Vector3G(0.14f, 0.06f, 0.15f), Vector3G(0, -0.47f, 0), Shade(l.top, 0.8f));  // cuff
  }
  return p.Build("person_arm");
}

// A leg hanging from the hip pivot, with its shoe.
std::shared_ptr<Mesh> LegMesh(const Look& l, PersonStyle style) {
  Parts p;
  p.Box(Vector3G(0.17f, 0.8f, 0.2f), Vector3G(0, -0.42f, 0), l.bottom);
  if (style == PersonStyle::FireFighter) {
    p.Box(Vector3G(0.19f, 0.3f, 0.23f), Vector3G(0, -0.76f, 0.01f), l.shoes);  // boots
    p.Box(Vector3G(0.18f, 0.05f, 0.21f), Vector3G(0, -0.52f, 0), l.band);
    p.Box(Vector3G(0.19f, 0.08f, 0.3f), Vector3G(0, -0.86f, 0.04f), l.shoes);
  } else {
    // The sole ends 0.90 below the hip (0.85 plus half of 0.1), so this size and the height of the
    // leg pivot in BuildParts together decide whether the feet meet y = 0. The z shift pushes the
    // toes forward.
    p.Box(Vector3G(0.18f, 0.1f, 0.28f), Vector3G(0, -0.85f, 0.04f), l.shoes);
  }
  return p.Build("person_leg");
}

// Brass nozzle and a length of hose, along the hand's -y.
std::shared_ptr<Mesh> NozzleMesh() {
  Parts p;
  const Color brass = Color::Hex(0xC9A227), hose = Color::Hex(0xE8E2D0), dark = Color::Hex(0x2A2C31);
  p.Cylinder(0.05f, 0.12f, Vector3G(0, 0, 0), dark, Vector3G(), 10);
  p.Cylinder(0.04f, 0.26f, Vector3G(0, -0.18f, 0), brass, Vector3G(), 10);
  // Added to the builder directly because Parts has no helper for cones.
  p.b.Add(MeshBuilder::Cone(0.045f, 0.1f, 10), Vector3G(0, -0.36f, 0), QuaternionG::Euler(180, 0, 0), Vector3G::one,
          brass);
  p.Box(Vector3G(0.03f, 0.08f, 0.1f), Vector3G(0, -0.05f, 0.08f), dark);      // handle
  p.Cylinder(0.045f, 0.5f, Vector3G(0, 0.3f, -0.05f), hose, Vector3G(-15, 0, 0), 8);  // hose behind the hand
  return p.Build("person_nozzle");
}

// White leaves the colours stored in the meshes unchanged. BuildParts makes one material per
// person and shares it among all the parts.
std::shared_ptr<Material> PartsMaterial() {
  auto m = std::make_shared<Material>("Standard", Color::White());
  m->name = "Person";
  return m;
}

// Makes a child object whose origin is the joint its mesh turns about. FindParts looks the objects
// up by these names, so a renamed pivot must be renamed there too.
GameObject* Pivot(GameObject* parent, const char* name, const Vector3G& at, std::shared_ptr<Mesh> mesh,
                  const std::shared_ptr<Material>& material) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(material);
  return o;
}

}  // namespace

// The number of different looks in a style; colour indices beyond it repeat the earlier ones, as
// LookOf wraps them with the same counts.
int CharacterBuilder::VariantCount(PersonStyle style) {
  switch (style) {
    case PersonStyle::FireFighter:
      return kFireVariants;
    case PersonStyle::Pilot:
      return kPilotVariants;
    case PersonStyle::Passenger:
    default:
      return kPassengerVariants;
  }
}

// Works from the object tree alone, so it serves people built at any earlier time. Only fire
// fighters are built with a nozzle; a null root gives back an empty PersonParts.
PersonParts CharacterBuilder::FindParts(const GameObject* root) {
  PersonParts parts;
  if (root == nullptr) return parts;
  parts.model = root->Find("Model");
  parts.head = root->Find("Model/Head");
  parts.leftArm = root->Find("Model/LeftArm");
  parts.rightArm = root->Find("Model/RightArm");
  parts.leftLeg = root->Find("Model/LeftLeg");
  parts.rightLeg = root->Find("Model/RightLeg");
  parts.nozzle = root->Find("Model/RightArm/Nozzle");
  return parts;
}

PersonParts CharacterBuilder::BuildParts(GameObject* root, PersonStyle style, int colorIndex) {
  if (root == nullptr) return {};
  // A person who already has a model keeps it, even when another style or colour is asked for.
  // This makes repeated calls harmless to the tree, but changing a look means removing "Model"
  // first.
  if (root->Find("Model") != nullptr) return FindParts(root);
  const Look look = LookOf(style, colorIndex);
  const std::shared_ptr<Material> material = PartsMaterial();
  GameObject* model = Pivot(root, "Model", Vector3G(), BodyMesh(look, style), material);
  Pivot(model, "Head", Vector3G(0, kNeckHeight + 0.02f, 0), HeadMesh(look), material);
  // Both sides use the same arm and leg mesh; only the pivots differ.
  const std::shared_ptr<Mesh> arm = ArmMesh(look, style), leg = LegMesh(look, style);
  for (float side : {-1.0f, 1.0f}) {
    // Side -1 is the left, at negative x. The same sign picks the name and the offset, so the two
    // cannot disagree.
    GameObject* a = Pivot(model, side < 0 ? "LeftArm" : "RightArm", Vector3G(side * 0.29f, kShoulderHeight, 0), arm,
                          material);
    // Arms hang a little away from the body.
    a->transform().SetLocalEulerAngles(Vector3G(0, 0, side * 4.0f));
    Pivot(model, side < 0 ? "LeftLeg" : "RightLeg", Vector3G(side * 0.105f, kHipHeight + 0.02f, 0), leg, material);
  }
  if (style == PersonStyle::FireFighter) {
    GameObject* hand = root->Find("Model/RightArm");
    // As a child of the right arm the nozzle follows its swing, and it sits close to the hand's
    // centre at -0.56. It starts hidden until other code shows it.
    GameObject* nozzle = Pivot(hand, "Nozzle", Vector3G(0, -0.58f, 0.02f), NozzleMesh(), material);
    nozzle->SetActive(false);
  }
  return FindParts(root);
}

// Adds just the components that are missing, so a second call changes nothing. It also means that
// a collider or rigidbody already on the object keeps its own settings, and options.mass is then
// not applied.
void CharacterBuilder::AddBehaviour(GameObject* root, const PersonOptions& options) {
  if (root == nullptr) return;
  if (root->GetComponent<CapsuleCollider>() == nullptr) {
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kRadius);
    capsule->SetHeight(kHeight);
    // The root stands at the feet, so the capsule's centre is raised by half its height to put its
    // lower end on the ground.
    capsule->SetCenter(Vector3G(0, kHeight * 0.5f, 0));
  }
  if (root->GetComponent<Rigidbody>() == nullptr) {
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(options.mass);
    // Without this a bump would topple the upright capsule. Collisions still push the person
    // along, but do not turn them.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb->SetAngularDrag(0.0f);
  }
  if (root->GetComponent<Animator>() == nullptr) root->AddComponent<Animator>();
  // The controller is optional; without it the person still gets a body, an Animator and the rig.
  if (options.controller && root->GetComponent<ThirdPersonController>() == nullptr) {
    root->AddComponent<ThirdPersonController>();
  }
  if (root->GetComponent<ProceduralCharacterRig>() == nullptr) root->AddComponent<ProceduralCharacterRig>();
}

// The parts must be built before PersonLook is added. Its OnCreate calls BuildParts with the
// component's default style and colour, and would give the wrong look if there were no "Model"
// yet.
GameObject* CharacterBuilder::Create(Engine& engine, const std::string& name, PersonStyle style, int colorIndex,
                                     GameObject* parent, const PersonOptions& options) {
  GameObject* root = engine.CreateObject(name, parent);
  BuildParts(root, style, colorIndex);
  auto* look = root->AddComponent<PersonLook>();  // finds the parts built above
  // Set after the build to record what was made; writing them here does not rebuild anything.
  look->style = style;
  look->colorIndex = colorIndex;
  AddBehaviour(root, options);
  return root;
}

