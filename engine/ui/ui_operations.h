#pragma once
// Operations that widget events named in scene files may call: a button's
// onClick entry {target, component, method, argument} is looked up here by
// component type name and method name. Components declare theirs in their
// Declare, beside their fields:
//
//   void MainMenu::Declare(engine::ComponentDecl<MainMenu>& d) {
//     d.Field("LoadingPanel", &MainMenu::LoadingPanel);
//     engine::DeclareOperation(d, "ModetnPressed", &MainMenu::ModetnPressed);
//   }
//
// Declare runs when the type is registered, before any scene is read.
// Methods take nothing, or one bool, int, float, std::string (by value or
// const reference) or GameObject*. "GameObject" names the target object
// itself (e.g. GameObject.SetActive).

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/game_object.h"

namespace engine {

enum class UiArgKind { None, Bool, Int, Float, String, Object };
const char* UiArgKindName(UiArgKind kind);

struct UiArgument {
  UiArgKind kind = UiArgKind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  Ref<GameObject> objectValue;

  static UiArgument Bool(bool v) { UiArgument a; a.kind = UiArgKind::Bool; a.boolValue = v; return a; }
  static UiArgument Int(int v) { UiArgument a; a.kind = UiArgKind::Int; a.intValue = v; return a; }
  static UiArgument Float(float v) { UiArgument a; a.kind = UiArgKind::Float; a.floatValue = v; return a; }
  static UiArgument String(std::string v) { UiArgument a; a.kind = UiArgKind::String; a.stringValue = std::move(v); return a; }
  static UiArgument Object(GameObject* v) { UiArgument a; a.kind = UiArgKind::Object; a.objectValue = v; return a; }
};

class UiOperations {
public:
  // Returns false and explains when the target lacks the component.
  using Invoker = std::function<bool(GameObject* target, const UiArgument& arg, std::string& problem)>;
  struct Operation {
    std::string typeName;
    std::string method;
    UiArgKind argKind = UiArgKind::None;
    Invoker invoke;
  };

  // T is the component type the method is reached through (or GameObject);
  // the method may belong to a base of T.
  template <class T, class Method>
  static void Register(std::string_view method, Method fn);

  // A registration under the same type and method name replaces the old one.
  static void Add(Operation op);
  static const Operation* Find(std::string_view typeName, std::string_view method);
  // Whether an argument of kind `given` can be passed to `wanted`: the same
  // kind, or a whole number for a float.
  static bool Accepts(UiArgKind wanted, UiArgKind given) {
    return wanted == given || (wanted == UiArgKind::Float && given == UiArgKind::Int);
  }
};

namespace detail {
template <class M>
struct UiMethodTraits;
template <class C>
struct UiMethodTraits<void (C::*)()> {
  using Class = C;
  using Arg = void;
};
template <class C, class A>
struct UiMethodTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

template <class A>
constexpr UiArgKind UiKindOf() {
  if constexpr (std::is_void_v<A>) return UiArgKind::None;
  else if constexpr (std::is_same_v<A, bool>) return UiArgKind::Bool;
  else if constexpr (std::is_same_v<A, int>) return UiArgKind::Int;
  else if constexpr (std::is_same_v<A, float>) return UiArgKind::Float;
  else if constexpr (std::is_same_v<A, std::string>) return UiArgKind::String;
  else if constexpr (std::is_same_v<A, GameObject*>) return UiArgKind::Object;
  else static_assert(sizeof(A) == 0, "widget operations take nothing, bool, int, float, std::string or GameObject*");
}

template <class A>
A UiArgValue(const UiArgument& arg) {
  if constexpr (std::is_same_v<A, bool>) return arg.boolValue;
  else if constexpr (std::is_same_v<A, int>) return arg.intValue;
  else if constexpr (std::is_same_v<A, float>) return arg.kind == UiArgKind::Int ? static_cast<float>(arg.intValue) : arg.floatValue;
  else if constexpr (std::is_same_v<A, std::string>) return arg.stringValue;
  else return arg.objectValue.get();
}
}  // namespace detail

template <class T, class Method>
void UiOperations::Register(std::string_view method, Method fn) {
  using Traits = detail::UiMethodTraits<Method>;
  using A = typename Traits::Arg;
  static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method is not one of T's");
  Operation op;
  if constexpr (std::is_same_v<T, GameObject>) {
    op.typeName = "GameObject";
  } else {
    op.typeName = T::kTypeName;
  }
  op.method = std::string(method);
  op.argKind = detail::UiKindOf<A>();
  op.invoke = [fn](GameObject* target, const UiArgument& arg, std::string& problem) {
    T* self = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      self = target;
    } else {
      self = target->GetComponent<T>();
      if (self == nullptr) {
        problem = std::string("has no ") + T::kTypeName;
        return false;
      }
    }
    if constexpr (std::is_void_v<A>) {
      (void)arg;
      (self->*fn)();
    } else {
      (self->*fn)(detail::UiArgValue<A>(arg));
    }
    return true;
  };
  Add(std::move(op));
}

template <class T>
class ComponentDecl;

// A widget operation of component type T, declared from T::Declare.
template <class T, class Method>
void DeclareOperation(ComponentDecl<T>& /*decl*/, std::string_view method, Method fn) {
  UiOperations::Register<T>(method, fn);
}

}  // namespace engine
