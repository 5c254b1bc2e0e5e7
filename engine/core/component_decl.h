/*
 * Turns a type's member pointers into type-erased load and save functions, so JSON can be read
 * into, and written from, objects whose type is known only at run time. ComponentType::Make runs
 * the type's Declare once; each Field call there stores closures that cast back to the concrete
 * type, check the declared limits and hand over to the FieldCodec chosen by the member's type.
 * Codecs for lists and records call further codecs for what they hold. Handle fills a table,
 * indexed by message id, with thunks that check the argument before the call. Load problems go to
 * the LoadContext, and object paths are resolved later, through callbacks that write into the
 * field.
 */
#pragma once
// Declaring a type's editor fields and message handlers, once:
//
//   void Spinner::Declare(ComponentDecl<Spinner>& d) {
//     d.Field("speed", &Spinner::speed);
//     d.Field("target", &Spinner::target);     // Ref<GameObject>: a path
//     d.Handle<&Spinner::OnPause>(msg::OnPause);
//   }
//
// The same declaration reads the fields from scene files and prints them.
// Plain records that appear inside fields declare themselves the same way
// with `static void Declare(FieldSet<Record>&)`.
//
// JSON forms: bool, numbers, text; vectors as [x, y, z]; rotations as Euler
// degrees [x, y, z] or a quaternion [x, y, z, w]; enums as integers or, when
// EnumNames<E> is specialised, as names; lists as arrays; records as objects;
// object and component references as paths ("Root/Child") or null; templates
// by name.

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/color.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/json_file.h"
#include "engine/core/load_context.h"
#include "engine/core/template_ref.h"
#include "engine/core/vector2.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

using Json = nlohmann::json;

// Specialise to give an enum's values names in data:
//   template <> struct EnumNames<Mode> {
//     static constexpr std::array<std::pair<Mode, const char*>, 2> values{{{Mode::A, "A"}, {Mode::B, "B"}}};
//   };
template <class E>
struct EnumNames;

// Declared but never defined, so a field of a type without a codec fails to compile instead of
// failing at load. Enable lets one specialisation serve a whole family, such as all enums.
template <class F, class Enable = void>
struct FieldCodec;

// Erased is the type the closures' void pointer really points at: the record itself by default,
// Component for components. The default stands here because the definition further down does not
// repeat it.
template <class T, class Erased = T>
class FieldSet;

namespace detail {
const char* JsonKind(const Json& j);
// [x, y, ...] of `count` numbers that fit in a float.
bool ReadFloats(const Json& j, float* out, size_t count);
}

template <class F>
void LoadField(F& out, const Json& j, LoadContext& ctx) {
  FieldCodec<F>::Load(out, j, ctx);
}
template <class F>
void SaveField(const F& in, Json& out, SaveContext& ctx) {
  FieldCodec<F>::Save(in, out, ctx);
}

// ---- scalar codecs ----

template <>
struct FieldCodec<bool> {
  static void Load(bool& out, const Json& j, LoadContext& ctx) {
    // Nothing is converted: 1 or "true" is an error, and out keeps the value it had.
    if (j.is_boolean()) {
      out = j.get<bool>();
    } else {
      ctx.Error(std::string("expected true or false, found ") + detail::JsonKind(j));
    }
  }
  static void Save(const bool& in, Json& out, SaveContext&) { out = in; }
};


template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static void Load(I& out, const Json& j, LoadContext& ctx) {
    if (ReadWhole(j, out)) return;
    // Reached once ReadWhole has refused the value. A whole number, even one written as 1e30, gets
    // the message with the type's range; 2.5 or a text gets the one naming the kind found.
    if (j.is_number() && (!j.is_number_float() || j.get<double>() == std::trunc(j.get<double>()))) {
      ctx.Error("expected an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                std::to_string(std::numeric_limits<I>::max()) + ", found " + j.dump());
    } else {
      ctx.Error(std::string("expected an integer, found ") + detail::JsonKind(j));
    }
  }
  static void Save(const I& in, Json& out, SaveContext&) { out = in; }
};

template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_floating_point_v<R>>> {
  static void Load(R& out, const Json& j, LoadContext& ctx) {
    if (ReadReal(j, out)) return;
    if (j.is_number()) {
      ctx.Error("the number " + j.dump() + " is too large");
    } else {
      ctx.Error(std::string("expected a number, found ") + detail::JsonKind(j));
    }
  }
  static void Save(const R& in, Json& out, SaveContext&) { out = in; }
};

