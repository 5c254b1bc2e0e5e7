// The code-built people and their rig: parts in pivots for every look, the
// templates, the walk cycle (swinging while walking, at rest while still or
// riding a basket, walking when led along by other code) and the hose pose.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "character/character_fixture.h"
#include "engine/core/template_ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

using engine::InputActions;

namespace {


// How far a pivot is turned from where it started, degrees.
float TurnOf(const engine::GameObject* o, const QuaternionG& rest) {
  const QuaternionG q = o->transform().localRotation();
  // q and -q stand for the same rotation, so the sign of the dot product is dropped; a limb at
  // rest could otherwise read as turned by 360 degrees.
  const float d = std::abs(q.x * rest.x + q.y * rest.y + q.z * rest.z + q.w * rest.w);
  // The dot product is the cosine of half the angle between the two: 0.9659 gives acos 15 degrees,
  // doubled to 30. Rounding can push it just above 1, where acos returns NaN, hence the clamp.
  return 2.0f * std::acos(std::min(d, 1.0f)) * 57.29578f;
}

struct Swings {
  float leg = 0, arm = 0;
};

// Adds a peak reader to the shared fixture. The rest rotations handed to it must be read before
// the limbs move, since every angle is measured against them.
class RigTest : public CharacterFixture {
protected:
  // The largest turn of the left leg and arm seen over `frames`.
  Swings Watch(const PersonParts& parts, const QuaternionG& legRest, const QuaternionG& armRest, int frames) {
    Swings s;
    for (int i = 0; i < frames; ++i) {
      // Samples after each single frame, because a swinging limb keeps passing through its rest
      // angle and one reading at the end could land there.
      Frames(1);
      s.leg = std::max(s.leg, TurnOf(parts.leftLeg.get(), legRest));
      s.arm = std::max(s.arm, TurnOf(parts.leftArm.get(), armRest));
    }
    return s;
  }
};

TEST_F(RigTest, EveryLookIsAPersonInPivotsStandingOnItsFeet) {
  // Packed colours, one entry per distinct value. Looks that share a torso colour merge, so the
  // final check asks for at least 8 and not for one per look.
  std::set<uint32_t> topColours;
  for (auto style : {PersonStyle::FireFighter, PersonStyle::Passenger, PersonStyle::Pilot}) {
    for (int i = 0; i < CharacterBuilder::VariantCount(style); ++i) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(style) << "/" << i);
      engine::GameObject* p = CharacterBuilder::Create(engine(), "P", style, i);
      const PersonParts parts = CharacterBuilder::FindParts(p);
      ASSERT_TRUE(parts.complete());
      // The nozzle is the optional part: fire-fighters must have it and the other two styles must
      // not, while complete() has to hold for all three.
      EXPECT_EQ(static_cast<bool>(parts.nozzle), style == PersonStyle::FireFighter);
      // Limbs hang from shoulder and hip pivots, so turning a pivot swings them.
      EXPECT_NEAR(parts.leftLeg->transform().localPosition().y, CharacterBuilder::kHipHeight, 0.05f);
      EXPECT_NEAR(parts.rightArm->transform().localPosition().y, CharacterBuilder::kShoulderHeight, 0.05f);
      // The whole figure spans the ground to about head height.
      float low = 1e9f, high = -1e9f;
      // low and high start at opposite extremes, so the first part replaces both. The nozzle is
      // not in the list and cannot stretch the measured height.
      for (const auto& part : {parts.model, parts.head, parts.leftArm, parts.rightArm, parts.leftLeg, parts.rightLeg}) {
        const BoundsG b = part->GetComponent<engine::MeshRenderer>()->bounds();
        low = std::min(low, b.min.y);
        high = std::max(high, b.max.y);
      }
      EXPECT_NEAR(low, p->transform().position().y, 0.02f);
      EXPECT_GT(high - low, 1.8f);
      EXPECT_LT(high - low, 2.0f);
      EXPECT_NE(p->GetComponent<engine::Rigidbody>(), nullptr);
      EXPECT_NE(p->GetComponent<engine::CapsuleCollider>(), nullptr);
      EXPECT_NE(p->GetComponent<engine::Animator>(), nullptr);
      EXPECT_NE(p->GetComponent<ProceduralCharacterRig>(), nullptr);
      EXPECT_NE(p->GetComponent<engine::ThirdPersonController>(), nullptr);
      // Variants differ: the colour of the torso mesh's first vertex.
      const auto& mesh = parts.model->GetComponent<engine::MeshRenderer>()->mesh();
      const engine::Color c = mesh->colors[0];
      // Eight bits per channel with red highest: (1, 0.5, 0) becomes 255, 127, 0 and packs to
      // 0xFF7F00, the fraction of 127.5 being cut off.
      topColours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                        static_cast<uint32_t>(c.b * 255));
      engine().Destroy(p);
    }
  }
  EXPECT_GE(topColours.size(), 8u);
}

