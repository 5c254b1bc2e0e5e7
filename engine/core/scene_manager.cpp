/*
 * Turns scene files into live objects. The scene list is read once at construction, and a build
 * index is a position in it. Load requests go into a single slot that is worked off at the end of
 * the frame: a plain load reads and builds in one go, an async one reads at one frame end and
 * builds at a later one. These and the immediate load meet in the same building step, which checks
 * the document before it removes anything, so a refused file leaves the current scenes in place.
 */
#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/input_recording.h"
#include "engine/core/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/object_builder.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Comparing sizes first keeps std::equal from reading past the end of b. The casts matter because
// std::tolower is undefined for most negative values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The pending load. An empty document means the file has not been read yet, which is how
// ApplyRequests tells its first visit from later ones.
struct SceneManager::Request {
  int buildIndex = -1;
  LoadMode mode = LoadMode::Single;
  std::shared_ptr<AsyncOperation> operation;
  bool async = false;
  int stage = 0;  // async: 0 read, 1 wait for activation, then build
  std::optional<Json> document;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  persistent_->handle_ = nextHandle_++;
  ReadBuildList();
}

// Defaulted here because Request is incomplete in the header, and destroying the unique_ptr to it
// needs the full type.
SceneManager::~SceneManager() = default;

// A missing list only warns and leaves build_ empty, so later loads by name or index are refused.
// Bad layers and entries are reported one by one and the rest still count.
void SceneManager::ReadBuildList() {
  const std::string file = engine_.DataPath("build.json");
  std::string error;
  std::optional<Json> doc = ReadJsonFile(file, error);
  if (!doc) {
    Log::Warning("No scene list: " + error);
    return;
  }
  if (!CheckFormat(*doc, "build", 1, file)) return;
  if (auto layers = doc->find("layers"); layers != doc->end() && layers->is_object()) {
    for (auto it = layers->begin(); it != layers->end(); ++it) {
      int layer = -1;
      if (ReadWhole(*it, layer) && layer >= 0 && layer < Layers::kCount) {
        Layers::SetName(layer, it.key());
      } else {
        Log::Error(file + ": field 'layers." + it.key() + "': expected a layer number from 0 to " +
                   std::to_string(Layers::kCount - 1));
      }
    }
  }
  auto scenes = doc->find("scenes");
  if (scenes == doc->end() || !scenes->is_array()) {
    Log::Error(file + ": field 'scenes': expected a list");
    return;
  }
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& s = (*scenes)[i];
    BuildEntry e;
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      Log::Error(file + ": field 'scenes[" + std::to_string(i) + "]': needs \"name\" and \"file\"");
      continue;
    }
    e.name = s["name"].get<std::string>();
    e.file = s["file"].get<std::string>();
    if (auto a = s.find("aliases"); a != s.end() && a->is_array()) {
      for (const Json& alias : *a) {
        if (alias.is_string()) e.aliases.push_back(alias.get<std::string>());
      }
    }
    build_.push_back(std::move(e));
  }
}

// The first match in list order wins, and an entry's aliases are tried before the next entry's
// name, so an earlier alias beats a later name.
int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i) {
    if (SameName(build_[i].name, name)) return static_cast<int>(i);
    for (const std::string& a : build_[i].aliases) {
      if (SameName(a, name)) return static_cast<int>(i);
    }
  }
  return -1;
}

// Compares scene names only, not the aliases of the build list; of two loaded scenes with the same
// name, the one loaded first is returned.
Scene* SceneManager::FindLoaded(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (SameName(s->name_, name)) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::CreateScene(std::string name) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->handle_ = nextHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (active_ == nullptr) active_ = raw;
  return raw;
}

// ---- requests ----

void SceneManager::LoadScene(std::string_view name, LoadMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the scene list");
    return;
  }
  Enqueue(index, mode, nullptr, false);
}

void SceneManager::LoadScene(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the scene list");
    return;
  }
  Enqueue(buildIndex, mode, nullptr, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the scene list");
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the scene list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Enqueue(buildIndex, mode, op, true);
  return request_ && request_->operation ? request_->operation : op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  op->MarkDone();
  return op;
}

// There is one slot. The same scene in the same mode leaves the pending request as it is, while a
// different scene or mode replaces it, along with a document it may have read.
void SceneManager::Enqueue(int buildIndex, LoadMode mode, std::shared_ptr<AsyncOperation> op, bool async) {
  if (request_ && request_->buildIndex == buildIndex && request_->mode == mode) return;  // already loading
  auto r = std::make_unique<Request>();
  r->buildIndex = buildIndex;
  r->mode = mode;
  r->operation = std::move(op);
  r->async = async;
  request_ = std::move(r);
}

