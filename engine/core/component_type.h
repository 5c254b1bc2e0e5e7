#pragma once
// What the engine knows about one component type: its name, how to make one,
// which hooks it overrides (so empty hooks cost nothing per frame), where it
// sits in the call order, its editor fields and its message handlers.
//
// Types are described once, lazily, by T::Declare. Types that scene files
// name must also be registered (ComponentRegistry::Register<T>()).

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/message.h"

namespace engine {

class LoadContext;
class SaveContext;

enum HookBits : uint32_t {
  kHookFixedStep = 1u << kFixedStepList,
  kHookUpdate = 1u << kUpdateList,
  kHookLateUpdate = 1u << kLateUpdateList,
  kHookEndOfFrame = 1u << kEndOfFrameList,
  kHookAppPause = 1u << 8,
  kHookAppFocus = 1u << 9,
  kHookAppQuit = 1u << 10,
  kHookAppLowMemory = 1u << 11,
};

// One editor field, type-erased. `object` points at the declaring record, or
// is the Component* for component fields.
// What a field accepts beyond its type, declared beside it:
//   d.Field("quantity", &Pool::quantity).Range(0, 5000);
//   d.Field("steps", &Level::steps).MaxCount(200);
// A number (or each number of a list or vector) must lie in [min, max]; a
// list may hold at most maxCount entries. The loader checks them and names
// file, object and field when a value falls outside; the field then keeps
// its default.
struct FieldLimits {
  bool hasRange = false;
  double min = 0.0;
  double max = 0.0;
  size_t maxCount = SIZE_MAX;
  bool any() const { return hasRange || maxCount != SIZE_MAX; }
};

struct FieldInfo {
  std::string name;
  std::shared_ptr<FieldLimits> limits;
  std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)> load;
  std::function<void(const void* object, nlohmann::json& out, SaveContext& ctx)> save;
};

using MessageThunk = void (*)(Component* receiver, const MessageArg& arg, uint32_t messageId);

class ComponentType {
public:
  const std::string& name() const { return name_; }
  uint32_t hooks() const { return hooks_; }
  int executionOrder() const { return executionOrder_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;

  Component* Create() const { return create_ != nullptr ? create_() : nullptr; }

  MessageThunk FindHandler(uint32_t messageId) const {
    return messageId < handlers_.size() ? handlers_[messageId] : nullptr;
  }
  bool HandlesAnyMessage() const { return !handlers_.empty(); }

  // Builds the description of T. Called once per type by StaticType().
  template <class T>
  static const ComponentType* Make();

private:
  template <class T>
  friend class ComponentDecl;

  std::string name_;
  Component* (*create_)() = nullptr;
  uint32_t hooks_ = 0;
  int executionOrder_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<MessageThunk> handlers_;  // indexed by message id
};

class ComponentRegistry {
public:
  template <class T>
  static void Register() {
    Add(T::StaticType());
  }
  static void Add(const ComponentType& type);
  static const ComponentType* Find(std::string_view name);
  static std::vector<const ComponentType*> All();
};

namespace detail {

// A hook is overridden when &T::Hook is no longer Component's own member.
template <class Sig>
using ComponentMember = Sig Component::*;

#define ENGINE_DETECT_HOOK(Hook, Sig)                                       \
  template <class T>                                                        \
  constexpr bool Has##Hook() {                                              \
    return !std::is_same_v<decltype(&T::Hook), ComponentMember<Sig>>;       \
  }
ENGINE_DETECT_HOOK(OnFixedStep, void())
ENGINE_DETECT_HOOK(OnUpdate, void())
ENGINE_DETECT_HOOK(OnLateUpdate, void())
ENGINE_DETECT_HOOK(OnEndOfFrame, void())
ENGINE_DETECT_HOOK(OnAppPause, void(bool))
ENGINE_DETECT_HOOK(OnAppFocus, void(bool))
ENGINE_DETECT_HOOK(OnAppQuit, void())
ENGINE_DETECT_HOOK(OnAppLowMemory, void())
#undef ENGINE_DETECT_HOOK

template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (HasOnFixedStep<T>()) m |= kHookFixedStep;
  if constexpr (HasOnUpdate<T>()) m |= kHookUpdate;
  if constexpr (HasOnLateUpdate<T>()) m |= kHookLateUpdate;
  if constexpr (HasOnEndOfFrame<T>()) m |= kHookEndOfFrame;
  if constexpr (HasOnAppPause<T>()) m |= kHookAppPause;
  if constexpr (HasOnAppFocus<T>()) m |= kHookAppFocus;
  if constexpr (HasOnAppQuit<T>()) m |= kHookAppQuit;
  if constexpr (HasOnAppLowMemory<T>()) m |= kHookAppLowMemory;
  return m;
}

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace detail
}  // namespace engine
