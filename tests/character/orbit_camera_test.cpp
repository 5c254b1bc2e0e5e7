// The orbit camera: where yaw, pitch, distance and the shoulder offset put
// it, angles kept in (-180, 180] and inside the yaw limits (also limits
// across 0 and 180), input from the look actions, the collision pull-in
// and its easing back out.

#include <gtest/gtest.h>

#include <cmath>

#include "character/character_fixture.h"
#include "engine/character/angles.h"
#include "engine/core/time.h"

using engine::InputActions;

namespace {

using OrbitTest = CharacterFixture;

void ExpectNear(const Vector3G& a, const Vector3G& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct PlaceCase {
  float yaw, pitch, distance, right;
  Vector3G offset;  // from the pivot, worked out by hand
};

TEST_F(OrbitTest, YawPitchDistanceAndShoulderOffsetPlaceTheCamera) {
  engine::ThirdPersonController* c = Person(Vector3G(2, 0, 3));
  engine::OrbitCamera* orbit = Orbit(c);
  orbit->collision = false;
  const float s30 = 0.5f, c30 = 0.8660254f;
  const PlaceCase cases[] = {
      {0, 0, 5, 0, Vector3G(0, 0, -5)},
      {90, 0, 5, 0, Vector3G(-5, 0, 0)},
      {180, 0, 4, 0, Vector3G(0, 0, 4)},
      {0, 30, 6, 0, Vector3G(0, 6 * s30, -6 * c30)},
      {-90, -10, 5, 0, Vector3G(5 * std::cos(0.17453f), -5 * std::sin(0.17453f), 0)},
      {0, 0, 5, 0.85f, Vector3G(0.85f, 0, -5)},
      {90, 0, 5, 0.85f, Vector3G(-5, 0, -0.85f)},  // right of a camera looking along +x is -z
  };
  for (const PlaceCase& pc : cases) {
    SCOPED_TRACE(testing::Message() << pc.yaw << " " << pc.pitch << " " << pc.distance << " " << pc.right);
    orbit->mouseX = pc.yaw;
    orbit->mouseY = pc.pitch;
    orbit->defaultDistance = pc.distance;
    orbit->rightOffset = pc.right;
    Frames(1);
    const Vector3G pivot = Vector3G(2, 0, 3) + Vector3G(0, orbit->targetHeight, 0);
    ExpectNear(orbit->pivot(), pivot, 0.02f);
    ExpectNear(orbit->transform().position() - orbit->pivot(), pc.offset);
    // It looks along its own heading (over the shoulder, not at the target).
    const Vector3G look = QuaternionG::Euler(pc.pitch, pc.yaw, 0) * Vector3G(0, 0, 1);
    ExpectNear(orbit->transform().forward(), look);
    EXPECT_NEAR(orbit->currentDistance(), std::sqrt(pc.distance * pc.distance + pc.right * pc.right), 1e-3f);
  }
  // Distance stays within the zoom limits.
  orbit->rightOffset = 0;
  orbit->mouseX = orbit->mouseY = 0;
  orbit->defaultDistance = 50;
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), orbit->maxDistance, 1e-3f);
  orbit->Zoom(100);
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), orbit->minDistance, 1e-3f);
}

struct LimitCase {
  float min, max, written, expected;
};

