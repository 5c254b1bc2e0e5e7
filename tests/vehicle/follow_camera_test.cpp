// The follow camera: where it sits, how it smooths, the reverse view, walls,
// and the reverse beep it hosts.

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "vehicle_fixture.h"

using engine::InputActions;
using engine::VehicleFollowCamera;

namespace {

// Helpers for placing a camera behind a truck and working out where it ought to be. Goal and
// Facing repeat the geometry independently of the camera, so the tests compare its result with a
// second calculation.
class FollowCameraTest : public VehicleFixture {
protected:
  // No frame is run here, so a test can still change distance, height or smoothing before the
  // camera is first placed.
  VehicleFollowCamera* Camera(engine::GameObject* target) {
    engine::GameObject* o = engine().CreateObject("Main Camera");
    auto* cam = o->AddComponent<VehicleFollowCamera>();
    cam->target = target;
    return cam;
  }
  // The ideal position, ignoring smoothing and walls. For a target at (10, 0, 5) with yaw 90,
  // distance 9 and height 4 it is (1, 4, 5): 9 back along +x and 4 up.
  static Vector3G Goal(const VehicleFollowCamera& cam, engine::GameObject* t, float yawDegrees) {
    const float r = yawDegrees * 0.01745329f;
    return t->transform().position() + Vector3G(0, cam.height, 0) -
           Vector3G(std::sin(r), 0, std::cos(r)) * cam.distance;
  }
  // The cosine of the angle between the view direction and the line to the point: 1 is dead on,
  // and 0.9999 is off by less than one degree.
  static float Facing(const VehicleFollowCamera& cam, const Vector3G& point) {
    Vector3G to = point - cam.transform().position();
    to.Normalize();
    return Vector3G::Dot(cam.transform().forward(), to);
  }
  // A truck floating above nothing (no gravity, no ground under it) moving
  // at a set velocity: the camera and beep see exact speeds.
  engine::GameObject* Coasting(const Vector3G& velocity) {
    // With the ground gone and gravity off, no tyre or contact force alters the speed that was
    // set.
    ground()->SetActive(false);
    engine::GameObject* t = Truck(TruckStyle::Delivery, false);
    Body(t)->SetUseGravity(false);
    Body(t)->SetVelocity(velocity);
    return t;
  }
};

// A single frame after the camera is made, it must already be on its goal: the first placement is
// not smoothed. Three headings show that the offset turns with the truck.
TEST_F(FollowCameraTest, SitsBehindAtDistanceAndHeightLookingAtTheOffsetPoint) {
  for (float yaw : {0.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    engine::GameObject* t = Truck();
    Drive(t)->Teleport(Vector3G(10, 0, 5), QuaternionG::Euler(0, yaw, 0));
    Frames();
    VehicleFollowCamera* cam = Camera(t);
    cam->distance = 9.0f;
    cam->height = 4.0f;
    cam->heightOffset = 2.0f;
    Frames();
    EXPECT_LT(Vector3G::Distance(cam->transform().position(), Goal(*cam, t, yaw)), 0.02f);
    EXPECT_GT(Facing(*cam, t->transform().position() + Vector3G(0, 2.0f, 0)), 0.9999f);
    engine().Destroy(cam->gameObject());
    engine().Destroy(t);
    Frames();
  }
}

// Exponential: a jump of the goal is closed by 1 - exp(-smoothing dt) each
// frame; past snapDistance it is taken at once.
TEST_F(FollowCameraTest, SmoothsExponentiallyAndSnapsAfterATeleport) {
  engine::GameObject* t = Truck();
  // Kinematic, so that physics does not shift the truck and each change of the goal comes from the
  // test.
  Body(t)->SetIsKinematic(true);
  VehicleFollowCamera* cam = Camera(t);
  cam->smoothing = 5.0f;
  cam->avoidObstacles = false;
  Frames();
  const Vector3G before = cam->transform().position();
  t->transform().SetPosition(t->transform().position() + Vector3G(2, 0, 0));
  Frames();
  // One 0.02 s frame at smoothing 5 closes 1 - exp(-0.1), about 9.5 percent, so roughly 0.19 of
  // the 2 units.
  const float expected = 2.0f * (1.0f - std::exp(-5.0f * 0.02f));
  EXPECT_NEAR(cam->transform().position().x - before.x, expected, 1e-3f);
  // After 6 s the gap left is 2 * exp(-30), far below the tolerance.
  Frames(300);
  EXPECT_NEAR(cam->transform().position().x - before.x, 2.0f, 1e-3f) << "settles on the goal";

  Drive(t)->Teleport(Vector3G(0, 0, 200), QuaternionG::identity);
  Frames();
  EXPECT_LT(Vector3G::Distance(cam->transform().position(), Goal(*cam, t, 0)), 0.01f);

  // Zero needs its own handling: put into the formula it gives 1 - exp(0) = 0, and the camera
  // would stay put. It must mean following without any lag.
  cam->smoothing = 0.0f;  // rigid
  t->transform().SetPosition(Vector3G(3, 0, 200));
  Frames();
  EXPECT_LT(Vector3G::Distance(cam->transform().position(), Goal(*cam, t, 0)), 0.01f);
}

// At time scale 0 the camera must not move, even though its target has been shifted 3 units and
// its goal with it.
TEST_F(FollowCameraTest, PausedGameHoldsTheCameraStill) {
  engine::GameObject* t = Truck();
  VehicleFollowCamera* cam = Camera(t);
  Frames();
  engine::Time::SetTimeScale(0.0f);
  Body(t)->SetIsKinematic(true);
  t->transform().SetPosition(Vector3G(3, 0, 0));
  const Vector3G held = cam->transform().position();
  Frames(10);
  // Compared exactly, since a paused frame should add no movement at all, not merely a small one.
  EXPECT_EQ(cam->transform().position(), held);
  // The time scale is set through a static call rather than on this test's objects, so it is put
  // back.
  engine::Time::SetTimeScale(1.0f);
}

// The view switches on speed as well as direction: in above reverseViewSpeed, unchanged at a
// standstill, and out again when driving forwards. Keeping it at rest stops the camera swinging
// round at every pause in a manoeuvre.
TEST_F(FollowCameraTest, ReversingSwingsTheViewRoundAndForwardBringsItBack) {
  engine::GameObject* t = Truck();
  VehicleFollowCamera* cam = Camera(t);
  Frames();
  InputActions::Hold("Brake", 1.0f);
  Seconds(0.3);
  EXPECT_FALSE(cam->inReverseView()) << "below the reverse-view speed";
  Seconds(3.0);
  ASSERT_EQ(Drive(t)->direction(), -1);
  // Confirms the truck is past the switching speed, so that a failure below points at the camera
  // and not at the driving.
  ASSERT_GT(Drive(t)->speedKmh(), cam->reverseViewSpeed);
  EXPECT_TRUE(cam->inReverseView());
  // In front of the truck, looking back over its nose along the way it goes.
  const Vector3G fromTruck = cam->transform().position() - t->transform().position();
  // A positive dot product with the truck's forward puts the camera ahead of the nose; the next
  // check has it looking the opposite way to the truck.
  EXPECT_GT(Vector3G::Dot(fromTruck, t->transform().forward()), cam->distance * 0.8f);
  EXPECT_LT(Vector3G::Dot(cam->transform().forward(), t->transform().forward()), -0.8f);

  InputActions::Release("Brake");
  Seconds(3.0);
  EXPECT_TRUE(cam->inReverseView()) << "standing still keeps the view";
  InputActions::Hold("Throttle", 1.0f);
  Seconds(3.0);
  EXPECT_FALSE(cam->inReverseView());
  const Vector3G behind = cam->transform().position() - t->transform().position();
  EXPECT_LT(Vector3G::Dot(behind, t->transform().forward()), -cam->distance * 0.5f);

  cam->autoReverseView = false;
  InputActions::ReleaseAllHolds();
  InputActions::Hold("Brake", 1.0f);
  // Longer than before because the truck is rolling forwards, so the brake has to stop it before
  // it can reverse.
  Seconds(6.0);
  EXPECT_EQ(Drive(t)->direction(), -1);
  EXPECT_FALSE(cam->inReverseView());
}

// The wall's near face is at z = -7 + 0.25 = -6.75, while the camera would like to be about 10
// behind the truck. It has to come forward of the face, yet stay at least minDistance from the
// point it looks at.
TEST_F(FollowCameraTest, AWallBehindPullsTheCameraIn) {
  engine::GameObject* t = Truck();
  engine::GameObject* wall = engine().CreateObject("Wall");
  wall->transform().SetPosition(Vector3G(0, 2, -7));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(20, 6, 0.5f));
  VehicleFollowCamera* cam = Camera(t);
  cam->distance = 10.0f;
  Frames();
  const Vector3G look = t->transform().position() + Vector3G(0, cam->heightOffset, 0);
  EXPECT_GT(cam->transform().position().z, -6.75f) << "in front of the wall";
  EXPECT_GT(Vector3G::Distance(cam->transform().position(), look), cam->minDistance - 1e-3f);
  EXPECT_GT(Facing(*cam, look), 0.9999f);
  // A trigger is not a wall.
  wall->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  // Time for the smoothing to carry the camera back out to its full distance now that nothing
  // blocks it.
  Seconds(2.0);
  EXPECT_LT(Vector3G::Distance(cam->transform().position(), Goal(*cam, t, 0)), 0.05f);
}

// The beep counts scaled seconds of reversing faster than 2 km/h and fires
// when the count passes 1 s, then counts again from 0. Frames of 1/8 s keep
// the sums exact: 8 frames make 1 s (not yet), the 9th passes it.
TEST_F(FollowCameraTest, ReverseBeepsAfterASecondAndAboutEverySecond) {
  struct Case {
    const char* name;
    float kmh;  // along the truck's forward; - is backwards
    int beepsIn27Frames;
  };
  // 27 frames of 1/8 s allow three beeps, at frames 9, 18 and 27. The speeds of 2.5 and 1.8 km/h
  // lie on either side of the threshold, and driving forwards at 10 km/h must not count.
  const Case cases[] = {{"reversing", -10.0f, 3}, {"just over the threshold", -2.5f, 3},
                        {"too slow", -1.8f, 0}, {"forwards", 10.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Velocity is in metres per second, hence the division by 3.6.
    engine::GameObject* t = Coasting(Vector3G(0, 0, c.kmh / 3.6f));
    VehicleFollowCamera* cam = Camera(t);
    int beeps = 0;
    std::vector<int> at;
    cam->onReverseBeep = [&] { at.push_back(++beeps); };
    for (int frame = 1; frame <= 27; ++frame) {
      Step(0.125);
      if (frame == 8) {
        EXPECT_EQ(beeps, 0) << "exactly 1 s is not more than 1 s";
      }
      if (frame == 9 && c.beepsIn27Frames > 0) {
        EXPECT_EQ(beeps, 1);
      }
      if (frame == 18 && c.beepsIn27Frames > 0) {
        EXPECT_EQ(beeps, 2);
      }
    }
    EXPECT_EQ(beeps, c.beepsIn27Frames);
    engine().Destroy(cam->gameObject());
    engine().Destroy(t);
    Step(0.125);
  }
}

// The truck reverses at 3 m/s, or 10.8 km/h, well over the threshold, so changes in the count come
// from pausing, stopping or freezing.
TEST_F(FollowCameraTest, NoBeepWhilePausedAndStoppingResetsTheCount) {
  engine::GameObject* t = Coasting(Vector3G(0, 0, -3.0f));
  VehicleFollowCamera* cam = Camera(t);
  int beeps = 0;
  cam->onReverseBeep = [&] { ++beeps; };
  Steps(4, 0.125);
  EXPECT_FLOAT_EQ(cam->beepTimer(), 0.5f);
  engine::Time::SetTimeScale(0.0f);
  Steps(100, 0.125);
  EXPECT_EQ(beeps, 0) << "time scale 0: the count stands";
  EXPECT_FLOAT_EQ(cam->beepTimer(), 0.5f);
  engine::Time::SetTimeScale(1.0f);
  // From 0.5 s, four steps reach exactly 1 s and the fifth passes it, so the beep falls on the
  // last of these steps and the count restarts from 0.
  Steps(5, 0.125);
  EXPECT_EQ(beeps, 1) << "it carries on from where it stood";
  // Half a second of reversing, a stop, half a second again: no beep.
  Steps(4, 0.125);
  Body(t)->SetVelocity(Vector3G::zero);
  Step(0.125);
  // A single step at rest clears the count completely; it does not run down gradually.
  EXPECT_EQ(cam->beepTimer(), 0.0f);
  Body(t)->SetVelocity(Vector3G(0, 0, -3.0f));
  // Eight steps from 0 reach exactly 1 s, which is not yet enough. Had the earlier 0.5 s been
  // kept, a second beep would have sounded by now.
  Steps(8, 0.125);
  EXPECT_EQ(beeps, 1);
  // Frozen trucks read as standing: no beep during a cut-scene.
  Body(t)->SetIsKinematic(true);
  // 2.5 s, well beyond the point where the next beep was due if the frozen truck still counted as
  // reversing.
  Steps(20, 0.125);
  EXPECT_EQ(beeps, 1);
}

// With no onReverseBeep set, the camera plays the sound itself. Its audio source is absent at
// first and appears by the first beep, which falls on the ninth step.
TEST_F(FollowCameraTest, DefaultBeepPlaysTheClipOnTheCamera) {
  engine::GameObject* t = Coasting(Vector3G(0, 0, -3.0f));
  VehicleFollowCamera* cam = Camera(t);
  EXPECT_EQ(cam->GetComponent<engine::AudioSource>(), nullptr);
  const int voicesBefore = audio().voiceCount();
  Steps(9, 0.125);
  auto* source = cam->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->isPlaying()) << "a one-shot, not the source's own clip";
  // The one-shot shows up as an extra voice in the audio system, since the source does not report
  // itself as playing.
  EXPECT_GT(audio().voiceCount(), voicesBefore);
}

// Covers a target destroyed while the camera still refers to it, then one cleared to null. In the
// first case the camera has to stay exactly where it was.
TEST_F(FollowCameraTest, LosingTheTargetIsHarmless) {
  engine::GameObject* t = Truck();
  VehicleFollowCamera* cam = Camera(t);
  Frames();
  const Vector3G at = cam->transform().position();
  engine().Destroy(t);
  Frames(5);
  EXPECT_EQ(cam->transform().position(), at);
  cam->target = nullptr;
  Frames();
  engine::GameObject* other = Truck(TruckStyle::Bus);
  other->transform().SetPosition(Vector3G(0, 0, 50));
  // The new truck is placed first and assigned afterwards, so the camera should reach its goal in
  // one frame instead of gliding across the gap of about 50 units.
  cam->target = other;
  Frames();
  EXPECT_LT(Vector3G::Distance(cam->transform().position(), Goal(*cam, other, 0)), 0.05f) << "a new target snaps";
}

}  // namespace
