// The templates build their parts at creation; the rotors spin with the
// engine; the follow camera sits behind and above, swings round after turns,
// jumps after teleports and holds still in a pause.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/template_ref.h"
#include "engine/core/time.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "heli_fixture.h"

namespace {

using engine::GameObject;
using engine::HelicopterController;

using PartsTest = HeliFixture;

// Each pointer is checked with an ASSERT before its use, because a failed ASSERT leaves the test,
// while a failed EXPECT goes on and would dereference null.
TEST_F(PartsTest, TheRescueTemplateIsACompleteFrozenHelicopter) {
  GameObject* o = engine().Instantiate(engine::TemplateRef("Heli_Rescue"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Player");
  for (const char* part : {"Model", "Model/MainRotor", "Model/TailRotor"}) {
    GameObject* p = o->Find(part);
    ASSERT_NE(p, nullptr) << part;
    EXPECT_NE(p->GetComponent<engine::MeshRenderer>(), nullptr) << part;
  }
  std::vector<engine::BoxCollider*> boxes;
  o->GetComponents<engine::BoxCollider>(boxes);
  EXPECT_EQ(boxes.size(), 3u);
  auto* rb = o->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->mass(), 1400.0f);
  auto* h = o->GetComponent<HelicopterController>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isLanded());
  auto* audio = o->GetComponent<engine::AudioSource>();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->clip());
  EXPECT_TRUE(audio->loop());

  // Released, it flies like the code-built one.
  rb->SetIsKinematic(false);
  // The lift comes through the action layer here, not through SetInput() as in Hovering(), so the
  // template's controller must read actions without being switched to them. Three seconds are 150
  // frames of 0.02 s.
  engine::InputActions::Hold("Lift", 1);
  Seconds(3);
  EXPECT_TRUE(h->isFlying());
  EXPECT_GT(h->altitude(), 5.0f);
}

TEST_F(PartsTest, RingTemplatesAreAPlainRingAndAFinishRing) {
  GameObject* ring = engine().Instantiate(engine::TemplateRef("Heli_Ring"));
  GameObject* finish = engine().Instantiate(engine::TemplateRef("Heli_FinishRing"));
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(finish, nullptr);
  auto* a = ring->GetComponent<engine::HeliCheckpoint>();
  auto* b = finish->GetComponent<engine::HeliCheckpoint>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->isFinish);
  EXPECT_TRUE(b->isFinish);
  ASSERT_NE(a->ringObject(), nullptr);
  ASSERT_NE(a->trigger(), nullptr);
  // The finish chequer: its two sub-meshes differ in colour.
  auto* r = b->ringObject()->GetComponent<engine::MeshRenderer>();
  // Stops here on any other count, since the next line indexes entries 0 and 1.
  ASSERT_EQ(r->sharedMaterials().size(), 2u);
  EXPECT_NE(r->sharedMaterials()[0]->color, r->sharedMaterials()[1]->color);
}

TEST_F(PartsTest, RotorsSpinUpWithTheEngineAndStopWithout) {
  HelicopterController* h = Heli();
  GameObject* main = h->gameObject()->Find("Model/MainRotor");
  GameObject* tail = h->gameObject()->Find("Model/TailRotor");
  const Vector3G mainRest = main->transform().localPosition();
  Seconds(2);  // idling (kinematic: the engine still runs)
  const QuaternionG m0 = main->transform().localRotation();
  const QuaternionG t0 = tail->transform().localRotation();
  Frames(1);
  EXPECT_NE(main->transform().localRotation(), m0);
  EXPECT_NE(tail->transform().localRotation(), t0);
  // The main rotor turns about its up axis only, the tail rotor about its right axis.
  EXPECT_GT(main->transform().up().y, 0.9999f);
  // Turning about an axis leaves that axis where it was. The helicopter stands level at yaw 0, so
  // the tail rotor's right axis stays along world x; abs accepts either direction along it.
  EXPECT_GT(std::abs(tail->transform().right().x), 0.9999f);
  EXPECT_EQ(main->transform().localPosition(), mainRest);

  h->engineOn = false;
  // 150 frames for the rotor to run down. The speed has to reach zero, not just get small, since
  // the rotation is then compared for equality across five frames.
  Seconds(3);
  EXPECT_FLOAT_EQ(h->rotorSpeed(), 0.0f);
  const QuaternionG still = main->transform().localRotation();
  Frames(5);
  EXPECT_EQ(main->transform().localRotation(), still);
}

