// The road's looks made in code: the block surface from its tokens (shared
// between instances, facing up, with colliders along every token) and the
// coloured shapes of the roadside and the pooled objects.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "road/mark.h"
#include "road/road_mesh.h"
#include "road/shape_mesh.h"
#include "road_fixture.h"

namespace {

class MeshesTest : public RoadFixture {};

TEST_F(MeshesTest, BlockSurfaceIsSharedFacesUpAndCoversTheGround) {
  road_test::BlockWriter fork = road_test::Fork("meshfork");
  fork.WithRoadMesh();
  WriteBlock("meshfork", fork);
  engine::GameObject* a = engine().Instantiate(engine::TemplateRef("meshfork"));
  engine::GameObject* b = engine().Instantiate(engine::TemplateRef("meshfork"));
  ASSERT_NE(a, nullptr);
  RoadMesh* road = a->GetComponent<RoadMesh>();
  ASSERT_NE(road, nullptr);
  engine::GameObject* surface = a->Find("RoadSurface");
  ASSERT_NE(surface, nullptr);
  auto* renderer = surface->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // RoadMesh is keyed by the template name, so both instances ask for their surface under one key;
  // equal pointers show that they hold a single mesh and not two equal copies.
  EXPECT_EQ(renderer->mesh(), b->Find("RoadSurface")->GetComponent<engine::MeshRenderer>()->mesh());
  const engine::Mesh& mesh = *renderer->mesh();
  EXPECT_TRUE(mesh.Validate().empty()) << mesh.Validate();
  EXPECT_GT(mesh.triangleCount(), 100u);
  for (const Vector3G& n : mesh.normals) ASSERT_GT(n.y, 0.99f);
  // Asphalt, verges and fields either side of the approach.
  const BoundsG& box = mesh.bounds();
  // 8.75 is half the 17.5 m token width, so each side must reach the road edge plus verge and
  // field, less 1 m of slack. The arms of the fork drift about 6 m further out, which these
  // one-sided checks allow.
  EXPECT_LT(box.min.x, -(8.75f + road->vergeWidth + road->fieldWidth) + 1);
  EXPECT_GT(box.max.x, 8.75f + road->vergeWidth + road->fieldWidth - 1);
  EXPECT_LT(box.min.y, 0.0f);
  EXPECT_LE(box.max.y, 0.05f);
}

TEST_F(MeshesTest, EveryTokenGetsGroundAndWalls) {
  road_test::BlockWriter fork = road_test::Fork("collidefork");
  fork.WithRoadMesh();
  WriteBlock("collidefork", fork);
  engine::GameObject* a = engine().Instantiate(engine::TemplateRef("collidefork"));
  ASSERT_NE(a, nullptr);
  for (const char* name : {"T0", "L0", "L1", "R0", "R1"}) {
    engine::GameObject* token = a->Find(std::string("Tokens/") + name);
    ASSERT_NE(token, nullptr);
    // One ground box is expected for every 25 m begun: the 40 m approach gives ceil(1.6) = 2, and
    // each 200 m arc of 10 degrees, 34.9 m long, gives ceil(1.4) = 2.
    const int segments = static_cast<int>(std::ceil(token->GetComponent<Mark>()->Length() / 25.0f));
    int grounds = 0;
    // Starts at 0 and keeps the height of the last left wall met, so a token without one fails
    // whichever height is expected.
    float wall = 0;
    for (engine::GameObject* c : token->children()) {
      grounds += c->name() == "Ground" ? 1 : 0;
      if (c->name() == "WallLeft") wall = c->GetComponent<engine::BoxCollider>()->size().y;
    }
    EXPECT_EQ(grounds, segments) << name;
    // The roads leaving the fork get kerbs, not walls across the other road.
    const bool leaves = std::string(name) == "L0" || std::string(name) == "R0";
    EXPECT_FLOAT_EQ(wall, leaves ? 0.15f : 1.0f) << name;
  }
}

TEST_F(MeshesTest, EveryShapeBuildsAndSameShapesShareTheirMesh) {
  const char* shapes[] = {"Box",     "Tree",    "Pine",   "Bush",      "Rock",        "Cactus",   "Building",
                          "House",   "Lamp",    "GuardRail", "Chevron", "Tunnel",   "Gantry",   "Car",
                          "Van",     "Truck",   "Police", "Coin",      "Gallon",      "Magnet",   "Shield",
                          "Nitro",   "Gate",    "TrafficCone", "Haystack", "FlowerBed"};
  // The capture opens before the first shape, so the zero count below covers every build in the
  // loop; it has to be read before the unknown name adds its warning.
  engine::LogCapture log;
  for (const char* s : shapes) {
    engine::GameObject* o = engine().CreateObject(s);
    auto* shape = o->AddComponent<ShapeMesh>();
    shape->shape = s;
    auto mesh = shape->BuildMesh();
    ASSERT_TRUE(mesh) << s;
    EXPECT_GT(mesh->triangleCount(), 0u) << s;
    EXPECT_TRUE(mesh->Validate().empty()) << s;
    // A second build hands back the same pointer, so a change made through one holder would show
    // in all of them.
    EXPECT_EQ(shape->BuildMesh(), mesh) << s;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  engine::GameObject* o = engine().CreateObject("odd");
  auto* shape = o->AddComponent<ShapeMesh>();
  shape->shape = "Spaceship";
  // An unknown name yields a null mesh as well as a warning, so callers have to check the result.
  EXPECT_EQ(shape->BuildMesh(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown shape 'Spaceship'"));
  // Added to a live object, a shape shows through its own renderer.
  engine::GameObject* tree = engine().CreateObject("tree");
  // The object stays inactive until the shape name is set, so activation meets a finished
  // component and ends with a renderer that carries a mesh.
  tree->SetActive(false);
  auto* t = tree->AddComponent<ShapeMesh>();
  t->shape = "Tree";
  tree->SetActive(true);
  ASSERT_NE(tree->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_TRUE(tree->GetComponent<engine::MeshRenderer>()->mesh());
}

}  // namespace