template <>
struct FieldCodec<std::string> {
  static void Load(std::string& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      out = j.get<std::string>();
    } else {
      ctx.Error(std::string("expected text, found ") + detail::JsonKind(j));
    }
  }
  static void Save(const std::string& in, Json& out, SaveContext&) { out = in; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& out, const Json& j, LoadContext& ctx) {
    // Integers are taken first, whether or not the enum has names, and are not compared with the
    // listed values; a Range on the field is what bounds them.
    if (std::underlying_type_t<E> raw{}; ReadWhole(j, raw)) {
      out = static_cast<E>(raw);
      return;
    }
    // EnumNames has no general definition, so for an enum without a specialisation this test is
    // false and the whole branch drops out.
    if constexpr (requires { EnumNames<E>::values; }) {
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [value, name] : EnumNames<E>::values) {
          if (s == name) {
            out = value;
            return;
          }
        }
        ctx.Error("unknown value \"" + s + "\"");
        return;
      }
    }
    ctx.Error(std::string("expected an enumeration value, found ") + detail::JsonKind(j));
  }
  static void Save(const E& in, Json& out, SaveContext&) {
    // The first listed name with this value wins. A value without a name is written as an integer,
    // which Load accepts too, so it survives a round trip.
    if constexpr (requires { EnumNames<E>::values; }) {
      for (const auto& [value, name] : EnumNames<E>::values) {
        if (value == in) {
          out = name;
          return;
        }
      }
    }
    out = static_cast<long long>(in);
  }
};

template <>
struct FieldCodec<Vector3G> {
  static void Load(Vector3G& out, const Json& j, LoadContext& ctx);
  static void Save(const Vector3G& in, Json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<QuaternionG> {
  static void Load(QuaternionG& out, const Json& j, LoadContext& ctx);
  static void Save(const QuaternionG& in, Json& out, SaveContext& ctx);
};

// [x, y]
template <>
struct FieldCodec<Vector2> {
  static void Load(Vector2& out, const Json& j, LoadContext& ctx);
  static void Save(const Vector2& in, Json& out, SaveContext& ctx);
};

// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Load(Color& out, const Json& j, LoadContext& ctx);
  static void Save(const Color& in, Json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<TemplateRef> {
  static void Load(TemplateRef& out, const Json& j, LoadContext& ctx);
  static void Save(const TemplateRef& in, Json& out, SaveContext& ctx);
};

// ---- containers ----

template <class F>
struct FieldCodec<std::vector<F>> {
  static void Load(std::vector<F>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error(std::string("expected a list, found ") + detail::JsonKind(j));
      return;
    }
    // Clearing first makes every entry start from its defaults instead of from what an earlier
    // load left in that place.
    out.clear();
    // The list gets its full size before any entry loads, because a Ref entry hands out its own
    // address for later resolution; growing the list entry by entry would move the earlier ones.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, i);
      FieldCodec<F>::Load(out[i], j[i], ctx);
    }
  }
  static void Save(const std::vector<F>& in, Json& out, SaveContext& ctx) {
    // Set before the loop so that an empty list is written as [] and not as null.
    out = Json::array();
    for (const F& f : in) {
      Json e;
      FieldCodec<F>::Save(f, e, ctx);
      out.push_back(std::move(e));
    }
  }
};

template <class F, size_t N>
struct FieldCodec<std::array<F, N>> {
  static void Load(std::array<F, N>& out, const Json& j, LoadContext& ctx) {
    // A shorter list is fine: with N = 4 and two entries, slots 0 and 1 are loaded while 2 and 3
    // keep their values. A longer one is refused before anything is written.
    if (!j.is_array() || j.size() > N) {
      ctx.Error("expected a list of at most " + std::to_string(N) + " entries");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, i);
      FieldCodec<F>::Load(out[i], j[i], ctx);
    }
  }
  static void Save(const std::array<F, N>& in, Json& out, SaveContext& ctx) {
    out = Json::array();
    for (const F& f : in) {
      Json e;
      FieldCodec<F>::Save(f, e, ctx);
      out.push_back(std::move(e));
    }
  }
};

