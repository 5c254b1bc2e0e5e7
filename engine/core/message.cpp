/*
 * Interns message names in one process-wide table, handing out ids in order of first construction
 * and translating between ids and names.
 */
#include "engine/core/message.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

// The map's keys are views into `names`. A deque does not move its elements when it grows at the
// end, so the views stay valid.
struct NameTable {
  std::deque<std::string> names{std::string()};  // id 0: no message
  std::unordered_map<std::string_view, uint32_t> ids;
};

NameTable& Table() {
  static NameTable table;
  return table;
}

}  // namespace

MessageName::MessageName(std::string_view name, TypeKey argType) : argType_(argType) {
  NameTable& t = Table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<uint32_t>(t.names.size());
  t.names.emplace_back(name);
  // The key views the stored copy, since the caller's text may not outlive this call.
  t.ids.emplace(t.names.back(), id_);
}

const std::string& MessageName::name() const { return NameOf(id_); }

uint32_t MessageName::Lookup(std::string_view name) {
  NameTable& t = Table();
  auto it = t.ids.find(name);
  return it == t.ids.end() ? 0 : it->second;
}

const std::string& MessageName::NameOf(uint32_t id) {
  NameTable& t = Table();
  return id < t.names.size() ? t.names[id] : t.names[0];
}

uint32_t MessageName::Count() { return static_cast<uint32_t>(Table().names.size()); }

}  // namespace engine
