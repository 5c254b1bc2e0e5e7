// Ray casts: exact hits on every shape (including a huge float box), layer
// masks, "Ignore Raycast", triggers, rays from inside, RaycastAll, meshes,
// and Bullet's own ray callbacks as a vehicle layer would use them.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/base/log.h"
#include "engine/core/layers.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::QueryTriggers;
using engine::RaycastHit;

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, AHugeFloatBoxIsHitExactlyOnItsSurface) {
  GameObject* road = Object("Road", Vector3G(0, -0.5f, 0));
  // The slab is 1 m thick and centred at y = -0.5, so its top is y = 0 and a ray straight down
  // travels exactly its starting height. It reaches 500 m from the centre along x and z, which
  // puts the third start 1 m inside two edges.
  AddBox(road, Vector3G(1000, 1, 1000));
  RaycastHit hit;
  for (const Vector3G& from : {Vector3G(0, 10, 0), Vector3G(437.3f, 2, -251.9f), Vector3G(-499, 0.5f, 499)}) {
    ASSERT_TRUE(world().Raycast(from, Vector3G(0, -1, 0), 100.0f, hit)) << from.ToString();
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f) << from.ToString();
    EXPECT_NEAR(hit.distance, from.y, 1e-5f);
    EXPECT_EQ(hit.normal, Vector3G(0, 1, 0));
    EXPECT_EQ(hit.gameObject, road);
  }
}

// One ray against the shapes built by ShapeRayTest. A negative distance marks an expected miss,
// and the normal is then not looked at.
struct ShapeCase {
  const char* name;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
  Vector3G from, direction;
  float distance;
  Vector3G normal;
};

class ShapeRayTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
  // The base SetUp has to run first because Object needs its engine. No frame runs after the
  // shapes are made, so the casts also depend on Raycast seeing colliders that have never been
  // through a step.
  void SetUp() override {
    RaycastTest::SetUp();
    // A rotated box, a sphere and a capsule lying along z, well apart.
    GameObject* box = Object("Box", Vector3G(0, 0, 0));
    box->transform().SetRotation(QuaternionG::Euler(0, 45, 0));
    AddBox(box, Vector3G(2, 2, 2));
    GameObject* ball = Object("Ball", Vector3G(10, 0, 0));
    ball->AddComponent<engine::SphereCollider>()->SetRadius(1.5f);
    GameObject* pipe = Object("Pipe", Vector3G(20, 0, 0));
    auto* capsule = pipe->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    // The height includes both caps: 4 m along z ends at z = 2 and z = -2, and with radius 0.5 the
    // straight part covers z from -1.5 to 1.5.
    capsule->SetHeight(4.0f);
    capsule->SetDirection(2);
  }
};

TEST_P(ShapeRayTest, DistanceAndNormalAreExact) {
  const ShapeCase& c = GetParam();
  RaycastHit hit;
  if (c.distance < 0) {
    EXPECT_FALSE(world().Raycast(c.from, c.direction, 50.0f, hit)) << hit.gameObject->name();
    return;
  }
  ASSERT_TRUE(world().Raycast(c.from, c.direction, 50.0f, hit));
  EXPECT_NEAR(hit.distance, c.distance, 2e-5f);
  EXPECT_NEAR(Vector3G::Distance(hit.normal, c.normal), 0.0f, 1e-5f);
  // Case directions need not be unit length, such as (1, 0, 1). The distance is in metres along
  // the normalized direction, so the point is rebuilt with that one.
  const Vector3G dir = c.direction.normalized();
  EXPECT_NEAR(Vector3G::Distance(hit.point, c.from + dir * hit.distance), 0.0f, 1e-5f);
}

