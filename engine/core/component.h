#pragma once
// Base of every behaviour attached to a scene object.
//
// Hooks (override the ones you need, as public members):
//   OnCreate       once per lifetime, when the object is first active
//   OnEnable       each time the component becomes enabled and active
//   OnFirstFrame   once, before the first OnUpdate/OnFixedStep after enabling
//   OnFixedStep    each physics step
//   OnUpdate       each frame
//   OnLateUpdate   each frame, after every OnUpdate
//   OnEndOfFrame   each frame, after rendering
//   OnDisable      when disabled, deactivated or destroyed while enabled
//   OnDestroy      when destroyed, if OnCreate ran
//   OnAppPause / OnAppFocus / OnAppQuit   application notices
//   OnAppLowMemory  the system is short of memory (release what you can)
//   OnCollisionEnter, OnTriggerEnter/Stay/Exit   contacts (physics service)
// The frame's call order is written down in engine/core/frame_loop.cpp.
//
// A disabled component gets no hooks but still receives messages. Components
// are made by GameObject::AddComponent or by the scene loader; each concrete
// type uses ENGINE_COMPONENT in its class and ENGINE_DEFINE_COMPONENT in its
// source, where `Declare` lists its editor fields and message handlers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class ComponentType;
class Collider;
struct Collision;
template <class T>
class ComponentDecl;

// Index of the engine's per-hook call lists.
enum HookList : int { kFixedStepList = 0, kUpdateList, kLateUpdateList, kEndOfFrameList, kHookListCount };

class Component : public Object {
public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform& transform() const;
  const std::string& name() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool isDestroyed() const { return destroyed_; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnEndOfFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnAppLowMemory() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  // Starts a routine owned by this component. Refused (with an error line)
  // when the object is inactive or the component destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

private:
  friend class GameObject;
  friend class Engine;
  friend class HookLists;
  friend class ObjectBuilder;

  GameObject* go_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;    // OnCreate ran
  bool live_ = false;       // OnEnable delivered, OnDisable not yet
  bool started_ = false;    // OnFirstFrame ran
  bool startQueued_ = false;
  bool destroyed_ = false;
  int32_t hookSlot_[kHookListCount] = {-1, -1, -1, -1};
  uint64_t sequence_ = 0;   // creation order, for stable call order
};

}  // namespace engine

// In the class body of a concrete component type.
#define ENGINE_COMPONENT(Type)                             \
public:                                                    \
  static constexpr const char* kTypeName = #Type;          \
  static const ::engine::ComponentType& StaticType();      \
  static void Declare(::engine::ComponentDecl<Type>& decl);

// In the component's source file, next to its Declare definition.
#define ENGINE_DEFINE_COMPONENT(Type)                                    \
  const ::engine::ComponentType& Type::StaticType() {                    \
    static const ::engine::ComponentType* type =                         \
        ::engine::ComponentType::Make<Type>();                           \
    return *type;                                                        \
  }
