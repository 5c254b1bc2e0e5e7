// Routines: the waits, and their end with the owner's object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "test_support/engine_fixture.h"

namespace {

// Runs coroutines owned by a component and checks when each one resumes or ends. The routines
// append to the shared steps list before and after their waits, so the list shows how far each has
// come. The fixture creates one object with an Owner and runs a frame of zero length; tests then
// start routines on that owner, advance time with Step or Steps and compare the list.
std::vector<std::string> steps;

class Owner : public engine::Component {
  ENGINE_COMPONENT(Owner)
public:
  engine::Routine GameWait(float s) {
    steps.push_back("start");
    co_await engine::WaitForSeconds(s);
    steps.push_back("after game wait");
  }
  engine::Routine RealWait(float s) {
    co_await engine::WaitForRealSeconds(s);
    steps.push_back("after real wait");
  }
  engine::Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      // The wait comes before the note, so nothing is recorded in the frame where the routine
      // starts.
      co_await engine::NextFrame{};
      steps.push_back("frame " + std::to_string(engine::Time::frameCount()));
    }
  }
  engine::Routine EndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    steps.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine Inner() {
    steps.push_back("inner start");
    co_await engine::NextFrame{};
    steps.push_back("inner end");
  }
  engine::Routine Outer() {
    steps.push_back("outer start");
    co_await Inner();
    steps.push_back("outer end");
  }
  // The pointer is taken by value because the coroutine keeps its own copy of a parameter; the
  // operation therefore stays alive while the routine is suspended.
  engine::Routine Async(std::shared_ptr<engine::AsyncOperation> op) {
    co_await engine::WaitFor(op);
    steps.push_back("async done");
  }
  engine::Routine StopsItself() {
    // Called from inside the running routine, this does not cut it off on the spot: the next line
    // still runs, and the routine ends at the following wait.
    StopAllRoutines();
    steps.push_back("runs until its next wait");
    co_await engine::NextFrame{};
    steps.push_back("never");
  }
};
ENGINE_DEFINE_COMPONENT(Owner)
void Owner::Declare(engine::ComponentDecl<Owner>&) {}

class RoutineTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    steps.clear();
    object = engine().CreateObject("owner");
    owner = object->AddComponent<Owner>();
    Step(0.0);
  }
  engine::GameObject* object = nullptr;
  Owner* owner = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesOnGameTime) {
  owner->StartRoutine(owner->GameWait(1.0f));
  EXPECT_EQ(steps, (Lines{"start"}));
  // Three frames of 0.25 make 0.75, short of the 1.0 waited for; the fourth reaches exactly 1.0.
  Steps(3, 0.25);
  EXPECT_EQ(steps.size(), 1u);
  Step(0.25);
  EXPECT_EQ(steps, (Lines{"start", "after game wait"}));
}

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  engine::Time::SetTimeScale(0.0f);
  owner->StartRoutine(owner->GameWait(0.1f));
  owner->StartRoutine(owner->RealWait(0.1f));
  // Five frames of 0.05 make 0.25 real seconds, past the 0.1 wait, while game time has not moved
  // at all.
  Steps(5, 0.05);
  EXPECT_EQ(steps, (Lines{"start", "after real wait"}));
  engine::Time::SetTimeScale(1.0f);
  // Game time now advances by 0.15, enough for the 0.1 wait that had stood still so far.
  Steps(3, 0.05);
  EXPECT_EQ(steps.back(), "after game wait");
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
  // Read before the first frame, so the three frames below are numbered f + 1 to f + 3.
  const uint64_t f = engine::Time::frameCount();
  owner->StartRoutine(owner->Frames());
  owner->StartRoutine(owner->EndOfFrame());
  Steps(3, 0.01);
  // Frame waits resume before the updates, end-of-frame waits after rendering.
  EXPECT_EQ(steps, (Lines{"frame " + std::to_string(f + 1), "end of frame " + std::to_string(f + 1),
                          "frame " + std::to_string(f + 2), "frame " + std::to_string(f + 3)}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsPartOfTheCaller) {
  owner->StartRoutine(owner->Outer());
  EXPECT_EQ(steps, (Lines{"outer start", "inner start"}));
  // One frame finishes both: when the inner routine ends, the outer one goes on in the same frame
  // without a wait of its own.
  Step(0.01);
  EXPECT_EQ(steps, (Lines{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
  auto op = std::make_shared<engine::AsyncOperation>();
  owner->StartRoutine(owner->Async(op));
  // Two frames pass with the operation unfinished, to show that the wait depends on its completion
  // and not on frames.
  Steps(2, 0.01);
  EXPECT_TRUE(steps.empty());
  op->MarkDone();
  Step(0.01);
  EXPECT_EQ(steps, (Lines{"async done"}));
}

TEST_F(RoutineTest, EndWithTheOwnersObjectAndCanBeStopped) {
  owner->StartRoutine(owner->GameWait(0.1f));
  object->SetActive(false);
  // No frame runs between switching off and on again, so even a momentary deactivation ends the
  // routine. The 0.3 seconds that follow would have been enough for its 0.1 wait.
  object->SetActive(true);
  Steps(3, 0.1);
  EXPECT_EQ(steps, (Lines{"start"}));  // deactivation ended it for good

  steps.clear();
  owner->StartRoutine(owner->GameWait(0.1f));
  // The owner is gone with its object from here on, so the checks below use only the steps list
  // and the engine.
  engine().Destroy(object);
  Steps(3, 0.1);
  EXPECT_EQ(steps, (Lines{"start"}));
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOneOrAll) {
  engine::RoutineHandle a = owner->StartRoutine(owner->GameWait(0.1f));
  owner->StartRoutine(owner->RealWait(0.1f));
  // Only the routine behind this handle ends; the other one, started on the same owner, still
  // finishes its wait.
  owner->StopRoutine(a);
  Steps(3, 0.1);
  EXPECT_EQ(steps, (Lines{"start", "after real wait"}));
  steps.clear();
  owner->StartRoutine(owner->GameWait(0.1f));
  owner->StartRoutine(owner->RealWait(0.1f));
  owner->StopAllRoutines();
  Steps(3, 0.1);
  // The "start" line was written inside StartRoutine, before the stop. The real-time routine has
  // nothing to record before its wait, so it leaves no trace.
  EXPECT_EQ(steps, (Lines{"start"}));
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
  owner->StartRoutine(owner->StopsItself());
  Steps(2, 0.1);
  EXPECT_EQ(steps, (Lines{"runs until its next wait"}));
  // The routine is also removed from the engine's count, not merely left suspended.
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
  object->SetActive(false);
  engine::LogCapture cap;
  EXPECT_FALSE(owner->StartRoutine(owner->GameWait(0.1f)));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "inactive"));
  // Not even "start" was recorded: calling GameWait only creates the routine, and its body does
  // not run when StartRoutine refuses it.
  EXPECT_TRUE(steps.empty());
}

}  // namespace
