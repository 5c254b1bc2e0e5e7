// The scene-configured state machine: its messages reach the components of
// its own object (only), in the update phase the scene chose, with the master
// clock time; a message nobody handles is logged and the machine goes on;
// the editor fields load from scene JSON.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "framework/finite_state_machine.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "framework_fixture.h"

namespace {

// Runs a FiniteStateMachine component through hand-driven frames and checks which state messages
// it sends, when and to whom. CameraStates, the receiver, writes a line to this shared journal for
// every state message and every update phase, so the order of the lines shows where the machine
// stepped within a frame. Tests call Take to read and empty the journal, so each comparison covers
// only what happened since the last Take. Because the journal outlives a single test, SetUp has to
// clear it.
std::vector<std::string> journal;

// Implements two states' messages, and marks the update phases so the
// machine's step can be placed among them (it is created first, so it runs
// ahead of the machine within each phase).
class CameraStates : public engine::Component {
  ENGINE_COMPONENT(CameraStates)
public:
  void OnFixedStep() override { journal.push_back("fixed"); }
  void OnUpdate() override { journal.push_back("update"); }
  void OnLateUpdate() override { journal.push_back("late"); }

  void FollowEnter(float t) { Note("follow.enter", t); }
  void FollowExec(float t) { Note("follow.exec", t); }
  void FollowExit(float t) { Note("follow.exit", t); }
  void BlendEnter(float t) { Note("blend.enter", t); }
  void BlendExec(float t) { Note("blend.exec", t); }
  void BlendExit(float t) { Note("blend.exit", t); }

  // Besides the journal line, this keeps the time the message carried and the master clock read at
  // the same moment, so a test can compare them after the clock has moved on.
  void Note(const char* what, float t) {
    journal.push_back(what);
    lastTime = t;
    masterAtCall = TimeManager::Instance()->MasterSource()->TotalTime();
  }
  // The two starting values differ on purpose: if no message arrives, comparing lastTime with
  // masterAtCall fails instead of passing by chance.
  float lastTime = -1.0f;
  float masterAtCall = -2.0f;
};
ENGINE_DEFINE_COMPONENT(CameraStates)
void CameraStates::Declare(engine::ComponentDecl<CameraStates>& d) {
  // The handlers are bound through message constants, while the machine's states name their
  // messages as strings, so the strings in Follow and Blend have to match these messages.
  d.Handle<&CameraStates::FollowEnter>(msg::OnFollowCharaEnter);
  d.Handle<&CameraStates::FollowExec>(msg::OnFollowCharaExec);
  d.Handle<&CameraStates::FollowExit>(msg::OnFollowCharaExit);
  d.Handle<&CameraStates::BlendEnter>(msg::OnInterpolateStateEnter);
  d.Handle<&CameraStates::BlendExec>(msg::OnInterpolateStateExec);
  d.Handle<&CameraStates::BlendExit>(msg::OnInterpolateStateExit);
}

using Lines = std::vector<std::string>;

class FiniteStateMachineTest : public FrameworkFixture {
protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    journal.clear();
    // 0.0625 is 1/16 and exact in binary, so a frame of the same length gives one physics step
    // with no rounding remainder. The journals below rely on exactly one "fixed" per frame.
    engine().time().fixedDeltaTime = 0.0625f;
    // The scene test names this component only by its type string, so the type has to be
    // registered before the scene is loaded.
    engine::ComponentRegistry::Register<CameraStates>();
  }
  static FiniteStateMachine::StateType Follow(int id) {
    return {id, "OnFollowCharaEnter", "OnFollowCharaExec", "OnFollowCharaExit"};
  }
  static FiniteStateMachine::StateType Blend(int id) {
    return {id, "OnInterpolateStateEnter", "OnInterpolateStateExec", "OnInterpolateStateExit"};
  }
  // Adds the receiver first and the machine second, then fills in the machine's fields. They must
  // be set before the next Step, because the first frame builds the machine from them and enters
  // startState.
  FiniteStateMachine* MakeCamera(FiniteStateMachine::UpdateFunction mode, bool manual = false) {
    engine::GameObject* cam = engine().CreateObject("Camera");
    states = cam->AddComponent<CameraStates>();
    auto* fsm = cam->AddComponent<FiniteStateMachine>();
    fsm->updateFunction = mode;
    fsm->manualUpdate = manual;
    fsm->states = {Follow(0), Blend(1)};
    fsm->startState = 0;
    return fsm;
  }
  // Swapping with an empty vector hands over the lines and clears the journal in one go.
  Lines Take() {
    Lines out;
    out.swap(journal);
    return out;
  }
  CameraStates* states = nullptr;
};

