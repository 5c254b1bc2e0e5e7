// The truck looks: their object trees, templates, paint variants, headlights
// and wheel visuals that follow the ray-cast wheels.

#include <cmath>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/template_ref.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle_fixture.h"

using engine::GameObject;

namespace {

using TruckBuilderTest = VehicleFixture;

// The tests that cover every look loop over this list, so a new style is checked only once it is
// added here.
constexpr TruckStyle kStyles[] = {TruckStyle::Delivery, TruckStyle::Bus, TruckStyle::Pickup, TruckStyle::Fire};

// What every look has, from code and from its template alike.
void ExpectDrivableTree(GameObject* t, TruckStyle style) {
  ASSERT_NE(t, nullptr);
  // The root carries the template's name even when the truck was built from code, so both ways can
  // share this check.
  EXPECT_EQ(t->name(), TruckBuilder::TemplateName(style));
  for (const char* part : {"Body", "Cabin", "Windows", "Headlights", "EnterPoint", "ExitPoint"}) {
    EXPECT_NE(t->Find(part), nullptr) << part;
  }
  for (const char* part : {"Body", "Cabin", "Windows"}) {
    auto* r = t->Find(part)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr) << part;
    ASSERT_NE(r->mesh(), nullptr) << part;
    // A plain box already has 12 triangles, so this only rules out empty or nearly empty meshes.
    EXPECT_GT(r->mesh()->triangleCount(), 10u) << part;
    // Validate returns a description of the problem, and an empty one means that the mesh is
    // sound.
    EXPECT_TRUE(r->mesh()->Validate().empty()) << part << ": " << r->mesh()->Validate();
  }
  auto* rb = t->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_NEAR(rb->mass(), TruckBuilder::Spec(style).mass, 1e-3f);
  EXPECT_NE(t->GetComponent<engine::BoxCollider>(), nullptr);
  auto* d = t->GetComponent<engine::VehicleController>();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->wheels.size(), 4u);
  for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
    GameObject* w = t->Find(name);
    ASSERT_NE(w, nullptr) << name;
    bool used = false;
    // Compares object identity and accepts any position in the list, so this check does not fix
    // the order of the wheels.
    for (const engine::VehicleWheel& wheel : d->wheels) used = used || wheel.visual.get() == w;
    EXPECT_TRUE(used) << name << " is driven by a ray-cast wheel";
  }
  const bool fire = style == TruckStyle::Fire;
  // Comparing with the flag tests both directions: the fire truck must have these parts and the
  // other looks must not.
  EXPECT_EQ(t->Find("LadderBase") != nullptr, fire);
  EXPECT_EQ(t->Find("BasketPoint") != nullptr, fire);
  EXPECT_EQ(t->Find("LightBar") != nullptr, fire);
}

TEST_F(TruckBuilderTest, EveryLookBuildsADrivableTree) {
  for (TruckStyle style : kStyles) {
    SCOPED_TRACE(TruckBuilder::StyleName(style));
    GameObject* t = Truck(style);
    ExpectDrivableTree(t, style);
    // The points sit where the look says: the ladder base on the roof, the
    // basket point behind the body.
    if (style == TruckStyle::Fire) {
      const TruckSpec& spec = TruckBuilder::Spec(style);
      // The roof is the top of the collider box: a centre at 1.5 with a height of 2 would give
      // 2.5.
      const float roof = spec.colliderCenter.y + spec.colliderSize.y * 0.5f;
      EXPECT_GE(t->Find("LadderBase")->transform().localPosition().y, roof);
      // Forward is +z, so behind the body means a z below minus half the collider's length.
      EXPECT_LT(t->Find("BasketPoint")->transform().localPosition().z, -spec.colliderSize.z * 0.5f);
    }
    auto* d = Drive(t);
    // Turns off input from the actions, so the full throttle set next stays in force for the three
    // seconds.
    d->inputFromActions = false;
    d->SetInput(0, 1, 0);
    Seconds(3.0);
    EXPECT_GT(d->speedKmh(), 15.0f);
    EXPECT_EQ(d->wheelsOnGround(), 4);
    // Truck builds at the origin each time, so this one has to be gone before the next look is
    // built there.
    engine().Destroy(t);
    Frames();
  }
}

