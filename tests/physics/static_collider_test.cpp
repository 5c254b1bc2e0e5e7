// Static colliders (no body of their own): Bullet leaves their bounds alone
// between transform writes, so these check that one moved after resting for
// a long time collides, triggers and is hit by rays where it is now, and
// that a trigger riding on a body still meets a resting static trigger.

#include <gtest/gtest.h>

#include "contact_probe.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;

class StaticColliderTest : public PhysicsFixture {
protected:
  static ContactProbe* Probe(GameObject* o) { return o->GetComponent<ContactProbe>(); }
};

TEST_F(StaticColliderTest, AShelfMovedAfterALongRestCarriesWhatFallsOnItWhereItIsNow) {
  GameObject* shelf = Object("Shelf", Vector3G(0, 2, 0));
  AddBox(shelf, Vector3G(2, 0.2f, 2));
  GameObject* crate = Crate("Crate", Vector3G(0, 3, 0));
  Frames(150);  // the crate rests on the shelf; the shelf has long been still
  ASSERT_NEAR(crate->transform().position().y, 2.6f, 0.02f);

  // Moved from under the crate and into the path of another one.
  shelf->transform().SetPosition(Vector3G(10, 2, 0));
  GameObject* second = Crate("Second", Vector3G(10, 4, 0));
  second->AddComponent<ContactProbe>();
  Frames(100);
  EXPECT_LT(crate->transform().position().y, 0.0f);  // nothing holds it any more
  EXPECT_NEAR(second->transform().position().y, 2.6f, 0.02f);
  EXPECT_EQ(Probe(second)->Count("collision", "Shelf"), 1);

  engine::RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vector3G(10, 10, 0.8f), Vector3G(0, -1, 0), 20.0f, hit));
  EXPECT_EQ(hit.gameObject, shelf);
  EXPECT_FALSE(world().Raycast(Vector3G(0, 10, 0), Vector3G(0, -1, 0), 8.5f, hit));
}

TEST_F(StaticColliderTest, AZoneMovedOntoAStillBodyAndAwayRaisesEnterAndExit) {
  GameObject* mover = Object("Mover", Vector3G(0, 0, 0));
  AddBox(mover);
  mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* zone = Object("Zone", Vector3G(0, 0, 20));
  AddBox(zone, Vector3G(2, 2, 2), true);
  zone->AddComponent<ContactProbe>();
  Frames(100);
  zone->transform().SetPosition(Vector3G(0, 0, 0.5f));
  Frames(3);
  zone->transform().SetPosition(Vector3G(0, 0, -20));
  Frames(2);
  EXPECT_EQ(Probe(zone)->Trace(), "enter Mover, stay Mover x2, exit Mover");
}

TEST_F(StaticColliderTest, ATriggerRidingOnABodyMeetsAStillStaticTrigger) {
  GameObject* car = Object("Car", Vector3G(0, 0, -6));
  AddBox(car);
  AddBox(Object("Sensor", Vector3G(0, 0, -5), car), Vector3G(1, 1, 1), true);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  GameObject* gate = Object("Gate", Vector3G(0, 0, 0));
  AddBox(gate, Vector3G(4, 4, 0.5f), true);
  gate->AddComponent<ContactProbe>();
  Frames(50);  // the gate has long been still
  rb->SetVelocity(Vector3G(0, 0, 10));
  Frames(50);
  EXPECT_EQ(Probe(gate)->Count("enter", "Sensor"), 1);
  EXPECT_EQ(Probe(gate)->Count("enter", "Car"), 1);
  EXPECT_EQ(Probe(gate)->Count("exit", "Sensor"), 1);
}

}  // namespace
