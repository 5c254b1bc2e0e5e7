// The city as the builder makes it in a headless engine with physics: what
// stands where the layout says, what the roads leave free, the night's
// lights, a rebuild under another look, and a layout file that cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "career/city/city_builder.h"
#include "career/city/register_city_components.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/render_service.h"

namespace {

using engine::GameObject;

class CityBuilderTest : public ::testing::Test {
protected:
  void SetUp() override { Open(std::string()); }
  // An engine on that data folder (the game's own when empty).
  void Open(const std::string& dataDir) {
    RegisterCityComponents();
    engine_.reset();
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    config.seed = 5;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->AddService(std::make_unique<engine::PhysicsWorld>());
    engine_->AddService(std::make_unique<engine::NullRenderService>());
  }
  void TearDown() override { engine_.reset(); }

  CityBuilder* MakeCity(CityLookKind look, const std::string& layoutFile = "city/city.json") {
    GameObject* o = engine_->CreateObject("City");
    // Fields first, then the build: the way a scene file creates it.
    o->SetActive(false);
    auto* b = o->AddComponent<CityBuilder>();
    b->look = look;
    b->layoutFile = layoutFile;
    o->SetActive(true);
    Frame();
    return b;
  }
  void Frame() {
    clock_.Advance(1.0 / 60.0);
    engine_->Tick();
  }
  engine::PhysicsWorld& physics() { return *engine::PhysicsWorld::Current(); }

  std::vector<engine::Light*> Lights(GameObject* root) {
    std::vector<engine::Light*> lights;
    root->GetComponentsInChildren(lights, true);
    return lights;
  }

  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(CityBuilderTest, EveryBuildingOfTheLayoutIsSolidWhereItStands) {
  CityBuilder* city = MakeCity(CityLookKind::Day);
  ASSERT_TRUE(city->built());
  const CityLayout& layout = *city->layout();
  ASSERT_FALSE(layout.buildings().empty());

  // One mesh at most per block, junction and piece of outskirts.
  const int junctions = (layout.config().cellsX + 1) * (layout.config().cellsZ + 1);
  EXPECT_GT(city->chunkCount(), static_cast<int>(layout.cells().size()));
  EXPECT_LE(city->chunkCount(), static_cast<int>(layout.cells().size()) + junctions + 8);

  // A ray straight down onto the middle of every building meets its roof
  // (within the parapet), not the ground under it.
  for (const CityBuilding& b : layout.buildings()) {
    engine::RaycastHit hit;
    const Vector3G above(b.center.x, b.top() + 20.0f, b.center.z);
    ASSERT_TRUE(physics().Raycast(above, Vector3G(0, -1, 0), 100.0f, hit)) << "nothing at " << b.center.x << ","
                                                                          << b.center.z;
    EXPECT_GT(hit.point.y, b.top() - 1.5f) << "building at " << b.center.x << "," << b.center.z;
    EXPECT_LT(hit.point.y, b.top() + 1.5f);
  }
}

TEST_F(CityBuilderTest, RoadsAreFreeToDriveAndTheGroundIsFlatUnderThem) {
  CityBuilder* city = MakeCity(CityLookKind::Day);
  ASSERT_TRUE(city->built());
  const CityLayout& layout = *city->layout();
  const int ground = engine::Layers::NameToLayer("Ground");

  // Along every traffic loop, at a car's height: nothing in the way, and the
  // first thing below is the one flat ground.
  for (const CityLoop& loop : layout.TrafficLoops(6, 3)) {
    const size_t n = loop.points.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector3G a = loop.points[i] + Vector3G(0, 1.0f, 0);
      const Vector3G b = loop.points[(i + 1) % n] + Vector3G(0, 1.0f, 0);
      const float length = Vector3G::Distance(a, b);
      if (length > 0.01f) {
        EXPECT_FALSE(physics().Raycast(a, (b - a) / length, length))
            << "something on the road between " << a.x << "," << a.z << " and " << b.x << "," << b.z;
        // Where a follow camera rides, no tree or lamp keeps it out either.
        const Vector3G up(0, 2.6f, 0);
        EXPECT_FALSE(physics().Raycast(a + up, (b - a) / length, length, engine::kCameraRaycastLayers))
            << "a camera blocker over the road between " << a.x << "," << a.z << " and " << b.x << "," << b.z;
      }
      engine::RaycastHit hit;
      ASSERT_TRUE(physics().Raycast(a + Vector3G(0, 5, 0), Vector3G(0, -1, 0), 20.0f, hit));
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
      EXPECT_EQ(hit.gameObject->layer(), ground);
    }
  }

  // The play area is walled: driving out of town from its middle ends at the edge.
  const CityRect play = layout.playArea();
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Vector3G(play.center().x, 60.0f, play.center().z), Vector3G(1, 0, 0), 5000.0f, hit));
  EXPECT_NEAR(hit.point.x, play.maxX, 0.01f);
}

