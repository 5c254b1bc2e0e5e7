/*
 * Keeps the game's objects, scenes, templates, settings and services alive and decides when their
 * hooks run. objects_ owns each GameObject, while parents and scenes hold raw pointers, so
 * creating and destroying must update both sides together. A new object starts with loading_ set
 * and is activated once its tree is complete. A component's queued first frame runs next, and
 * after that its per-frame hooks are registered. Destroying takes an object out of the tree at
 * once but parks its storage until FreeDestroyed, so code still running inside a destroyed
 * component does not lose its memory.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/json_file.h"
#include "engine/core/object_builder.h"
#include "engine/core/service.h"
#include "engine/core/template_data.h"
#include "engine/core/input_recording.h"
#include "engine/settings/settings_store.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

// The clock and the seed are settled before the start times are read. A clock passed in the config
// is borrowed and has to outlive the engine; otherwise the engine owns a SteadyClock.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (config_.clock != nullptr) {
    clock_ = config_.clock;
  } else {
    ownClock_ = std::make_unique<SteadyClock>();
    clock_ = ownClock_.get();
  }
  dataDir_ = config_.dataDir.empty() ? std::string(GAME_DATA_DIR) : config_.dataDir;
  if (config_.seeded) Random::SeedAll(config_.seed);
  time_.startReal = clock_->Now();
  time_.lastReal = time_.startReal;
  // Remembering the engine that was current lets engines nest: the destructor puts this one back.
  // The scene manager is built after the switch, so Engine::Current() already means this engine
  // while it is constructed.
  previous_ = current;
  current = this;
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  InputRecording::GameScope game;
  // Teardown destroys everything without running game-side hooks: a scene
  // that is going away must not pay rewards or start sequences.
  routines_.Clear();
  objects_.clear();
  destroyedObjects_.clear();
  destroyedComponents_.clear();
  services_.clear();
  scenes_.reset();
  if (settings_) settings_->Save();
  settings_.reset();
  // Restored last, so destructors run above still find this engine through Current(). If another
  // engine has been made current meanwhile, it is left in place.
  if (current == this) current = previous_;
}

// Goes through DestroySilently rather than clearing objects_, because that path also takes the
// components off the hook lists, which live on in hooks_. Services and the clock stay.
void Engine::Reset() {
  InputRecording::GameScope game;
  routines_.Clear();
  // The roots are copied first, since destroying one erases it from its scene's own list.
  std::vector<GameObject*> roots;
  for (const auto& scene : scenes_->loaded()) roots.insert(roots.end(), scene->roots().begin(), scene->roots().end());
  const auto& kept = scenes_->persistentScene()->roots();
  roots.insert(roots.end(), kept.begin(), kept.end());
  for (GameObject* r : roots) DestroySilently(r);
  // Anything left outside the scenes' trees goes the same way.
  while (!objects_.empty() && !objects_.back()->isDestroyed()) {
    GameObject* o = objects_.back().get();
    while (o->parent() != nullptr) o = o->parent();
    DestroySilently(o);
  }
  FreeDestroyed();
  firstFrameQueue_.clear();
  firstFrameBatch_.clear();
  scenes_ = std::make_unique<SceneManager>(*this);
  templates_.clear();
  if (settings_) settings_->Save();
  settings_.reset();
  time_ = TimeState{};
  // The clock itself keeps running, so the start is read again to make elapsed time count from
  // this reset.
  time_.startReal = clock_->Now();
  time_.lastReal = time_.startReal;
  if (config_.seeded) Random::SeedAll(config_.seed);
  sequence_ = 0;
  quitRequested_ = false;
}

// Dereferences without a check, so an engine must be current. Code that may run without one uses
// CurrentOrNull.
Engine& Engine::Current() { return *current; }
Engine* Engine::CurrentOrNull() { return current; }

// Leaves previous_ alone: a swap made here does not change which engine the destructor falls back
// to.
Engine* Engine::MakeCurrent(Engine* engine) {
  Engine* was = current;
  current = engine;
  return was;
}

// Adds a slash only where needed: "data" and "data/" both turn "a.json" into "data/a.json". An
// empty folder leaves the path relative.
std::string Engine::DataPath(std::string_view relative) const {
  std::string p = dataDir_;
  if (!p.empty() && p.back() != '/') p += '/';
  p += relative;
  return p;
}

// Opened on first use. The places that save test settings_ first, so a run that never asked for
// settings does not open the store just to write it.
SettingsStore& Engine::settings() {
  if (!settings_) settings_ = std::make_unique<SettingsStore>(config_.settingsPath);
  return *settings_;
}

// ---- objects ----

GameObject* Engine::NewObjectInactive(std::string name, Scene* scene, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  o->loading_ = true;
  // The size before the push is the slot the object will occupy; DestroyNow relies on this index
  // to find it without a search.
  o->storageIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    parent->children_.push_back(o);
  } else {
    o->scene_ = scene != nullptr ? scene : scenes_->activeScene();
    if (o->scene_ == nullptr) o->scene_ = scenes_->CreateScene("Untitled");
    o->scene_->roots_.push_back(o);
  }
  return o;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  // A destroyed parent counts as no parent, so the new object becomes a root instead of hanging
  // under something about to be freed.
  if (parent != nullptr && parent->isDestroyed()) parent = nullptr;
  GameObject* o = NewObjectInactive(std::move(name), nullptr, parent);
  o->loading_ = false;
  o->PropagateActivation();
  return o;
}

GameObject* Engine::Instantiate(const TemplateRef& templ, GameObject* parent) {
  if (templ.empty()) {
    Log::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  if (parent != nullptr && parent->isDestroyed()) parent = nullptr;
  std::vector<GameObject*> built;
  GameObject* root = BuildFromTemplate(*this, templ.name(), nullptr, parent, &built);
  // The flag is cleared on the whole tree before activation begins at the root, so a creation hook
  // that looks at siblings or children finds them built and no longer loading.
  for (GameObject* o : built) o->loading_ = false;
  if (root != nullptr) root->PropagateActivation();
  return root;
}

GameObject* Engine::Instantiate(const TemplateRef& templ, const Vector3G& position, const QuaternionG& rotation,
                                GameObject* parent) {
  if (templ.empty()) {
    Log::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  if (parent != nullptr && parent->isDestroyed()) parent = nullptr;
  std::vector<GameObject*> built;
  GameObject* root = BuildFromTemplate(*this, templ.name(), nullptr, parent, &built);
  // Placed before activation, so creation hooks already see the requested position and rotation.
  if (root != nullptr) root->transform().SetPositionAndRotation(position, rotation);
  for (GameObject* o : built) o->loading_ = false;
  if (root != nullptr) root->PropagateActivation();
  return root;
}

// Failures are not cached, so a missing template is read and logged again on each request. Callers
// share ownership of the data and may keep it after Reset clears the cache.
std::shared_ptr<const TemplateData> Engine::LoadTemplate(const std::string& name) {
  for (const auto& [n, data] : templates_) {
    if (n == name) return data;
  }
  const std::string file = DataPath("templates/" + name + ".json");
  std::string error;
  std::optional<Json> doc = ReadJsonFile(file, error);
  if (!doc) {
    Log::Error("Cannot load template '" + name + "': " + error);
    return nullptr;
  }
  if (!CheckFormat(*doc, "template", 1, file)) return nullptr;
  auto it = doc->find("object");
  if (it == doc->end() || !it->is_object()) {
    Log::Error(file + ": a template needs an \"object\"");
    return nullptr;
  }
  auto data = std::make_shared<TemplateData>();
  data->name = name;
  data->file = file;
  data->object = std::move(*it);
  templates_.emplace_back(name, data);
  return data;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->isDestroyed()) return;
  if (object->parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects ('" + object->name() + "')");
    return;
  }
  Scene* keep = scenes_->persistentScene();
  if (object->scene_ == keep) return;
  // Has to come before SetSceneRecursive, which changes scene_; afterwards the old scene's root
  // list could no longer be reached through the object.
  if (object->scene_ != nullptr) std::erase(object->scene_->roots_, object);
  object->SetSceneRecursive(keep);
  keep->roots_.push_back(object);
}

void Engine::Destroy(GameObject* object) {
  if (object == nullptr || object->isDestroyed()) return;
  DestroyNow(object, true);
}

void Engine::DestroySilently(GameObject* object) {
  if (object == nullptr || object->isDestroyed()) return;
  DestroyNow(object, false);
}

namespace {
// Lists a parent before its children, which is also the order in which DestroyNow runs their
// hooks.
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children()) CollectSubtree(c, out);
}
}  // namespace

// Works in passes over a fixed list of the subtree: mark everything, disable everything, destroy
// everything, then park the storage. OnDisable has thus run across the subtree before the first
// OnDestroy.
void Engine::DestroyNow(GameObject* object, bool runHooks) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Out of the tree at once, so no walk, find or broadcast sees it again.
  if (object->parent_ != nullptr) {
    std::erase(object->parent_->children_, object);
  } else if (object->scene_ != nullptr) {
    std::erase(object->scene_->roots_, object);
  }
  // Marked before any hook runs, so a hook that calls Destroy on an object of this subtree returns
  // early instead of starting over.
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
  }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->StopAllRoutines();
      if (c->live_) {
        // Cleared before OnDisable, so destroying the same component from inside that hook does
        // not disable it twice.
        c->live_ = false;
        UnregisterHooks(c);
        if (runHooks) c->OnDisable();
      }
    }
  }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      UnregisterHooks(c);
      // A component that never got as far as being created gets no OnDestroy. Routines are stopped
      // again afterwards because the hooks may have started new ones.
      if (c->created_ && runHooks) c->OnDestroy();
      c->StopAllRoutines();
      c->Kill();
    }
    o->Kill();
  }
  // Storage is freed at the end of the frame.
  for (GameObject* o : subtree) {
    // Removes by swapping with the last entry. With five objects, removing slot 1 moves the object
    // from slot 4 there and sets its storageIndex_ to 1. When the last slot itself goes, i equals
    // the new size and there is no index to correct.
    const size_t i = o->storageIndex_;
    if (i < objects_.size() && objects_[i].get() == o) {
      destroyedObjects_.push_back(std::move(objects_[i]));
      objects_[i] = std::move(objects_.back());
      objects_.pop_back();
      if (i < objects_.size()) objects_[i]->storageIndex_ = i;
    }
  }
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  GameObject* o = component->go_;
  component->StopAllRoutines();
  if (component->live_) {
    component->live_ = false;
    UnregisterHooks(component);
    component->OnDisable();
  }
  component->destroyed_ = true;
  UnregisterHooks(component);
  if (component->created_) component->OnDestroy();
  component->StopAllRoutines();
  component->Kill();
  auto& list = o->components_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == component) {
      // Ownership moves to the parked list, so a component can destroy itself from its own hook
      // and still return through valid memory. The order of the remaining components is kept.
      destroyedComponents_.push_back(std::move(list[i]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

// Raw pointers to destroyed objects and components dangle after this, so it must not run while one
// of their hooks is still on the stack.
void Engine::FreeDestroyed() {
  destroyedComponents_.clear();
  destroyedObjects_.clear();
}

size_t Engine::ObjectCount() const { return objects_.size(); }

// ---- hooks ----

void Engine::QueueFirstFrame(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  firstFrameQueue_.emplace_back(c);
}

// Bit n of the mask stands for call list n, so a type that overrides just OnUpdate joins
// kUpdateList alone.
void Engine::RegisterHooks(Component* c) {
  const uint32_t mask = c->type_->hooks();
  for (int list = 0; list < kHookListCount; ++list) {
    if (mask & (1u << list)) hooks_.Add(c, list);
  }
}

// Tries each list whatever the type's mask, and destroying calls it twice, so Remove has to accept
// a component that is not listed.
void Engine::UnregisterHooks(Component* c) {
  for (int list = 0; list < kHookListCount; ++list) hooks_.Remove(c, list);
}

void Engine::RunFirstFrames() {
  // A first-frame hook may enable more components; they start in this pass.
  // The batch is kept between frames so both buffers keep their capacity.
  std::vector<Ref<Component>>& batch = firstFrameBatch_;
  while (!firstFrameQueue_.empty()) {
    // Hooks append to firstFrameQueue_, which could reallocate it; swapping leaves the batch being
    // walked untouched.
    batch.swap(firstFrameQueue_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (c == nullptr) continue;
      c->startQueued_ = false;
      if (!c->live_ || c->started_) continue;  // queued again when re-enabled
      c->started_ = true;
      c->OnFirstFrame();
      // Registered after OnFirstFrame, so no per-frame hook precedes it. The test covers a hook
      // that disabled or destroyed its own component.
      if (c->live_ && !c->destroyed_) RegisterHooks(c);
    }
    batch.clear();
  }
}

// ---- find ----

namespace {
// False means the callback asked to stop. Skipped objects return true so their siblings are still
// visited, and an inactive object is skipped with everything below it.
bool Walk(GameObject* o, const std::function<bool(GameObject*)>& f, bool includeInactive) {
  if (o->isDestroyed()) return true;
  if (!includeInactive && !o->activeInHierarchy()) return true;
  if (!f(o)) return false;
  for (size_t i = 0; i < o->children().size(); ++i) {
    if (!Walk(o->children()[i], f, includeInactive)) return false;
  }
  return true;
}
}  // namespace

// Persistent objects come last. The callback must not load or unload scenes, as that would change
// the list being iterated.
void Engine::ForEachObject(const std::function<bool(GameObject*)>& f, bool includeInactive) const {
  auto walkScene = [&](const Scene* s) {
    for (size_t i = 0; i < s->roots().size(); ++i) {
      if (!Walk(s->roots()[i], f, includeInactive)) return false;
    }
    return true;
  };
  for (const auto& s : scenes_->loaded()) {
    if (!walkScene(s.get())) return;
  }
  walkScene(scenes_->persistentScene());
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject* o) {
        if (o->CompareTag(tag)) {
          found = o;
          return false;
        }
        return true;
      },
      false);
  return found;
}

// Appends to out without clearing it.
void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  ForEachObject(
      [&](GameObject* o) {
        if (o->CompareTag(tag)) out.push_back(o);
        return true;
      },
      false);
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject* o) {
          if (o->name() == nameOrPath) {
            found = o;
            return false;
          }
          return true;
        },
        false);
    return found;
  }
  // A path starts at a root object.
  const std::string_view rootName = nameOrPath.substr(0, slash);
  // "HUD/Panel/Score" gives the root "HUD" and hands "Panel/Score" to that object's own Find.
  // Roots may share a name, so a miss under one moves on to the next.
  const std::string_view rest = nameOrPath.substr(slash + 1);
  auto tryScene = [&](const Scene* s) -> GameObject* {
    for (GameObject* r : s->roots()) {
      if (r->name() != rootName || !r->activeInHierarchy()) continue;
      GameObject* o = r->Find(rest);
      if (o != nullptr && o->activeInHierarchy()) return o;
    }
    return nullptr;
  };
  for (const auto& s : scenes_->loaded()) {
    if (GameObject* o = tryScene(s.get())) return o;
  }
  return tryScene(scenes_->persistentScene());
}

// ---- application notices ----

// The live components that override one application hook, taken before any
// is called (a hook may change the tree).
namespace {
// Held as Refs, so a receiver destroyed by an earlier one reads as null and is skipped. One that
// was merely disabled in between is still called.
std::vector<Ref<Component>> AppReceivers(const Engine& engine, uint32_t hook) {
  std::vector<Ref<Component>> receivers;
  engine.ForEachObject(
      [&](GameObject* o) {
        for (const auto& c : o->components()) {
          if (c->isActiveAndEnabled() && (c->type().hooks() & hook)) receivers.emplace_back(c.get());
        }
        return true;
      },
      false);
  return receivers;
}
}  // namespace

void Engine::NotifyAppPause(bool paused) {
  for (const auto& r : AppReceivers(*this, kHookAppPause)) {
    if (Component* c = r.get()) c->OnAppPause(paused);
  }
  // Saved after the hooks so settings they change on pausing are written too.
  if (paused && settings_) settings_->Save();
}

void Engine::NotifyAppFocus(bool focused) {
  for (const auto& r : AppReceivers(*this, kHookAppFocus)) {
    if (Component* c = r.get()) c->OnAppFocus(focused);
  }
}

void Engine::NotifyAppQuit() {
  for (const auto& r : AppReceivers(*this, kHookAppQuit)) {
    if (Component* c = r.get()) c->OnAppQuit();
  }
  if (settings_) settings_->Save();
  quitRequested_ = true;
}

void Engine::NotifyAppLowMemory() {
  for (const auto& r : AppReceivers(*this, kHookAppLowMemory)) {
    if (Component* c = r.get()) c->OnAppLowMemory();
  }
}

// ---- services ----

void Engine::AddService(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  std::stable_sort(services_.begin(), services_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

}  // namespace engine
