// The order of component hooks across activation, mid-frame deactivation
// and destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "test_support/engine_fixture.h"

namespace {

// Turns hook calls into lines of the form "object.hook" and compares whole lists of them, so a
// missing, extra or misplaced call fails alike. The test components write through Note into the
// vector this pointer names, which the fixture sets to its own log and clears again at the end. A
// test creates objects, steps the engine by a chosen time and calls Take; lines from preparatory
// steps have to be taken first, or they would show up in the list being checked.
std::vector<std::string>* journal = nullptr;

// Without a journal the call is dropped, so hooks that run outside a test's recording window do no
// harm.
void Note(const engine::Component* c, const char* what) {
  if (journal != nullptr) journal->push_back(c->name() + "." + what);
}

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
public:
  void OnCreate() override { Note(this, "create"); }
  void OnEnable() override { Note(this, "enable"); }
  void OnFirstFrame() override { Note(this, "first"); }
  void OnFixedStep() override { Note(this, "fixed"); }
  void OnUpdate() override {
    Note(this, "update");
    // Acts after the note, so the journal shows this update before the other object's disable.
    if (deactivateOnUpdate) {
      deactivateOnUpdate->SetActive(false);
    }
  }
  void OnLateUpdate() override { Note(this, "late"); }
  void OnEndOfFrame() override { Note(this, "end"); }
  void OnDisable() override { Note(this, "disable"); }
  void OnDestroy() override { Note(this, "destroy"); }
  // Not owned, and a plain pointer: the object must stay alive as long as this component updates.
  // Null means just record.
  engine::GameObject* deactivateOnUpdate = nullptr;
};

ENGINE_DEFINE_COMPONENT(Recorder)
void Recorder::Declare(engine::ComponentDecl<Recorder>&) {}

// Update hooks only, at three execution orders.
template <int Order>
class Ordered : public engine::Component {
public:
  // The order belongs to the type, not the instance, so each order needs a class of its own below.
  // Lower values run first.
  static constexpr int kExecutionOrder = Order;
  void OnUpdate() override { Note(this, "update"); }
};
class EarlyUpdater : public Ordered<-10> {
  ENGINE_COMPONENT(EarlyUpdater)
};
class PlainUpdater : public Ordered<0> {
  ENGINE_COMPONENT(PlainUpdater)
};
class LateUpdater : public Ordered<10> {
  ENGINE_COMPONENT(LateUpdater)
};
ENGINE_DEFINE_COMPONENT(EarlyUpdater)
ENGINE_DEFINE_COMPONENT(PlainUpdater)
ENGINE_DEFINE_COMPONENT(LateUpdater)
void EarlyUpdater::Declare(engine::ComponentDecl<EarlyUpdater>&) {}
void PlainUpdater::Declare(engine::ComponentDecl<PlainUpdater>&) {}
void LateUpdater::Declare(engine::ComponentDecl<LateUpdater>&) {}

class HookOrderTest : public EngineFixture {
protected:
  // The journal is set after the base setup, which keeps engine start-up out of the log.
  void SetUp() override {
    EngineFixture::SetUp();
    journal = &log;
    // Physics steps are counted against this value: Step(0.02) gives one.
    engine().time().fixedDeltaTime = 0.02f;
  }
  // The log dies with the fixture, so the global pointer must not outlive it.
  void TearDown() override { journal = nullptr; }
  // Swapping hands over the lines and empties the log at once, so the next call returns later
  // lines alone.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(HookOrderTest, FirstFrameRunsBeforePhysicsAndUpdates) {
  engine::GameObject* a = engine().CreateObject("A");
  a->AddComponent<Recorder>();
  // Both hooks ran inside AddComponent, before any frame; the first-frame hook waits for the step.
  EXPECT_EQ(Take(), (Lines{"A.create", "A.enable"}));
  Step(0.02);
  EXPECT_EQ(Take(), (Lines{"A.first", "A.fixed", "A.update", "A.late", "A.end"}));
}

