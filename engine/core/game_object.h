#pragma once
// A scene object: name, tag, layer, activation, place in the tree, its
// transform and its components. Objects are made and destroyed through the
// Engine (CreateObject, Instantiate, Destroy); everything else is here.
//
// Activation: an object is active in the hierarchy when it and all its
// ancestors are active. Becoming active runs, inside the call, OnCreate (first
// time only) and OnEnable of its components and of its descendants', parents
// before children; becoming inactive runs OnDisable the same way and ends the
// routines of every component below.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject final : public Object {
public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Keeps the world pose by default; with worldPositionStays false the local
  // pose is kept instead. A null parent makes the object a root of its scene.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const GameObject* ancestor) const;
  // A direct child by name, or a path of names separated by '/'.
  GameObject* Find(std::string_view path) const;
  // Direct children with the tag.
  void FindChildrenWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // "Root/Child/Grandchild".
  std::string Path() const;

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetOrAddComponent() {
    T* c = GetComponent<T>();
    return c ? c : AddComponent<T>();
  }
  // This object first, then descendants depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // f(T*) for each of them in the same order, without making a list (for
  // walks done every frame). f must not add or remove objects or components.
  template <class T, class F>
  void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

private:
  friend class Engine;
  friend class Component;
  friend class Scene;
  friend class ObjectBuilder;

  void PropagateActivation();
  void CollectActivationChanges(bool parentActive, std::vector<GameObject*>& changed);
  void SetSceneRecursive(Scene* scene);
  static void SyncComponent(Component* c);

  Engine* engine_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool loading_ = false;  // being built by a loader: counts as inactive
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{this};
  size_t storageIndex_ = 0;  // slot in the engine's object storage
};

// ---- templates ----

template <class T>
T* GameObject::GetComponent() const {
  const ComponentType* exact = nullptr;
  if constexpr (requires { T::StaticType(); }) exact = &T::StaticType();
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (exact != nullptr && c->type_ == exact) return static_cast<T*>(c.get());
  }
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) f(t);
  }
  for (GameObject* child : children_) child->ForEachComponentInChildren<T>(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}

}  // namespace engine
