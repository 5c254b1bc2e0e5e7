#pragma once
// Named resources: configuration assets under data/resources/<name>.json,
// loaded by name ("GameSetup", "MissionsSetup"). A resource file says what
// it holds:
//
//   {"format": "resource", "version": 1, "type": "GameSetup", "data": {...}}
//
// `data` is read into a record with the same field declarations that scene
// files use (FieldCodec), so every complaint names the file and the field.
// A missing resource is not an error here: callers decide what an absent
// asset means (most fall back to defaults).

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/component_decl.h"
#include "engine/core/load_context.h"

namespace engine {

class Engine;

struct ResourceData {
  std::string name;
  std::string file;
  std::string type;  // what the file says it holds
  nlohmann::json data;
};

// The parsed resource of the current engine's data folder, cached by name
// for the process. Null when the file is missing (no log line) or broken
// (logged).
std::shared_ptr<const ResourceData> LoadResource(std::string_view name);
std::shared_ptr<const ResourceData> LoadResource(Engine& engine, std::string_view name);
// Forgets the cache (tests that swap data folders).
void ClearResourceCache();

// Reads the resource's data into `out` when its type is `type`; false (and
// `out` untouched) when the resource is missing or of another type. Field
// errors are logged and the fields that did read are kept.
template <class T>
bool ReadResource(std::string_view name, std::string_view type, T& out) {
  std::shared_ptr<const ResourceData> res = LoadResource(name);
  if (!res || res->type != type) return false;
  LoadContext ctx(res->file);
  FieldCodec<T>::Load(out, res->data, ctx);
  return true;
}

}  // namespace engine
