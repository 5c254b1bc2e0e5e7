// Rings and the course: "Activate" and CheckpointActivated on any body's
// contact, once per pass; the course's order, looks, completion and reset;
// the callback list; a helicopter flying the whole course.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "heli_fixture.h"

namespace {

using engine::HeliCheckpoint;
using engine::HeliCourse;
using engine::HeliRingLook;
using engine::LogCapture;
using engine::LogLevel;

// Checks rings and the course that strings them together, both by real contact and by direct
// calls. The contact tests move or drop a body through an opening and compare the "Activate" log
// lines with the events raised, while most course tests call Activate on the rings and then read
// back index, looks and completion, with no frame run in between. Log lines count only at Info
// level with the exact text "Activate". ThreeRings builds the course that most of those tests
// share. The callback list behind the events is tested by itself at the end, without the fixture.
int ActivateLines(const LogCapture& cap) {
  int n = 0;
  for (const auto& line : cap.lines()) n += line.level == LogLevel::Info && line.text == "Activate" ? 1 : 0;
  return n;
}

using RingTest = HeliFixture;

TEST_F(RingTest, AnyBodyComingThroughLogsActivateAndRaisesTheEvent) {
  struct Case {
    const char* what;
    bool kinematic;
    const char* tag;
  };
  // The cases differ in how the body moves and in its tag, yet all expect the same result: neither
  // being kinematic nor carrying the Player tag changes what a ring reports.
  for (const Case& c : {Case{"falling crate", false, "Untagged"}, Case{"kinematic mover", true, "Untagged"},
                        Case{"player crate", false, "Player"}}) {
    SCOPED_TRACE(c.what);
    HeliCheckpoint* ring = Ring("Ring", Vector3G(0, 20, 0));
    ring->transform().SetEulerAngles(Vector3G(90, 0, 0));  // opening facing up: things fall through
    std::vector<std::string> seen;
    ring->CheckpointActivated.Subscribe(
        [&](HeliCheckpoint& r, engine::Collider* other) { seen.push_back(r.name() + "<-" + other->gameObject()->name()); });
    engine::GameObject* mover = Crate(c.what, Vector3G(0, 26, 0), c.kinematic);
    mover->SetTag(c.tag);
    LogCapture cap;
    for (int i = 0; i < 150; ++i) {
      // The kinematic mover does not fall, so it is lowered 0.1 per frame: it starts at 26,
      // reaches the ring's height of 20 at i = 60 and ends at 11.1. The other crates are left to
      // gravity.
      if (c.kinematic) mover->transform().SetPosition(Vector3G(0, 26 - 0.1f * i, 0));
      Frames(1);
    }
    EXPECT_EQ(ActivateLines(cap), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::string("Ring<-") + c.what);
    EXPECT_EQ(ring->activationCount(), 1);
    // The ring's handler holds a reference to this pass's list, which ends with the loop body, and
    // the next case builds at the same spot. Both objects must therefore go before the next pair
    // is made.
    engine().Destroy(ring->gameObject());
    engine().Destroy(mover);
    Frames(1);
  }
}

TEST_F(RingTest, ABodyWithSeveralCollidersCountsOncePerPassAndAgainWhenItComesBack) {
  HeliCheckpoint* ring = Ring("Ring", Vector3G(0, 10, 0));
  engine::HelicopterController* h = Heli(Vector3G(0, 10, -12));  // kinematic, three colliders
  LogCapture cap;
  int events = 0;
  ring->CheckpointActivated.Subscribe([&](HeliCheckpoint&, engine::Collider*) { ++events; });
  // Moves the helicopter in 61 small steps of 0.4, so the physics sees it enter and leave instead
  // of jumping across. From -12 to 12, i = 30 puts it in the ring's plane at z = 0. The height 8.6
  // is 1.4 below the ring's centre, the same offset the course tests use for the helicopter.
  auto sweep = [&](float from, float to) {
    for (int i = 0; i <= 60; ++i) {
      h->transform().SetPosition(Vector3G(0, 8.6f, from + (to - from) * i / 60.0f));
      Frames(1);
    }
  };
  sweep(-12, 12);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(ActivateLines(cap), 1);
  // Starts where the first sweep ended, so there is no jump through the ring between the two
  // passes.
  sweep(12, -12);
  EXPECT_EQ(events, 2) << "back through: a second pass";
  EXPECT_EQ(ActivateLines(cap), 2);
}

TEST_F(RingTest, StaticSceneryAndRingsOfTheirOwnDoNotActivate) {
  HeliCheckpoint* ring = Ring("Low ring", Vector3G(0, 2, 0));  // its opening dips into the ground
  engine::GameObject* post = engine().CreateObject("Post");
  post->transform().SetPosition(Vector3G(0, 2, 0));
  // The post stands at the ring's centre with a collider but is given no Rigidbody, so it overlaps
  // the opening for the whole second without counting as a body coming through.
  post->AddComponent<engine::BoxCollider>();
  LogCapture cap;
  Seconds(1);
  EXPECT_EQ(ActivateLines(cap), 0);
  EXPECT_EQ(ring->activationCount(), 0);
}

TEST_F(RingTest, BuiltWithAMeshChildAndATriggerInTheOpening) {
  HeliCheckpoint* ring = Ring("Ring", Vector3G(0, 10, 0));
  ASSERT_NE(ring->ringObject(), nullptr);
  auto* renderer = ring->ringObject()->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->mesh()->subMeshCount(), 2) << "two sub-meshes for the chequer";
  ASSERT_NE(ring->trigger(), nullptr);
  EXPECT_TRUE(ring->trigger()->isTrigger());
  const float inner = ring->radius - ring->tube;
  // For a square opening box, the corner lies at half the diagonal, which is the side times
  // 0.7071. With radius 5 and tube 0.5 the side must stay below about 7.78, and the next check
  // wants it above 4.5.
  EXPECT_LT(ring->trigger()->size().x * 0.7072f, ring->radius + ring->tube)
      << "the trigger's corners stay within the tube, not outside the ring";
  EXPECT_GT(ring->trigger()->size().x, inner) << "and it fills most of the opening";