TEST_F(TruckBuilderTest, TemplatesBuildTheSameTrucks) {
  for (TruckStyle style : kStyles) {
    SCOPED_TRACE(TruckBuilder::TemplateName(style));
    // Opened before the template is instantiated, so errors logged while the tree is being built
    // are counted.
    engine::LogCapture cap;
    GameObject* t = engine().Instantiate(engine::TemplateRef(TruckBuilder::TemplateName(style)),
                                         Vector3G(0, 0, 0), QuaternionG::identity);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
    ExpectDrivableTree(t, style);
    auto* look = t->GetComponent<TruckLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->style, style);
    ASSERT_NE(look->paint(), nullptr);
    // A template names no colour here, so it has to come out in variant 0.
    EXPECT_EQ(look->paint()->color, TruckBuilder::PaintColor(style, 0));
    Seconds(1.0);
    EXPECT_EQ(Drive(t)->wheelsOnGround(), 4);
    engine().Destroy(t);
    Frames();
  }
}

TEST_F(TruckBuilderTest, ColourVariantsDifferAndWrap) {
  for (TruckStyle style : kStyles) {
    SCOPED_TRACE(TruckBuilder::StyleName(style));
    const int n = TruckBuilder::ColorCount(style);
    ASSERT_GE(n, 3);
    std::set<unsigned> seen;
    for (int i = 0; i < n; ++i) {
      const engine::Color c = TruckBuilder::PaintColor(style, i);
      // A set needs values it can order, so the colour is packed into one number with eight bits
      // per channel. The casts cut off fractions, so two colours that differ by less than one step
      // count as the same and fail the size check.
      seen.insert(static_cast<unsigned>(c.r * 255) << 16 | static_cast<unsigned>(c.g * 255) << 8 |
                  static_cast<unsigned>(c.b * 255));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
    // An index past the end goes round: with four colours, index 5 is variant 1. The negative
    // index has to give variant 0 whatever the number of colours is.
    EXPECT_EQ(TruckBuilder::PaintColor(style, n + 1), TruckBuilder::PaintColor(style, 1));
    EXPECT_EQ(TruckBuilder::PaintColor(style, -4), TruckBuilder::PaintColor(style, 0));
  }
  // Each truck has its own paint: repainting one leaves the other.
  GameObject* a = TruckBuilder::Build(engine(), TruckStyle::Pickup, 1);
  GameObject* b = TruckBuilder::Build(engine(), TruckStyle::Pickup, 1);
  auto* lookA = a->GetComponent<TruckLook>();
  // Both trucks were built with variant 1, so a material shared between them would change the
  // second one here too.
  lookA->SetColorIndex(3);
  EXPECT_EQ(lookA->paint()->color, TruckBuilder::PaintColor(TruckStyle::Pickup, 3));
  EXPECT_EQ(b->GetComponent<TruckLook>()->paint()->color, TruckBuilder::PaintColor(TruckStyle::Pickup, 1));
  // Compares pointers and not colours, because an equal but separate material would miss a later
  // repaint.
  EXPECT_EQ(a->Find("Cabin")->GetComponent<engine::MeshRenderer>()->sharedMaterials()[0].get(), lookA->paint())
      << "body and cabin share the paint";
}

TEST_F(TruckBuilderTest, HeadlightsSwitchTwoForwardSpotLights) {
  GameObject* t = Truck(TruckStyle::Fire);
  auto* look = t->GetComponent<TruckLook>();
  EXPECT_FALSE(look->headlightsOn());
  // Counts the spot lights that are really on and checks the aim of each as it goes. Lights that
  // are off are skipped, so the aim is tested only once the headlights are switched on.
  auto liveSpots = [t] {
    std::vector<engine::Light*> lights;
    t->GetComponentsInChildren(lights);
    int n = 0;
    for (engine::Light* l : lights) {
      if (l->type != engine::LightType::Spot || !l->isActiveAndEnabled()) continue;
      ++n;
      // A dot product above 0.95 allows about 18 degrees between the beam and the truck's heading.
      EXPECT_GT(Vector3G::Dot(l->transform().forward(), t->transform().forward()), 0.95f) << "shines ahead";
      EXPECT_LT(l->transform().forward().y, 0.0f) << "dipped";
    }
    return n;
  };
  EXPECT_EQ(liveSpots(), 0);
  look->SetHeadlights(true);
  EXPECT_TRUE(look->headlightsOn());
  EXPECT_EQ(liveSpots(), 2);
  // The game may show and hide the group itself.
  t->Find("Headlights")->SetActive(false);
  // The group was hidden without going through SetHeadlights, so the answer has to follow the
  // group's real state and not a flag remembered from the last call.
  EXPECT_FALSE(look->headlightsOn());
  EXPECT_EQ(liveSpots(), 0);
}

// The visuals sit at the hubs, turn with the steering and spin as they roll.
TEST_F(TruckBuilderTest, WheelVisualsSteerAndSpin) {
  GameObject* t = Truck();
  auto* d = Drive(t);
  d->inputFromActions = false;
  d->SetInput(-1.0f, 0.5f, 0.0f);
  Seconds(0.5);
  GameObject* front = t->Find("Wheel_FL");
  GameObject* rear = t->Find("Wheel_RL");
  // The local rotation leaves out the truck's own heading, which is changing as well while it
  // turns.
  const Vector3G frontHeading = front->transform().localRotation() * Vector3G::forward;
  EXPECT_LT(frontHeading.x, -0.2f) << "turned left";
  // Spinning goes round the axle and leaves its direction alone, so only steering could give it a
  // z part.
  const Vector3G rearAxle = rear->transform().localRotation() * Vector3G::right;
  EXPECT_NEAR(rearAxle.z, 0.0f, 1e-3f) << "rear wheels do not steer";
  // Rolling forward the top of the wheel moves forward.
  const Vector3G topBefore = rear->transform().localRotation() * Vector3G::up;
  Frames();
  const Vector3G topAfter = rear->transform().localRotation() * Vector3G::up;
  // For a wheel that rolls forward by a small angle a, up becomes (0, cos a, sin a), and the cross
  // product's x is sin a, which is positive. Rolling backwards would make it negative. The sign is
  // reliable while the wheel makes less than half a turn per frame.
  EXPECT_GT(Vector3G::Cross(topBefore, topAfter).x, 1e-4f);
  // Hubs one radius above the ground.
  for (const engine::VehicleWheel& w : d->wheels) {
    // The ground's top is y = 0, so a hub's height equals the wheel's radius, give or take the
    // movement of the springs.
    EXPECT_NEAR(w.visual.get()->transform().position().y, w.radius, 0.08f);
  }
}

// A template's own VehicleController keeps its driving numbers; the look
// only adds the wheels.
TEST_F(TruckBuilderTest, OwnComponentsOnTheRootAreKept) {
  GameObject* t = engine().CreateObject("Custom");
  // The object stays inactive while it is put together, so mass, engine force and style are all
  // set before the components come to life.
  t->SetActive(false);
  auto* rb = t->AddComponent<engine::Rigidbody>();
  rb->SetMass(1234.0f);
  auto* d = t->AddComponent<engine::VehicleController>();
  d->engineForce = 4321.0f;
  auto* look = t->AddComponent<TruckLook>();
  look->style = TruckStyle::Bus;
  t->SetActive(true);
  // No frame is run after the activation, so the wheels and their visuals must be in place as soon
  // as SetActive returns.
  EXPECT_EQ(rb->mass(), 1234.0f);
  EXPECT_EQ(d->engineForce, 4321.0f);
  EXPECT_EQ(d->wheels[0].visual.get(), t->Find("Wheel_FL"));
  // The radius comes from the bus numbers, which shows that the style set before activation was
  // the one used.
  EXPECT_NEAR(d->wheels[0].radius, TruckBuilder::Spec(TruckStyle::Bus).wheelRadius, 1e-6f);
}

}  // namespace
