#pragma once
// Reading and writing widget events in scene files (see ui_event.h for the
// form). Include in the sources that declare event fields.

#include "engine/core/component_decl.h"
#include "engine/ui/ui_event.h"

namespace engine {

template <>
struct FieldCodec<UiPersistentCall> {
  static void Load(UiPersistentCall& out, const Json& j, LoadContext& ctx);
  static void Save(const UiPersistentCall& in, Json& out, SaveContext& ctx);
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static void Load(UiEvent<Args...>& out, const Json& j, LoadContext& ctx) {
    FieldCodec<std::vector<UiPersistentCall>>::Load(out.persistentCalls(), j, ctx);
  }
  static void Save(const UiEvent<Args...>& in, Json& out, SaveContext& ctx) {
    FieldCodec<std::vector<UiPersistentCall>>::Save(in.persistentCalls(), out, ctx);
  }
};

}  // namespace engine
