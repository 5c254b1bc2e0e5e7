// Transform tweens: world and local moves (whole and one axis), rotations
// the short way and beyond 360 degrees, and scales.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tween_fixture.h"

namespace {

using engine::RotateMode;
using engine::Tweens;

// Runs tweens on a child whose parent sits at (0, 5, 0) with scale 2, so world and local results
// differ and a mix-up shows. Until the parent is turned, a world position is the parent's plus
// twice the local one: local (1, 0, 0) is world (2, 5, 0). Later tweens in a test start from where
// earlier ones left the child.
class TransformTweens : public TweenFixture {
protected:
  void SetUp() override {
    TweenFixture::SetUp();
    parent = engine().CreateObject("truck");
    parent->transform().SetPosition(Vector3G(0, 5, 0));
    parent->transform().SetLocalScale(Vector3G(2, 2, 2));
    child = engine().CreateObject("ladder", parent);
  }
  engine::Transform& t() { return child->transform(); }

  engine::GameObject* parent = nullptr;
  engine::GameObject* child = nullptr;
};

void ExpectNear(const Vector3G& a, const Vector3G& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTweens, WorldAndLocalMoves) {
  t().SetLocalPosition(Vector3G(1, 0, 0));
  Tweens::MoveY(t(), 9.0f, 1.0f);  // world y 5 -> 9, x and z untouched
  Steps(2, 0.25);
  ExpectNear(t().position(), Vector3G(2, 7, 0));
  Steps(2, 0.25);
  // World y 9 is 4 above the parent, which its scale of 2 makes local y 2.
  ExpectNear(t().localPosition(), Vector3G(1, 2, 0));

  Tweens::LocalMove(t(), Vector3G(0, 0, 4), 1.0f);
  Steps(4, 0.25);
  ExpectNear(t().localPosition(), Vector3G(0, 0, 4));
  // Relative, so z goes from 4 to 4 + 2 = 6 and passes 5 half way.
  Tweens::LocalMoveZ(t(), 2.0f, 1.0f).SetRelative();
  Tweens::LocalMoveX(t(), -1.0f, 1.0f);  // two axes at once don't fight
  Steps(2, 0.25);
  ExpectNear(t().localPosition(), Vector3G(-0.5f, 0, 5));
  Steps(2, 0.25);
  Tweens::Move(t(), Vector3G(0, 5, 0), 1.0f);
  Steps(4, 0.25);
  ExpectNear(t().localPosition(), Vector3G(0, 0, 0));
}

TEST_F(TransformTweens, RotationsTakeTheShortWayUnlessToldOtherwise) {
  t().SetLocalEulerAngles(Vector3G(0, 350, 0));
  Tweens::LocalRotate(t(), Vector3G(0, 30, 0), 1.0f);
  Steps(2, 0.25);  // 350 -> 30 through 0, not back through 180
  EXPECT_NEAR(t().localEulerAngles().y, 10.0f, 1e-2f);
  Steps(2, 0.25);
  EXPECT_NEAR(t().localEulerAngles().y, 30.0f, 1e-3f);

  t().SetLocalEulerAngles(Vector3G(0, 0, 0));
  // As an end orientation 720 degrees is no turn at all, so the angle itself has to be tweened: 90
  // after 0.125 s, 270 after 0.375 s.
  Tweens::LocalRotate(t(), Vector3G(0, 720, 0), 1.0f, RotateMode::FastBeyond360);
  Step(0.125);
  EXPECT_NEAR(t().localEulerAngles().y, 90.0f, 1e-2f);
  Step(0.25);
  EXPECT_NEAR(t().localEulerAngles().y, 270.0f, 1e-2f);
  Steps(3, 0.25);
  // w may be 1 or -1 for the same orientation, so its square is compared.
  EXPECT_NEAR(t().localRotation().w * t().localRotation().w, 1.0f, 1e-4f);  // two whole turns

  // World rotation under a turned parent.
  parent->transform().SetEulerAngles(Vector3G(0, 90, 0));
  // The child has no local turn left, so it starts at world 90 and passes 135; ending at 180 under
  // a parent at 90 leaves 90 locally.
  Tweens::Rotate(t(), Vector3G(0, 180, 0), 1.0f);
  Steps(2, 0.25);
  EXPECT_NEAR(t().eulerAngles().y, 135.0f, 1e-2f);
  Steps(2, 0.25);
  EXPECT_NEAR(t().localEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TransformTweens, Scales) {
  Tweens::Scale(t(), 3.0f, 1.0f);
  Steps(2, 0.25);
  // The parent's scale stays out of it: local 1 to 3 is 2 half way.
  ExpectNear(t().localScale(), Vector3G(2, 2, 2));
  Steps(2, 0.25);
  Tweens::ScaleY(t(), 0.4f, 0.5f);  // a squash of the height only
  Steps(2, 0.25);
  ExpectNear(t().localScale(), Vector3G(3, 0.4f, 3));
}

}  // namespace
