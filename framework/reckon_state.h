#pragma once
// ReckonState: a blend between two states of the FiniteStateMachine on the
// same object. While it is the machine's current state it runs the previous
// state's and the next state's per-frame behaviour one after the other,
// places the object between the two results (position interpolated,
// rotation spherically), and after interpolateInTime seconds hands the
// machine to the next state. The chase camera moves between its views this
// way.
//
// A scene makes it a state whose enter / exec / exit messages are
// "OnInterpolateStateEnter" / "...Exec" / "...Exit", and gives nextStateId
// and interpolateInTime. State ids must equal their positions in the
// machine's list; a blend time of 0 or less hands over at the first step.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class FiniteStateMachine;

class ReckonState : public engine::Component {
  ENGINE_COMPONENT(ReckonState)
public:
  engine::Ref<engine::GameObject> player;
  engine::Ref<FiniteStateMachine> fsm;
  std::string prevStateExecMsg;
  std::string nextStateExecMsg;
  // Editor data.
  int nextStateId = 0;
  float interpolateInTime = 1.0f;
  // State.
  float lerpTime = 0.0f;
  float stateEnterTime = 0.0f;

  int NextStateId() const { return nextStateId; }
  void SetNextStateId(int id) { nextStateId = id; }
  float InterpolateInTime() const { return interpolateInTime; }
  void SetInterpolateInTime(float seconds) { interpolateInTime = seconds; }

  // ---- state-machine messages ----
  void OnInterpolateStateEnter(float time);
  void OnInterpolateStateExec(float time);
  void OnInterpolateStateExit(float /*time*/) {}

  void OnCreate() override;

private:
  // The exec message of state `id`, or empty (logged) when there is none.
  std::string ExecMessageOf(int id) const;
};
