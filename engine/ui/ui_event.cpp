/*
 * Loads, saves and runs the calls that a scene attaches to widget events. A call names its target
 * object, component and method as data; the method is looked up in UiOperations both on loading,
 * to report mistakes early, and on each firing. It passes either an argument stored with it or,
 * when dynamic, the value the event carries.
 */
#include "engine/ui/ui_event.h"

#include "engine/base/log.h"
#include "engine/ui/ui_event_codec.h"

namespace engine {

namespace detail {

// Each failure is logged with the call's label and ends this call alone. The target is checked
// first because the later messages use its path.
void InvokePersistentCall(const UiPersistentCall& call, const UiArgument* eventValue) {
  const std::string label = call.component + "." + call.method;
  GameObject* target = call.target.get();
  if (target == nullptr) {
    Log::Error("Widget event could not call " + label + ": its target object is missing");
    return;
  }
  const UiOperations::Operation* op = UiOperations::Find(call.component, call.method);
  if (op == nullptr) {
    Log::Error("Widget event could not call " + label + " on '" + target->Path() +
               "': no such operation is registered");
    return;
  }
  // Stands in for the value when a dynamic call hangs on an event that carries none; the kind
  // check below then decides whether the operation accepts that.
  const UiArgument none;
  const UiArgument* arg = &call.argument;
  if (call.dynamic) {
    arg = eventValue != nullptr ? eventValue : &none;
  }
  // For a dynamic call this is the first check of the kind, since loading cannot tell what the
  // event will pass.
  if (!UiOperations::Accepts(op->argKind, arg->kind)) {
    Log::Error("Widget event could not call " + label + " on '" + target->Path() + "': it takes " +
               UiArgKindName(op->argKind) + ", the event passes " + UiArgKindName(arg->kind));
    return;
  }
  std::string problem;
  if (!op->invoke(target, *arg, problem)) {
    // The operation's problem text completes the sentence after "the object", so it has to read as
    // a verb phrase.
    Log::Error("Widget event could not call " + label + " on '" + target->Path() + "': the object " + problem);
  }
}

}  // namespace detail

namespace {
struct ArgKey {
  const char* key;
  UiArgKind kind;
};
// The key doubles as the type tag: {"int": 3} stores 3 and sets the kind to Int. Save writes the
// same keys, so both must change together.
constexpr ArgKey kArgKeys[] = {{"bool", UiArgKind::Bool},
                               {"int", UiArgKind::Int},
                               {"float", UiArgKind::Float},
                               {"string", UiArgKind::String},
                               {"object", UiArgKind::Object}};
}  // namespace

void FieldCodec<UiPersistentCall>::Load(UiPersistentCall& out, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected an event call {target, component, method}, found ") + detail::JsonKind(j));
    return;
  }
  // Starts from a fresh call so that keys absent from the JSON leave nothing behind from an
  // earlier load.
  out = UiPersistentCall();
  int argKeys = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // Keys starting with an underscore are skipped without the unknown-field error.
    if (!key.empty() && key[0] == '_') continue;
    FieldScope scope(ctx, key);
    if (key == "target") {
      FieldCodec<Ref<GameObject>>::Load(out.target, it.value(), ctx);
    } else if (key == "component") {
      FieldCodec<std::string>::Load(out.component, it.value(), ctx);
    } else if (key == "method") {
      FieldCodec<std::string>::Load(out.method, it.value(), ctx);
    } else if (key == "dynamic") {
      FieldCodec<bool>::Load(out.dynamic, it.value(), ctx);
    } else {
      bool known = false;
      for (const ArgKey& a : kArgKeys) {
        if (key != a.key) continue;
        known = true;
        // With several argument keys the last one visited sets the kind; the count lets the
        // conflict be reported after the loop.
        ++argKeys;
        out.argument.kind = a.kind;
        switch (a.kind) {
          case UiArgKind::Bool: FieldCodec<bool>::Load(out.argument.boolValue, it.value(), ctx); break;
          case UiArgKind::Int: FieldCodec<int>::Load(out.argument.intValue, it.value(), ctx); break;
          case UiArgKind::Float: FieldCodec<float>::Load(out.argument.floatValue, it.value(), ctx); break;
          case UiArgKind::String: FieldCodec<std::string>::Load(out.argument.stringValue, it.value(), ctx); break;
          case UiArgKind::Object: FieldCodec<Ref<GameObject>>::Load(out.argument.objectValue, it.value(), ctx); break;
          case UiArgKind::None: break;
        }
      }
      if (!known) ctx.Error("unknown field '" + key + "'");
    }
  }
  if (argKeys > 1) ctx.Error("an event call takes at most one argument");
  if (out.dynamic && argKeys > 0) ctx.Error("an event call passes either its own argument or the event's value");
  if (out.component.empty() || out.method.empty()) {
    ctx.Error("an event call needs \"component\" and \"method\"");
    return;
  }
  // Operations are registered at start-up, before any scene is read, so an
  // unknown one here is almost always a typo.
  const UiOperations::Operation* op = UiOperations::Find(out.component, out.method);
  if (op == nullptr) {
    // Only a warning, because the name is looked up again when the event fires and may be
    // registered by then.
    ctx.Warning("no widget operation " + out.component + "." + out.method + " is registered");
  } else if (!out.dynamic && !UiOperations::Accepts(op->argKind, out.argument.kind)) {
    ctx.Error(out.component + "." + out.method + " takes " + UiArgKindName(op->argKind) + ", not " +
              UiArgKindName(out.argument.kind));
  }
}

// Only the argument matching the kind is written, so a saved call never has two argument keys.
// With kind None no key is written, and "dynamic" appears only when true.
void FieldCodec<UiPersistentCall>::Save(const UiPersistentCall& in, Json& out, SaveContext& ctx) {
  out = Json::object();
  FieldCodec<Ref<GameObject>>::Save(in.target, out["target"], ctx);
  out["component"] = in.component;
  out["method"] = in.method;
  if (in.dynamic) out["dynamic"] = true;
  switch (in.argument.kind) {
    case UiArgKind::None: break;
    case UiArgKind::Bool: out["bool"] = in.argument.boolValue; break;
    case UiArgKind::Int: out["int"] = in.argument.intValue; break;
    case UiArgKind::Float: out["float"] = in.argument.floatValue; break;
    case UiArgKind::String: out["string"] = in.argument.stringValue; break;
    case UiArgKind::Object: FieldCodec<Ref<GameObject>>::Save(in.argument.objectValue, out["object"], ctx); break;
  }
}

}  // namespace engine
