// Pictures of the trucks on an offscreen GL context, written as PNG files to
// look at: every look by day, the fire truck at night with its headlights
// on, and the view through the follow camera. Files go next to the test
// binary, or into GAME_SHOTS_DIR when it is set.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "career/models/register_model_components.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/vehicle/register_vehicle_components.h"
#include "career/models/truck_builder.h"
#include "career/models/truck_look.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_follow_camera.h"
#include "render/gl_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;

namespace {

// Puts trucks into a lit yard with physics and saves what a camera sees. A test calls Yard for
// light and ground, then Park and ViewFrom, and runs Steps so that the trucks settle and a frame
// is drawn. Only then does it take the screenshot and let ExpectPicture check the pixels. The
// ground collider comes from Yard, so it has to exist before the first step or the trucks would
// fall.
class TruckShotTest : public GlFixture {
protected:
  void SetUp() override {
    engine::RegisterVehicleComponents();
    RegisterModelComponents();
    GlFixture::SetUp();
    // A skip raised in the base SetUp ends only that function, so it must be checked here before
    // setup goes on.
    if (IsSkipped()) return;
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
  }

  // In the test's build folder, or GAME_SHOTS_DIR when set.
  std::string Shot(const std::string& name) const {
    const char* dir = std::getenv("GAME_SHOTS_DIR");
    // An empty variable counts as unset.
    if (dir == nullptr || *dir == '\0') return OutPath(name);
    std::error_code ec;
    // With an error code the call does not throw. If the folder can't be made, the picture goes to
    // the usual output path instead.
    std::filesystem::create_directories(dir, ec);
    return ec ? OutPath(name) : std::string(dir) + "/" + name;
  }

  static std::shared_ptr<engine::Material> Lit(const Color& c) {
    return std::make_shared<engine::Material>("Standard", c);
  }

  GameObject* Spawn(const char* name, const engine::Mesh& mesh, const Color& c, const Vector3G& at) {
    GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // The mesh is copied into shared ownership, so callers can pass a temporary straight from
    // MeshBuilder.
    r->SetMesh(std::make_shared<engine::Mesh>(mesh));
    r->SetSharedMaterial(Lit(c));
    return o;
  }

