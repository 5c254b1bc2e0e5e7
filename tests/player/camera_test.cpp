// The chase camera: its camera set and field of view, where it stands and
// looks, the critically damped height, the shake, the eased views, the
// flight, the death view's "GoToOffgame" and a car swap.

#include <cmath>

#include "engine/render/camera.h"
#include "framework/finite_state_machine.h"
#include "player/follow_player.h"
#include "player_fixture.h"

namespace {

// Puts a camera, FollowPlayer and a state machine on one object behind a moving car and checks
// where the view ends up. Stepping the engine makes the machine call FollowPlayer's handlers by
// name in LateUpdate; the tests send messages or change fields and compare the eye and the offsets
// with worked-out values. Timings are counted in steps of 0.02 s. The height test calls the
// handlers itself without stepping the engine, so nothing else advances the spring.
class CameraTest : public PlayerFixture {
protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    MakeCar(20.0f, 50.0f);
    view = camera->AddComponent<engine::Camera>();
    follow = camera->AddComponent<FollowPlayer>();
    follow->player = car;
    machine = camera->AddComponent<FiniteStateMachine>();
    machine->states = {{0, "OnFollowCharaEnter", "OnFollowCharaExec", "OnFollowCharaExit"}};
    // LateUpdate places the camera after the car has moved: at 50 m/s a step is 1 m, so a camera
    // one step behind would miss the 1e-3 checks on Eye().z.
    machine->updateFunction = FiniteStateMachine::UpdateFunction::LateUpdate;
    Step(kFrame);
  }
  Vector3G Eye() const { return camera->transform().position(); }
  Vector3G Car() const { return car->transform().position(); }

  engine::Camera* view = nullptr;
  FollowPlayer* follow = nullptr;
  FiniteStateMachine* machine = nullptr;
};

TEST_F(CameraTest, TheThirdSetIsInUseWithItsFieldOfView) {
  EXPECT_EQ(follow->cameraIndex, 3);
  EXPECT_FLOAT_EQ(view->fieldOfView, 70.0f);
  EXPECT_FLOAT_EQ(follow->CurrentFov(), 70.0f);
  EXPECT_EQ(follow->lastSourceOffset, Vector3G(0, 2, -2));
  EXPECT_EQ(follow->lastTargetOffset, Vector3G(0, 1, 10));
  follow->cameraIndex = 1;
  EXPECT_EQ(follow->ChangeCamera(), "camera 1 on");
  EXPECT_FLOAT_EQ(view->fieldOfView, 55.0f);
  EXPECT_EQ(follow->defaultSourceOffset, Vector3G(0, 0.8f, -1.5f));
  follow->cameraIndex = 0;
  // Index 0 takes its field of view from oldFov; 65 matches neither 70 nor 55, so a value left
  // over from another set would show.
  follow->oldFov = 65.0f;
  EXPECT_EQ(follow->ChangeCamera(), "Old camera on");
  EXPECT_FLOAT_EQ(view->fieldOfView, 65.0f);
  EXPECT_EQ(follow->defaultTargetOffset, Vector3G(0, 0.9f, 5.3f));
}

TEST_F(CameraTest, ItStandsBehindAtEightyPercentOfTheCarsOffsetAndAimsAheadTrailingTheSpeed) {
  // Off the centre line the 0.8 shows: at x = 5 the eye stands at 4.
  dynamics->forceOnLane = 9;
  Frames(150);
  const Vector3G car = Car();
  const float v = dynamics->Speed();
  ASSERT_GT(v, 50.0f);
  EXPECT_NEAR(Eye().x, 0.8f * car.x, 1e-3f);
  EXPECT_NEAR(Eye().y, car.y + 2.0f, 1e-3f);
  EXPECT_NEAR(Eye().z, car.z - 2.0f, 1e-3f);
  // The aim point falls back by 0.05 s of travel: at 60 m/s it is 3 m nearer, 7 m ahead of the car
  // instead of 10.
  const Vector3G aim(0.8f * car.x, car.y + 1.0f, car.z + 10.0f - 0.05f * v);
  const Vector3G look = (aim - Eye()).normalized();
  EXPECT_NEAR(Vector3G::Dot(camera->transform().forward(), look), 1.0f, 1e-5f);
}

