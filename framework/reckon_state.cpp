/*
 * Blends two states by letting both drive the same object within one step. Entering looks up the
 * exec message names of the previous and next states and notes the master clock's time; each exec
 * step then sends both messages, reads the pose after each and places the object between them.
 * When the blend is complete, the machine is switched to the next state.
 */
#include "framework/reckon_state.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/finite_state_machine.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

ENGINE_DEFINE_COMPONENT(ReckonState)

void ReckonState::Declare(engine::ComponentDecl<ReckonState>& d) {
  d.Field("nextStateId", &ReckonState::nextStateId);
  d.Field("interpolateInTime", &ReckonState::interpolateInTime);
  d.Handle<&ReckonState::OnInterpolateStateEnter>(msg::OnInterpolateStateEnter);
  d.Handle<&ReckonState::OnInterpolateStateExec>(msg::OnInterpolateStateExec);
  d.Handle<&ReckonState::OnInterpolateStateExit>(msg::OnInterpolateStateExit);
}

void ReckonState::OnCreate() {
  fsm = gameObject()->GetComponent<FiniteStateMachine>();
  player = engine::Engine::Current().FindWithTag("Player");
}

std::string ReckonState::ExecMessageOf(int id) const {
  const FiniteStateMachine* machine = fsm.get();
  // The id is used directly as an index into the list, hence the range check.
  if (machine == nullptr || id < 0 || id >= static_cast<int>(machine->states.size())) {
    engine::Log::Error("ReckonState on '" + name() + "': no state " + std::to_string(id) + " to blend with");
    return std::string();
  }
  return machine->states[static_cast<size_t>(id)].onExecMessage;
}

void ReckonState::OnInterpolateStateEnter(float /*time*/) {
  if (!fsm) fsm = gameObject()->GetComponent<FiniteStateMachine>();
  prevStateExecMsg = fsm ? ExecMessageOf(fsm->PrevState()) : std::string();
  nextStateExecMsg = ExecMessageOf(nextStateId);
  lerpTime = 0.0f;
  TimeManager* time = TimeManager::Instance();
  stateEnterTime = time != nullptr ? time->MasterSource()->TotalTime() : 0.0f;
  engine::Log::Info("interpolate state enter" + prevStateExecMsg + "next" + nextStateExecMsg);
}

void ReckonState::OnInterpolateStateExec(float time) {
  TimeManager* manager = TimeManager::Instance();
  // A paused master clock leaves both the pose and the blend untouched.
  if (manager != nullptr && manager->MasterSource()->IsPaused()) return;
  // The time passed in must be on the master clock, like stateEnterTime. Entered at 10 with a
  // blend of 2 seconds, a step at 10.5 gives 0.25.
  lerpTime = interpolateInTime > 0.0f ? std::clamp((time - stateEnterTime) / interpolateInTime, 0.0f, 1.0f) : 1.0f;

  engine::Transform& t = transform();
  const engine::MessageArg arg = engine::MessageArg::Of(time);
  // The first pose must be read before the second message goes out, because both handlers move
  // this same transform. If a name is empty its message is skipped and the pose stands as it was.
  if (!prevStateExecMsg.empty()) engine::SendMessageNamed(gameObject(), prevStateExecMsg, arg);
  const Vector3G a = t.position();
  const QuaternionG qa = t.rotation();
  if (!nextStateExecMsg.empty()) engine::SendMessageNamed(gameObject(), nextStateExecMsg, arg);
  const Vector3G b = t.position();
  const QuaternionG qb = t.rotation();
  t.SetPositionAndRotation(a + (b - a) * lerpTime, QuaternionG::Slerp(qa, qb, lerpTime));

  if (lerpTime >= 1.0f) {
    // Done after the final placement, which at a factor of 1 is exactly the next state's pose, so
    // the handover does not jump.
    if (fsm) fsm->SetState(nextStateId);
    engine::SendMessage(gameObject(), msg::NoFirstFrame, engine::Receivers::Optional);
  }
}
