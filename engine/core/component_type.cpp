/*
 * Finds a type's fields by name and keeps the process-wide table of component types, filled by Add
 * and read by Find and All.
 */
#include "engine/core/component_type.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

namespace {
// Built on first use, so Add may run during static initialisation. std::less<> lets Find search by
// string_view.
std::map<std::string, const ComponentType*, std::less<>>& Types() {
  static std::map<std::string, const ComponentType*, std::less<>> types;
  return types;
}
}  // namespace

// The first type keeps a contested name; adding the same type again does nothing.
void ComponentRegistry::Add(const ComponentType& type) {
  auto [it, inserted] = Types().emplace(type.name(), &type);
  if (!inserted && it->second != &type) {
    Log::Error("Two component types are named '" + type.name() + "'");
  }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> all;
  for (const auto& [name, type] : Types()) all.push_back(type);
  return all;
}

}  // namespace engine
