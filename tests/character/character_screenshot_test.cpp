// Real frames on an offscreen GL context: a fire-fighter and two passengers
// by a truck-sized box on a road, by day, seen through the orbit camera,
// plus close-ups of every look, a stride and the hose pose. PNGs go to
// $CHARACTER_SHOTS_DIR when set, else next to the test binary.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "character/character_fixture.h"
#include "career/models/register_model_components.h"
#include "engine/character/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render/gl_fixture.h"

using namespace engine;

namespace {

// Builds a small daylit street with physics and rendering, steps it so that figures and camera
// settle, then saves pictures. A test calls Day first, adds its figures and a Camera, runs Steps
// and then takes the screenshot. The first test also measures colours; the other two pass once
// their pictures are written, which leaves poses and looks to be judged by eye.
class CharacterShotTest : public GlFixture {
protected:
  void SetUp() override {
    RegisterCharacterComponents();
    RegisterModelComponents();
    GlFixture::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it is checked again
    // here before the engine is used.
    if (IsSkipped()) return;
    InputServiceConfig input;
    input.useSdl = false;
    engine().AddService(std::make_unique<InputService>(input));
    engine().AddService(std::make_unique<PhysicsWorld>());
    if (engine().scenes().activeScene() == nullptr) {
      engine().scenes().SetActiveScene(engine().scenes().CreateScene("Shots"));
    }
  }
  std::string Shot(const std::string& name) const {
    const char* dir = std::getenv("GAME_SHOTS_DIR");
    // An empty variable is treated like an unset one; joined as it is, it would give a path that
    // starts with a slash and points at the root folder.
    return (dir != nullptr && *dir != 0 ? std::string(dir) : std::string(TEST_BINARY_DIR)) + "/" + name;
  }

  GameObject* Solid(const char* name, const Mesh& mesh, const Color& color, const Vector3G& at,
                    const Vector3G& collider = Vector3G()) {
    GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<Mesh>(mesh));
    r->SetSharedMaterial(std::make_shared<Material>("Standard", color));
    // The default size is zero and means no collider, which keeps the grass and the lane lines out
    // of physics. The test looks at x alone, so a wanted collider needs a width above zero.
    if (collider.x > 0) o->AddComponent<BoxCollider>()->SetSize(collider);
    return o;
  }

  void Day() {
    // Comes first, because the sun below copies its colour and strength from the current settings.
    RenderSettings::ApplyDayLook();
    GameObject* sun = engine().CreateObject("Sun");
    sun->transform().SetEulerAngles(Vector3G(40, -50, 0));
    Light* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = RenderSettings::current().sunColor;
    l->intensity = RenderSettings::current().sunIntensity;
    // The grass lies 1 cm below the road surface, so the two do not flicker through each other.
    // The road box is 0.1 thick and centred at -0.05, which puts its top at 0, the height at which
    // the figures are placed.
    Solid("Grass", MeshBuilder::Plane(200, 200), Color::Hex(0x6DA34D), Vector3G(0, -0.01f, 0));
    GameObject* ground = Solid("Road", MeshBuilder::Box(Vector3G(9, 0.1f, 200)), Color::Hex(0x4A4D52),
                               Vector3G(0, -0.05f, 0), Vector3G(9, 0.1f, 200));
    (void)ground;
    // Runs from -90 to 84, giving 30 dashes of 3 m with 3 m gaps. Their tops are at 0.015, just
    // clear of the road.
    for (float z = -90; z < 90; z += 6) {
      Solid("Line", MeshBuilder::Box(Vector3G(0.15f, 0.02f, 3)), Color::Hex(0xF2F2F2), Vector3G(-1.2f, 0.005f, z));
    }
    Solid("Kerb", MeshBuilder::Box(Vector3G(3, 0.15f, 200)), Color::Hex(0xA9A7A1), Vector3G(6, 0.075f, 0),
          Vector3G(3, 0.15f, 200));
  }