// ---- references ----

template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(Ref<T>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) {
      ctx.Error(std::string("expected an object path or null, found ") + detail::JsonKind(j));
      return;
    }
    // The path may name an object that does not exist yet, so only the field's address is kept
    // here. The field must stay at that address until the callback has run; until then it holds
    // its old value.
    Ref<T>* slot = &out;
    ctx.DeferReference(j.get<std::string>(), [slot](GameObject* target, std::string& problem) {
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = target;
        return true;
      } else {
        // The target is used without a null check, so the callback counts on being given an object
        // that was found. Returning false with a text in problem leaves the field unchanged.
        T* c = target->GetComponent<T>();
        if (c == nullptr) {
          problem = std::string("has no ") + TypeNameOf();
          return false;
        }
        *slot = c;
        return true;
      }
    });
  }
  static void Save(const Ref<T>& in, Json& out, SaveContext& ctx) {
    T* t = in.get();
    if (t == nullptr) {
      out = nullptr;
    } else if constexpr (std::is_same_v<T, GameObject>) {
      out = ctx.PathOf(t);
    } else {
      // Only the owning object's path is written; Load finds the component again by its type T.
      out = ctx.PathOf(t->gameObject());
    }
  }
  static const char* TypeNameOf() {
    if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else {
      return "component of the needed type";
    }
  }
};

// ---- limits declared beside a field ----

namespace detail {
std::string FormatNumber(double v);
void ReportOutOfRange(double value, const FieldLimits& limits, LoadContext& ctx);

// Lets WithinLimits recognise a list of any element type at compile time.
template <class V>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

// True when the loaded value keeps to the field's limits; says why not.
template <class F>
bool WithinLimits(const F& value, const FieldLimits& limits, LoadContext& ctx) {
  if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
    const double v = static_cast<double>(value);
    // Both ends belong to the range. The test is written as a negation so that NaN, for which
    // every comparison is false, counts as outside.
    if (limits.hasRange && !(v >= limits.min && v <= limits.max)) {
      ReportOutOfRange(v, limits, ctx);
      return false;
    }
    return true;
  } else if constexpr (std::is_enum_v<F>) {
    return WithinLimits(static_cast<std::underlying_type_t<F>>(value), limits, ctx);
  } else if constexpr (std::is_same_v<F, Vector3G> || std::is_same_v<F, Vector2>) {
    // Stops at the first coordinate outside the range, so one bad vector gives one error line.
    bool ok = WithinLimits(value.x, limits, ctx) && WithinLimits(value.y, limits, ctx);
    if constexpr (std::is_same_v<F, Vector3G>) ok = ok && WithinLimits(value.z, limits, ctx);
    return ok;
  } else if constexpr (IsStdVector<F>::value) {
    // The count is checked before the values. With Range(0, 10) and MaxCount(4), the list [3, 12,
    // 20] passes the count, then 12 is reported and 20 is not looked at.
    if (value.size() > limits.maxCount) {
      ctx.Error("has " + std::to_string(value.size()) + " entries, at most " + std::to_string(limits.maxCount) +
                " are allowed");
      return false;
    }
    if constexpr (std::is_arithmetic_v<typename F::value_type>) {
      for (size_t i = 0; i < value.size(); ++i) {
        FieldScope scope(ctx, i);
        if (!WithinLimits(value[i], limits, ctx)) return false;
      }
    }
    return true;
  } else {
    // A range on something that holds no number, a bool for instance, is a mistake in the
    // declaration; it is reported whenever the field is loaded, and the loaded value is dropped.
    if (limits.hasRange) ctx.Error("has a range declared but is not a number");
    return !limits.hasRange;
  }
}

template <class F>
void LoadLimited(F& out, const Json& j, LoadContext& ctx, const FieldLimits& limits) {
  // Without limits the codec works on the field itself. Ref fields depend on this, since their
  // codec keeps the address it is given beyond this call.
  if (!limits.any()) {
    FieldCodec<F>::Load(out, j, ctx);
    return;
  }
  // Starts as a copy of the field because a codec may leave parts untouched, as with a short list
  // for a fixed array.
  F value = out;
  // Codecs return nothing, so a failure shows only as a raised error count. Example: a field
  // holding 5 with Range(0, 10) is given 12; the codec succeeds, the range check reports 12, and
  // the field stays 5.
  const int before = ctx.errors();
  FieldCodec<F>::Load(value, j, ctx);
  // Moving a list hands over its element buffer, so addresses that Ref entries gave out while
  // loading still point at the field's entries; a copy would lose them.
  if (ctx.errors() == before && WithinLimits(value, limits, ctx)) out = std::move(value);
}
}  // namespace detail