// Goes through Instantiate by template name instead of calling the builder, and looks for the
// parts before a frame has run, so they have to exist when Instantiate returns.
TEST_F(RigTest, TemplatesBuildTheirPartsAtCreation) {
  struct Case {
    const char* name;
    PersonStyle style;
    bool controller, nozzle;
  };
  for (const Case& c : {Case{"Person_FireFighter", PersonStyle::FireFighter, true, true},
                        Case{"Person_Passenger", PersonStyle::Passenger, false, false},
                        Case{"Person_Pilot", PersonStyle::Pilot, true, false}}) {
    SCOPED_TRACE(c.name);
    // Has to exist before Instantiate, as errors logged while the template is being built are what
    // the check below is after.
    engine::LogCapture log;
    engine::GameObject* p = engine().Instantiate(engine::TemplateRef(c.name), Vector3G(1, 0, 2), QuaternionG::identity);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    const PersonParts parts = CharacterBuilder::FindParts(p);
    EXPECT_TRUE(parts.complete());
    EXPECT_EQ(static_cast<bool>(parts.nozzle), c.nozzle);
    EXPECT_EQ(p->GetComponent<PersonLook>()->style, c.style);
    EXPECT_EQ(p->GetComponent<engine::ThirdPersonController>() != nullptr, c.controller);
    const auto* capsule = p->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), CharacterBuilder::kHeight);
    Seconds(0.5);
    EXPECT_NEAR(p->transform().position().y, 0.0f, 0.03f) << "stands on the ground";
    // The y of the up vector is the cosine of the tilt, so 1e-4 allows a lean of about 0.8
    // degrees.
    EXPECT_NEAR(p->transform().up().y, 1.0f, 1e-4f) << "upright";
    engine().Destroy(p);
  }
}

TEST_F(RigTest, LimbsSwingWhileWalkingAndRestWhileStill) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  const PersonParts parts = CharacterBuilder::FindParts(c->gameObject());
  // Read before any input is held: this is the zero from which both the still and the walking
  // peaks are measured.
  const QuaternionG legRest = parts.leftLeg->transform().localRotation();
  const QuaternionG armRest = parts.leftArm->transform().localRotation();
  auto* rig = c->GetComponent<ProceduralCharacterRig>();

  Swings still = Watch(parts, legRest, armRest, 50);
  EXPECT_LT(still.leg, 0.01f);
  EXPECT_LT(still.arm, 0.01f);

  InputActions::Hold("MoveY", 1);
  Seconds(0.5);
  Swings walking = Watch(parts, legRest, armRest, 50);
  EXPECT_GT(walking.leg, 20.0f);
  EXPECT_GT(walking.arm, 15.0f);
  EXPECT_LE(walking.leg, rig->legSwing + 0.5f);
  EXPECT_NEAR(c->GetComponent<engine::Animator>()->GetFloat("Speed"), c->runSpeed, 0.1f);
  // Legs move against each other.
  const float left = parts.leftLeg->transform().localRotation().x;
  // For a turn about x, the quaternion's x is the sine of half the angle: 20 degrees gives 0.17
  // and -20 gives -0.17. Legs on opposite sides therefore give a product below zero; zero itself
  // is allowed for the moment they pass.
  const float right = parts.rightLeg->transform().localRotation().x;
  EXPECT_LE(left * right, 0.0f);

  InputActions::Release("MoveY");
  Seconds(1.0);
  still = Watch(parts, legRest, armRest, 25);
  EXPECT_LT(still.leg, 0.5f);
  EXPECT_LT(still.arm, 0.5f);
  // Compared exactly, so the rig has to settle on zero and not just fade towards it, while the
  // angles above get half a degree of slack.
  EXPECT_EQ(rig->swing(), 0.0f);
}