  // A ring that brings its own trigger keeps it.
  engine::GameObject* o = engine().CreateObject("Own trigger");
  auto* own = o->AddComponent<engine::BoxCollider>();
  // The box is added and marked as a trigger before the checkpoint arrives, so the checkpoint can
  // take it over. The collider count of one shows that no second box was added beside it.
  own->SetIsTrigger(true);
  auto* cp = o->AddComponent<HeliCheckpoint>();
  EXPECT_EQ(cp->trigger(), own);
  std::vector<engine::Collider*> colliders;
  o->GetComponents<engine::Collider>(colliders);
  EXPECT_EQ(colliders.size(), 1u);
}

using CourseTest = HeliFixture;

// Plain pointers to objects the engine owns. Once a test destroys a ring, its entry here must not
// be used again.
struct Course {
  HeliCourse* course;
  std::vector<HeliCheckpoint*> rings;
};

Course ThreeRings(HeliFixture& f, engine::Engine& e) {
  engine::GameObject* root = e.CreateObject("Course");
  root->SetActive(false);  // filled first, like a scene file
  Course c{nullptr, {}};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* o = e.CreateObject("R" + std::to_string(i), root);
    o->transform().SetPosition(Vector3G(0, 10, 40.0f * (i + 1)));
    c.rings.push_back(o->AddComponent<HeliCheckpoint>());
  }
  c.course = root->AddComponent<HeliCourse>();
  // The course is switched on only when all three children exist. No explicit list is given, so it
  // takes R0, R1 and R2 from its children in that order, at z = 40, 80 and 120.
  root->SetActive(true);
  (void)f;
  return c;
}

TEST_F(CourseTest, OnlyTheCurrentRingAdvancesAndTheLastOneCompletes) {
  Course c = ThreeRings(*this, engine());
  int completes = 0;
  std::vector<int> passed;
  c.course->onCourseComplete.Subscribe([&](HeliCourse&) { ++completes; });
  c.course->onRingPassed.Subscribe([&](HeliCourse&, int i) { passed.push_back(i); });
  ASSERT_EQ(c.course->ringCount(), 3);
  EXPECT_EQ(c.course->current(), c.rings[0]);

  // (ring touched, index after, completes after)
  const int steps[][3] = {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 3, 1}, {2, 3, 1}, {0, 3, 1}};
  LogCapture cap;
  for (const auto& s : steps) {
    SCOPED_TRACE(s[0]);
    c.rings[static_cast<size_t>(s[0])]->Activate(nullptr);
    EXPECT_EQ(c.course->currentIndex(), s[1]);
    EXPECT_EQ(completes, s[2]);
  }
  // Nine rows give nine lines, since a ring logs for itself whether or not the course accepts it.
  EXPECT_EQ(ActivateLines(cap), 9) << "out-of-order rings still log";
  EXPECT_EQ(passed, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(c.course->isComplete());
  EXPECT_EQ(c.course->current(), nullptr);
}

