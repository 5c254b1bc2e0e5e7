#pragma once
// FSM: a small generic state machine. States are keyed by K; each has an
// enter, an exec and an exit function taking (T& self, float time), where
// self is the machine itself as T (T derives from FSM::Object<T,K>) and time
// is the clock's absolute total time, not the time spent in the state: a
// state that needs its duration keeps the time it was entered.
//
// Setting the state exits the current one and enters the new one; setting
// the current key again exits and re-enters it. A key nobody registered
// leaves the machine without a state, and Update does nothing until a
// registered key is set.

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "engine/base/log.h"
#include "framework/time_manager.h"
#include "framework/time_source.h"

class FSM {
public:
  template <class T>
  using Function = std::function<void(T& self, float time)>;

  template <class T, class K>
  class State {
  public:
    K key{};
    Function<T> onEnter;
    Function<T> onExec;
    Function<T> onExit;
  };

  template <class T, class K>
  class Object;
};

template <class T, class K>
class FSM::Object {
public:
  using Function = FSM::Function<T>;

  // Runs on the master clock.
  Object() : timeSource(MasterClock()) {}
  explicit Object(std::shared_ptr<::TimeSource> clock) : timeSource(std::move(clock)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A key can be added once; a second AddState with it is refused and the
  // first state stays.
  bool AddState(K key, Function onEnter, Function onExec, Function onExit) {
    auto [it, added] = states.try_emplace(key);
    if (!added) {
      engine::Log::Error("FSM: a state with this key was added already; the first one is kept");
      return false;
    }
    it->second.key = key;
    it->second.onEnter = std::move(onEnter);
    it->second.onExec = std::move(onExec);
    it->second.onExit = std::move(onExit);
    return true;
  }

  // The current and the previous key; K{} when there is no such state (see
  // HasState / HasPrevState).
  K State() const { return state != nullptr ? state->key : K{}; }
  K PrevState() const { return prevState != nullptr ? prevState->key : K{}; }
  bool HasState() const { return state != nullptr; }
  bool HasPrevState() const { return prevState != nullptr; }

  void SetState(K key) {
    prevState = state;
    if (prevState != nullptr && prevState->onExit) prevState->onExit(Self(), Now());
    auto it = states.find(key);
    if (it == states.end()) {
      state = nullptr;
      return;
    }
    state = &it->second;
    if (state->onEnter) state->onEnter(Self(), Now());
  }

  const std::shared_ptr<::TimeSource>& TimeSource() const { return timeSource; }
  void SetTimeSource(std::shared_ptr<::TimeSource> clock) { timeSource = std::move(clock); }

  void Update() {
    if (state != nullptr && state->onExec) state->onExec(Self(), Now());
  }

private:
  static std::shared_ptr<::TimeSource> MasterClock() {
    TimeManager* manager = TimeManager::Instance();
    return manager != nullptr ? manager->MasterSource() : nullptr;
  }
  T& Self() {
    static_assert(std::is_base_of_v<Object, T>, "T must derive from FSM::Object<T, K>");
    return static_cast<T&>(*this);
  }
  float Now() const { return timeSource ? timeSource->TotalTime() : 0.0f; }

  std::shared_ptr<::TimeSource> timeSource;
  std::map<K, FSM::State<T, K>> states;  // node-based: state pointers stay valid
  FSM::State<T, K>* state = nullptr;
  FSM::State<T, K>* prevState = nullptr;
};