TEST_F(OrbitTest, AnglesReadInHalfTurnsAndYawLimitsClampAcrossZeroAndHalfTurn) {
  engine::OrbitCamera* orbit = Orbit(nullptr);
  // Without limits only the wrap.
  for (auto [written, expected] : {std::pair{340.0f, -20.0f}, {-200.0f, 160.0f}, {540.0f, 180.0f}, {-180.0f, 180.0f},
                                   {725.0f, 5.0f}}) {
    orbit->mouseX = written;
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->mouseX, expected) << written;
    EXPECT_FLOAT_EQ(orbit->heading(), expected) << written;
  }
  orbit->limitX = true;
  const LimitCase cases[] = {
      {-60, 40, -20, -20},  {-60, 40, 340, -20}, {-60, 40, 100, 40},   {-60, 40, -100, -60},
      {-60, 40, 200, -60},  // -160: nearer the -60 end than the 40 end
      {300, 40, 340, -20},  // the same limits written the other way
      {300, 40, 50, 40},    {150, -150, 180, 180}, {150, -150, -170, -170},
      {150, -150, 10, 150}, {150, -150, -10, -150}, {-180, 180, 123, 123},  // a whole turn: no limit
      {10, 10, 30, 10},
  };
  for (const LimitCase& lc : cases) {
    SCOPED_TRACE(testing::Message() << lc.min << ".." << lc.max << " written " << lc.written);
    orbit->xMinLimit = lc.min;
    orbit->xMaxLimit = lc.max;
    orbit->mouseX = lc.written;
    Frames(1);
    EXPECT_NEAR(orbit->mouseX, lc.expected, 1e-3f);
    EXPECT_NEAR(orbit->heading(), lc.expected, 1e-3f);
  }
  // Pitch within its limits.
  orbit->mouseY = 120;
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->mouseY, orbit->yMaxLimit);
  orbit->mouseY = -45;
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->mouseY, orbit->yMinLimit);
}

TEST_F(OrbitTest, LookInputTurnsWithinTheLimitsAndEasesTheViewInsideThem) {
  engine::OrbitCamera* orbit = Orbit(nullptr, -20, 10);
  orbit->limitX = true;
  orbit->xMinLimit = -60;
  orbit->xMaxLimit = 40;
  Frames(1);
  // A drag to the left: yaw goes down, never past -60 (never wrapping to the
  // far side through 180).
  InputActions::Hold("CameraX", -1);
  float lowest = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    lowest = std::min(lowest, orbit->mouseX);
    ASSERT_GE(orbit->heading(), -60.0f - 1e-3f);
    ASSERT_LE(orbit->heading(), 40.0f + 1e-3f);
  }
  EXPECT_FLOAT_EQ(orbit->mouseX, -60.0f);
  InputActions::Release("CameraX");

  // With easing on, a big turn to the other end goes the allowed way round.
  orbit->rotationSmoothing = 10;
  InputActions::Hold("CameraX", 1);
  float last = orbit->heading();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_GE(orbit->heading(), last - 1e-3f) << "the shown yaw only rises";
    ASSERT_LE(orbit->heading(), 40.0f + 1e-3f);
    last = orbit->heading();
  }
  InputActions::Release("CameraX");
  Seconds(1.0);
  EXPECT_NEAR(orbit->heading(), 40.0f, 0.01f);

  // Dragging up lowers the pitch; nothing turns while paused.
  InputActions::Hold("CameraY", 1);
  Frames(3);
  EXPECT_LT(orbit->mouseY, 10.0f);
  const float pitch = orbit->mouseY;
  engine::Time::SetTimeScale(0);
  Frames(5);
  EXPECT_FLOAT_EQ(orbit->mouseY, pitch);
  engine::Time::SetTimeScale(1);
  InputActions::Release("CameraY");

  // Angles the game writes are shown at once even with easing on.
  orbit->mouseX = 5;
  orbit->mouseY = 25;
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->heading(), 5.0f);
  EXPECT_FLOAT_EQ(orbit->pitch(), 25.0f);
}