// What Field() returns: the limits of the field just declared.
class FieldHints {
public:
  // Refers to the same limits object the field's load closure reads, so limits set after Field has
  // returned still apply to every later load.
  explicit FieldHints(FieldLimits& limits) : limits_(&limits) {}
  // Every number the field holds lies in [min, max].
  FieldHints& Range(double min, double max) {
    limits_->hasRange = true;
    limits_->min = min;
    limits_->max = max;
    return *this;
  }
  // A list field holds at most `count` entries.
  FieldHints& MaxCount(size_t count) {
    limits_->maxCount = count;
    return *this;
  }

private:
  FieldLimits* limits_;
};

// ---- records and components ----

template <class T, class Erased>
class FieldSet {
public:
  explicit FieldSet(std::vector<FieldInfo>& out) : out_(&out) {}

  // C is T or a base of T.
  template <class F, class C>
  FieldHints Field(const char* name, F C::*member) {
    // C is deduced from the member pointer: for an inherited member, &T::x has the type of a
    // pointer into the base that declares x, so C need not be T.
    static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
    FieldInfo info;
    info.name = name;
    // Allocated on its own so that its address stays the same when the FieldInfo is moved or the
    // field list grows; the closure and FieldHints both hold that address as a plain pointer.
    info.limits = std::make_shared<FieldLimits>();
    FieldLimits* limits = info.limits.get();
    info.load = [member, limits](void* object, const Json& value, LoadContext& ctx) {
      // A void pointer may only be cast back to the type it was made from, hence Erased first and
      // then down to T. Going straight to T would give a wrong address wherever the Component part
      // is not at the object's start.
      T* self = static_cast<T*>(static_cast<Erased*>(object));
      detail::LoadLimited(self->*member, value, ctx, *limits);
    };
    info.save = [member](const void* object, Json& out, SaveContext& ctx) {
      const T* self = static_cast<const T*>(static_cast<const Erased*>(object));
      FieldCodec<F>::Save(self->*member, out, ctx);
    };
    // The limits live as long as the type's field list (the whole process).
    for (FieldInfo& existing : *out_) {
      if (existing.name == info.name) {
        // The replacement takes the old entry's place in the order and brings its own limits; a
        // Range declared by the base does not carry over.
        existing = std::move(info);  // a derived type re-declares a field
        return FieldHints(*limits);
      }
    }
    out_->push_back(std::move(info));
    return FieldHints(*limits);
  }

protected:
  std::vector<FieldInfo>* out_;
};

namespace detail {
// Reads an object's keys into declared fields; unknown keys are errors.
void LoadRecord(void* object, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> reservedKeys = {});
void SaveRecord(const void* object, const std::vector<FieldInfo>& fields, Json& out, SaveContext& ctx);
}  // namespace detail

// Components do not match: their Declare takes a ComponentDecl, and a plain FieldSet does not
// convert to that.
template <class R>
concept DeclaredRecord = requires(FieldSet<R>& f) { R::Declare(f); };

template <DeclaredRecord R>
struct FieldCodec<R> {
  static const std::vector<FieldInfo>& Fields() {
    // Built on first use and shared by all loads and saves of R. Declare only stores closures and
    // runs no codec, so a record holding a list of its own type does not enter this initialiser
    // again.
    static const std::vector<FieldInfo> fields = [] {
      std::vector<FieldInfo> f;
      FieldSet<R> set(f);
      R::Declare(set);
      return f;
    }();
    return fields;
  }
  static void Load(R& out, const Json& j, LoadContext& ctx) { detail::LoadRecord(&out, Fields(), j, ctx); }
  static void Save(const R& in, Json& out, SaveContext& ctx) { detail::SaveRecord(&in, Fields(), out, ctx); }
};

// Only non-const methods returning void, with no parameter or one, have a match; other handlers
// fail to compile. Arg drops const and reference, so const A& and A both count as A.
template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
  using Class = C;
  using Arg = void;
};
template <class C, class A>
struct MethodTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

