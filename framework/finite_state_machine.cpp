/*
 * Turns the states listed in the scene into a running machine and forwards calls to it.
 * OnFirstFrame builds the machine, wrapping each message name in a function that sends it to the
 * owner's components. After that one of three engine callbacks, picked by updateFunction, steps
 * it, unless manualUpdate leaves the stepping to ForceUpdate. Getters cope with a machine that is
 * not built yet; setters go through Built, which drops the call with a warning.
 */
#include "framework/finite_state_machine.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"

ENGINE_DEFINE_COMPONENT(FiniteStateMachine)

void FiniteStateMachine::Declare(engine::ComponentDecl<FiniteStateMachine>& d) {
  d.Field("manualUpdate", &FiniteStateMachine::manualUpdate);
  d.Field("updateFunction", &FiniteStateMachine::updateFunction);
  d.Field("states", &FiniteStateMachine::states);
  d.Field("startState", &FiniteStateMachine::startState);
}

void FiniteStateMachine::StateType::Declare(engine::FieldSet<StateType, StateType>& f) {
  f.Field("id", &StateType::id);
  f.Field("onEnterMessage", &StateType::onEnterMessage);
  f.Field("onExecMessage", &StateType::onExecMessage);
  f.Field("onExitMessage", &StateType::onExitMessage);
}

namespace {
// A state's behaviour is whatever its object's components do with the
// message; a name nobody handles is the engine's error line, and the machine
// carries on. An empty name sends nothing.
FSM::Function<FiniteStateMachine::FSMObject> Sender(std::string message) {
  // No message: the state does nothing at that point (a camera that holds
  // still, say).
  if (message.empty()) return [](FiniteStateMachine::FSMObject&, float) {};
  return [message = std::move(message)](FiniteStateMachine::FSMObject& self, float time) {
    engine::SendMessageNamed(self.go.get(), message, engine::MessageArg::Of(time), engine::Receivers::Required);
  };
}
}  // namespace

void FiniteStateMachine::OnFirstFrame() {
  fsmObject = std::make_unique<FSMObject>(gameObject());
  // States go in before SetState, which looks up the start key and sends its enter message at
  // once. A startState that is not in the list leaves the machine idle, and an id listed twice
  // keeps its first entry.
  for (const StateType& s : states) {
    fsmObject->AddState(s.id, Sender(s.onEnterMessage), Sender(s.onExecMessage), Sender(s.onExitMessage));
  }
  fsmObject->SetState(startState);
}

void FiniteStateMachine::OnUpdate() {
  if (!manualUpdate && updateFunction == UpdateFunction::Update) fsmObject->Update();
}

void FiniteStateMachine::OnLateUpdate() {
  if (!manualUpdate && updateFunction == UpdateFunction::LateUpdate) fsmObject->Update();
}

void FiniteStateMachine::OnFixedStep() {
  if (!manualUpdate && updateFunction == UpdateFunction::FixedUpdate) fsmObject->Update();
}

void FiniteStateMachine::ForceUpdate() {
  if (fsmObject) fsmObject->Update();
}

int FiniteStateMachine::State() const {
  // The machine itself answers 0 when it has no state, and 0 can be a real id, so HasState decides
  // and -1 stands for none.
  return fsmObject && fsmObject->HasState() ? fsmObject->State() : -1;
}

bool FiniteStateMachine::Built(const char* what) const {
  if (fsmObject) return true;
  engine::Log::Warning("FiniteStateMachine on '" + name() + "': " + what +
                       " set before the machine was built (its first frame); ignored");
  return false;
}

void FiniteStateMachine::SetState(int id) {
  if (Built("state")) fsmObject->SetState(id);
}

int FiniteStateMachine::PrevState() const {
  return fsmObject && fsmObject->HasPrevState() ? fsmObject->PrevState() : -1;
}

std::shared_ptr<TimeSource> FiniteStateMachine::TimeSource() const {
  return fsmObject ? fsmObject->TimeSource() : nullptr;
}

void FiniteStateMachine::SetTimeSource(std::shared_ptr<::TimeSource> clock) {
  // The current state is neither left nor entered; only the times sent from now on change. A null
  // clock gives time 0.
  if (Built("clock")) fsmObject->SetTimeSource(std::move(clock));
}