TEST_F(CityBuilderTest, TreesLampsAndParkedCarsKeepOnlyTheCamerasOut) {
  CityBuilder* city = MakeCity(CityLookKind::Day);
  ASSERT_TRUE(city->built());
  std::vector<engine::BoxCollider*> boxes;
  city->gameObject()->GetComponentsInChildren(boxes, true);
  int blockers = 0;
  for (const engine::BoxCollider* box : boxes) {
    if (box->gameObject()->layer() != engine::kCameraBlockerLayer) continue;
    ++blockers;
    EXPECT_FALSE(box->isTrigger());
  }
  EXPECT_EQ(blockers, city->cameraBlockerCount());
  EXPECT_GT(blockers, 500) << "every street tree, lamp post and parked car";

  // A truck-sized body driven through a street tree meets nothing; a camera
  // cast from it sees the tree.
  const engine::BoxCollider* tree = nullptr;
  for (const engine::BoxCollider* box : boxes) {
    if (box->gameObject()->layer() != engine::kCameraBlockerLayer || box->size().y < 2.0f) continue;
    // One with nothing solid along the way through it.
    const Vector3G c = box->center();
    bool clear = true;
    for (float dy : {-0.9f, 0.0f, 0.9f}) {
      clear = clear && !physics().Raycast(c + Vector3G(-8, dy, 0), Vector3G(1, 0, 0), 16.0f);
    }
    if (clear) tree = box;
  }
  ASSERT_NE(tree, nullptr);
  const Vector3G at = tree->center();
  GameObject* body = engine_->CreateObject("Body");
  body->transform().SetPosition(Vector3G(at.x - 6.0f, at.y, at.z));
  body->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(2, 2, 2));
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(Vector3G(6, 0, 0));
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(body->transform().position().x, at.x + 6.0f, 0.3f) << "it drove straight through";
  EXPECT_TRUE(physics().Raycast(at - Vector3G(8, 0, 0), Vector3G(1, 0, 0), 8.0f, engine::kCameraRaycastLayers));
}

TEST_F(CityBuilderTest, NightLightsLampsUpToTheCapAndTheDayNone) {
  CityBuilder* day = MakeCity(CityLookKind::Day);
  EXPECT_EQ(day->lampLightCount(), 0);

  // Room for street lamps besides every landmark's flood lights.
  day->maxLampLights = 24;
  day->SetLook(CityLookKind::Night);
  Frame();
  ASSERT_TRUE(day->built());
  EXPECT_EQ(day->lampLightCount(), 24);
  // The rebuild replaced the day's parts instead of adding to them.
  int blocks = 0;
  for (GameObject* c : day->gameObject()->children()) blocks += c->name() == "Blocks" ? 1 : 0;
  EXPECT_EQ(blocks, 1);

  // The lamp lights are spread over the town, not bunched at one corner.
  std::vector<Vector3G> lamps;
  for (engine::Light* l : Lights(day->gameObject())) {
    if (l->gameObject()->name() == "Lamp light") lamps.push_back(l->gameObject()->transform().position());
  }
  ASSERT_GE(lamps.size(), 2u);
  float nearest = 1e9f;
  for (size_t i = 0; i < lamps.size(); ++i) {
    for (size_t j = i + 1; j < lamps.size(); ++j) nearest = std::min(nearest, Vector3G::Distance(lamps[i], lamps[j]));
  }
  EXPECT_GT(nearest, 20.0f);

  day->SetLook(CityLookKind::Day);
  Frame();
  EXPECT_EQ(day->lampLightCount(), 0);
  EXPECT_TRUE(Lights(day->gameObject()).empty());
}

// Far versions are for cameras: a headless run, which draws nothing, makes
// none (far_detail_test.cpp has them drawn).
TEST_F(CityBuilderTest, NothingDrawnNoFarVersions) {
  CityBuilder* city = MakeCity(CityLookKind::Night);
  ASSERT_TRUE(city->built());
  EXPECT_GT(city->chunkCount(), 0);
  EXPECT_EQ(city->farChunkCount(), 0);
}

TEST_F(CityBuilderTest, AnUnreadableLayoutIsReportedAndLeavesAnEmptyCity) {
  const std::string dir = std::string(TEST_BINARY_DIR) + "/city_broken";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/city.json") << "{\"format\": \"city\", \"version\": 1, \"cellsX\": ";
  Open(dir);

  engine::LogCapture cap;
  CityBuilder* city = MakeCity(CityLookKind::Night, "city.json");
  EXPECT_FALSE(city->built());
  EXPECT_EQ(city->layout(), nullptr);
  EXPECT_EQ(city->chunkCount(), 0);
  EXPECT_TRUE(city->gameObject()->children().empty());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "city.json"));
  // The game goes on.
  Frame();
  Frame();
}

}  // namespace
