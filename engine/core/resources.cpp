/*
 * Turns a resource name into a path in the data folder, reads and checks that file, and hands out
 * shared read-only data. The version without an engine finds the current one and forwards to the
 * other. Results are kept in one process-wide list, which the lookup walks before it touches the
 * disk.
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"

namespace engine {
namespace {

struct CacheEntry {
  std::string key;  // data folder + name: tests run engines on different folders
  std::shared_ptr<const ResourceData> data;
};

std::vector<CacheEntry>& Cache() {
  static std::vector<CacheEntry> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const ResourceData> LoadResource(std::string_view name) {
  Engine* e = Engine::CurrentOrNull();
  if (e == nullptr) return nullptr;
  return LoadResource(*e, name);
}

std::shared_ptr<const ResourceData> LoadResource(Engine& engine, std::string_view name) {
  const std::string file = engine.DataPath("resources/" + std::string(name) + ".json");
  for (const CacheEntry& c : Cache()) {
    if (c.key == file) return c.data;
  }
  std::error_code ec;
  // A missing or broken file leaves no cache entry, so the next call tries the disk again.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  std::string error;
  std::optional<Json> doc = ReadJsonFile(file, error);
  if (!doc) {
    Log::Error("Cannot load resource '" + std::string(name) + "': " + error);
    return nullptr;
  }
  if (!CheckFormat(*doc, "resource", 1, file)) return nullptr;
  auto type = doc->find("type");
  auto data = doc->find("data");
  if (type == doc->end() || !type->is_string() || data == doc->end() || !data->is_object()) {
    Log::Error(file + ": a resource needs a \"type\" and a \"data\" object");
    return nullptr;
  }
  auto res = std::make_shared<ResourceData>();
  res->name = std::string(name);
  res->file = file;
  res->type = type->get<std::string>();
  res->data = std::move(*data);
  Cache().push_back({file, res});
  return res;
}

// Callers that still hold a shared_ptr keep their data; only later loads read the file afresh.
void ClearResourceCache() { Cache().clear(); }

}  // namespace engine