TEST_F(CameraTest, OnABendItKeepsToTheRoadsCentreLine) {
  Mark* bend = MakeToken("Bend", Vector3G::zero, 8.0f, 5000.0f);
  branch.Clear();
  branch.AddToken(bend);
  tracker->StartRunning(&blocks);
  dynamics->forceOnLane = 2;
  Frames(200);
  const float centre = dynamics->RoadCentreX();
  // Scaling the offset from x = 0 instead of the road's centre would put the eye off by 0.2 *
  // centre, so by more than 2 m here.
  ASSERT_GT(centre, 10.0f);
  EXPECT_NEAR(Eye().x, centre + 0.8f * (Car().x - centre), 1e-3f);
}

TEST_F(CameraTest, TheHeightFollowsAsACriticallyDampedSpringWhateverTheSteps) {
  // A pivot the test lifts by hand.
  engine::GameObject* pivot = engine().CreateObject("Pivot");
  follow->player = pivot;
  follow->kinematics = nullptr;
  follow->OnFollowCharaEnter(0.0f);
  follow->OnFollowCharaExec(0.0f);  // snaps to y = 0
  pivot->transform().SetPosition(Vector3G(0, 2, 0));
  const float omega = 2.0f / 0.1f;
  for (int n = 1; n <= 15; ++n) {
    follow->OnFollowCharaExec(0.0f);
    const float t = n * 0.02f;
    // Closed form of a critically damped spring released at rest from 0 with its goal at 2. At n =
    // 5, omega * t is 2 and the height is 2 - 2 * 3 * e^-2, about 1.19.
    const float expected = 2.0f - 2.0f * (1.0f + omega * t) * std::exp(-omega * t);
    EXPECT_NEAR(follow->lastPivotHeight, expected, 1e-4f) << n;
    EXPECT_NEAR(Eye().y, follow->lastPivotHeight + 2.0f, 1e-4f);
  }
}

TEST_F(CameraTest, AShakePullsTheCameraBackAndFadesOutAfterwards) {
  Frames(50);
  const float v = dynamics->Speed();
  engine::SendMessage(camera, msg::StartShakeCamera, ShakeData(1.0f, 0.4f, 0.0f));
  Step(kFrame);
  EXPECT_FLOAT_EQ(follow->noiseStrength, 0.4f);
  Step(kFrame);  // the strength placed the camera one update later
  EXPECT_NEAR(Eye().z, Car().z - 2.0f - 0.02f * v, 0.05f);
  // A weaker one is ignored, an equal one starts the time afresh.
  Frames(24);
  // About 0.5 s in. The longer duration does not help the weaker shake: the noise decides.
  engine::SendMessage(camera, msg::StartShakeCamera, ShakeData(5.0f, 0.2f, 0.0f));
  EXPECT_FLOAT_EQ(follow->currentShakeData.noise, 0.4f);
  engine::SendMessage(camera, msg::StartShakeCamera, ShakeData(1.0f, 0.4f, 0.0f));
  Frames(40);  // 1.3 s since the first: still on
  EXPECT_TRUE(follow->shakeCameraActive);
  EXPECT_FLOAT_EQ(follow->noiseStrength, 0.4f);
  // Now 1.1 s after the restart, past its 1 s, so the fade has already begun when the next 25
  // steps are counted.
  Frames(15);
  EXPECT_FALSE(follow->shakeCameraActive);
  Frames(25);  // half way through the fade
  EXPECT_GT(follow->noiseStrength, 0.1f);
  EXPECT_LT(follow->noiseStrength, 0.3f);
  Frames(30);
  EXPECT_FLOAT_EQ(follow->noiseStrength, 0.0f);
}