TEST_F(FiniteStateMachineTest, StepsInTheChosenPhase) {
  using UF = FiniteStateMachine::UpdateFunction;
  struct Case {
    UF mode;
    Lines frame;
  };
  const Case cases[] = {
      {UF::Update, {"fixed", "update", "follow.exec", "late"}},
      {UF::LateUpdate, {"fixed", "update", "late", "follow.exec"}},
      {UF::FixedUpdate, {"fixed", "follow.exec", "update", "late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FiniteStateMachine* fsm = MakeCamera(c.mode);
    Step(0.0625);  // first frame: the machine is built and enters state 0
    // Discards the first frame, whose lines also include the enter message, so that the next frame
    // shows only the steady pattern.
    Take();
    Step(0.0625);  // exactly one physics step
    EXPECT_EQ(Take(), c.frame);
    // Without this, the camera of the previous case would keep writing its own lines into the
    // journal of the next one.
    engine().Destroy(fsm->gameObject());
  }
}

TEST_F(FiniteStateMachineTest, ManualMachineStepsOnlyWhenForced) {
  FiniteStateMachine* fsm = MakeCamera(FiniteStateMachine::UpdateFunction::Update, true);
  Step(0.0625);
  // A manual machine still enters its start state by itself, ahead of the first fixed step; only
  // the exec message is held back.
  EXPECT_EQ(Take(), (Lines{"follow.enter", "fixed", "update", "late"}));
  Step(0.0625);
  EXPECT_EQ(Take(), (Lines{"fixed", "update", "late"}));
  fsm->ForceUpdate();
  // ForceUpdate runs the exec at once, outside any frame, so no phase lines surround it.
  EXPECT_EQ(Take(), (Lines{"follow.exec"}));
}

TEST_F(FiniteStateMachineTest, MessagesCarryTheMasterClockTimeAndStateChangesForward) {
  FiniteStateMachine* fsm = MakeCamera(FiniteStateMachine::UpdateFunction::Update);
  Steps(4, 0.0625);
  Take();
  // Rules out a trivial match: if the clock still stood at zero, the comparison on the next line
  // would prove little.
  EXPECT_GT(states->lastTime, 0.0f);
  EXPECT_FLOAT_EQ(states->lastTime, states->masterAtCall);
  EXPECT_EQ(fsm->TimeSource(), TimeManager::Instance()->MasterSource());

  fsm->SetState(1);
  // SetState sends exit and enter during the call itself, without waiting for the next frame.
  EXPECT_EQ(Take(), (Lines{"follow.exit", "blend.enter"}));
  EXPECT_EQ(fsm->State(), 1);
  EXPECT_EQ(fsm->PrevState(), 0);
  fsm->SetState(5);  // nobody registered 5
  EXPECT_EQ(Take(), (Lines{"blend.exit"}));
  // An id with no registered state still exits the current one and leaves the machine without a
  // state, which State reports as -1. The frame that follows therefore has no exec line.
  EXPECT_EQ(fsm->State(), -1);
  Step(0.0625);
  EXPECT_EQ(Take(), (Lines{"fixed", "update", "late"}));
}

TEST_F(FiniteStateMachineTest, MessagesStayOnItsOwnObjectAndAMissingReceiverIsLoggedEachTime) {
  engine::GameObject* cam = engine().CreateObject("Camera");
  // The only receiver sits on a child of the machine's object, where the machine's messages must
  // not reach it.
  states = engine().CreateObject("Child", cam)->AddComponent<CameraStates>();
  auto* fsm = cam->AddComponent<FiniteStateMachine>();
  fsm->states = {Follow(0), {1, "", "NobodyListensToThis", ""}};
  engine::LogCapture cap;
  Step(0.0625);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "SendMessage OnFollowCharaEnter has no receiver!"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "'Camera'"));
  EXPECT_EQ(Take(), (Lines{"fixed", "update", "late"}));  // the child hears nothing

  // Move the receiver onto the machine's object: the machine carries on.
  engine().Destroy(states);
  states = cam->AddComponent<CameraStates>();
  Step(0.0625);
  // No enter line appears, because state 0 was already entered in the first frame even though
  // nobody heard it. The exec right after "fixed" also shows the default phase, since this test
  // does not set updateFunction.
  EXPECT_EQ(Take(), (Lines{"fixed", "follow.exec", "update", "late"}));

  fsm->SetState(1);
  EXPECT_EQ(Take(), (Lines{"follow.exit"}));
  // Drops the errors logged so far, so that the count below covers only the next two frames.
  cap.Clear();
  Steps(2, 0.0625);
  int missing = 0;
  for (const auto& line : cap.lines()) {
    if (line.text.find("SendMessage NobodyListensToThis has no receiver!") != std::string::npos) ++missing;
  }
  // Two frames with one unheard exec each give two log lines: the error is repeated, not reported
  // once and then muted.
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(fsm->State(), 1);
}