const float kDiag = std::sqrt(2.0f);
// BoxRotatedFace starts 5 * sqrt(2) from the centre and meets a face 1 m out. SphereOffCentre
// passes 0.9 from the axis of a 1.5 sphere, so it hits at height sqrt(2.25 - 0.81) = 1.2 with
// normal (0.9 / 1.5, 1.2 / 1.5) = (0.6, 0.8). TooShort would need 58.5 m but the cast stops at 50.
// A ray that starts inside the ball reports no hit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        // The box turned 45 degrees shows an edge toward -z at distance sqrt(2).
        ShapeCase{"BoxTop", {0.3f, 5, 0.2f}, {0, -1, 0}, 4.0f, {0, 1, 0}},
        ShapeCase{"BoxRotatedFace", {-5, 0, -5}, {1, 0, 1}, 5 * kDiag - 1.0f, {-0.70710678f, 0, -0.70710678f}},
        ShapeCase{"SphereSide", {10, 0, -5}, {0, 0, 1}, 3.5f, {0, 0, -1}},
        ShapeCase{"SphereOffCentre", {10.9f, 5, 0}, {0, -1, 0}, 5 - 1.2f, {0.6f, 0.8f, 0}},
        ShapeCase{"CapsuleCylinder", {20, 5, 1}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        ShapeCase{"CapsuleCap", {20, 0, 10}, {0, 0, -1}, 8.0f, {0, 0, 1}},
        ShapeCase{"Miss", {5, 5, 0}, {0, -1, 0}, -1, {}}, ShapeCase{"TooShort", {10, 0, -60}, {0, 0, 1}, -1, {}},
        ShapeCase{"FromInsideTheBall", {10, 0, 0}, {0, 1, 0}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four boxes stand in a line along z, so the name that comes back is the nearest one the mask and
// trigger setting let through. The rows peel them off: without NearBlock the default mask also
// skips Hidden, and Bonus shows up in front of Far once triggers count.
TEST_F(RaycastTest, LayerMasksIgnoreRaycastAndTriggersFilterHits) {
  const int blocks = 8;
  GameObject* near = Object("NearBlock", Vector3G(0, 0, 2));
  AddBox(near);
  near->SetLayer(blocks);
  GameObject* hidden = Object("Hidden", Vector3G(0, 0, 4));
  AddBox(hidden);
  hidden->SetLayer(engine::Layers::NameToLayer("Ignore Raycast"));
  GameObject* bonus = Object("Bonus", Vector3G(0, 0, 6));
  AddBox(bonus, Vector3G(1, 1, 1), true);
  GameObject* far = Object("Far", Vector3G(0, 0, 8));
  AddBox(far);
  struct Row {
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;
  };
  const Row rows[] = {
      {engine::kDefaultRaycastLayers, QueryTriggers::Ignore, "NearBlock"},
      {engine::kDefaultRaycastLayers & ~(1u << blocks), QueryTriggers::Ignore, "Far"},
      {engine::kAllLayers & ~(1u << blocks), QueryTriggers::Ignore, "Hidden"},  // an explicit mask may see layer 2
      {engine::kDefaultRaycastLayers & ~(1u << blocks), QueryTriggers::Collide, "Bonus"},
      {1u << blocks, QueryTriggers::Ignore, "NearBlock"},
      {0u, QueryTriggers::Collide, ""},
  };
  const Vector3G from(0, 0, -5);
  for (const Row& r : rows) {
    RaycastHit hit;
    const bool got = world().Raycast(from, Vector3G(0, 0, 1), 100.0f, hit, r.mask, r.triggers);
    // The hit is read after a success only; a miss becomes an empty string, which is what the row
    // with mask 0 expects.
    EXPECT_EQ(got ? hit.gameObject->name() : std::string(), r.expected) << std::hex << r.mask;
  }
  // The default call, no mask given.
  EXPECT_TRUE(world().Raycast(from, Vector3G(0, 0, 1)));
  // All the boxes are at positive z and the ray leaves from z = -5 the other way.
  EXPECT_FALSE(world().Raycast(from, Vector3G(0, 0, -1)));
}

// Front and Back belong to one body yet are listed separately, since a hit stands for a collider.
// gameObject names the collider's own object, while rigidbody leads to the body on the parent, or
// is null for the static wall.
TEST_F(RaycastTest, RaycastAllListsEveryColliderOnceNearestFirst) {
  GameObject* car = Object("Car", Vector3G(0, 0, 0));
  car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  AddBox(Object("Front", Vector3G(0, 0, 1), car));
  AddBox(Object("Back", Vector3G(0, 0, -1), car));
  AddBox(Object("Wall", Vector3G(0, 0, 5)), Vector3G(3, 3, 1));
  const std::vector<RaycastHit> hits = world().RaycastAll(Vector3G(0, 0, -10), Vector3G(0, 0, 1), 100.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "Back");
  EXPECT_EQ(hits[1].gameObject->name(), "Front");
  EXPECT_EQ(hits[2].gameObject->name(), "Wall");
  // From z = -10 the near face of Back is at -1.5, giving 8.5, and that of Front is at 0.5, giving
  // 10.5.
  EXPECT_NEAR(hits[0].distance, 8.5f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 10.5f, 1e-5f);
  EXPECT_EQ(hits[0].rigidbody, car->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(hits[2].rigidbody, nullptr);
}

TEST_F(RaycastTest, MeshCollidersAreHitExactlyAndCarryBodies) {
  // A 20 m square of two triangles, scaled 2x by its object: a 40 m floor.
  GameObject* floor = Object("Floor", Vector3G(0, 1, 0));
  floor->transform().SetLocalScale(Vector3G(2, 1, 2));
  auto* mesh = floor->AddComponent<engine::MeshCollider>();
  mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  EXPECT_EQ(mesh->triangleCount(), 2);
  RaycastHit hit;
  // x = 15 lies outside the unscaled square, which ends at 10, but inside the scaled one, which
  // ends at 20. This hit therefore fails if the object's scale does not reach the mesh.
  ASSERT_TRUE(world().Raycast(Vector3G(15, 6, -17), Vector3G(0, -1, 0), 100.0f, hit));
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
  // The sign is dropped so that the check does not depend on the triangles' winding.
  EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-5f);
  EXPECT_FALSE(world().Raycast(Vector3G(25, 6, 0), Vector3G(0, -1, 0), 100.0f, hit));  // beyond the scaled edge

  GameObject* box = Crate("Box", Vector3G(15, 3, -15));
  Frames(100);
  // The floor is at y = 1 and the crate's half height is 0.5, so it rests with its centre at 1.5.
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.02f);

  // Bad indices drop their triangle and say so.
  engine::LogCapture log;
  // There are three vertices, so index 7 is out of range and the second triangle goes; the first
  // one is kept.
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(mesh->triangleCount(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1 triangle(s)"));
}

TEST_F(RaycastTest, BulletsOwnRayCallbacksHitSolidsAndSkipTriggers) {
  // What a ray-cast vehicle layer uses (btDefaultVehicleRaycaster runs a
  // ClosestRayResultCallback with Bullet's default filter).
  GameObject* zone = Object("Zone", Vector3G(0, 1, 0));
  AddBox(zone, Vector3G(4, 1, 4), true);
  Ground();
  GameObject* car = Crate("Car", Vector3G(5, 1, 0));
  // The rays below go straight to Bullet and bypass the engine's Raycast. No frame has run since
  // the objects were placed, so the scene has to be pushed into the Bullet world by hand first.
  world().SyncTransforms();
  btDiscreteDynamicsWorld* bw = world().bulletWorld();
  {
    const btVector3 from(0, 5, 0), to(0, -5, 0);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bw->rayTest(from, to, cb);
    ASSERT_TRUE(cb.hasHit());
    // The trigger's top is at y = 1.5, so a ray stopped by it would report that height instead of
    // 0.
    EXPECT_NEAR(cb.m_hitPointWorld.y(), 0.0f, 0.01f);  // through the trigger, onto the ground
  }
  {
    const btVector3 from(5, 5, 0), to(5, -5, 0);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bw->rayTest(from, to, cb);
    ASSERT_TRUE(cb.hasHit());
    // Bullet hands back its own collision object, which must be the very body the Rigidbody
    // component exposes.
    EXPECT_EQ(cb.m_collisionObject, car->GetComponent<engine::Rigidbody>()->bulletBody());
  }
}

}  // namespace
