/*
 * Builds the location text that prefixes load errors and warnings, counts both as they are logged,
 * and queues references for later assignment.
 */
#include "engine/core/load_context.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {

std::string LoadContext::Where() const {
  std::string w = file_;
  if (!objectPath_.empty()) w += ": object '" + objectPath_ + "'";
  if (!fields_.empty()) {
    std::string f;
    for (const std::string& part : fields_) {
      // Index parts join without a dot: "points", "[2]", "x" gives "points[2].x".
      if (!f.empty() && part[0] != '[') f += '.';
      f += part;
    }
    w += ": field '" + f + "'";
  }
  return w;
}

void LoadContext::PushIndex(size_t index) {
  std::string part(1, '[');
  part.append(std::to_string(index));
  part.push_back(']');
  fields_.push_back(std::move(part));
}

void LoadContext::Error(std::string_view message) {
  ++errors_;
  Log::Error(Where() + ": " + std::string(message));
}

void LoadContext::Warning(std::string_view message) {
  ++warnings_;
  Log::Warning(Where() + ": " + std::string(message));
}

void LoadContext::DeferReference(std::string path,
                                 std::function<bool(GameObject* target, std::string& problem)> assign) {
  // The location is fixed as text now, because the object path and field stack will have moved on
  // when the reference is resolved.
  pending_.push_back({std::move(path), Where(), std::move(assign)});
}

std::string SaveContext::PathOf(const GameObject* object) const {
  return object != nullptr ? object->Path() : std::string();
}

}  // namespace engine
