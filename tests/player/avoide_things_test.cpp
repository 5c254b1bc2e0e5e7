// Anti-tunnelling: a body that would jump through a thin wall in one step
// is put back in front of it; a slow one is left alone.

#include "player/avoide_things.h"
#include "player_fixture.h"

namespace {

class AvoideThingsTest : public PlayerFixture {
protected:
  // A 1 m box body flying along +z at `speed` toward a 10 cm wall at z = 20.
  engine::Rigidbody* Shoot(float speed, bool guarded) {
    engine::GameObject* wall = engine().CreateObject("Wall");
    wall->transform().SetPosition(Vector3G(0, 0, 20));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(10, 10, 0.1f));
    engine::GameObject* ball = engine().CreateObject("Ball");
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    ball->AddComponent<engine::BoxCollider>();
    if (guarded) ball->AddComponent<AvoideThings>();
    rb->SetVelocity(Vector3G(0, 0, speed));
    return rb;
  }
};

TEST_F(AvoideThingsTest, AFastBodyIsStoppedAtAThinWallItWouldSkip) {
  engine::Rigidbody* loose = Shoot(300.0f, false);
  Frames(20);
  EXPECT_GT(loose->position().z, 25.0f);  // gone through: why the guard exists
  engine().Destroy(loose->gameObject());
  engine().Destroy(engine().Find("Wall"));
  Step(kFrame);

  engine::Rigidbody* guarded = Shoot(300.0f, true);
  Frames(20);
  EXPECT_LT(guarded->position().z, 20.0f);
}

TEST_F(AvoideThingsTest, ASlowBodyIsLeftAlone) {
  engine::Rigidbody* rb = Shoot(10.0f, true);  // 0.2 m a step, under its 0.5 m half-extent
  Frames(50);
  EXPECT_NEAR(rb->position().z, 10.0f, 0.05f);
  auto* guard = rb->gameObject()->GetComponent<AvoideThings>();
  EXPECT_NEAR(guard->minimumExtent, 0.5f, 1e-4f);
  EXPECT_NEAR(guard->partialExtent, 0.45f, 1e-4f);
}

}  // namespace
