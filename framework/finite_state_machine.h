#pragma once
// FiniteStateMachine: a state machine configured in the scene. Each state
// names three messages (enter, exec, exit) that the machine sends, with the
// clock time as a float, to the components of its own object; the
// components that implement those messages are the state's behaviour (the
// chase camera's follow state, the blend state of the slow-motion code).
//
// The machine is built at the first frame and runs on the master clock. It
// steps in the per-frame update, after all updates, or in the physics step,
// as the scene chooses, or only through ForceUpdate when `manualUpdate` is
// set.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/fsm.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
template <class E>
struct EnumNames;
}  // namespace engine

class FiniteStateMachine : public engine::Component {
  ENGINE_COMPONENT(FiniteStateMachine)
public:
  enum class UpdateFunction : int { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

  // One state as the scene gives it.
  struct StateType {
    int id = 0;
    std::string onEnterMessage;
    std::string onExecMessage;
    std::string onExitMessage;

    static void Declare(engine::FieldSet<StateType, StateType>& f);
  };

  class FSMObject : public FSM::Object<FSMObject, int> {
  public:
    explicit FSMObject(engine::GameObject* owner) : go(owner) {}
    engine::Ref<engine::GameObject> go;
  };

  // Editor data.
  bool manualUpdate = false;
  UpdateFunction updateFunction = UpdateFunction::Update;
  std::vector<StateType> states;
  int startState = 0;

  // Forwarded to the machine. State reads -1 while there is no current
  // state (or no machine yet, before the first frame); writes before the
  // first frame are dropped with a warning.
  int State() const;
  void SetState(int id);
  int PrevState() const;
  std::shared_ptr<::TimeSource> TimeSource() const;
  void SetTimeSource(std::shared_ptr<::TimeSource> clock);
  FSMObject* fsm() const { return fsmObject.get(); }

  // One step of the machine, whatever the update settings.
  void ForceUpdate();

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedStep() override;

private:
  bool Built(const char* what) const;

  std::unique_ptr<FSMObject> fsmObject;
};

template <>
struct engine::EnumNames<FiniteStateMachine::UpdateFunction> {
  static constexpr std::array<std::pair<FiniteStateMachine::UpdateFunction, const char*>, 3> values{{
      {FiniteStateMachine::UpdateFunction::Update, "Update"},
      {FiniteStateMachine::UpdateFunction::LateUpdate, "LateUpdate"},
      {FiniteStateMachine::UpdateFunction::FixedUpdate, "FixedUpdate"},
  }};
};