  // A yard: grass, an asphalt apron with bay lines, a kerb and a few
  // buildings behind, a collider to stand on, and the sun or moon.
  void Yard(bool night) {
    if (night) {
      engine::RenderSettings::ApplyNightLook();
    } else {
      engine::RenderSettings::ApplyDayLook();
    }
    GameObject* sun = engine().CreateObject("Sun");
    sun->transform().SetEulerAngles(Vector3G(night ? 30.0f : 48.0f, night ? -110.0f : -40.0f, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    // Colour and intensity are read from the current settings, so the day or night look must be
    // applied before this.
    light->color = engine::RenderSettings::current().sunColor;
    light->intensity = engine::RenderSettings::current().sunIntensity;

    // The grass lies 0.02 below the apron and the painted lines rise 0.02 above it. At equal
    // heights the surfaces would flicker into each other.
    Spawn("Grass", MeshBuilder::Plane(400, 400, 1, 1), Color::Hex(0x5E9E45), Vector3G(0, -0.02f, 0));
    Spawn("Apron", MeshBuilder::Plane(70, 40, 1, 1), Color::Hex(0x4A4D52), Vector3G(0, 0, 6));
    MeshBuilder lines;
    for (int i = -4; i <= 4; ++i) {
      // Nine lines stand 6 apart, from x = -27 to x = 21. Their centre height is half their
      // thickness, so they rest on the apron.
      lines.Add(MeshBuilder::Box(Vector3G(0.15f, 0.02f, 11)), Vector3G(static_cast<float>(i) * 6.0f - 3.0f, 0.01f, 4),
                QuaternionG::identity, Vector3G::one, Color::Hex(0xE8E4D0));
    }
    lines.Add(MeshBuilder::Box(Vector3G(60, 0.02f, 0.2f)), Vector3G(0, 0.01f, 10), QuaternionG::identity,
              Vector3G::one, Color::Hex(0xE8C547));
    Spawn("Lines", lines.Build("lines"), Color::White(), Vector3G::zero);
    MeshBuilder town;
    const unsigned colours[] = {0xE8D5B7, 0xC9ADA7, 0x8FB8DE, 0xF2CC8F, 0xE07A5F};
    for (int i = 0; i < 7; ++i) {
      // 37 leaves a remainder of 1 when divided by 9, so the seven heights run 6, 7, 8 up to 12.
      // Placing each box at half its height puts its foot at y = 0.
      const float h = 6.0f + static_cast<float>((i * 37) % 9);
      town.Add(MeshBuilder::Box(Vector3G(9, h, 8)), Vector3G(static_cast<float>(i) * 11.0f - 33.0f, h * 0.5f, 34),
               QuaternionG::identity, Vector3G::one, Color::Hex(colours[i % 5]));
    }
    Spawn("Town", town.Build("town"), Color::White(), Vector3G::zero);
    GameObject* ground = engine().CreateObject("Ground");
    // The box is 1 high, so its centre at -0.5 puts the top at y = 0, level with the apron.
    ground->transform().SetPosition(Vector3G(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(400, 1, 400));
  }

  engine::Camera* ViewFrom(const Vector3G& at, const Vector3G& look, float fov = 50.0f) {
    GameObject* cam = engine().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(at);
    cam->transform().LookAt(look);
    auto* c = cam->AddComponent<engine::Camera>();
    c->fieldOfView = fov;
    c->farClipPlane = 500;
    return c;
  }

  GameObject* Park(TruckStyle style, int colour, const Vector3G& at, float yaw) {
    GameObject* t = TruckBuilder::Build(engine(), style, colour);
    // Teleport sets the pose and leaves the truck at rest, so the steps that follow only have to
    // settle it on its springs.
    t->GetComponent<engine::VehicleController>()->Teleport(at, QuaternionG::Euler(0, yaw, 0));
    return t;
  }

  // Many colours and something other than sky in the middle: a picture.
  void ExpectPicture() {
    const Frame f = Read();
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_GT(f.width, 0);
    std::set<int> seen;
    for (int y = 0; y < f.height; y += 9) {
      for (int x = 0; x < f.width; x += 9) {
        const uint8_t* p = f.At(x, y);
        // Each channel keeps its top five bits and the three are packed into one number, so 200
        // and 207 both become 25 and count as one shade. Slight shading differences thus don't add
        // up to a picture, and a blank frame gives a single entry. Every ninth pixel in both
        // directions is enough for this.
        seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    }
    EXPECT_GT(seen.size(), 40u);
  }
};

TEST_F(TruckShotTest, EveryLookByDay) {
  Yard(false);
  const TruckStyle styles[] = {TruckStyle::Delivery, TruckStyle::Bus, TruckStyle::Pickup, TruckStyle::Fire};
  // The trucks stand at x = -10, -3, 4 and 11. A yaw of 200 turns their fronts towards the camera
  // on the -z side.
  for (int i = 0; i < 4; ++i) Park(styles[i], 0, Vector3G(static_cast<float>(i) * 7.0f - 10.0f, 0, 4), 200.0f);
  ViewFrom(Vector3G(-14, 8, -17), Vector3G(0, 1.2f, 4), 55.0f);
  Steps(60, 1.0 / 60);
  ASSERT_TRUE(render().Screenshot(Shot("trucks_day.png")));
  ExpectPicture();
}

TEST_F(TruckShotTest, EachLookCloseUpWithColourVariants) {
  Yard(false);
  const TruckStyle styles[] = {TruckStyle::Delivery, TruckStyle::Bus, TruckStyle::Pickup, TruckStyle::Fire};
  const char* names[] = {"truck_delivery.png", "truck_bus.png", "truck_pickup.png", "truck_fire.png"};
  GameObject* cam = ViewFrom(Vector3G(0, 0, 0), Vector3G(0, 0, 1), 45.0f)->gameObject();
  std::vector<GameObject*> parked;
  for (int i = 0; i < 4; ++i) {
    // The next three trucks take the same places, so the previous ones have to go first.
    for (GameObject* o : parked) engine().Destroy(o);
    parked.clear();
    parked.push_back(Park(styles[i], 0, Vector3G(0, 0, 4), 35.0f));
    parked.push_back(Park(styles[i], 1, Vector3G(-7.5f, 0, 8), 35.0f));
    parked.push_back(Park(styles[i], 2, Vector3G(7.5f, 0, 0), 35.0f));
    const float len = TruckBuilder::Spec(styles[i]).colliderSize.z;
    // The camera backs off with the length of the truck: a length of 5 puts it at x = 12, z = -9,
    // and a length of 10 at x = 15, z = -12.
    cam->transform().SetPosition(Vector3G(9.0f + len * 0.6f, 4.5f, -6.0f - len * 0.6f));
    cam->transform().LookAt(Vector3G(0, 1.4f, 4));
    Steps(40, 1.0 / 60);
    ASSERT_TRUE(render().Screenshot(Shot(names[i])));
    ExpectPicture();
  }
}

TEST_F(TruckShotTest, FireTruckAtNightWithHeadlightsOn) {
  Yard(true);
  GameObject* t = Park(TruckStyle::Fire, 0, Vector3G(0, 0, 5), 210.0f);
  Park(TruckStyle::Pickup, 2, Vector3G(-7.6f, 0, -2.2f), 120.0f);  // in the beams
  ViewFrom(Vector3G(-4.7f, 4.0f, -13.1f), Vector3G(-1.5f, 1.0f, 2.5f), 55.0f);
  Steps(40, 1.0 / 60);
  // Read after the trucks have settled and from the camera used for the lit frame, so that the
  // lamps are the main difference between the two.
  const Frame dark = Read();
  t->GetComponent<TruckLook>()->SetHeadlights(true);
  Steps(2, 1.0 / 60);
  ASSERT_TRUE(render().Screenshot(Shot("truck_fire_night.png")));
  ExpectPicture();
  // The lamps light up the yard in front of the truck: the lower half of
  // the picture (ground, the pickup) gets clearly brighter.
  const Frame lit = Read();
  const auto before = dark.Mean(0, dark.height / 2, dark.width, dark.height);
  const auto after = lit.Mean(0, lit.height / 2, lit.width, lit.height);
  // The fixed 10 matters in a nearly black picture, where a 30 percent gain alone would be tiny. A
  // summed brightness of 60 has to rise above 88.
  EXPECT_GT(after[0] + after[1] + after[2], (before[0] + before[1] + before[2]) * 1.3 + 10.0);
}

TEST_F(TruckShotTest, ThroughTheFollowCameraWhileDriving) {
  Yard(false);
  GameObject* t = Park(TruckStyle::Bus, 0, Vector3G(-20, 0, -5), 70.0f);
  auto* drive = t->GetComponent<engine::VehicleController>();
  // The controller must not take its input from the actions, or the values given to SetInput below
  // would not be what drives it.
  drive->inputFromActions = false;
  GameObject* camObject = ViewFrom(Vector3G(0, 5, -10), Vector3G(0, 0, 0), 60.0f)->gameObject();
  auto* follow = camObject->AddComponent<engine::VehicleFollowCamera>();
  follow->target = t;
  follow->distance = 12.0f;
  follow->height = 4.5f;
  follow->heightOffset = 2.0f;
  // Negative steering turns left. The input is given once and has to last through all 150 steps,
  // which are 2.5 seconds.
  drive->SetInput(-0.25f, 0.8f, 0.0f);
  Steps(150, 1.0 / 60);
  ASSERT_TRUE(render().Screenshot(Shot("truck_follow_camera.png")));
  ExpectPicture();
  // Confirms that the picture was taken on the move and not of a parked bus.
  EXPECT_GT(drive->speedKmh(), 10.0f);
}

}  // namespace
