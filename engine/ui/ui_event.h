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
#include <memory>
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

// A list that firings read without copying it: a firing holds the list it
// started with, and a change made meanwhile (a listener that adds or
// removes listeners, a copied event) goes to a copy of its own, so a tap
// costs no allocation while the lists stay as they are.
template <class T>
class SharedList {
public:
  const std::vector<T>& get() const { return list_ ? *list_ : Empty(); }
  std::vector<T>& edit() {
    if (!list_) {
      list_ = std::make_shared<std::vector<T>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<T>>(*list_);
    }
    return *list_;
  }
  // Keeps the list as it is now alive for a firing.
  std::shared_ptr<const std::vector<T>> hold() const { return list_; }

private:
  static const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
  }
  std::shared_ptr<std::vector<T>> list_;
};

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
    listeners_.edit().push_back({++nextId_, std::move(listener)});
    return nextId_;
  }
  // A listener that ignores the event's value.
  int AddListener(std::function<void()> listener)
    requires(sizeof...(Args) > 0)
  {
    return AddListener([l = std::move(listener)](Args...) { l(); });
  }
  void RemoveListener(int id) {
    const auto& now = listeners_.get();
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i].first == id) {
        auto& list = listeners_.edit();
        list.erase(list.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  void RemoveAllListeners() {
    if (!listeners_.get().empty()) listeners_.edit().clear();
  }
  int listenerCount() const { return static_cast<int>(listeners_.get().size()); }

  std::vector<UiPersistentCall>& persistentCalls() { return persistent_.edit(); }
  const std::vector<UiPersistentCall>& persistentCalls() const { return persistent_.get(); }
  void AddPersistentCall(UiPersistentCall call) { persistent_.edit().push_back(std::move(call)); }

  void Invoke(Args... args) {
    // The lists as they are now, held: listeners may change either list (or
    // the event's owner go) meanwhile.
    if (const auto persistent = persistent_.hold()) {
      if constexpr (sizeof...(Args) == 0) {
        for (const auto& call : *persistent) detail::InvokePersistentCall(call, nullptr);
      } else {
        const UiArgument value = detail::ToUiArgument(args...);
        for (const auto& call : *persistent) detail::InvokePersistentCall(call, &value);
      }
    }
    if (const auto listeners = listeners_.hold()) {
      for (const auto& [id, listener] : *listeners) {
        if (listener) listener(args...);
      }
    }
  }

private:
  detail::SharedList<UiPersistentCall> persistent_;
  detail::SharedList<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

using UiEventList = UiEvent<>;

}  // namespace engine
