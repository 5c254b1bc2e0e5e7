#pragma once
// The engine: owns the scene objects, the loaded scenes, frame time, the
// per-hook call lists, the routines and the services (physics, rendering,
// audio, input) that plug into the frame. One Engine is "current" at a time;
// the static facades (Time, Engine::Current) read it.
//
// Who talks to it: the app's main loop calls Tick(); game code creates,
// finds and destroys objects and loads scenes through it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/hook_lists.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/template_ref.h"
#include "engine/core/time.h"

namespace engine {

class SettingsStore;
class Service;
struct TemplateData;

struct EngineConfig {
  std::string dataDir;       // empty: the build's data folder
  std::string settingsPath;  // empty: in memory only (tests)
  Clock* clock = nullptr;    // null: the steady clock
  bool seeded = false;
  uint64_t seed = 0;
  bool headless = false;  // no window, null renderer and audio
};

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes `engine` current and returns the one that was.
  static Engine* MakeCurrent(Engine* engine);

  // Puts the engine back as it was made, keeping its services: every object
  // and scene (kept ones too) goes without running game hooks, and the
  // routines, the cached templates, the settings (saved first, then read
  // again on next use), the build list (read again), the time, the random
  // generators and a quit request start over. For programs that run many
  // short sessions in one process (the fuzz targets), where building the
  // services again would cost more than the session.
  void Reset();

  // ---- the frame ----
  // Runs one frame; the order of everything in it is in frame_loop.cpp.
  void Tick();
  void RunFrames(int count);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Clock& clock() { return *clock_; }

  // ---- objects ----
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a copy of the template, active unless the template says otherwise.
  // Creation hooks run inside the call. Returns null (and logs) when the
  // template is missing or broken.
  GameObject* Instantiate(const TemplateRef& templ, GameObject* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& templ, const Vector3G& position, const QuaternionG& rotation,
                          GameObject* parent = nullptr);
  // Every handle to the object, its descendants and their components reads
  // as none at once; storage is freed at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys without running any hook (scene teardown).
  void DestroySilently(GameObject* object);
  // Moves a root object into the scene that survives scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // First active object with the tag / with the name (or path "A/B").
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // Calls f on every object of every loaded scene, depth first; stop by
  // returning false.
  void ForEachObject(const std::function<bool(GameObject*)>& f, bool includeInactive) const;
  size_t ObjectCount() const;

  // ---- scenes ----
  SceneManager& scenes() { return *scenes_; }
  const SceneManager& scenes() const { return *scenes_; }

  // ---- data ----
  const std::string& dataDir() const { return dataDir_; }
  const EngineConfig& config() const { return config_; }
  std::string DataPath(std::string_view relative) const;
  // Parsed template files, cached by name. Null (logged) when missing.
  std::shared_ptr<const TemplateData> LoadTemplate(const std::string& name);

  // ---- settings ----
  SettingsStore& settings();

  // ---- application notices ----
  void NotifyAppPause(bool paused);
  void NotifyAppFocus(bool focused);
  void NotifyAppQuit();
  void NotifyAppLowMemory();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // ---- services ----
  void AddService(std::unique_ptr<Service> service);
  template <class S>
  S* GetService() const {
    for (const auto& s : services_) {
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    }
    return nullptr;
  }

  // ---- internals used by GameObject, Component, loaders ----
  HookLists& hookLists() { return hooks_; }
  RoutineScheduler& routines() { return routines_; }
  void QueueFirstFrame(Component* c);
  void RegisterHooks(Component* c);
  void UnregisterHooks(Component* c);
  uint64_t NextSequence() { return ++sequence_; }
  // An object without running any hook: for loaders, which activate the
  // whole tree once it is built.
  GameObject* NewObjectInactive(std::string name, Scene* scene, GameObject* parent);
  void OnComponentDestroyed(Component* c);
  void NotifyObjectDestroyed(GameObject* object);

private:
  friend class SceneManager;

  void RunFirstFrames();
  void RunFixedSteps();
  void DestroyNow(GameObject* object, bool runHooks);
  void FreeDestroyed();

  EngineConfig config_;
  std::unique_ptr<SteadyClock> ownClock_;
  Clock* clock_;
  std::string dataDir_;
  TimeState time_;
  HookLists hooks_;
  RoutineScheduler routines_;
  std::vector<Ref<Component>> firstFrameQueue_;
  std::vector<Ref<Component>> firstFrameBatch_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> destroyedObjects_;
  std::vector<std::unique_ptr<Component>> destroyedComponents_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<std::pair<std::string, std::shared_ptr<const TemplateData>>> templates_;
  uint64_t sequence_ = 0;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

// ---- templates ----

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](GameObject* o) {
        if (T* t = o->GetComponent<T>()) {
          found = t;
          return false;
        }
        return true;
      },
      includeInactive);
  return found;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  ForEachObject(
      [&](GameObject* o) {
        o->GetComponents<T>(out);
        return true;
      },
      includeInactive);
}

}  // namespace engine
