// The on-foot controller: camera-relative walking and running, stopping,
// the ground check, facing the camera, freezing, riding a moving basket as a
// kinematic child, placing, hiding, code input and jumping.

#include <gtest/gtest.h>

#include <cmath>

#include "character/character_fixture.h"
#include "engine/character/angles.h"

using engine::InputActions;

namespace {

using ControllerTest = CharacterFixture;

struct HeadingCase {
  float cameraYaw;
  Vector3G expected;  // unit direction on the ground
};

TEST_F(ControllerTest, ForwardRunsAlongTheCameraHeading) {
  const HeadingCase cases[] = {{0, Vector3G(0, 0, 1)},
                               {90, Vector3G(1, 0, 0)},
                               {-135, Vector3G(-0.7071f, 0, -0.7071f)},
                               {180, Vector3G(0, 0, -1)}};
  for (const HeadingCase& hc : cases) {
    SCOPED_TRACE(hc.cameraYaw);
    engine::ThirdPersonController* c = Person(Vector3G(0, 0, 0));
    engine::OrbitCamera* orbit = Orbit(c, hc.cameraYaw);
    InputActions::Hold("MoveY", 1);
    Seconds(1.0);
    const Vector3G start = Pos(c);
    Seconds(1.0);
    const Vector3G moved = Flat(Pos(c) - start);
    // A full push (a key) runs.
    EXPECT_NEAR(moved.magnitude(), c->runSpeed, 0.1f);
    EXPECT_GT(Vector3G::Dot(moved.normalized(), hc.expected), 0.999f);
    EXPECT_NEAR(Pos(c).y, 0.0f, 0.03f) << "stays on the ground";
    EXPECT_TRUE(c->isMoving());
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(c->speed(), c->runSpeed, 0.05f);
    // It turned to face where it goes.
    EXPECT_NEAR(engine::DeltaAngle(YawOf(c), hc.cameraYaw), 0.0f, 1.0f);
    InputActions::Release("MoveY");
    engine().Destroy(c->gameObject());
    engine().Destroy(orbit->gameObject());
    Frames(1);
  }
}

TEST_F(ControllerTest, StrafesRightAndWalksOnAHalfPush) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  InputActions::Hold("MoveX", 1);
  Seconds(1.0);
  EXPECT_GT(Pos(c).x, 3.0f);
  EXPECT_NEAR(Pos(c).z, 0.0f, 0.01f);
  EXPECT_NEAR(YawOf(c), 90.0f, 1.0f) << "faces the way it goes";
  InputActions::Release("MoveX");

  // A stick pushed half way walks.
  InputActions::Hold("MoveX", -0.5f);
  Seconds(1.0);
  EXPECT_NEAR(c->speed(), c->walkSpeed, 0.05f);
  EXPECT_NEAR(YawOf(c), -90.0f, 1.0f);
}

TEST_F(ControllerTest, StopsWhenTheInputEnds) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 30);
  InputActions::Hold("MoveY", 1);
  Seconds(1.0);
  ASSERT_TRUE(c->isMoving());
  InputActions::Release("MoveY");
  Seconds(0.4);
  EXPECT_FALSE(c->isMoving());
  EXPECT_LT(c->speed(), 0.01f);
  const Vector3G stopped = Pos(c);
  const float heading = YawOf(c);
  Seconds(2.0);
  EXPECT_LT((Pos(c) - stopped).magnitude(), 1e-3f) << "no slide once stopped";
  EXPECT_NEAR(YawOf(c), heading, 0.01f) << "keeps facing where it went";
}

TEST_F(ControllerTest, TheGroundCheckFindsBoxesAndNotThinAir) {
  engine::ThirdPersonController* c = Person();
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(c->groundNormal().y, 1.0f, 1e-3f);

  // Dropped from 3 m it falls, then stands again.
  c->Teleport(Vector3G(0, 3, 0), QuaternionG::identity);
  Frames(2);
  EXPECT_FALSE(c->isGrounded());
  Seconds(1.5);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(Pos(c).y, 0.0f, 0.03f);

  // On a 1 m box with the middle of its feet past the edge, the ring of
  // rays still finds ground (the middle one misses). The round bottom then
  // slowly slides off the corner, as a capsule does.
  Box("Crate", Vector3G(5, 0.5f, 0), Vector3G(2, 1, 2));
  c->Teleport(Vector3G(6.0f + 0.12f, 1.0f, 0), QuaternionG::identity);
  Frames(3);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_GT(Pos(c).y, 0.93f);
  c->Teleport(Vector3G(5.5f, 1.0f, 0), QuaternionG::identity);
  Frames(5);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(Pos(c).y, 1.0f, 0.02f);

  // Walked off the far side it falls to the ground.
  Orbit(c, 90);
  InputActions::Hold("MoveY", 1);
  Frames(18);
  EXPECT_GT(Pos(c).x, 6.5f);
  EXPECT_FALSE(c->isGrounded());
  EXPECT_LT(Pos(c).y, 0.95f);
  InputActions::Release("MoveY");
  Seconds(1.5);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(Pos(c).y, 0.0f, 0.03f);
}