// An async load takes several calls: the first reads the file and sets progress to 0.5, the next
// one builds, unless activation is held back; then progress stays at 0.9 and later calls check
// again. A plain load passes through in one call.
void SceneManager::ApplyRequests() {
  if (!request_) return;
  Request& r = *request_;
  const BuildEntry& entry = build_[static_cast<size_t>(r.buildIndex)];
  const std::string file = engine_.DataPath(entry.file);
  if (!r.document) {
    std::string error;
    r.document = ReadJsonFile(file, error);
    if (!r.document) {
      Log::Error("Scene '" + entry.name + "' couldn't be loaded: " + error);
      // Marked done even though nothing was loaded, so a routine waiting for it is not left
      // hanging.
      if (r.operation) r.operation->MarkDone();
      request_.reset();
      return;
    }
    if (r.async) {
      if (r.operation) r.operation->SetProgress(0.5f);
      return;  // built at the end of a later frame
    }
  }
  if (r.async && r.operation && !r.operation->allowSceneActivation) {
    r.operation->SetProgress(0.9f);
    return;
  }
  // Taken out of the slot before building: a replacing load resets request_, which would otherwise
  // free the document being read, and a load asked for during the build needs the slot free.
  std::unique_ptr<Request> done = std::move(request_);
  LoadFromJson(*done->document, file, done->mode, done->buildIndex);
  if (done->operation) done->operation->MarkDone();
}

// Bypasses the request slot and builds before it returns. A replacing load still drops a pending
// request, through UnloadAllButPersistent.
bool SceneManager::LoadNow(int buildIndex, LoadMode mode) {
  InputRecording::GameScope game;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list");
    return false;
  }
  const std::string file = engine_.DataPath(build_[static_cast<size_t>(buildIndex)].file);
  std::string error;
  std::optional<Json> doc = ReadJsonFile(file, error);
  if (!doc) {
    Log::Error("Scene '" + build_[static_cast<size_t>(buildIndex)].name + "' couldn't be loaded: " + error);
    return false;
  }
  return LoadFromJson(*doc, file, mode, buildIndex) != nullptr;
}

void SceneManager::UnloadAllButPersistent() {
  // Objects of a scene that goes away are destroyed without game hooks: a
  // level being left must not pay rewards or start sequences.
  std::vector<GameObject*> roots;
  for (const auto& s : scenes_) roots.insert(roots.end(), s->roots_.begin(), s->roots_.end());
  for (GameObject* r : roots) engine_.DestroySilently(r);
  scenes_.clear();
  active_ = nullptr;
  request_.reset();
}

Scene* SceneManager::LoadFromJson(const Json& doc, const std::string& fileLabel, LoadMode mode, int buildIndex) {
  if (!CheckFormat(doc, "scene", 1, fileLabel)) return nullptr;
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) {
    Log::Error(fileLabel + ": field 'objects': expected a list of objects");
    return nullptr;
  }
  std::string name;
  // The build list has the first say on the name, then the document's own field, then the file
  // label: with index -1 and no name field the scene is called after its file.
  if (buildIndex >= 0 && buildIndex < static_cast<int>(build_.size())) {
    name = build_[static_cast<size_t>(buildIndex)].name;
  } else if (auto n = doc.find("name"); n != doc.end() && n->is_string()) {
    name = n->get<std::string>();
  } else {
    name = fileLabel;
  }
  if (mode == LoadMode::Single) UnloadAllButPersistent();
  Scene* scene = CreateScene(name);
  scene->buildIndex_ = buildIndex;
  if (mode == LoadMode::Single || active_ == nullptr) active_ = scene;

  LoadContext ctx(fileLabel);
  ObjectBuilder builder(engine_, ctx);
  std::vector<GameObject*> tops;
  for (const Json& o : *objects) {
    if (GameObject* built = builder.Build(o, scene, nullptr)) tops.push_back(built);
  }
  // References are resolved only after the whole list is built, so an object can refer to one
  // further down; activation comes last, when that step is over.
  builder.ResolveReferences(tops, false);
  builder.Activate(tops);
  // Errors are counted but do not undo the load: the scene is still returned, and LoadNow reports
  // success.
  if (ctx.errors() > 0) {
    Log::Error(fileLabel + ": loaded with " + std::to_string(ctx.errors()) + " error(s); see above");
  }
  return scene;
}

}  // namespace engine