TEST_F(CourseTest, LooksFollowTheCurrentRingAndTheLastIsTheFinish) {
  Course c = ThreeRings(*this, engine());
  auto looks = [&] {
    std::vector<HeliRingLook> l;
    for (HeliCheckpoint* r : c.rings) l.push_back(r->look());
    return l;
  };
  using L = HeliRingLook;
  EXPECT_EQ(looks(), (std::vector<L>{L::Active, L::Waiting, L::Waiting}));
  EXPECT_FALSE(c.rings[0]->isFinish);
  EXPECT_FALSE(c.rings[1]->isFinish);
  EXPECT_TRUE(c.rings[2]->isFinish);
  c.rings[0]->Activate(nullptr);
  EXPECT_EQ(looks(), (std::vector<L>{L::Hidden, L::Active, L::Waiting}));
  c.rings[1]->Activate(nullptr);
  EXPECT_EQ(looks(), (std::vector<L>{L::Hidden, L::Hidden, L::Active}));
  // Hidden rings are not drawn; the others are.
  EXPECT_FALSE(c.rings[0]->ringObject()->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(c.rings[2]->ringObject()->GetComponent<engine::MeshRenderer>()->enabled());
  // The active ring glows; a waiting one is dim and see-through.
  auto* active = c.rings[2]->ringObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_GT(active->sharedMaterials()[0]->emissionColor.g, 0.2f) << "the finish glows green";
  // Passing the last ring leaves no current one, so the finish is hidden too.
  c.rings[2]->Activate(nullptr);
  EXPECT_EQ(looks(), (std::vector<L>{L::Hidden, L::Hidden, L::Hidden}));

  // Reset has to bring back rings that are already hidden, and the finished state must go with the
  // index.
  c.course->Reset();
  EXPECT_EQ(c.course->currentIndex(), 0);
  EXPECT_FALSE(c.course->isComplete());
  EXPECT_EQ(looks(), (std::vector<L>{L::Active, L::Waiting, L::Waiting}));
  auto* waiting = c.rings[1]->ringObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_LT(waiting->sharedMaterials()[0]->color.a, 1.0f);
  EXPECT_EQ(waiting->sharedMaterials()[0]->emissionColor, engine::Color::Black());

  c.course->hideFuture = true;
  // The flag is followed by a Reset before the looks are read, so they are worked out afresh with
  // it set.
  c.course->Reset();
  EXPECT_EQ(looks(), (std::vector<L>{L::Active, L::Hidden, L::Hidden}));
}

TEST_F(CourseTest, CompletesAgainAfterAResetAndSkipsADestroyedRing) {
  Course c = ThreeRings(*this, engine());
  int completes = 0;
  c.course->onCourseComplete.Subscribe([&](HeliCourse&) { ++completes; });
  for (HeliCheckpoint* r : c.rings) r->Activate(nullptr);
  EXPECT_EQ(completes, 1);
  c.course->Reset();
  engine().Destroy(c.rings[1]->gameObject());
  c.rings[0]->Activate(nullptr);
  // Indexes keep the destroyed ring's slot: passing ring 0 goes from 0 straight to 2, not to 1.
  // The counter was not cleared by the reset, so the next completion makes it 2.
  EXPECT_EQ(c.course->currentIndex(), 2) << "the destroyed ring is skipped";
  c.rings[2]->Activate(nullptr);
  EXPECT_EQ(completes, 2);
}

TEST_F(CourseTest, AnExplicitListSetsTheOrderAndAHiddenCourseIgnoresRings) {
  HeliCheckpoint* a = Ring("A", Vector3G(0, 10, 0));
  HeliCheckpoint* b = Ring("B", Vector3G(0, 10, 50));
  engine::GameObject* root = engine().CreateObject("Course");
  root->SetActive(false);
  auto* course = root->AddComponent<HeliCourse>();
  // Set while the root is inactive, so the course starts with this order. A is then last and
  // becomes the finish.
  course->rings = {b, a};  // B first
  root->SetActive(true);
  EXPECT_EQ(course->current(), b);
  EXPECT_TRUE(a->isFinish);
  a->Activate(nullptr);
  EXPECT_EQ(course->currentIndex(), 0);
  b->Activate(nullptr);
  EXPECT_EQ(course->currentIndex(), 1);
  root->SetActive(false);
  // A is the current ring at this point, so only the hidden course can explain why the index stays
  // at 1. Showing it again keeps that progress, and the next touch of A completes the course.
  a->Activate(nullptr);
  EXPECT_EQ(course->currentIndex(), 1) << "a hidden course does not listen";
  root->SetActive(true);
  a->Activate(nullptr);
  EXPECT_TRUE(course->isComplete());
  engine().Destroy(root);
  a->Activate(nullptr);  // the course is gone: nothing to call
  // A count of zero proves that the destroyed course removed its handler, not just that the call
  // happened to do no harm.
  EXPECT_EQ(a->CheckpointActivated.count(), 0u);
}

TEST_F(CourseTest, WithAPassTagOnlyThatPlayerAdvancesIt) {
  Course c = ThreeRings(*this, engine());
  c.course->passTag = "Player";
  const Vector3G ring = c.rings[0]->transform().position();
  // Crosses the ring's plane in steps of 0.5, from 10 in front to 10 behind, with i = 20 in the
  // middle. The dy argument shifts the path to suit where each object's origin sits.
  auto sweep = [&](engine::GameObject* o, float dy) {
    for (int i = 0; i <= 40; ++i) {
      o->transform().SetPosition(ring + Vector3G(0, dy, -10 + 0.5f * i));
      Frames(1);
    }
  };
  engine::GameObject* traffic = Crate("Traffic", ring + Vector3G(0, 0, -10), true);
  traffic->SetTag("traffic");
  sweep(traffic, 0);
  EXPECT_EQ(c.rings[0]->activationCount(), 1) << "the ring still reports it";
  EXPECT_EQ(c.course->currentIndex(), 0) << "but it does not fly the course";
  engine::HelicopterController* h = Heli(ring + Vector3G(0, -1.4f, -10));
  h->gameObject()->SetTag("Player");
  sweep(h->gameObject(), -1.4f);
  EXPECT_EQ(c.course->currentIndex(), 1);
  c.rings[1]->Activate(nullptr);
  EXPECT_EQ(c.course->currentIndex(), 2) << "activated from code, it counts";
}

TEST_F(CourseTest, TheHelicopterFliesTheCourseThroughItsRings) {
  Course c = ThreeRings(*this, engine());
  bool done = false;
  c.course->onCourseComplete.Subscribe([&](HeliCourse&) { done = true; });
  engine::HelicopterController* h = Heli();
  h->body()->SetIsKinematic(false);
  h->inputFromActions = false;
  // A crude pilot: climb to the rings' height, then fly at them.
  for (int i = 0; i < 2000 && !done; ++i) {
    HeliCheckpoint* next = c.course->current();
    const Vector3G to = next->transform().position() - h->transform().position() - Vector3G(0, 1.4f, 0);
    // Lift grows with the height error and is full from 2 units on; an error of 1 gives 0.5. Yaw
    // stays at 0 below, which is enough because the rings lie in a straight line along +z.
    const float lift = std::clamp(to.y * 0.5f, -1.0f, 1.0f);
    h->SetInput(lift, h->altitude() > 6 ? 1.0f : 0.0f, std::clamp(to.x * 0.3f, -1.0f, 1.0f), 0);
    Frames(1);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(c.course->currentIndex(), 3);
}

TEST(HeliEventTest, HandlersMayUnsubscribeAndSubscribeWhileCalled) {
  engine::HeliEvent<int> event;
  std::vector<std::string> calls;
  int second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    // second is captured by reference and receives its id only after this handler is subscribed,
    // but before the first Invoke. On the second Invoke the id is already gone, and removing it
    // again must do nothing.
    event.Unsubscribe(second);  // removes the next one before it runs
    event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  second = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  EXPECT_EQ(event.Subscribe(nullptr), 0);
  // The handler added during this call must wait for the next one, so only "a1" appears.
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
  // The three are the first handler and one late handler from each Invoke. The removed one and the
  // null one, which got id 0, do not count.
  EXPECT_EQ(event.count(), 3u);
  event.Clear();
  event.Invoke(3);
  EXPECT_EQ(event.count(), 0u);
}

}  // namespace
