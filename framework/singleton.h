#pragma once
// Singleton<T>: base of the endless mode's manager components (TimeManager,
// GamePlay, ObjectsPool, LevelRoot, ...), reached as T::Instance().
//
// The instance is found lazily: the first active T in the loaded scenes, or,
// when there is none, a new object "(singleton) T" with a T on it that
// survives scene loads. The handle is weak, so after a scene change destroys
// the old component the next lookup finds the new scene's one (or makes one).
//
// Once the application is quitting no new instance is made: Instance logs a
// warning and returns null rather than leave a stray manager behind during
// shutdown. A live instance is still returned then, so code that runs in the
// last frame keeps its managers. Ordinary scene changes never count as
// quitting.

#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

template <class T>
class Singleton : public engine::Component {
public:
  static T* Instance();

  // True once the current engine has been asked to quit.
  static bool applicationIsQuitting() {
    const engine::Engine* e = engine::Engine::CurrentOrNull();
    return e == nullptr || e->quitRequested();
  }

private:
  static inline engine::Ref<T> _instance;
  // Recursive, like a monitor: T's creation hooks run inside the lookup and
  // may ask for T::Instance() themselves.
  static inline std::recursive_mutex _lock;
};

template <class T>
T* Singleton<T>::Instance() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (e == nullptr) return nullptr;
  if (!_instance) _instance = e->FindObjectOfType<T>();
  if (!_instance) {
    if (applicationIsQuitting()) {
      engine::Log::Warning(std::string("[Singleton] Instance '") + T::kTypeName +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    engine::GameObject* go = e->CreateObject(std::string("(singleton) ") + T::kTypeName);
    T* created = go->AddComponent<T>();
    // A creation hook that asked for the instance has stored it already.
    if (!_instance) _instance = created;
    e->DontDestroyOnLoad(go);
  }
  return _instance.get();
}