TEST_F(ControllerTest, RotateWithCameraFacesTheCameraHeadingWhileStrafing) {
  engine::ThirdPersonController* c = Person();
  engine::OrbitCamera* orbit = Orbit(c, 120);
  c->rotateWithCamera = true;
  Seconds(0.5);
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), 120.0f), 0.0f, 0.5f) << "turns to the camera standing still";

  InputActions::Hold("MoveX", 1);  // strafe right of the camera: towards yaw 210
  Seconds(1.0);
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), 120.0f), 0.0f, 0.5f) << "keeps facing the camera";
  const Vector3G dir = Flat(c->body()->velocity()).normalized();
  const Vector3G right = QuaternionG::Euler(0, 210, 0) * Vector3G(0, 0, 1);
  EXPECT_GT(Vector3G::Dot(dir, right), 0.999f);

  // The camera turning turns the character with it.
  orbit->mouseX = -40;
  Seconds(0.5);
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), -40.0f), 0.0f, 0.5f);

  // Off again: it turns to the motion.
  c->rotateWithCamera = false;
  Seconds(0.5);
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), 50.0f), 0.0f, 0.5f);
}

TEST_F(ControllerTest, AKinematicCharacterHoldsStillWhateverTheInput) {
  engine::ThirdPersonController* c = Person(Vector3G(3, 0, 4));
  Orbit(c, 70);
  InputActions::Hold("MoveY", 1);
  Seconds(0.5);
  c->body()->SetIsKinematic(true);
  Frames(1);
  const Vector3G frozen = Pos(c);
  const QuaternionG facing = c->transform().rotation();
  Seconds(3.0);
  EXPECT_EQ(Pos(c), frozen) << "no drift";
  EXPECT_EQ(c->transform().rotation(), facing);
  EXPECT_EQ(c->speed(), 0.0f);
  EXPECT_FALSE(c->isMoving());

  // Aiming with the camera turns it on the spot, still without moving it.
  c->rotateWithCamera = true;
  Seconds(0.5);
  EXPECT_EQ(Pos(c), frozen);
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), 70.0f), 0.0f, 0.5f);

  // Released, it walks again from rest.
  c->rotateWithCamera = false;
  c->body()->SetIsKinematic(false);
  Seconds(1.0);
  EXPECT_GT((Pos(c) - frozen).magnitude(), 3.0f);
}

