// Anti-tunnelling: a body that would jump through a thin wall in one step
// is put back in front of it; a slow one is left alone.

#include "player/avoide_things.h"

#include "engine/core/messaging.h"
#include "engine/physics/rigidbody_constraints.h"
#include "framework/messages.h"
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

// A police car's shape: its pivot on the road, its box above it, driving
// at 380 km/h over the road's ground boxes (their tops at the pivot's
// height, their ends at every token) toward a barrier board.
TEST_F(AvoideThingsTest, ACarOnTheRoadRunsOnOverTheGroundAndStopsAtABoardAndAPlacementIsNoMove) {
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* ground = engine().CreateObject("Ground");
    ground->transform().SetPosition(Vector3G(0, -0.5f, 10.0f + 20.0f * i));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(18, 1, 20));
  }
  engine::GameObject* car = engine().CreateObject("Police");
  auto* rb = car->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  auto* box = car->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3G(1.9f, 1.45f, 4.3f));
  box->SetCenter(Vector3G(0, 0.875f, 0));
  car->AddComponent<AvoideThings>()->layerMask = 1;
  rb->SetVelocity(Vector3G(0, 0, 105.0f));  // 2.1 m a step
  Frames(20);
  EXPECT_GT(rb->position().z, 30.0f) << "the ground's edges do not stop it";

  // Put ahead of a board, as the spawner places a pooled car, and told so:
  // the jump is not a move through the board.
  engine::GameObject* board = engine().CreateObject("Board");
  board->transform().SetPosition(Vector3G(0, 0.8f, 100));
  board->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(3.2f, 1.3f, 0.4f));
  Step(kFrame);
  rb->SetPosition(Vector3G(0, 0, 110));
  engine::SendMessage(car, msg::OnBallRespawn, Vector3G(0, 0, 110));
  Step(kFrame);
  EXPECT_GT(rb->position().z, 110.0f);

  // Driving into a board: stopped in front of it.
  rb->SetPosition(Vector3G(0, 0, 60));
  engine::SendMessage(car, msg::OnBallRespawn, Vector3G(0, 0, 60));
  rb->SetVelocity(Vector3G(0, 0, 400.0f));  // 8 m a step: more than the car and board together
  Frames(10);
  EXPECT_LT(rb->position().z, 100.0f) << "not through the board";
}

}  // namespace