  // A fire truck as a few boxes, nose towards -z.
  void Truck(const Vector3G& at) {
    MeshBuilder b;
    // The inner at is a piece's offset from the truck's origin. It hides the outer one, which is
    // applied once to the finished object.
    auto box = [&b](const Vector3G& size, const Vector3G& at, const Color& c) {
      b.Add(MeshBuilder::Box(size), at, QuaternionG::identity, Vector3G::one, c);
    };
    const Color red = Color::Hex(0xC62828), dark = Color::Hex(0x26282C), glass = Color::Hex(0x2E4A63),
                chrome = Color::Hex(0xC7CCD1), stripe = Color::Hex(0xF2F2F2);
    box(Vector3G(2.5f, 2.2f, 6.0f), Vector3G(0, 1.6f, 1.0f), red);
    box(Vector3G(2.5f, 2.4f, 2.2f), Vector3G(0, 1.7f, -3.1f), red);
    box(Vector3G(2.3f, 0.9f, 0.05f), Vector3G(0, 2.2f, -4.2f), glass);
    // 2.54 wide against a body of 2.5, so the stripe stands 2 cm out on each side and is not
    // buried in the red.
    box(Vector3G(2.54f, 0.18f, 8.3f), Vector3G(0, 1.2f, -0.1f), stripe);
    box(Vector3G(2.2f, 0.3f, 8.4f), Vector3G(0, 0.55f, -0.1f), dark);
    box(Vector3G(0.6f, 0.2f, 0.3f), Vector3G(0.6f, 3.0f, -3.4f), Color::Hex(0x2F6FEB));  // beacons
    box(Vector3G(0.6f, 0.2f, 0.3f), Vector3G(-0.6f, 3.0f, -3.4f), Color::Hex(0xE53935));
    box(Vector3G(0.5f, 0.25f, 6.5f), Vector3G(0, 2.85f, 1.0f), chrome);  // ladder
    for (float side : {-1.0f, 1.0f}) {
      for (float z : {-3.0f, 0.6f, 2.6f}) {
        // Turned 90 degrees about z so that the axle lies across the truck. A radius of 0.5 at
        // height 0.5 puts the tyre on the ground; the hub is 0.42 wide against 0.4, so 1 cm of it
        // shows on each side.
        b.Add(MeshBuilder::Cylinder(0.5f, 0.4f, 14), Vector3G(side * 1.1f, 0.5f, z), QuaternionG::Euler(0, 0, 90),
              Vector3G::one, dark);
        b.Add(MeshBuilder::Cylinder(0.25f, 0.42f, 10), Vector3G(side * 1.1f, 0.5f, z), QuaternionG::Euler(0, 0, 90),
              Vector3G::one, chrome);
      }
      for (float z : {-1.0f, 0.8f, 2.6f}) {
        box(Vector3G(0.04f, 1.4f, 1.6f), Vector3G(side * 1.26f, 1.75f, z), Color::Hex(0xB71C1C));  // lockers
      }
    }
    GameObject* truck = engine().CreateObject("Truck");
    truck->transform().SetPosition(at);
    auto* r = truck->AddComponent<MeshRenderer>();
    r->SetMesh(b.BuildShared("truck"));
    // White, so the material adds no tint to the colours stored in the mesh.
    r->SetSharedMaterial(std::make_shared<Material>("Standard", Color::White()));
    auto* solid = truck->AddComponent<BoxCollider>();
    // One box stands in for all the pieces, from 0.3 to 2.9 high and from -4.3 to 4.1 along z in
    // the truck's own space. Wheels and beacons reach a little outside it.
    solid->SetSize(Vector3G(2.5f, 2.6f, 8.4f));
    solid->SetCenter(Vector3G(0, 1.6f, -0.1f));
  }