TEST_F(OrbitTest, ThePointerTurnsTheViewOnlyWhileDragging) {
  engine::OrbitCamera* orbit = Orbit(nullptr, 0, 10);
  auto* input = engine().GetService<engine::InputService>();
  float x = 400;
  auto move = [&](float dx) {
    x += dx;
    input->InjectMouseMove(engine::Vector2(x, 300));
    Frames(1);
  };
  move(0);
  move(0);
  move(8);  // 0.8 units: a hover over the screen
  move(8);
  EXPECT_FLOAT_EQ(orbit->mouseX, 0.0f) << "plain mouse movement";
  input->InjectMouseButton(0, true);
  move(5);
  EXPECT_NEAR(orbit->mouseX, 0.5f * orbit->sensitivityX, 1e-4f) << "a drag turns it";
  input->InjectMouseButton(0, false);
  Frames(1);
  const float held = orbit->mouseX;
  // A stick (or an on-screen look pad) counts without any press.
  InputActions::Hold("CameraX", 0.5f);
  Frames(2);
  EXPECT_NEAR(orbit->mouseX, held + orbit->sensitivityX, 1e-4f);
  InputActions::Release("CameraX");
  // With dragOnly off, hovering turns it too.
  orbit->dragOnly = false;
  const float before = orbit->mouseX;
  move(10);
  EXPECT_NEAR(orbit->mouseX, before + orbit->sensitivityX, 1e-4f);
}

TEST_F(OrbitTest, SomethingInTheWayPullsTheCameraInAndItEasesBackOut) {
  engine::ThirdPersonController* c = Person(Vector3G(0, 0, 0));
  engine::OrbitCamera* orbit = Orbit(c, 0, 0);
  orbit->defaultDistance = 6;
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), 6.0f, 1e-3f) << "the target's own capsule does not count";
  EXPECT_FALSE(orbit->pulledIn());

  // A wall 3 m behind the character.
  engine::GameObject* wall = Box("Wall", Vector3G(0, 2, -3), Vector3G(8, 4, 0.4f));
  Frames(1);
  const float expected = 3.0f - 0.2f - orbit->collisionMargin;
  EXPECT_NEAR(orbit->currentDistance(), expected, 1e-3f) << "in front of the wall at once";
  EXPECT_TRUE(orbit->pulledIn());
  EXPECT_GT(orbit->transform().position().z, -2.8f);

  // A wall pressed against the pivot: never closer than the least distance.
  wall->transform().SetPosition(Vector3G(0, 2, -0.5f));
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), orbit->minPulledDistance, 1e-3f);

  // Gone: eases back, not in one jump.
  engine().Destroy(wall);
  Frames(1);
  EXPECT_LT(orbit->currentDistance(), 2.0f);
  Seconds(2.0);
  EXPECT_NEAR(orbit->currentDistance(), 6.0f, 0.01f);

  // Layers left out of the mask don't pull it in; collision off doesn't either.
  engine::GameObject* glass = Box("Glass", Vector3G(0, 2, -3), Vector3G(8, 4, 0.4f));
  glass->SetLayer(9);
  orbit->collisionLayers = engine::kDefaultRaycastLayers & ~(1u << 9);
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), 6.0f, 0.01f);
  orbit->collisionLayers = engine::kDefaultRaycastLayers;
  orbit->collision = false;
  Frames(1);
  EXPECT_NEAR(orbit->currentDistance(), 6.0f, 0.01f);
}

TEST_F(OrbitTest, ItFollowsTheTargetAndTheControllerWalksByItsHeading) {
  engine::ThirdPersonController* c = Person();
  engine::OrbitCamera* orbit = Orbit(c, 0);
  c->cameraObject = nullptr;  // found as the main camera instead
  orbit->gameObject()->SetTag("MainCamera");
  orbit->gameObject()->AddComponent<engine::Camera>();
  orbit->mouseX = 45;
  Frames(1);  // the camera turns after the step that moves the character
  InputActions::Hold("MoveY", 1);
  Seconds(1.0);
  InputActions::Release("MoveY");
  const Vector3G p = Pos(c);
  EXPECT_NEAR(p.x, p.z, 0.02f);
  EXPECT_GT(p.x, 2.0f);
  EXPECT_NEAR(c->cameraHeading(), 45.0f, 1e-3f);
  ExpectNear(orbit->pivot(), p + Vector3G(0, orbit->targetHeight, 0), 1e-3f);
}

}  // namespace