TEST_F(CameraTest, ASmoothedShakeRisesWithoutOvershootAndANewShakeStopsTheFade) {
  engine::SendMessage(camera, msg::StartShakeCamera, ShakeData(0.5f, 0.4f, 0.5f));
  float last = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Step(kFrame);
    EXPECT_GE(follow->noiseStrength, last);
    EXPECT_LT(follow->noiseStrength, 0.4f);
    last = follow->noiseStrength;
  }
  EXPECT_GT(last, 0.05f);
  FramesUntil([&] { return !follow->shakeCameraActive; });
  Frames(5);
  const float fading = follow->noiseStrength;
  engine::SendMessage(camera, msg::StartShakeCamera, ShakeData(2.0f, 0.4f, 0.0f));
  // 0.6 s into a 2 s shake: a fade still running from the first one would have pulled the strength
  // below 0.4.
  Frames(30);
  EXPECT_GT(fading, 0.0f);
  EXPECT_FLOAT_EQ(follow->noiseStrength, 0.4f);
}

TEST_F(CameraTest, TheNitroViewEasesInAndOutOnlyWhenEnabled) {
  engine::SendMessage(camera, msg::OnNitroCameraEvent, true);
  Frames(100);
  EXPECT_EQ(follow->lastSourceOffset, Vector3G(0, 2, -2));
  follow->nitroCameraActive = true;
  dynamics->OnNitroActive(true);  // the car tells its camera
  Frames(30);
  EXPECT_TRUE(follow->interpolating);
  const Vector3G mid = follow->lastSourceOffset;
  EXPECT_GT(mid.y, 2.0f);
  EXPECT_LT(mid.y, 5.8f);
  Frames(50);
  EXPECT_FALSE(follow->interpolating);
  // Exact equality: the ease has to land on its goal, not just come near it.
  EXPECT_EQ(follow->lastSourceOffset, follow->testNewNitroSourceOffset);
  EXPECT_EQ(follow->lastTargetOffset, follow->testNewNitroTargetOffset);
  dynamics->OnNitroActive(false);
  Frames(80);
  EXPECT_EQ(follow->lastSourceOffset, Vector3G(0, 2, -2));
  EXPECT_EQ(follow->lastTargetOffset, Vector3G(0, 1, 10));
}

TEST_F(CameraTest, AFlightLiftsTheViewAndShakesIt) {
  follow->OnPlayerFly(10.0f, 1.5f);
  Frames(25);  // half of the lift's second
  // The lift goes from 2 to 10 in one second, so it is at 6 half way.
  EXPECT_NEAR(follow->goalSourceOffset.y, 6.0f, 0.5f);
  EXPECT_TRUE(follow->shakeCameraActive);
  EXPECT_FLOAT_EQ(follow->currentShakeData.duration, 1.5f);
  Frames(30);
  EXPECT_FLOAT_EQ(follow->goalSourceOffset.y, 10.0f);
  EXPECT_NEAR(Eye().y, follow->lastPivotHeight + 10.0f, 1e-3f);
}

TEST_F(CameraTest, AfterTheDeathViewTheLevelIsToldOnceToLeaveTheRun) {
  engine::SendMessage(camera, engine::Message<>("OnDeadCamera"));
  Frames(175);  // 3.5 s
  EXPECT_EQ(rootProbe->Count("GoToOffgame"), 0);
  EXPECT_EQ(follow->lastTargetOffset, Vector3G(0, 0.22f, 0));
  Frames(10);
  EXPECT_EQ(rootProbe->Count("GoToOffgame"), 1);
  // Another 4 s, longer than the first wait, so a timer that started over would send a second
  // message.
  Frames(200);
  EXPECT_EQ(rootProbe->Count("GoToOffgame"), 1);
  // Following afresh clears it.
  machine->SetState(0);
  // Entering state 0 again puts the timer back to -1 and drops the mark that the message was sent.
  EXPECT_EQ(follow->deadTime, -1.0f);
  EXPECT_FALSE(follow->actionTaken);
}

TEST_F(CameraTest, ASwappedCarIsFoundByItsTag) {
  engine::GameObject* old = car;
  // The old car stays in the scene, so without its tag only the new one can be found.
  old->SetTag("Untagged");
  BuildCar("Next car");
  Place(Vector3G(3, 0, 400), 30.0f);
  tracker->StartRunning(&blocks);
  engine::BroadcastMessage(root, msg::OnChangePlayerCar);
  EXPECT_EQ(follow->player.get(), car);
  EXPECT_EQ(follow->kinematics.get(), dynamics);
  Step(kFrame);
  EXPECT_NEAR(Eye().z, Car().z - 2.0f, 1e-3f);
}

}  // namespace