TEST_F(FiniteStateMachineTest, LoadsItsEditorFieldsFromASceneFile) {
  const nlohmann::json scene = nlohmann::json::parse(R"({
    "format": "scene", "version": 1, "name": "test",
    "objects": [{
      "name": "MainCamera",
      "components": [
        {"type": "CameraStates"},
        {"type": "FiniteStateMachine",
         "manualUpdate": false,
         "updateFunction": "LateUpdate",
         "states": [
           {"id": 0, "onEnterMessage": "OnFollowCharaEnter", "onExecMessage": "OnFollowCharaExec",
            "onExitMessage": "OnFollowCharaExit"},
           {"id": 1, "onEnterMessage": "OnInterpolateStateEnter", "onExecMessage": "OnInterpolateStateExec",
            "onExitMessage": "OnInterpolateStateExit"}
         ],
         "startState": 1}
      ]
    }]
  })");
  engine::LogCapture cap;
  // A fatal assertion, because everything after it needs the loaded scene.
  ASSERT_NE(engine().scenes().LoadFromJson(scene, "test.json", engine::LoadMode::Single), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  engine::GameObject* cam = engine().Find("MainCamera");
  ASSERT_NE(cam, nullptr);
  auto* fsm = cam->GetComponent<FiniteStateMachine>();
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsm->updateFunction, FiniteStateMachine::UpdateFunction::LateUpdate);
  ASSERT_EQ(fsm->states.size(), 2u);
  EXPECT_EQ(fsm->states[1].id, 1);
  EXPECT_EQ(fsm->states[1].onExecMessage, "OnInterpolateStateExec");
  EXPECT_EQ(fsm->startState, 1);

  Step(0.0625);
  // Start state 1 is the blend state, so its enter comes first. With LateUpdate its exec follows
  // "late", already in the machine's first frame.
  EXPECT_EQ(Take(), (Lines{"blend.enter", "fixed", "update", "late", "blend.exec"}));
  EXPECT_EQ(fsm->State(), 1);
}

TEST_F(FiniteStateMachineTest, UnknownUpdateFunctionNameIsALoadError) {
  const nlohmann::json scene = nlohmann::json::parse(R"({
    "format": "scene", "version": 1,
    "objects": [{"name": "M", "components": [{"type": "FiniteStateMachine", "updateFunction": "EveryFrame"}]}]
  })");
  engine::LogCapture cap;
  engine().scenes().LoadFromJson(scene, "test.json", engine::LoadMode::Single);
  // The error must contain the rejected text itself, so that whoever edits the scene can find the
  // bad value.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "EveryFrame"));
}

}  // namespace