TEST_F(HookOrderTest, InactiveObjectCreatesOnlyWhenShownAndChildrenFollowParents) {
  engine::GameObject* parent = engine().CreateObject("P");
  parent->SetActive(false);
  // The child is active itself but sits under an inactive parent, which is enough to hold its
  // hooks back.
  engine::GameObject* child = engine().CreateObject("C", parent);
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  // The parent finishes both hooks before the child starts.
  EXPECT_EQ(Take(), (Lines{"P.create", "P.enable", "C.create", "C.enable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"P.disable", "C.disable"}));
  parent->SetActive(true);  // creation runs once per lifetime
  EXPECT_EQ(Take(), (Lines{"P.enable", "C.enable"}));
}

TEST_F(HookOrderTest, DeactivationMidFrameSkipsTheRestOfTheFrame) {
  engine::GameObject* a = engine().CreateObject("A");
  engine::GameObject* b = engine().CreateObject("B");
  auto* ra = a->AddComponent<Recorder>();
  b->AddComponent<Recorder>();
  Step(0.0);  // zero time: first frames and updates, no physics step
  Take();
  ra->deactivateOnUpdate = b;
  Step(0.0);
  // B arrived after A, so its update was still to come and is lost along with its late and end
  // hooks. A carries on.
  EXPECT_EQ(Take(), (Lines{"A.update", "B.disable", "A.late", "A.end"}));
}

TEST_F(HookOrderTest, DisabledComponentKeepsItsFirstFrameUntilEnabled) {
  engine::GameObject* a = engine().CreateObject("A");
  auto* r = a->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the create, enable and disable lines; the first-frame hook is still owed.
  Take();
  Step(0.0);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  Step(0.0);
  EXPECT_EQ(Take(), (Lines{"A.enable", "A.first", "A.update", "A.late", "A.end"}));
}

TEST_F(HookOrderTest, DestroyDisablesThenDestroysAndHandlesReadNoneAtOnce) {
  engine::GameObject* a = engine().CreateObject("A");
  engine::GameObject* b = engine().CreateObject("B", a);
  auto* ra = a->AddComponent<Recorder>();
  b->AddComponent<Recorder>();
  Step(0.0);
  Take();
  engine::Ref<engine::GameObject> refA(a), refB(b);
  engine::Ref<Recorder> refRa(ra);
  engine().Destroy(a);
  // Two passes over the tree: everything is disabled before anything is destroyed.
  EXPECT_EQ(Take(), (Lines{"A.disable", "B.disable", "A.destroy", "B.destroy"}));
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refRa);
  EXPECT_TRUE(refA == nullptr);
  EXPECT_EQ(engine().Find("A"), nullptr);
  // This step has time for physics too, and still no hook of the destroyed pair runs.
  Step(0.02);
  EXPECT_TRUE(Take().empty());
}

TEST_F(HookOrderTest, TimeScaleZeroRunsUpdatesButNoPhysics) {
  engine::GameObject* a = engine().CreateObject("A");
  a->AddComponent<Recorder>();
  // Uses up the first-frame hook so that it stays out of the lists below.
  Step(0.0);
  Take();
  engine::Time::SetTimeScale(0.0f);
  Step(0.1);
  EXPECT_EQ(Take(), (Lines{"A.update", "A.late", "A.end"}));
  engine::Time::SetTimeScale(1.0f);
  // The 0.1 s spent at scale zero must not be saved up, or five more physics steps would appear
  // here.
  Step(0.05);  // two whole steps of 0.02 fit in 0.05
  EXPECT_EQ(Take(), (Lines{"A.fixed", "A.fixed", "A.update", "A.late", "A.end"}));
}

// Hooks run by execution order and, among equals, in the order their
// components came live: for the few a frame adds and for the many a load
// adds, and for newcomers joining those already listed.
TEST_F(HookOrderTest, UpdatesRunByExecutionOrderThenByArrival) {
  for (int perKind : {2, 40}) {
    SCOPED_TRACE(perKind);
    Lines expected[3];
    std::vector<engine::GameObject*> made;
    // Objects are made late, plain, early, the reverse of the expected order, so running by
    // arrival alone would fail.
    auto add = [&](int round) {
      for (int i = 0; i < perKind; ++i) {
        const std::string n = std::to_string(round) + "_" + std::to_string(i);
        made.push_back(engine().CreateObject("L" + n));
        made.back()->AddComponent<LateUpdater>();
        made.push_back(engine().CreateObject("P" + n));
        made.back()->AddComponent<PlainUpdater>();
        made.push_back(engine().CreateObject("E" + n));
        made.back()->AddComponent<EarlyUpdater>();
        expected[0].push_back("E" + n + ".update");
        expected[1].push_back("P" + n + ".update");
        expected[2].push_back("L" + n + ".update");
      }
    };
    add(0);
    Step(0.02);
    // The second round joins components that have already run a frame.
    add(1);
    Step(0.02);
    Take();
    Step(0.02);
    Lines all;
    // With two per kind the early part reads E0_0, E0_1, E1_0, E1_1, followed by the plain and
    // then the late ones.
    for (const Lines& kind : expected) all.insert(all.end(), kind.begin(), kind.end());
    EXPECT_EQ(Take(), all);
    // Clears the field for the larger round, whose list would otherwise include these updates.
    for (engine::GameObject* o : made) engine().Destroy(o);
    Step(0.02);
    Take();
  }
}

}  // namespace
