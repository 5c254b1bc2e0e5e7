/*
 * Implements activation, tree editing and component attachment for scene objects. SetActive and
 * SetParent both end in PropagateActivation, which recomputes the flags of the changed subtree and
 * then hands each affected component to SyncComponent, where OnCreate, OnEnable and OnDisable are
 * run. AddComponent uses that same step for a single component. Tree links are raw pointers kept
 * in step on both sides: an object sits in its parent's child list or, without a parent, in its
 * scene's roots.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components are cleared by hand because transform_ is declared after components_ and would
  // otherwise be destroyed before them.
  Kill();
  components_.clear();
}

// ---- activation ----

void GameObject::SetActive(bool active) {
  // Under an inactive parent only activeSelf_ changes; no hook runs until the ancestors become
  // active.
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActivation();
}

// Appends parents before their children, which sets the order the hooks run in. If A turns on
// while its child B has activeSelf_ false, only A is added and B's subtree is not visited.
void GameObject::CollectActivationChanges(bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && activeSelf_ && !destroyed_ && !loading_;
  if (now == activeInHierarchy_) return;  // nothing below can change either
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (GameObject* child : children_) child->CollectActivationChanges(now, changed);
}

namespace {
// One stack of changed objects for every activation: a hook that activates
// something else pushes above the one running. Its capacity only grows, so
// showing and hiding pooled objects allocates nothing in steady state.
std::vector<GameObject*>& ActivationStack() {
  static std::vector<GameObject*> stack = [] {
    std::vector<GameObject*> s;
    s.reserve(1024);
    return s;
  }();
  return stack;
}
}  // namespace

void GameObject::PropagateActivation() {
  // Flags first, hooks second: a hook that flips another object of the same
  // subtree then finds the flags already true to the tree, and each
  // component's own "live" state keeps its enable/disable calls paired.
  std::vector<GameObject*>& changed = ActivationStack();
  // This call owns entries base to end. With base 0 and end 3, a hook that activates two more
  // objects uses slots 3 and 4 and shrinks the stack back to 3 before returning here.
  const size_t base = changed.size();
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  CollectActivationChanges(parentActive, changed);
  const size_t end = changed.size();
  for (size_t index = base; index < end; ++index) {
    GameObject* o = changed[index];  // by value: a nested activation may grow the stack
    if (o->destroyed_) continue;
    if (!o->activeInHierarchy_) {
      // Done for every component, since SyncComponent does nothing for one that was already
      // disabled.
      for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->StopAllRoutines();
    }
    // Indexed, with the size read again each time, because a hook may add components to this
    // object and reallocate the list.
    for (size_t i = 0; i < o->components_.size(); ++i) SyncComponent(o->components_[i].get());
  }
  changed.resize(base);
}

// Brings one component in line with its object's state; calling it again with nothing changed does
// nothing. Each flag is set before its hook runs, so a nested call from inside the hook doesn't
// repeat it. OnCreate needs only an active object, even if the component itself is disabled.
void GameObject::SyncComponent(Component* c) {
  if (c->destroyed_) return;
  GameObject* o = c->go_;
  if (o->activeInHierarchy_ && !c->created_) {
    c->created_ = true;
    c->OnCreate();
    if (c->destroyed_) return;
  }
  // Worked out after OnCreate, which may have disabled the component or deactivated its object.
  const bool desired = o->activeInHierarchy_ && c->enabled_ && !c->destroyed_;
  Engine& engine = o->engine();
  if (desired && !c->live_) {
    c->live_ = true;
    c->OnEnable();
    // OnEnable may have switched the component off again; queueing it now would leave a dead entry
    // behind.
    if (!c->live_ || c->destroyed_) return;
    // A component that hasn't started goes through the first-frame queue; one that has rejoins the
    // hook lists at once.
    if (!c->started_) {
      engine.QueueFirstFrame(c);
    } else {
      engine.RegisterHooks(c);
    }
  } else if (!desired && c->live_) {
    c->live_ = false;
    engine.UnregisterHooks(c);
    c->OnDisable();
  }
}

// ---- hierarchy ----

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (destroyed_ || parent == parent_) return;
  // A cycle would make the upward walks in IsChildOf and Path endless.
  if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Cannot make '" + parent->name_ + "' the parent of its own ancestor '" + name_ + "'");
    return;
  }
  if (parent != nullptr && parent->destroyed_) return;
  // Read before relinking, while the world pose still comes from the old parent.
  const Vector3G worldPos = transform_.position();
  const QuaternionG worldRot = transform_.rotation();
  const Vector3G worldScale = transform_.lossyScale();

  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  } else if (scene_ != nullptr) {
    std::erase(scene_->roots_, this);
  }
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
  } else {
    if (scene_ == nullptr) scene_ = engine_->scenes().activeScene();
    if (scene_ != nullptr) scene_->roots_.push_back(this);
  }
  transform_.OnParentChanged();
  if (worldPositionStays) {
    transform_.SetPositionAndRotation(worldPos, worldRot);
    const Vector3G parentScale = parent != nullptr ? parent->transform_.lossyScale() : Vector3G(1, 1, 1);
    // World scale 2 under a parent scale of 4 gives local 0.5. An axis where the parent's scale is
    // 0 keeps the world value, avoiding a division by zero.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    transform_.SetLocalScale(Vector3G(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                      safeDiv(worldScale.z, parentScale.z)));
  }
  // The new parent may be active where the old one wasn't, or the reverse.
  PropagateActivation();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (GameObject* child : children_) child->SetSceneRecursive(scene);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int GameObject::GetSiblingIndex() const {
  const std::vector<GameObject*>* list = parent_ != nullptr ? &parent_->children_
                                         : scene_ != nullptr ? &scene_->roots_
                                                             : nullptr;
  if (list == nullptr) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = parent_ != nullptr ? &parent_->children_
                                   : scene_ != nullptr ? &scene_->roots_
                                                       : nullptr;
  if (list == nullptr) return;
  std::erase(*list, this);
  // Clamped after removal, so the size is the last valid position: with 4 siblings, index 9
  // becomes 3.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

// Empty segments are skipped, so "A//B" equals "A/B", and a path with no names gives null.
// Inactive children are found too. The first child with a matching name is followed without
// backtracking, even if a later namesake holds the rest of the path.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* child : current->children_) {
      if (!child->destroyed_ && child->name_ == segment) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

void GameObject::FindChildrenWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (GameObject* child : children_) {
    if (!child->destroyed_ && child->tag_ == tag) out.push_back(child);
  }
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

// ---- components ----

Component* GameObject::AddComponent(const ComponentType& type) {
  if (destroyed_) return nullptr;
  Component* c = type.Create();
  if (c == nullptr) {
    Log::Error("Cannot add component '" + type.name() + "' to '" + name_ + "': the type cannot be created");
    return nullptr;
  }
  // Owner, type and sequence must be set before SyncComponent, which may run OnCreate and read
  // them. On an inactive object the hooks wait for activation.
  c->go_ = this;
  c->type_ = &type;
  c->sequence_ = engine_->NextSequence();
  components_.emplace_back(c);
  if (activeInHierarchy_) SyncComponent(c);
  return c;
}

}  // namespace engine
