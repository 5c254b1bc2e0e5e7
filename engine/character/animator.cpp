/*
 * Stores named parameters and tells listeners about changes from inside the setter. Setters go
 * through Get, which creates or retypes a parameter, while readers go through Find and leave the
 * list alone. Notify calls the listeners in the order they were added, and removal during a call
 * just marks a slot, which Compact erases once no notification is running.
 */
#include "engine/character/animator.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator)

void Animator::Declare(ComponentDecl<Animator>& d) {
  d.Field("applyRootMotion", &Animator::applyRootMotion);
  d.Field("speed", &Animator::speed);
  d.Field("unscaledTime", &Animator::unscaledTime);
}

Animator::Parameter* Animator::Find(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

Animator::Parameter& Animator::Get(std::string_view name, AnimatorParameterType type) {
  if (Parameter* p = Find(name)) {
    // A name keeps one kind; using it as another turns it into that kind, as
    // data written for a different animator would expect.
    if (p->type != type) {
      Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\": parameter \"" +
                   std::string(name) + "\" used as another kind");
      p->type = type;
      p->boolValue = false;
      p->floatValue = 0.0f;
    }
    return *p;
  }
  // The reference returned here holds until another parameter is added, as growth can move the
  // vector.
  parameters_.push_back(Parameter{std::string(name), type});
  return parameters_.back();
}

void Animator::SetBool(std::string_view name, bool value) {
  Parameter& p = Get(name, AnimatorParameterType::Bool);
  // New parameters start false, so a first SetBool with false creates one without sending an
  // event.
  if (p.boolValue == value) return;
  p.boolValue = value;
  AnimatorEvent e;
  e.name = p.name;
  e.type = AnimatorParameterType::Bool;
  e.boolValue = value;
  Notify(e);
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p != nullptr && p->type == AnimatorParameterType::Bool && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  Parameter& p = Get(name, AnimatorParameterType::Float);
  if (p.floatValue == value) return;
  AnimatorEvent e;
  e.name = p.name;
  e.type = AnimatorParameterType::Float;
  e.previousFloat = p.floatValue;
  e.floatValue = value;
  // Stored before Notify, so a listener calling GetFloat sees the new value; the old one travels
  // in previousFloat.
  p.floatValue = value;
  Notify(e);
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p != nullptr && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  // There is no early return as in SetBool: setting a trigger that is already set tells the
  // listeners again.
  Get(name, AnimatorParameterType::Trigger).boolValue = true;
  // The name is copied for the event: a listener may add parameters, which
  // moves the storage.
  const std::string copy(name);
  AnimatorEvent e;
  e.name = copy;
  e.type = AnimatorParameterType::Trigger;
  e.boolValue = true;
  if (Notify(e)) {
    // Looked up afresh because a listener may have moved the parameters.
    if (Parameter* p = Find(copy)) p->boolValue = false;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  // Find rather than Get, so resetting an unknown name creates nothing and a parameter of another
  // kind keeps its value.
  Parameter* p = Find(name);
  if (p != nullptr && p->type == AnimatorParameterType::Trigger) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = Find(name);
  return p != nullptr && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  Parameter* p = Find(name);
  if (p == nullptr || p->type != AnimatorParameterType::Trigger || !p->boolValue) return false;
  p->boolValue = false;
  return true;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const Parameter* p = Find(name);
  return p != nullptr && p->type == type;
}

int Animator::AddListener(Component* owner, Listener listener) {
  // Real ids start at 1, so 0 can stand for no listener and RemoveListener ignores it.
  if (!listener) return 0;
  ListenerSlot slot;
  slot.id = nextListenerId_++;
  // Remembered apart from the reference, which tests false both for a destroyed owner and for no
  // owner at all.
  slot.hasOwner = owner != nullptr;
  slot.owner = owner;
  slot.callback = std::make_shared<Listener>(std::move(listener));
  listeners_.push_back(std::move(slot));
  return listeners_.back().id;
}

void Animator::RemoveListener(int id) {
  if (id == 0) return;
  for (ListenerSlot& s : listeners_) {
    if (s.id == id) {
      // Marked rather than erased, because a listener may remove itself or another while Notify is
      // indexing the list.
      s.id = 0;
      needsCompact_ = true;
    }
  }
  Compact();
}

int Animator::listenerCount() const {
  int n = 0;
  for (const ListenerSlot& s : listeners_) {
    if (s.id != 0 && (!s.hasOwner || s.owner)) ++n;
  }
  return n;
}

bool Animator::Notify(AnimatorEvent& event) {
  bool consumed = false;
  // A depth count rather than a flag: a listener may set another parameter and so start a nested
  // Notify.
  ++notifying_;
  // By index with the count taken now: listeners added during the call hear
  // the next event, and the vector may grow under us.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    if (listeners_[i].id == 0) continue;
    if (listeners_[i].hasOwner && !listeners_[i].owner) {
      // The owner is gone, so the slot is retired here without being called.
      listeners_[i].id = 0;
      needsCompact_ = true;
      continue;
    }
    // This copy keeps the function alive while it runs, even if the list grows and its slot moves.
    const std::shared_ptr<Listener> callback = listeners_[i].callback;
    // Cleared for each listener so that one does not see another's answer. Consuming does not stop
    // the round; later listeners still hear the event.
    event.consumed = false;
    (*callback)(event);
    consumed = consumed || event.consumed;
  }
  --notifying_;
  event.consumed = consumed;
  Compact();
  return consumed;
}

void Animator::Compact() {
  // During nested calls just the outermost Notify gets past this, when the depth is back to 0.
  if (notifying_ > 0 || !needsCompact_) return;
  auto removed = [](const ListenerSlot& s) { return s.id == 0; };
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), removed), listeners_.end());
  needsCompact_ = false;
}

// A frame of 0.02 s at speed 0.5 gives 0.01, and speed 0 holds the animation still.
float Animator::deltaTime() const { return (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed; }

}  // namespace engine
