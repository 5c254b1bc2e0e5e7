// Bodies: falling and resting, the fixed step and time scale, teleports,
// kinematic bodies, infinite mass, axis locks, force modes, drag, explosions,
// scale and determinism.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "contact_probe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "physics_fixture.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, ABoxFallsAndRestsOnTheGround) {
  Ground();
  GameObject* box = Crate("Box", Vector3G(0, 3, 0));
  Frames(1);
  EXPECT_LT(box->transform().position().y, 3.0f);  // the transform follows the body
  // With the first frame this makes 150 steps, or 3 s. The 2.5 m drop takes about 0.7 s, which
  // leaves the rest for settling.
  Frames(149);
  EXPECT_EQ(world().stepCount(), 150u);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(Body(box)->velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(box->transform().up().y, 1.0f, 1e-4f);  // landed flat, no spin
}

TEST_F(RigidbodyTest, TimeScaleZeroRunsNoStepsAndFreezesBodies) {
  GameObject* box = Crate("Box", Vector3G(0, 10, 0));
  Frames(5);
  const uint64_t steps = world().stepCount();
  const Vector3G frozenAt = box->transform().position();
  const Vector3G velocity = Body(box)->velocity();
  // The scale is set through a static call, not on this engine, so the test puts it back to 1
  // before it goes on.
  engine::Time::SetTimeScale(0.0f);
  Frames(20);
  // The step count is the direct check; the unchanged velocity backs it up, since a single step
  // would have added gravity to a falling box.
  EXPECT_EQ(world().stepCount(), steps);
  EXPECT_EQ(box->transform().position(), frozenAt);
  EXPECT_EQ(Body(box)->velocity(), velocity);
  engine::Time::SetTimeScale(1.0f);
  Frames(1);
  // Exactly one step: the 20 frozen frames, 0.4 s of clock time, are not caught up afterwards.
  EXPECT_EQ(world().stepCount(), steps + 1);
  EXPECT_LT(box->transform().position().y, frozenAt.y);
  EXPECT_LT(Body(box)->velocity().y, velocity.y);  // resumes from the same motion
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject* box = Crate("Box", Vector3G(0, 0, 0), false);
  Body(box)->SetVelocity(Vector3G(1, 0, 0));
  // Gives the box a step of real motion before the write. It reaches x = 0.02, and that offset
  // must not survive the teleport.
  Frames(1);
  box->transform().SetPosition(Vector3G(10, 5, 0));
  box->transform().SetRotation(QuaternionG::Euler(0, 90, 0));
  // Queries see the write before any step.
  engine::RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vector3G(10, 5, -5), Vector3G(0, 0, 1), 10.0f, hit));
  EXPECT_EQ(hit.gameObject, box);
  Frames(1);
  // 10 plus one step at 1 m/s, 0.02 m. The velocity is in world space, so the 90 degree turn does
  // not redirect it.
  EXPECT_NEAR(box->transform().position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(box->transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(box->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(Body(box)->velocity().x, 1.0f, 1e-5f);

  // Through the body's own accessor it is the same teleport, and a writer
  // who wants a dead stop zeroes the velocity.
  Body(box)->SetPosition(Vector3G(-3, 1, 2));
  // Needed for the last check: SetPosition alone would keep the 1 m/s, and three steps would carry
  // the box 0.06 m away.
  Body(box)->SetVelocity(Vector3G());
  EXPECT_EQ(Body(box)->position(), Vector3G(-3, 1, 2));
  Frames(3);
  EXPECT_NEAR(Vector3G::Distance(box->transform().position(), Vector3G(-3, 1, 2)), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicChildFollowsItsParentAndPushesDynamicBodies) {
  GameObject* ladder = Object("Ladder", Vector3G(0, 0, 0));
  GameObject* cabin = Object("Cabin", Vector3G(0, 1, 0), ladder);
  AddBox(cabin, Vector3G(2, 0.2f, 2));
  Rigidbody* rb = cabin->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // The cabin is 0.2 m thick around y = 1, so its top is at 1.1 and a unit crate rests at 1.6.
  // Starting at 1.7 leaves a 0.1 m drop.
  GameObject* crate = Crate("Crate", Vector3G(0, 1.7f, 0));
  Frames(30);  // the crate settles on the cabin; the cabin ignores gravity and the load
  EXPECT_NEAR(cabin->transform().position().y, 1.0f, 1e-6f);
  EXPECT_NEAR(crate->transform().position().y, 1.6f, 0.01f);

  // Raising the parent raises the kinematic body with it, teleport-style: no
  // velocity of its own.
  for (int i = 0; i < 50; ++i) {
    // The parent moves, not the cabin, so the body has to follow a transform change it inherits.
    // Fifty moves of 0.02 m raise the cabin from 1 to 2.
    ladder->transform().Translate(Vector3G(0, 0.02f, 0), engine::Space::World);
    Frames(1);
  }
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-5f);
  EXPECT_EQ(rb->velocity(), Vector3G());
  // Reads Bullet's own transform, to show that the simulated body went along and not just the
  // component's view of it.
  const btVector3 bodyAt = rb->bulletBody()->getWorldTransform().getOrigin();
  EXPECT_NEAR(bodyAt.y(), 2.0f, 1e-5f);
  // Carried up. Teleports give the cabin no velocity, so the solver only
  // pushes the crate out of the overlap and it rides a little sunk in.
  EXPECT_GT(crate->transform().position().y, 2.5f);
  // The cabin's top is now at 2.1, so a crate resting cleanly would be at 2.6. The two bounds
  // allow it to sink by up to 0.1 m but not to be thrown upward.
  EXPECT_LT(crate->transform().position().y, 2.61f);
}

TEST_F(RigidbodyTest, KinematicMovePositionMovesThereInOneStepWithAVelocity) {
  GameObject* pusher = Object("Pusher", Vector3G(0, 0, 0));
  AddBox(pusher);
  Rigidbody* rb = pusher->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // Only records a target. The next step carries the body there and derives the velocity from the
  // distance, unlike a transform write, which teleports it without one.
  rb->MovePosition(Vector3G(0.1f, 0, 0));
  EXPECT_EQ(pusher->transform().position(), Vector3G());  // not before the step
  Frames(1);
  EXPECT_NEAR(pusher->transform().position().x, 0.1f, 1e-6f);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);  // 0.1 m in 0.02 s
  Frames(1);
  // No new target was given for this step, so the velocity of the previous move does not linger.
  EXPECT_EQ(rb->velocity(), Vector3G());

  // Its trigger sensor moves with it within the step: the zone it moves
  // into reports on that very step.
  GameObject* sensor = Object("Sensor", Vector3G(0.1f, 0, 0), pusher);
  AddBox(sensor, Vector3G(1, 1, 1), true);
  GameObject* zone = Object("Zone", Vector3G(5, 0, 0));
  AddBox(zone, Vector3G(1, 1, 1), true);
  auto* probe = zone->AddComponent<ContactProbe>();
  // Lets the sensor and the zone enter the world while still apart: the sensor ends at x = 0.6 and
  // the zone starts at 4.5. Without this frame the enter events could not be tied to the move.
  Frames(1);
  rb->MovePosition(Vector3G(5, 0, 0));
  Frames(1);
  // Both colliders under the body report, the pusher's solid box and the sensor, even though the
  // sensor and the zone are both triggers. No "stay" follows because just one step has run since
  // the move.
  EXPECT_EQ(probe->Trace(), "enter Pusher, enter Sensor");
}

TEST_F(RigidbodyTest, KinematicSwitchFreezesAndReleases) {
  GameObject* box = Crate("Box", Vector3G(0, 10, 0));
  Frames(10);
  Body(box)->SetIsKinematic(true);
  // Taken after the switch, so the comparison below covers the kinematic frames alone. The box had
  // been falling for 10 steps, and that motion must stop at once.
  const float y = box->transform().position().y;
  Frames(10);
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(Body(box)->velocity(), Vector3G());
  Body(box)->SetIsKinematic(false);
  Frames(10);
  // The switch to kinematic wiped the velocity, so the box falls from rest: about 0.2 m in 0.2 s,
  // comfortably past the 0.1 m asked for.
  EXPECT_LT(box->transform().position().y, y - 0.1f);
}

TEST_F(RigidbodyTest, AnInfiniteMassBodyIsNotPushedButMovesAtTheVelocitySet) {
  GameObject* wall = Crate("Shield", Vector3G(0, 0, 0), false);
  // Infinity is an accepted mass, not an error value. The body stays dynamic, but contacts and
  // forces cannot change its motion.
  Body(wall)->SetMass(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(Body(wall)->hasInfiniteMass());
  GameObject* ball = Crate("Traffic", Vector3G(3, 0, 0), false);
  Body(ball)->SetMass(1000.0f);
  Body(ball)->SetVelocity(Vector3G(-10, 0, 0));
  // Two unit boxes touch when their centres are 1 m apart. The gap of 2 m closes in 0.2 s, or 10
  // steps, which leaves 20 steps for the impact to play out.
  Frames(30);
  EXPECT_EQ(wall->transform().position(), Vector3G());
  EXPECT_EQ(Body(wall)->velocity(), Vector3G());
  // Contact is at x = 1, so 0.99 allows 1 cm of overlap. Anything lower means the moving box
  // pushed into the shield.
  EXPECT_GT(ball->transform().position().x, 0.99f);  // stopped or bounced, never through
  EXPECT_GE(Body(ball)->velocity().x, -0.01f);

  // Forces and impulses do nothing; mass-independent changes and set
  // velocities do.
  Body(wall)->AddForce(Vector3G(1e6f, 0, 0), ForceMode::Impulse);
  Body(wall)->AddForce(Vector3G(1e6f, 0, 0), ForceMode::Force);
  Frames(1);
  EXPECT_EQ(Body(wall)->velocity(), Vector3G());
  // VelocityChange takes no account of mass, so 2 m/s over 10 steps of 0.02 s gives the 0.4 m
  // checked below.
  Body(wall)->AddForce(Vector3G(0, 0, 2), ForceMode::VelocityChange);
  Frames(10);
  EXPECT_NEAR(wall->transform().position().z, 0.4f, 1e-4f);
  // Arithmetic with an infinite mass can produce NaN, for example infinity times zero.
  EXPECT_FALSE(std::isnan(wall->transform().position().x));
}

struct FreezeCase {
  const char* name;
  friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
  RigidbodyConstraints constraints;
  Vector3G velocity, angularVelocity;
  Vector3G keptVelocity, keptAngular;  // what survives the locks
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, LockedAxesStayPut) {
  const FreezeCase& c = GetParam();
  GameObject* o = Crate("Box", Vector3G(0, 5, 0));
  Rigidbody* rb = Body(o);
  rb->SetConstraints(c.constraints);
  // Angular drag would wear the spin down during the step and blur the effect of the locks.
  rb->SetAngularDrag(0.0f);
  rb->SetVelocity(c.velocity);
  rb->SetAngularVelocity(c.angularVelocity);
  // Vertical speed gained from gravity in the single step: -9.81 * 0.02 = -0.1962, or 0 when y is
  // locked.
  const float g = HasAll(c.constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : -9.81f * 0.02f;
  // Checked before any step, because a lock already removes its component when the velocity is
  // set. y is left for after the step, where gravity and the impulse are added in.
  EXPECT_NEAR(rb->velocity().x, c.keptVelocity.x, 1e-6f);
  EXPECT_NEAR(rb->velocity().z, c.keptVelocity.z, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().x, c.keptAngular.x, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().y, c.keptAngular.y, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().z, c.keptAngular.z, 1e-6f);
  // Pushes and spins through the locked axes change nothing there either.
  rb->AddForce(Vector3G(50, 50, 50), ForceMode::Impulse);
  rb->AddTorque(Vector3G(5, 5, 5), ForceMode::Impulse);
  Frames(1);
  const Vector3G p = o->transform().position();
  const Vector3G w = rb->angularVelocity();
  const auto locked = [&c](RigidbodyConstraints flag) { return HasAll(c.constraints, flag); };
  if (locked(RigidbodyConstraints::FreezePositionX)) {
    // Compared for equality, not nearness: a locked coordinate must not pick up even a rounding
    // error. The body started at (0, 5, 0).
    EXPECT_EQ(p.x, 0.0f);
  }
  if (locked(RigidbodyConstraints::FreezePositionY)) {
    EXPECT_EQ(p.y, 5.0f);
  } else {
    // At the default mass of 1 an impulse of 50 adds 50 m/s. In the case without locks that makes
    // 50 + 2 - 0.1962 = 51.8038.
    EXPECT_NEAR(rb->velocity().y, 50.0f + c.keptVelocity.y + g, 1e-3f);
  }
  if (locked(RigidbodyConstraints::FreezePositionZ)) {
    EXPECT_EQ(p.z, 0.0f);
  }
  if (locked(RigidbodyConstraints::FreezeRotationX)) {
    EXPECT_EQ(w.x, 0.0f);
  }
  if (locked(RigidbodyConstraints::FreezeRotationY)) {
    EXPECT_EQ(w.y, 0.0f);
  }
  if (locked(RigidbodyConstraints::FreezeRotationZ)) {
    EXPECT_EQ(w.z, 0.0f);
  }
  // Needs all three rotation locks. The RotationZ case has one of them, still turns about x and y,
  // and so skips this.
  if (HasAll(c.constraints, RigidbodyConstraints::FreezeRotation)) {
    EXPECT_EQ(o->transform().rotation(), QuaternionG::identity);
  }
}

// YAndRotation shows the flags combining: of velocity (1, 2, 3) the y part goes, leaving (1, 0,
// 3), and all of the spin goes. RotationZ removes just one part of the spin, from (1, 2, 3) to (1,
// 2, 0).
INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(
        FreezeCase{"None", RigidbodyConstraints::None, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        FreezeCase{"Y", RigidbodyConstraints::FreezePositionY, {1, 2, 3}, {0, 0, 0}, {1, 0, 3}, {0, 0, 0}},
        FreezeCase{"YAndRotation",
                   RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation,
                   {1, 2, 3},
                   {1, 2, 3},
                   {1, 0, 3},
                   {0, 0, 0}},
        FreezeCase{"All", RigidbodyConstraints::FreezeAll, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        FreezeCase{"RotationZ", RigidbodyConstraints::FreezeRotationZ, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
  const char* name;
  friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
  ForceMode mode;
  float expectedDeltaV;  // for 10 units along x on a 2 kg body over one 0.02 s step
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeChangesTheVelocityAsDocumented) {
  GameObject* o = Crate("Box", Vector3G(0, 0, 0), false);
  Body(o)->SetMass(2.0f);
  // Called once, ahead of the step, so the two spread-out modes have exactly one step to act in.
  Body(o)->AddForce(Vector3G(10, 0, 0), GetParam().mode);
  Frames(1);
  EXPECT_NEAR(Body(o)->velocity().x, GetParam().expectedDeltaV, 1e-5f);
  Frames(1);  // spread-out modes last one step only
  EXPECT_NEAR(Body(o)->velocity().x, GetParam().expectedDeltaV, 1e-5f);
}

// Force divides by mass and multiplies by time: 10 / 2 * 0.02 = 0.1. Acceleration skips the mass,
// 0.2; Impulse skips the time, 5; VelocityChange skips both, 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueImpulseSpinsByTheInverseInertia) {
  GameObject* o = Crate("Box", Vector3G(0, 0, 0), false);
  Rigidbody* rb = Body(o);
  rb->SetAngularDrag(0.0f);
  // The mass is set before the inertia is read, because the tensor is derived from it and from the
  // box's size.
  rb->SetMass(6.0f);
  // A unit cube of 6 kg: I = m (1 + 1) / 12 = 1 about every axis.
  EXPECT_NEAR(rb->inertiaTensor().y, 1.0f, 1e-5f);
  rb->AddTorque(Vector3G(0, 3, 0), ForceMode::Impulse);
  // No frame has run: both torque modes used here change the spin at once. 3 divided by an inertia
  // of 1 gives 3, and the next call adds 1 on top.
  EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-4f);
  rb->AddTorque(Vector3G(0, 1, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(rb->angularVelocity().y, 4.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEveryStep) {
  GameObject* o = Crate("Box", Vector3G(0, 0, 0), false);
  Body(o)->SetDrag(5.0f);
  Body(o)->SetVelocity(Vector3G(10, 0, 0));
  Frames(1);
  // 10 / 1.1 = 9.0909. Multiplying by 1 - 0.1 would give 9.0, so the tolerance is tight enough to
  // tell the two formulas apart.
  EXPECT_NEAR(Body(o)->velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
  Frames(1);
  EXPECT_NEAR(Body(o)->velocity().x, 10.0f / std::pow(1.0f + 5.0f * 0.02f, 2.0f), 1e-4f);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffPerBodyAndChangedForTheWorld) {
  GameObject* floating = Crate("Floating", Vector3G(0, 0, 0), false);
  GameObject* falling = Crate("Falling", Vector3G(5, 0, 0));
  // Changed after the crates exist, so it has to reach bodies already in the world. The one with
  // gravity off must not pick up the new value either, while the other gains -20 * 0.02 = -0.4
  // m/s.
  world().SetGravity(Vector3G(0, -20, 0));
  Frames(1);
  EXPECT_EQ(Body(floating)->velocity(), Vector3G());
  EXPECT_NEAR(Body(falling)->velocity().y, -20.0f * 0.02f, 1e-5f);
}

// A body position and blast settings with the expected result. A radius of 0 means no falloff.
struct ExplosionCase {
  const char* name;
  friend void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.name; }
  Vector3G bodyAt;
  float radius, upwards;
  Vector3G expected;  // velocity change from a push of 10 at the origin
};

class ExplosionTest : public PhysicsFixture, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushFallsOffLinearlyToZeroAtTheRadius) {
  const ExplosionCase& c = GetParam();
  GameObject* o = Crate("Car", c.bodyAt, false);
  // The velocity is read straight after this call, without a frame, so gravity, drag and contacts
  // have no part in the result.
  Body(o)->AddExplosionForce(10.0f, Vector3G(0, 0, 0), c.radius, c.upwards, ForceMode::VelocityChange);
  const Vector3G v = Body(o)->velocity();
  EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

// The push is 10 * (1 - distance / radius), with the distance taken to the box's centre. Near
// gives 10 * (1 - 1 / 4) = 7.5, where measuring to the face at 0.5 would give 8.75. Upwards gives
// 10 * (1 - 3 / 6) = 5, split by the 45 degree tilt into 3.5355 along x and y. At the centre there
// is no direction to push in, so up is used.
INSTANTIATE_TEST_SUITE_P(Falloff, ExplosionTest,
                         ::testing::Values(ExplosionCase{"Near", {1, 0, 0}, 4, 0, {7.5f, 0, 0}},
                                           ExplosionCase{"Half", {0, 0, -2}, 4, 0, {0, 0, -5}},
                                           ExplosionCase{"AtTheRadius", {4, 0, 0}, 4, 0, {0, 0, 0}},
                                           ExplosionCase{"Beyond", {9, 0, 0}, 4, 0, {0, 0, 0}},
                                           ExplosionCase{"NoRadiusNoFalloff", {100, 0, 0}, 0, 0, {10, 0, 0}},
                                           // Lowering the centre by 3 tilts a push at 3 m to 45 degrees; the
                                           // falloff uses the true distance.
                                           ExplosionCase{"Upwards", {3, 0, 0}, 6, 3, {3.5355339f, 3.5355339f, 0}},
                                           ExplosionCase{"AtTheCentreGoesUp", {0, 0, 0}, 4, 0, {0, 10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ScaleScalesShapesAndIsReReadWhenItChanges) {
  Ground();
  GameObject* big = Object("Big", Vector3G(0, 3, 0));
  big->transform().SetLocalScale(Vector3G(2, 2, 2));
  AddBox(big);
  big->AddComponent<Rigidbody>();
  GameObject* ball = Object("Ball", Vector3G(5, 3, 0));
  ball->transform().SetLocalScale(Vector3G(1, 3, 1));  // the largest axis scales a sphere
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Frames(100);
  // The unit box doubled has a half height of 1, and the ball's radius is 0.5 * 3 = 1.5; both rest
  // at those heights.
  EXPECT_NEAR(big->transform().position().y, 1.0f, 0.01f);
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.01f);
  EXPECT_NEAR(big->GetComponent<engine::BoxCollider>()->bounds().size().x, 2.0f, 1e-4f);

  big->transform().SetLocalScale(Vector3G(4, 4, 4));
  // At scale 4 the box reaches 2 m below its centre. Left at y = 1 it would be buried 1 m deep in
  // the ground, so it is lifted to start 0.5 m above it.
  big->transform().SetPosition(Vector3G(0, 2.5f, 0));
  Frames(60);
  EXPECT_NEAR(big->transform().position().y, 2.0f, 0.01f);
  engine::RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vector3G(0, 10, 0), Vector3G(0, -1, 0), 20.0f, hit));
  // The ray meets the top of the box, 2 m above its centre at 2. This shows that queries use the
  // new size as well as the contacts.
  EXPECT_NEAR(hit.point.y, 4.0f, 0.01f);

  // A parent's scale reaches colliders below, and a capsule scales its
  // height along its axis.
  GameObject* holder = Object("Holder", Vector3G(10, 0, 0));
  holder->transform().SetLocalScale(Vector3G(1, 2, 1));
  // Object sets a world position after parenting, so the pole stays at (10, 0, 0) whatever the
  // holder's scale.
  GameObject* pole = Object("Pole", Vector3G(10, 0, 0), holder);
  auto* capsule = pole->AddComponent<engine::CapsuleCollider>();
  capsule->SetHeight(2.0f);
  EXPECT_NEAR(capsule->bounds().size().y, 4.0f, 1e-4f);
  ASSERT_TRUE(world().Raycast(Vector3G(10, 10, 0), Vector3G(0, -1, 0), 20.0f, hit));
  // The capsule's height of 2 is doubled to 4 around y = 0, so its upper end is at 2.
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBodyWithItsCentreOfMassBetweenThem) {
  Ground();
  GameObject* truck = Object("Truck", Vector3G(0, 2, 0));
  Rigidbody* rb = truck->AddComponent<Rigidbody>();
  // These are world positions. Relative to the truck at (0, 2, 0) the boxes sit at x = 1.5 and x =
  // -0.5, off balance on purpose.
  GameObject* front = Object("Front", Vector3G(1.5f, 2, 0), truck);
  GameObject* back = Object("Back", Vector3G(-0.5f, 2, 0), truck);
  AddBox(front);
  AddBox(back);
  // Two equal boxes put the centre halfway: (1.5 - 0.5) / 2 = 0.5. It is already right before any
  // step, although the colliders came after the body.
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-5f);
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 1e-5f);
  Frames(100);
  // Both boxes carry it: it lands level, with the object where it was put
  // relative to its parts.
  EXPECT_NEAR(truck->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(front->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(back->transform().position().y, 0.5f, 0.01f);
  // The object's origin is 0.5 m from the centre of mass, and the two must not be confused:
  // writing the latter into the transform would shift the truck to x = 0.5.
  EXPECT_NEAR(truck->transform().position().x, 0.0f, 0.01f);
  EXPECT_EQ(front->GetComponent<engine::BoxCollider>()->attachedRigidbody(), rb);

  // A collider moved under the body joins it at the next sync; moved out, it
  // is static again.
  GameObject* spare = Object("Spare", Vector3G(0, 5, 3));
  AddBox(spare);
  spare->SetParent(truck);
  // Reparenting alone is not enough here; the sync is what hands the collider over to its new
  // body, and the one below takes it back.
  world().SyncTransforms();
  EXPECT_EQ(spare->GetComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
  spare->SetParent(nullptr);
  world().SyncTransforms();
  EXPECT_EQ(spare->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);

  // Taking the body away leaves static colliders behind.
  rb->SetEnabled(false);
  // No sync or frame comes between disabling the body and this check, so the colliders are
  // released right away.
  EXPECT_EQ(front->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
  engine::RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vector3G(1.5f, 5, 0), Vector3G(0, -1, 0), 10.0f, hit));
  EXPECT_EQ(hit.gameObject, front);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

// Built by hand instead of on PhysicsFixture, whose SetUp would add the service. The clock is
// declared before the engine that holds a pointer to it, so it is destroyed after it.
TEST(PhysicsWithoutService, ComponentsStayInertAndSayItOnce) {
  engine::LogCapture log;
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  engine::Engine e(config);
  GameObject* o = e.CreateObject("Box");
  o->AddComponent<engine::BoxCollider>();
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  e.CreateObject("Other")->AddComponent<engine::SphereCollider>();
  rb->SetVelocity(Vector3G(1, 0, 0));
  // Unlike the velocity set just before, this impulse leaves no trace: the y component is still 0
  // at the end.
  rb->AddForce(Vector3G(0, 100, 0), ForceMode::Impulse);
  for (int i = 0; i < 5; ++i) {
    clock.Advance(0.02);
    e.Tick();
  }
  // The stored velocity of 1 m/s would have moved the box 0.1 m in five ticks if anything had
  // integrated it.
  EXPECT_EQ(o->transform().position(), Vector3G());
  EXPECT_EQ(rb->velocity(), Vector3G(1, 0, 0));  // kept for when a body exists
  EXPECT_EQ(rb->bulletBody(), nullptr);
  int warnings = 0;
  // The comparison adds 1 for a line that mentions the service and 0 otherwise.
  for (const auto& line : log.lines()) warnings += line.text.find("PhysicsWorld service") != std::string::npos;
  EXPECT_EQ(warnings, 1);  // two inert colliders and a body: one line (no other test lacks the service)
}

// ---- determinism ----

struct Snapshot {
  // Both lists are in the order the bodies were created, so one index means the same body in two
  // snapshots.
  std::vector<Vector3G> positions;
  std::vector<QuaternionG> rotations;
};

// Builds and runs a complete scene in an engine of its own and returns plain values, so nothing in
// the result points into that engine after it is gone.
Snapshot RunPile(uint64_t seed) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = seed;
  engine::Engine e(config);
  e.AddService(std::make_unique<engine::PhysicsWorld>());
  GameObject* ground = e.CreateObject("Ground");
  ground->transform().SetPosition(Vector3G(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(40, 1, 40));
  std::vector<GameObject*> bodies;
  // Taken after the engine is built with the seed. The draws below share one sequence, so adding
  // or moving one changes the rest of the pile.
  engine::Random& r = engine::Random::Global();
  for (int i = 0; i < 40; ++i) {
    GameObject* o = e.CreateObject("Body" + std::to_string(i));
    // C++ does not fix the order in which arguments are evaluated, so one seed may build a
    // different pile with another compiler. The test compares runs within one program, and
    // recorded positions would not carry over.
    o->transform().SetPosition(Vector3G(r.Range(-3.0f, 3.0f), r.Range(1.0f, 12.0f), r.Range(-3.0f, 3.0f)));
    o->transform().SetRotation(QuaternionG::Euler(r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f), 0));
    // Every third body is a sphere, which gives 14 spheres and 26 boxes, so that different kinds
    // of contact take part.
    if (i % 3 == 0) {
      o->AddComponent<engine::SphereCollider>()->SetRadius(r.Range(0.3f, 0.7f));
    } else {
      o->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(r.Range(0.5f, 1.5f), 0.5f, 1.0f));
    }
    o->AddComponent<Rigidbody>()->SetMass(r.Range(0.5f, 5.0f));
    bodies.push_back(o);
  }
  // 200 ticks of one fixed step are 4 s, long enough for bodies dropped from up to 12 m to land
  // and collide.
  for (int f = 0; f < 200; ++f) {
    clock.Advance(0.02);
    e.Tick();
  }
  Snapshot s;
  for (GameObject* o : bodies) {
    s.positions.push_back(o->transform().position());
    s.rotations.push_back(o->transform().rotation());
  }
  return s;
}

TEST(PhysicsDeterminism, TheSameSceneWithTheSameSeedEndsBitForBitTheSame) {
  const Snapshot a = RunPile(77);
  const Snapshot b = RunPile(77);
  // Guards the indexing below, which runs over both snapshots by the size of the first.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i], b.positions[i]) << "body " << i;
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << "body " << i;
  }
  // And the pile did something: a different seed ends elsewhere.
  const Snapshot c = RunPile(78);
  EXPECT_NE(a.positions[0], c.positions[0]);
}

}  // namespace
