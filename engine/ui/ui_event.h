#pragma once
// A widget event (a button's onClick, a toggle's onValueChanged) and who
// hears it:
//   - persistent calls, from scene files: {target object, component type,
//     method, one argument} resolved through UiOperations when the event
//     fires, so a menu can be wired in data;
//   - run-time listeners added by game code (AddListener).
// Persistent calls run first, then run-time listeners in the order added.
// RemoveAllListeners drops only the run-time ones, as a page that re-wires
// its buttons expects. Listeners may add or remove listeners while the
// event runs; the change applies from the next firing.
//
// Scene form: "onClick": [{"target": "Menu", "component": "MainMenu",
//   "method": "ModetnPressed", "int": 5}], with at most one of "bool",
// "int", "float", "string" or "object" (a path), or "dynamic": true to pass
// the event's own value (a toggle's bool, a scroll bar's float).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_operations.h"

namespace engine {

struct UiPersistentCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  UiArgument argument;
  bool dynamic = false;  // pass the event's value instead of `argument`
};

namespace detail {
// Runs one persistent call; logs why when it cannot.
void InvokePersistentCall(const UiPersistentCall& call, const UiArgument* eventValue);

template <class A>
UiArgument ToUiArgument(const A& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return UiArgument::Bool(a);
  else if constexpr (std::is_same_v<D, int>) return UiArgument::Int(a);
  else if constexpr (std::is_same_v<D, float>) return UiArgument::Float(a);
  else if constexpr (std::is_same_v<D, std::string>) return UiArgument::String(a);
  else return UiArgument::Object(a);
}
}  // namespace detail

template <class... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "widget events carry at most one value");

public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
  }
  // A listener that ignores the event's value.
  int AddListener(std::function<void()> listener)
    requires(sizeof...(Args) > 0)
  {
    return AddListener([l = std::move(listener)](Args...) { l(); });
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].first == id) {
        listeners_.erase(listeners_.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<UiPersistentCall>& persistentCalls() { return persistent_; }
  const std::vector<UiPersistentCall>& persistentCalls() const { return persistent_; }
  void AddPersistentCall(UiPersistentCall call) { persistent_.push_back(std::move(call)); }

  void Invoke(Args... args) {
    // Copies, so listeners may change either list meanwhile.
    const std::vector<UiPersistentCall> persistent = persistent_;
    if constexpr (sizeof...(Args) == 0) {
      for (const auto& call : persistent) detail::InvokePersistentCall(call, nullptr);
    } else {
      const UiArgument value = detail::ToUiArgument(args...);
      for (const auto& call : persistent) detail::InvokePersistentCall(call, &value);
    }
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
      if (listener) listener(args...);
    }
  }

private:
  std::vector<UiPersistentCall> persistent_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

using UiEventList = UiEvent<>;

}  // namespace engine
