// Collision hooks: both bodies hear "starts touching" once, the contact
// normal points from the other body toward the receiver, impact velocity,
// child colliders, and who never gets one.

#include <gtest/gtest.h>

#include <ostream>

#include "contact_probe.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;

class CollisionTest : public PhysicsFixture {};

TEST_F(CollisionTest, ALandingBoxAndTheGroundEachHearItOnceWithNormalsTowardThemselves) {
  GameObject* ground = Ground();
  ground->AddComponent<ContactProbe>();
  GameObject* box = Crate("Box", Vector3G(0, 2, 0));
  box->AddComponent<ContactProbe>();
  Frames(100);  // lands and rests: one enter, no repeats while resting
  ContactProbe* onBox = box->GetComponent<ContactProbe>();
  ContactProbe* onGround = ground->GetComponent<ContactProbe>();
  ASSERT_EQ(onBox->Trace(), "collision Ground");
  ASSERT_EQ(onGround->Trace(), "collision Box");

  const engine::Collision& b = onBox->collisions[0];
  EXPECT_EQ(b.gameObject, ground);
  EXPECT_EQ(b.rigidbody, nullptr);
  ASSERT_FALSE(b.contacts.empty());
  EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-4f);  // from the ground up into the box
  EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_EQ(b.contacts[0].thisCollider, box->GetComponent<engine::BoxCollider>());
  // Impact speed: the ground's velocity minus the box's, just before.
  EXPECT_GT(b.relativeVelocity.y, 5.0f);

  const engine::Collision& g = onGround->collisions[0];
  EXPECT_EQ(g.gameObject, box);
  EXPECT_EQ(g.rigidbody, Body(box));
  EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);
}

struct SideCase {
  const char* name;
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
  Vector3G velocity;  // of the moving car, which starts 3 m away against it
  Vector3G expectedNormalOnCar;
};

class SideHitTest : public CollisionTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideHitTest, TheNormalPointsFromTheOtherBodyTowardTheReceiver) {
  const SideCase& c = GetParam();
  GameObject* car = Crate("Car", c.velocity * -0.3f, false);
  Body(car)->SetVelocity(c.velocity);
  car->AddComponent<ContactProbe>();
  GameObject* traffic = Crate("Traffic", Vector3G(0, 0, 0), false);
  traffic->AddComponent<ContactProbe>();
  Frames(40);
  ContactProbe* onCar = car->GetComponent<ContactProbe>();
  ContactProbe* onTraffic = traffic->GetComponent<ContactProbe>();
  ASSERT_EQ(onCar->Count("collision", "Traffic"), 1);
  ASSERT_EQ(onTraffic->Count("collision", "Car"), 1);
  const Vector3G nCar = onCar->collisions[0].contacts[0].normal;
  const Vector3G nTraffic = onTraffic->collisions[0].contacts[0].normal;
  EXPECT_NEAR(Vector3G::Distance(nCar, c.expectedNormalOnCar), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3G::Distance(nTraffic, -c.expectedNormalOnCar), 0.0f, 1e-3f);
  // A moving receiver sees the other coming at it: relative velocity opposes its own.
  EXPECT_LT(Vector3G::Dot(onCar->collisions[0].relativeVelocity, c.velocity), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideHitTest,
                         ::testing::Values(SideCase{"FromTheLeft", {10, 0, 0}, {-1, 0, 0}},
                                           SideCase{"FromTheRight", {-10, 0, 0}, {1, 0, 0}},
                                           SideCase{"FromBehind", {0, 0, 10}, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, AChildColliderReportsToItsObjectAndTheBodyObject) {
  Ground();
  GameObject* truck = Object("Truck", Vector3G(0, 1, 0));
  truck->AddComponent<Rigidbody>();
  truck->AddComponent<ContactProbe>();
  GameObject* bumper = Object("Bumper", Vector3G(0, 1, 0), truck);
  AddBox(bumper);
  bumper->AddComponent<ContactProbe>();
  // A second part that never touches anything: only the part that does is named.
  GameObject* roof = Object("Roof", Vector3G(0, 3, 0), truck);
  AddBox(roof, Vector3G(0.5f, 0.5f, 0.5f));
  roof->AddComponent<ContactProbe>();
  Frames(60);
  EXPECT_EQ(truck->GetComponent<ContactProbe>()->Trace(), "collision Ground");
  EXPECT_EQ(bumper->GetComponent<ContactProbe>()->Trace(), "collision Ground");
  EXPECT_EQ(roof->GetComponent<ContactProbe>()->Trace(), "");
  const engine::Collision& c = truck->GetComponent<ContactProbe>()->collisions[0];
  EXPECT_EQ(c.contacts[0].thisCollider, bumper->GetComponent<engine::BoxCollider>());
}

TEST_F(CollisionTest, NoCollisionHooksWithoutADynamicBody) {
  // Kinematic against static and kinematic against kinematic overlap without
  // any hook (triggers are the way to sense those).
  GameObject* wall = Object("Wall", Vector3G(0, 0, 0));
  AddBox(wall, Vector3G(2, 2, 2));
  wall->AddComponent<ContactProbe>();
  GameObject* lift = Object("Lift", Vector3G(0.5f, 0, 0));
  AddBox(lift);
  lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
  lift->AddComponent<ContactProbe>();
  GameObject* other = Object("Other", Vector3G(1.0f, 0, 0));
  AddBox(other);
  other->AddComponent<Rigidbody>()->SetIsKinematic(true);
  other->AddComponent<ContactProbe>();
  Frames(5);
  for (GameObject* o : {wall, lift, other}) EXPECT_EQ(o->GetComponent<ContactProbe>()->Trace(), "") << o->name();
  // Releasing one makes it a dynamic body in contact: both hear it start.
  Body(lift)->SetIsKinematic(false);
  Body(lift)->SetUseGravity(false);
  Frames(1);
  EXPECT_EQ(lift->GetComponent<ContactProbe>()->Count("collision"), 2);
  EXPECT_EQ(wall->GetComponent<ContactProbe>()->Trace(), "collision Lift");
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOther) {
  const int ghosts = 10;
  world().IgnoreLayerCollision(ghosts, 0);
  Ground();
  GameObject* ghost = Crate("Ghost", Vector3G(0, 1, 0));
  ghost->SetLayer(ghosts);
  ghost->AddComponent<ContactProbe>();
  Frames(30);
  EXPECT_LT(ghost->transform().position().y, -0.5f);
  EXPECT_EQ(ghost->GetComponent<ContactProbe>()->Trace(), "");
}

}  // namespace