namespace detail {
void ReportMissingArgument(Component* receiver, uint32_t messageId);
void ReportWrongArgument(Component* receiver, uint32_t messageId);

// Each Method gets its own instance of this function, all with one signature, so that plain
// function pointers can fill the handler table. A handler without a parameter ignores the argument
// and runs even when the message carries one.
template <auto Method>
void InvokeHandler(Component* receiver, const MessageArg& arg, uint32_t messageId) {
  using Traits = MethodTraits<decltype(Method)>;
  auto* self = static_cast<typename Traits::Class*>(receiver);
  if constexpr (std::is_void_v<typename Traits::Arg>) {
    (void)arg;
    (void)messageId;
    (self->*Method)();
  } else {
    using A = typename Traits::Arg;
    // The value is an untyped pointer, so the cast below is valid only after the null and type
    // checks. When either fails, the problem is reported and the method is not called. The handler
    // sees a const object, so a parameter of type A& does not compile.
    if (arg.value == nullptr) {
      ReportMissingArgument(receiver, messageId);
    } else if (arg.type != TypeKeyOf<A>()) {
      ReportWrongArgument(receiver, messageId);
    } else {
      (self->*Method)(*static_cast<const A*>(arg.value));
    }
  }
}
}  // namespace detail

template <class T>
class ComponentDecl : public FieldSet<T, Component> {
public:
  // The base class gets the type's own field list, so Field writes straight into the ComponentType
  // and nothing has to be copied over afterwards.
  explicit ComponentDecl(ComponentType& type) : FieldSet<T, Component>(type.fields_), type_(&type) {}

  // Registers a handler for the message. The handler takes no argument or
  // exactly the message's argument type.
  template <auto Method, class A>
  ComponentDecl& Handle(const Message<A>& message) {
    using Traits = MethodTraits<decltype(Method)>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "handler of an unrelated class");
    static_assert(std::is_void_v<typename Traits::Arg> || std::is_same_v<typename Traits::Arg, A>,
                  "the handler's parameter must be the message's argument type");
    SetHandler(message.id(), &detail::InvokeHandler<Method>);
    return *this;
  }
  // A handler for a name only known as text (data-driven messages). The
  // argument is checked at delivery.
  template <auto Method>
  ComponentDecl& HandleNamed(std::string_view name) {
    using Traits = MethodTraits<decltype(Method)>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "handler of an unrelated class");
    // Passes on the argument type the handler expects, or null if it takes none, as the text alone
    // does not carry it.
    const MessageName message(name, std::is_void_v<typename Traits::Arg> ? nullptr
                                                                         : TypeKeyOf<typename Traits::Arg>());
    SetHandler(message.id(), &detail::InvokeHandler<Method>);
    return *this;
  }

  // Includes everything a base component type declares.
  template <class Base>
  ComponentDecl& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    // Declares the base into this same type, and for a repeated field name or message the last
    // declaration wins. Call it before the type's own Field and Handle calls, or the base's
    // versions replace them.
    ComponentDecl<Base> base(*type_);
    Base::Declare(base);
    return *this;
  }

private:
  void SetHandler(uint32_t id, MessageThunk thunk) {
    // Ids are used directly as indexes. For id 7 in a table of 3 the table grows to 8, with slots
    // 3 to 6 null; a second handler for the same id replaces the first.
    if (type_->handlers_.size() <= id) type_->handlers_.resize(id + 1, nullptr);
    type_->handlers_[id] = thunk;
  }
  ComponentType* type_;
};

template <class T>
const ComponentType* ComponentType::Make() {
  static_assert(std::is_base_of_v<Component, T>);
  auto* type = new ComponentType();  // lives for the whole process, like the type itself
  type->name_ = T::kTypeName;
  // An abstract type, or one without a default constructor, gets no create function but can still
  // be declared and inherited from.
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type->create_ = []() -> Component* { return new T(); };
  }
  type->hooks_ = detail::HookMaskOf<T>();
  type->executionOrder_ = detail::ExecutionOrderOf<T>();
  ComponentDecl<T> decl(*type);
  // Runs while the static in T::StaticType() is still being initialised, so Declare must not call
  // StaticType() of the same type.
  T::Declare(decl);
  return type;
}

}  // namespace engine