using FollowCameraTest = HeliFixture;

TEST_F(FollowCameraTest, SitsBehindAndAboveAndSwingsRoundAfterATurn) {
  HelicopterController* h = Hovering(10, 0);
  GameObject* cam = engine().CreateObject("Camera");
  auto* follow = cam->AddComponent<engine::HeliFollowCamera>();
  follow->target = h->gameObject();
  Frames(1);
  // The dot product measures the offset along the heading, so a camera behind gives a negative
  // number: heading +z with the camera 10 m back gives -10. The heading must be level and of
  // length 1 for this to hold.
  auto behindAndAbove = [&](const Vector3G& heading) {
    const Vector3G offset = cam->transform().position() - h->transform().position();
    EXPECT_NEAR(Vector3G::Dot(offset, heading), -follow->distance, 1.0f);
    EXPECT_NEAR(offset.y, follow->height, 0.5f);
    // Looking ahead of the helicopter and down at it.
    EXPECT_GT(Vector3G::Dot(cam->transform().forward(), heading), 0.8f);
    EXPECT_LT(cam->transform().forward().y, 0.0f);
  };
  behindAndAbove(Vector3G(0, 0, 1));

  engine::InputActions::Hold("Yaw", 1);
  Seconds(1.2);
  engine::InputActions::Release("Yaw");
  // Waits until the heading is between 45 and 135 degrees, for 400 frames (8 s) at most; the four
  // seconds after it let the turn and the camera settle.
  for (int i = 0; i < 400 && std::abs(h->heading() - 90.0f) > 45.0f; ++i) Frames(1);
  Seconds(4);
  // Degrees to radians. The real heading is used, since the turn need not end at exactly 90: there
  // yaw is 1.5708 and the expected direction (1, 0, 0), while 0 gives (0, 0, 1).
  const float yaw = h->heading() * 0.0174533f;
  behindAndAbove(Vector3G(std::sin(yaw), 0, std::cos(yaw)));

  // Cruising, it keeps up instead of falling behind.
  engine::InputActions::Hold("MoveY", 1);
  Seconds(4);
  const Vector3G offset = cam->transform().position() - h->transform().position();
  EXPECT_LT(offset.magnitude(), follow->distance + follow->height + 3.0f);
}

TEST_F(FollowCameraTest, JumpsAfterATeleportAndHoldsStillInAPause) {
  HelicopterController* h = Hovering(10, 0);
  GameObject* cam = engine().CreateObject("Camera");
  auto* follow = cam->AddComponent<engine::HeliFollowCamera>();
  follow->target = h->gameObject();
  Frames(2);
  // A jump of about 360 m with a half turn, so a camera that only eased towards its target would
  // miss the 0.1 m tolerances one frame later.
  h->Teleport(Vector3G(300, 20, -200), QuaternionG::Euler(0, 180, 0));
  Frames(1);
  const Vector3G offset = cam->transform().position() - h->transform().position();
  EXPECT_NEAR(offset.z, follow->distance, 0.1f) << "behind a helicopter heading -z";
  EXPECT_NEAR(offset.y, follow->height, 0.1f);

  engine::InputActions::Hold("MoveY", 1);
  Seconds(1);
  engine::Time::SetTimeScale(0);
  // Lets one frame run at scale 0 before the pose is taken; the ten frames after it must then
  // leave the pose equal.
  Frames(1);
  const Vector3G p = cam->transform().position();
  const QuaternionG q = cam->transform().rotation();
  Frames(10);
  EXPECT_EQ(cam->transform().position(), p);
  EXPECT_EQ(cam->transform().rotation(), q);
  // Reached even after a failed check above, as EXPECT does not leave the test.
  engine::Time::SetTimeScale(1);
}

}  // namespace