  OrbitCamera* Camera(GameObject* target, float yaw, float pitch, float distance, float right) {
    GameObject* cam = engine().CreateObject("Main Camera");
    // ColourAt looks the camera up through Camera::main(), which relies on this tag.
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->farClipPlane = 400;
    auto* orbit = cam->AddComponent<OrbitCamera>();
    orbit->target = target;
    orbit->mouseX = yaw;
    orbit->mouseY = pitch;
    orbit->defaultDistance = distance;
    orbit->rightOffset = right;
    return orbit;
  }

  // Mean colour around the screen point of a world point.
  std::array<double, 3> ColourAt(const Frame& f, const Vector3G& world, int half = 3) {
    // Uses the main camera's pose as the last step left it, so it has to run after Steps and on a
    // frame read without moving anything in between. The result serves directly as pixel
    // coordinates, cut to whole numbers.
    const Vector3G s = engine::Camera::main()->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    return f.Mean(x - half, y - half, x + half, y + half);
  }
};

TEST_F(CharacterShotTest, FireFighterAndPassengersByTheTruckByDay) {
  Day();
  Truck(Vector3G(-1.8f, 0, 2));
  GameObject* ff = CharacterBuilder::Create(engine(), "FireFighter", PersonStyle::FireFighter, 0);
  // The fire-fighter has a controller and is placed through it; the passengers are made without
  // one and are placed through their transforms.
  ff->GetComponent<ThirdPersonController>()->Teleport(Vector3G(1.2f, 0, -1.0f), QuaternionG::Euler(0, 200, 0));
  const PersonOptions walkers{.controller = false};
  GameObject* a = CharacterBuilder::Create(engine(), "PassengerA", PersonStyle::Passenger, 0, nullptr, walkers);
  a->transform().SetPositionAndRotation(Vector3G(2.6f, 0, 0.2f), QuaternionG::Euler(0, 235, 0));
  GameObject* b = CharacterBuilder::Create(engine(), "PassengerB", PersonStyle::Passenger, 1, nullptr, walkers);
  b->transform().SetPositionAndRotation(Vector3G(3.2f, 0, -1.3f), QuaternionG::Euler(0, 250, 0));
  Camera(ff, 205, 12, 5.5f, 0.85f);
  Steps(30, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_day.png")));
  const Frame f = Read();
  // The fire-fighter's sleeve reads red and the helmet yellow where they
  // are on screen (its back is to the camera, partly in shade).
  const auto sleeve = ColourAt(f, ff->transform().TransformPoint(Vector3G(0.29f, 1.25f, 0)), 2);
  // Compares channels with each other because shade darkens them together: with green at 40, red
  // must exceed 100. The added 20 keeps a nearly black patch from passing.
  EXPECT_GT(sleeve[0], 2 * sleeve[1] + 20) << "red sleeve";
  EXPECT_GT(sleeve[0], 2 * sleeve[2] + 20) << "red sleeve";
  const auto helmet = ColourAt(f, ff->transform().TransformPoint(Vector3G(0, 1.84f, 0)), 2);
  EXPECT_GT(helmet[0], 80);
  // Yellow means green close to red and little blue: (200, 160, 40) passes, as 160 is above 120
  // and 40 is below 64.
  EXPECT_GT(helmet[1], 0.6 * helmet[0]);
  EXPECT_LT(helmet[2], 0.4 * helmet[1]) << "yellow helmet";
  const auto sky = f.Mean(0, 0, f.width, 20);
  EXPECT_GT(sky[2], sky[0]) << "a day sky";
}

TEST_F(CharacterShotTest, EveryLookInALine) {
  Day();
  GameObject* first = nullptr;
  float x = -6.0f;
  for (auto style : {PersonStyle::FireFighter, PersonStyle::Passenger, PersonStyle::Pilot}) {
    for (int i = 0; i < CharacterBuilder::VariantCount(style); ++i) {
      GameObject* p = CharacterBuilder::Create(engine(), "P", style, i, nullptr, {.controller = false});
      p->transform().SetPositionAndRotation(Vector3G(x, 0, 0), QuaternionG::Euler(0, -10, 0));  // facing the camera
      if (first == nullptr) first = p;
      x += 1.0f;
    }
  }
  // An empty object to aim at, so the view can frame the whole row and later slide along it when
  // this object is moved.
  GameObject* middle = engine().CreateObject("Middle");
  middle->transform().SetPosition(Vector3G(-1.5f, 0, 0));
  OrbitCamera* orbit = Camera(middle, 180, 6, 8.5f, 0);
  orbit->targetHeight = 1.0f;
  Steps(10, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_looks.png")));
  // Close up on the fire-fighters, then on the pilots' end.
  middle->transform().SetPosition(Vector3G(-5.0f, 0, 0));
  orbit->defaultDistance = 3.2f;
  orbit->targetHeight = 1.3f;
  orbit->mouseX = 195;
  Steps(2, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_closeup_fire.png")));
  middle->transform().SetPosition(Vector3G(4.0f, 0, 0));
  orbit->mouseX = 165;
  Steps(2, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_closeup_pilots.png")));
}

TEST_F(CharacterShotTest, AStrideAndTheHosePose) {
  Day();
  // A walker crossing the view along +x, led by code input along the
  // heading of its own camera object.
  GameObject* walker = CharacterBuilder::Create(engine(), "Walker", PersonStyle::Passenger, 3);
  auto* c = walker->GetComponent<ThirdPersonController>();
  c->Teleport(Vector3G(-1.5f, 0, 0), QuaternionG::Euler(0, 90, 0));
  // With the actions off, SetMove below is the one source of movement for the walker.
  c->inputEnabled = false;
  GameObject* heading = engine().CreateObject("Heading");
  heading->transform().SetRotation(QuaternionG::Euler(0, 90, 0));
  // A forward push follows this object's yaw of 90, which is +x. Taken from the picture's camera
  // at yaw 0, it would send the walker along +z, away from the viewer.
  c->cameraObject = heading;
  GameObject* aiming = CharacterBuilder::Create(engine(), "Aiming", PersonStyle::FireFighter, 0);
  aiming->GetComponent<ThirdPersonController>()->Teleport(Vector3G(1.6f, 0, 0.6f), QuaternionG::Euler(0, -35, 0));
  aiming->GetComponent<Animator>()->SetBool("FireStart", true);
  GameObject* pilot = CharacterBuilder::Create(engine(), "Pilot", PersonStyle::Pilot, 0);
  pilot->GetComponent<ThirdPersonController>()->Teleport(Vector3G(3.2f, 0, -0.8f), QuaternionG::Euler(0, -20, 0));
  GameObject* middle = engine().CreateObject("Middle");
  middle->transform().SetPosition(Vector3G(0.6f, 0, 0));
  OrbitCamera* orbit = Camera(middle, 0, 8, 6.0f, 0);  // from -z, looking along +z at their faces
  orbit->targetHeight = 1.0f;
  // Off, so that nothing standing near the line of sight can pull the camera in and change the
  // framing.
  orbit->collision = false;
  Steps(20, 1.0 / 50);
  c->SetMove(0, 0.5f);
  // A half push walks, and 19 steps, 0.38 s, are meant to catch the walker in mid-stride; another
  // count shows another moment of the cycle. With the 20 steps before, the hose pose has had 0.78
  // s to come up.
  Steps(19, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_poses.png")));
  // The hose pose close up, from the side and front.
  orbit->target = aiming;
  orbit->mouseX = 20;
  orbit->mouseY = 5;
  orbit->defaultDistance = 3.0f;
  orbit->targetHeight = 1.2f;
  // Set after the first picture, so that one shows the plain hose pose and the close-up shows it
  // 0.1 s into firing.
  aiming->GetComponent<Animator>()->SetBool("Firing", true);
  Steps(5, 1.0 / 50);
  ASSERT_TRUE(render().Screenshot(Shot("character_hose.png")));
}

}  // namespace
