#pragma once
// Loaded scenes and scene changes.
//
// A scene is a file under data/scenes/ listed in data/build.json, which
// gives each its build index (and optional other names). Names match without
// regard to case, so "mainMenu" and "MainMenu" are the same scene.
//
// Requests (by name or index, replacing or additive, immediate or async) are
// applied at the end of the frame: a later request in the same frame wins; a
// request for the scene that is already loading is ignored; a replacing load
// drops what other requests are pending. A replacing load destroys every
// object but those kept with DontDestroyOnLoad. A file that cannot be read
// is reported and the current scenes stay.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/routine.h"

namespace engine {

class Engine;
class GameObject;

class Scene {
public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool persistent() const { return persistent_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

private:
  friend class SceneManager;
  friend class GameObject;
  friend class Engine;
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = true;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

enum class LoadMode { Single, Additive };

struct BuildEntry {
  std::string name;
  std::vector<std::string> aliases;
  std::string file;  // relative to the data folder
};

class SceneManager {
public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Scenes in load order; the persistent scene is not among them.
  const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene* scene) { active_ = scene; }
  Scene* persistentScene() const { return persistent_.get(); }
  Scene* FindLoaded(std::string_view name) const;
  // An empty scene to put objects in, for code-built worlds and tests.
  Scene* CreateScene(std::string name);

  const std::vector<BuildEntry>& buildList() const { return build_; }
  int BuildIndexOf(std::string_view name) const;  // -1 when unknown

  void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  void LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  // Done at once: there is no asset cache to trim yet.
  std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
  bool loadPending() const { return request_ != nullptr; }

  // Loads a scene now, outside the frame (start-up, tests). False if the
  // file could not be read.
  bool LoadNow(int buildIndex, LoadMode mode = LoadMode::Single);
  // Builds a scene from JSON text, replacing or adding (tests, tools).
  Scene* LoadFromJson(const nlohmann::json& doc, const std::string& fileLabel, LoadMode mode,
                      int buildIndex = -1);

  // Called by the frame at its end.
  void ApplyRequests();

private:
  struct Request;
  void ReadBuildList();
  void Enqueue(int buildIndex, LoadMode mode, std::shared_ptr<AsyncOperation> op, bool async);
  void UnloadAllButPersistent();

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<BuildEntry> build_;
  std::unique_ptr<Request> request_;
  int nextHandle_ = 1;
};

}  // namespace engine