TEST_F(ControllerTest, AKinematicChildOfAMovingBasketRidesItExactly) {
  engine::ThirdPersonController* c = Person(Vector3G(0, 0, 0));
  engine::OrbitCamera* orbit = Orbit(c, 10);
  engine::GameObject* basket = Box("Basket", Vector3G(0, 2, 6), Vector3G(2, 0.2f, 2), true);
  // The game's attach: freeze, then become a child, keeping the world pose.
  c->body()->SetIsKinematic(true);
  c->transform().SetPosition(Vector3G(0, 2.1f, 6));
  c->gameObject()->SetParent(basket);
  const Vector3G local = c->transform().localPosition();
  c->rotateWithCamera = true;
  InputActions::Hold("MoveY", 1);  // the player pushes: it must not walk off
  for (int i = 1; i <= 150; ++i) {
    const float t = static_cast<float>(i) * 0.02f;
    basket->transform().SetPositionAndRotation(Vector3G(0.8f * t, 2.0f + 1.5f * t, 6.0f - 0.5f * t),
                                               QuaternionG::Euler(0, 20.0f * t, 0));
    orbit->mouseX = 10.0f + 20.0f * t;
    Frames(1);
    ASSERT_LT((c->transform().localPosition() - local).magnitude(), 1e-5f) << "frame " << i;
    ASSERT_LT((Pos(c) - basket->transform().TransformPoint(local)).magnitude(), 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(engine::DeltaAngle(YawOf(c), 10.0f + 20.0f * 3.0f), 0.0f, 0.5f) << "still aims with the camera";
  EXPECT_EQ(c->speed(), 0.0f);
  // The physics body sits where the object is.
  EXPECT_LT((c->body()->position() - Pos(c)).magnitude(), 1e-4f);
  InputActions::Release("MoveY");

  // Taken off the basket and released, it stands on the ground again.
  c->gameObject()->SetParent(nullptr);
  c->Teleport(Vector3G(-3, 0, 0), QuaternionG::identity);
  c->body()->SetIsKinematic(false);
  Seconds(1.0);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_LT((Pos(c) - Vector3G(-3, 0, 0)).magnitude(), 0.03f);
}

TEST_F(ControllerTest, TeleportPlacesAndStopsDead) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  InputActions::Hold("MoveY", 1);
  Seconds(1.0);
  InputActions::Release("MoveY");
  ASSERT_GT(c->body()->velocity().magnitude(), 3.0f);
  c->Teleport(Vector3G(10, 0, -5), QuaternionG::Euler(10, -90, 5));  // tilt is dropped
  EXPECT_EQ(c->body()->velocity(), Vector3G());
  EXPECT_EQ(c->speed(), 0.0f);
  EXPECT_EQ(Pos(c), Vector3G(10, 0, -5));
  EXPECT_NEAR(YawOf(c), -90.0f, 0.01f);
  EXPECT_NEAR(c->transform().up().y, 1.0f, 1e-5f) << "placed upright";
  Seconds(1.0);
  EXPECT_LT((Pos(c) - Vector3G(10, 0, -5)).magnitude(), 0.02f) << "nothing carried over";
}

TEST_F(ControllerTest, HiddenAndShownItStartsFromRest) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  InputActions::Hold("MoveY", 1);
  Seconds(1.0);
  InputActions::Release("MoveY");
  c->gameObject()->SetActive(false);
  Seconds(0.5);
  const Vector3G hidden = Pos(c);
  c->gameObject()->SetActive(true);
  EXPECT_EQ(c->body()->velocity(), Vector3G());
  Seconds(1.0);
  EXPECT_LT((Pos(c) - hidden).magnitude(), 0.02f);
  EXPECT_TRUE(c->isGrounded());
}

TEST_F(ControllerTest, CodeInputDrivesItWhenActionsAreOff) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, -90);
  c->inputEnabled = false;
  InputActions::Hold("MoveY", 1);
  Seconds(0.5);
  EXPECT_FALSE(c->isMoving()) << "actions are ignored";
  c->SetMove(0, 0.5f);  // the autopilot walks forward along the camera
  Seconds(1.0);
  EXPECT_NEAR(c->speed(), c->walkSpeed, 0.05f);
  EXPECT_LT(c->body()->velocity().x, -1.7f);
  c->ClearMove();
  Seconds(0.5);
  EXPECT_FALSE(c->isMoving());
  InputActions::Release("MoveY");
  // With actions on again, the larger push wins.
  c->inputEnabled = true;
  c->SetMove(0, 0.3f);
  InputActions::Hold("MoveY", -1);
  Seconds(1.0);
  EXPECT_GT(c->body()->velocity().x, 4.0f) << "the key's full push backwards wins";
}

TEST_F(ControllerTest, JumpsFromTheGroundOnlyAndLands) {
  engine::ThirdPersonController* c = Person();
  InputActions::Inject("Jump", 1);
  Frames(2);
  float top = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    top = std::max(top, Pos(c).y);
  }
  EXPECT_NEAR(top, c->jumpHeight, 0.1f);
  EXPECT_TRUE(c->isGrounded());

  // No jump in the air; none at all with jumping off.
  c->Teleport(Vector3G(0, 4, 0), QuaternionG::identity);
  Frames(3);
  c->Jump();
  Frames(1);
  EXPECT_LT(c->body()->velocity().y, 0.0f);
  Seconds(2.0);
  c->canJump = false;
  c->Jump();
  Seconds(0.3);
  EXPECT_NEAR(Pos(c).y, 0.0f, 0.03f);
}

TEST_F(ControllerTest, WallsStopIt) {
  engine::ThirdPersonController* c = Person();
  Orbit(c, 0);
  Box("Wall", Vector3G(0, 1.5f, 4), Vector3G(6, 3, 0.5f));
  InputActions::Hold("MoveY", 1);
  Seconds(2.0);
  EXPECT_NEAR(Pos(c).z, 4.0f - 0.25f - CharacterBuilder::kRadius, 0.05f);
  EXPECT_NEAR(Pos(c).y, 0.0f, 0.05f) << "does not climb the wall";
}

}  // namespace