TEST_F(RigTest, RidingAKinematicBasketIsNotWalkingButBeingLedAlongIs) {
  engine::ThirdPersonController* c = Person();
  const PersonParts parts = CharacterBuilder::FindParts(c->gameObject());
  const QuaternionG legRest = parts.leftLeg->transform().localRotation();
  engine::GameObject* basket = Box("Basket", Vector3G(0, 0.5f, 0), Vector3G(2, 0.2f, 2), true);
  // Frozen before it is parented, so that physics no longer drives the body once the basket
  // carries it.
  c->body()->SetIsKinematic(true);
  c->gameObject()->SetParent(basket);
  Swings s;
  for (int i = 0; i < 60; ++i) {
    // Each 0.02 s frame moves the basket 0.05 m along x and 0.03 m up, which is 2.5 m/s and 1.5
    // m/s. The rider's world position changes just as fast, so world movement alone must not count
    // as walking.
    basket->transform().SetPosition(Vector3G(0.05f * static_cast<float>(i), 0.5f + 0.03f * static_cast<float>(i), 0));
    Frames(1);
    s.leg = std::max(s.leg, TurnOf(parts.leftLeg.get(), legRest));
  }
  EXPECT_LT(s.leg, 0.01f) << "2.5 m/s on the ladder without a step";

  // A passenger led along by other code (a path follower moves its object)
  // walks at that speed.
  engine::GameObject* pass = CharacterBuilder::Create(engine(), "Passenger", PersonStyle::Passenger, 2,
                                                              nullptr, {.controller = false});
  // Kinematic, so gravity does not work against the positions written each frame.
  pass->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  const PersonParts pp = CharacterBuilder::FindParts(pass);
  const QuaternionG rest = pp.leftLeg->transform().localRotation();
  float most = 0;
  for (int i = 0; i < 100; ++i) {
    pass->transform().SetPosition(Vector3G(5, 0, 0.03f * static_cast<float>(i)));  // 1.5 m/s
    Frames(1);
    // The first 41 frames are left out while the walk builds up; the other 59 cover more than a
    // second of it.
    if (i > 40) most = std::max(most, TurnOf(pp.leftLeg.get(), rest));
  }
  EXPECT_GT(most, 10.0f);
  EXPECT_NEAR(pass->GetComponent<ProceduralCharacterRig>()->groundSpeed(), 1.5f, 0.05f);

  // Put somewhere else in one go: a placement, not a stride.
  pass->transform().SetPosition(Vector3G(40, 0, 40));
  // From about (5, 0, 3) this is a jump of some 51 m in one frame, over 2500 m/s if it were taken
  // as walking. The speed read afterwards must stay at or below the earlier 1.5, give or take 0.1.
  Frames(1);
  EXPECT_LT(pass->GetComponent<ProceduralCharacterRig>()->groundSpeed(), 1.6f);
}

TEST_F(RigTest, FireStartRaisesTheArmsWithTheNozzleAndFiringKicks) {
  engine::ThirdPersonController* c = Person();
  auto* anim = c->GetComponent<engine::Animator>();
  auto* rig = c->GetComponent<ProceduralCharacterRig>();
  const PersonParts parts = CharacterBuilder::FindParts(c->gameObject());
  EXPECT_FALSE(parts.nozzle->activeSelf());
  // An arm hangs down at rest.
  EXPECT_LT(parts.rightArm->transform().TransformDirection(Vector3G(0, -1, 0)).y, -0.99f);

  anim->SetBool("FireStart", true);
  Seconds(1.0);
  EXPECT_NEAR(rig->hose(), 1.0f, 1e-3f);
  EXPECT_TRUE(parts.nozzle->activeSelf());
  // Both arms point forward, about level; the nozzle points where it faces.
  for (const auto& arm : {parts.leftArm, parts.rightArm}) {
    // An arm runs down its pivot's own -y, so turning that direction into world space tells where
    // the arm points.
    const Vector3G along = arm->transform().TransformDirection(Vector3G(0, -1, 0));
    EXPECT_GT(along.z, 0.75f);
    EXPECT_LT(std::abs(along.y), 0.4f);
  }
  const Vector3G hands = (parts.leftArm->transform().TransformPoint(Vector3G(0, -0.56f, 0)) -
                          parts.rightArm->transform().TransformPoint(Vector3G(0, -0.56f, 0)));
  EXPECT_LT(hands.magnitude(), 0.45f) << "the left hand reaches over to the hose";
  EXPECT_GT(parts.nozzle->transform().TransformDirection(Vector3G(0, -1, 0)).z, 0.9f);

  // Firing shakes the arms a little; the pose holds.
  const QuaternionG held = parts.rightArm->transform().localRotation();
  anim->SetBool("Firing", true);
  float most = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    most = std::max(most, TurnOf(parts.rightArm.get(), held));
  }
  EXPECT_GT(most, 0.5f);
  EXPECT_LT(most, 8.0f);

  // Both off: arms down, nozzle away.
  anim->SetBool("Firing", false);
  anim->SetBool("FireStart", false);
  Seconds(1.5);
  EXPECT_LT(rig->hose(), 0.01f);
  EXPECT_FALSE(parts.nozzle->activeSelf());
  EXPECT_LT(parts.rightArm->transform().TransformDirection(Vector3G(0, -1, 0)).y, -0.98f);
}

TEST_F(RigTest, APausedGameHoldsThePose) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  InputActions::Hold("MoveY", 1);
  Seconds(0.7);
  const PersonParts parts = CharacterBuilder::FindParts(c->gameObject());
  const QuaternionG pose = parts.leftLeg->transform().localRotation();
  engine::Time::SetTimeScale(0);
  Frames(10);
  // The key is still held and the leg was in mid-walk, so an exact match shows that neither input
  // nor the walk cycle moves it while time stands still.
  EXPECT_EQ(parts.leftLeg->transform().localRotation(), pose);
  // The time scale is set through a static call, not on this test's engine, so it is put back to
  // keep the pause out of later tests.
  engine::Time::SetTimeScale(1);
  InputActions::Release("MoveY");
}

}  // namespace
