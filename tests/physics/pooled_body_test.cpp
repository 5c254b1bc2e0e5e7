// Pooled objects: a body switched off and on again (its Bullet objects come
// from what other bodies left behind) lands, tumbles and reports its contacts
// exactly as it did the first time; and the pools Bullet's memory comes from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

#include "contact_probe.h"
#include "engine/physics/bullet_memory.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

struct Sample {
  Vector3G position;
  QuaternionG rotation;
  bool operator==(const Sample& o) const {
    return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
           rotation.z == o.rotation.z && rotation.w == o.rotation.w;
  }
};
std::ostream& operator<<(std::ostream& os, const Sample& s) {
  return os << "(" << s.position.x << ", " << s.position.y << ", " << s.position.z << ")";
}

// One drop: the car's pose every step, and what the car and the zone heard
// ("kind other @step", steps counted from the drop).
struct Drop {
  std::vector<Sample> poses;
  std::vector<std::string> carHeard, zoneHeard;
};

enum class SwitchOff { Object, BodyComponent };

struct PooledCase {
  const char* name;
  SwitchOff how;
};
std::ostream& operator<<(std::ostream& os, const PooledCase& c) { return os << c.name; }

class PooledBodyTest : public PhysicsFixture, public ::testing::WithParamInterface<PooledCase> {
protected:
  // A pooled car: the body on the root with the chassis, a cabin on a child,
  // a trigger riding on another child.
  GameObject* Car() {
    GameObject* car = Object("Car", Vector3G(0, 3, 0));
    AddBox(car, Vector3G(2, 0.6f, 4));
    AddBox(Object("Cabin", Vector3G(0, 3.6f, -0.5f), car), Vector3G(1.6f, 0.6f, 2));
    AddBox(Object("Sensor", Vector3G(0, 3, 2.5f), car), Vector3G(2, 1, 1), true);
    car->AddComponent<Rigidbody>()->SetMass(900);
    car->AddComponent<ContactProbe>();
    return car;
  }
  // Something else that comes and goes, with other parts and settings, so
  // the car's Bullet objects come back from another body's.
  GameObject* Lift() {
    GameObject* lift = Object("Lift", Vector3G(60, 5, 0));
    for (int i = 0; i < 3; ++i) AddBox(Object("Step", Vector3G(60, 5.0f + i, 0), lift), Vector3G(3, 0.5f, 3));
    auto* rb = lift->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb->SetMass(50);
    return lift;
  }
  void Switch(GameObject* o, bool on) {
    if (GetParam().how == SwitchOff::Object) {
      o->SetActive(on);
    } else {
      o->GetComponent<Rigidbody>()->SetEnabled(on);
    }
  }
  static void Heard(const ContactProbe* probe, size_t from, uint64_t start, std::vector<std::string>& out) {
    for (size_t i = from; i < probe->events.size(); ++i) {
      const ContactProbe::Event& e = probe->events[i];
      out.push_back(e.kind + " " + e.other + " @" + std::to_string(e.step - start));
    }
  }
  // Puts the car back at the start, switches it on with a tumble and
  // follows it for two seconds.
  Drop DropCar(GameObject* car, GameObject* zone) {
    car->transform().SetPositionAndRotation(Vector3G(0, 3, 0), QuaternionG::Euler(10, 0, 20));
    Switch(car, true);
    Rigidbody* rb = Body(car);
    rb->SetVelocity(Vector3G(0.5f, 0, 3));
    rb->SetAngularVelocity(Vector3G(1, 0.5f, -2));
    const auto* carProbe = car->GetComponent<ContactProbe>();
    const auto* zoneProbe = zone->GetComponent<ContactProbe>();
    const size_t carFrom = carProbe->events.size(), zoneFrom = zoneProbe->events.size();
    const uint64_t start = world().stepCount();
    Drop d;
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      d.poses.push_back({car->transform().position(), car->transform().rotation()});
    }
    Heard(carProbe, carFrom, start, d.carHeard);
    Heard(zoneProbe, zoneFrom, start, d.zoneHeard);
    return d;
  }
};

TEST_P(PooledBodyTest, ACarSwitchedOffAndOnCollidesAsTheFirstTime) {
  Ground();
  GameObject* zone = Object("Zone", Vector3G(0, 0.5f, 3));
  AddBox(zone, Vector3G(4, 1, 3), true);
  zone->AddComponent<ContactProbe>();
  GameObject* lift = Lift();
  GameObject* car = Car();
  Switch(car, false);
  Frames(1);

  const Drop first = DropCar(car, zone);
  ASSERT_GT(first.poses.back().position.z, 1.0f);  // it moved on through the zone
  ASSERT_FALSE(first.carHeard.empty());
  ASSERT_FALSE(first.zoneHeard.empty());

  for (int round = 0; round < 3; ++round) {
    // Off in one order and on in the other: the car takes the lift's
    // leftovers, the lift the car's.
    Switch(car, false);
    Switch(lift, false);
    Frames(2);
    Switch(lift, true);
    Frames(1);
    const Drop again = DropCar(car, zone);
    EXPECT_EQ(again.poses, first.poses) << "round " << round;
    EXPECT_EQ(again.carHeard, first.carHeard) << "round " << round;
    EXPECT_EQ(again.zoneHeard, first.zoneHeard) << "round " << round;
  }
  EXPECT_TRUE(Body(lift)->isKinematic());
  EXPECT_EQ(lift->transform().position(), Vector3G(60, 5, 0));  // kinematic and frozen as set
}

INSTANTIATE_TEST_SUITE_P(Pooled, PooledBodyTest,
                         ::testing::Values(PooledCase{"ObjectSwitchedOff", SwitchOff::Object},
                                           PooledCase{"BodyComponentDisabled", SwitchOff::BodyComponent}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BulletMemoryTest, BlocksComeBackToTheirClassAndOthersPassThrough) {
  using engine::detail::BulletMemoryAlloc;
  using engine::detail::BulletMemoryFree;
  // Blocks of every class are apart, aligned for Bullet's vectors, and a
  // freed one serves the next request of its class without a new chunk.
  std::vector<void*> blocks;
  std::set<char*> starts;
  for (size_t size : {1u, 32u, 33u, 100u, 700u, 4096u}) {
    for (int i = 0; i < 50; ++i) {
      void* b = BulletMemoryAlloc(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
      std::memset(b, 0xAB, size);
      blocks.push_back(b);
      starts.insert(static_cast<char*>(b));
    }
  }
  EXPECT_EQ(starts.size(), blocks.size());
  void* reused = blocks[170];  // a 100-byte one
  BulletMemoryFree(reused);
  EXPECT_EQ(BulletMemoryAlloc(128), reused);
  // Coming and going at a steady peak takes no more chunks.
  size_t chunks = 0;
  for (int round = 0; round < 100; ++round) {
    for (void* b : blocks) BulletMemoryFree(b);
    for (void*& b : blocks) b = BulletMemoryAlloc(700);
    if (round == 0) chunks = engine::detail::BulletMemoryChunks();
  }
  EXPECT_EQ(engine::detail::BulletMemoryChunks(), chunks);
  for (void* b : blocks) BulletMemoryFree(b);

  // Large blocks, and blocks from before the pools, are malloc's.
  void* large = BulletMemoryAlloc(1 << 20);
  std::memset(large, 1, 1 << 20);
  BulletMemoryFree(large);
  BulletMemoryFree(std::malloc(64));
  BulletMemoryFree(nullptr);
  EXPECT_EQ(engine::detail::BulletMemoryChunks(), chunks);
}

}  // namespace
