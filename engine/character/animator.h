#pragma once
// A small animator for game code: named bool, float and trigger parameters
// that procedural animation (the game's character rig) and other components
// (a door that opens on trigger "open") read or listen to.
//
//   animator->SetBool("FireStart", true);
//   animator->SetTrigger("open");
//   int id = animator->AddListener(this, [this](AnimatorEvent& e) {
//     if (e.type == AnimatorParameterType::Trigger && e.name == "open") { Open(); e.consumed = true; }
//   });
//
// Parameters come into being when first set; reading an unknown one gives
// false / 0. A trigger stays set until something consumes it: a listener
// (setting `consumed`), a reader (ConsumeTrigger) or ResetTrigger. Listeners
// hear every trigger and every change of a bool or float, inside the call;
// a listener belongs to a component and is dropped once that component is
// destroyed, so no callback outlives its owner.
//
// There are no clips or states: `applyRootMotion` is stored for the callers
// that switch it, and `speed` / `unscaledTime` are the clock procedural
// animation runs on (unscaled keeps cut-scene animation moving over a
// paused game).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorEvent {
  std::string_view name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool boolValue = false;    // bool: the new value; trigger: true
  float floatValue = 0.0f;   // float: the new value
  float previousFloat = 0.0f;
  bool consumed = false;     // a trigger listener sets it to use the trigger up
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
public:
  using Listener = std::function<void(AnimatorEvent&)>;

  bool applyRootMotion = false;
  float speed = 1.0f;         // multiplies the animation clock
  bool unscaledTime = false;  // animate on real time instead of game time

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Sets the trigger and tells the listeners; if one consumes it, it is
  // clear again when this returns.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;
  // True once per SetTrigger: reads and clears it.
  bool ConsumeTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;

  // Returns an id for RemoveListener. `owner` may be null for a listener
  // that lives as long as the animator.
  int AddListener(Component* owner, Listener listener);
  void RemoveListener(int id);
  int listenerCount() const;

  // This frame's animation time step: game or real time, times speed.
  float deltaTime() const;

private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    bool boolValue = false;
    float floatValue = 0.0f;
  };
  struct ListenerSlot {
    int id = 0;  // 0: removed
    bool hasOwner = false;
    Ref<Component> owner;
    std::shared_ptr<Listener> callback;  // shared, so a call survives the list moving
  };
  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  Parameter& Get(std::string_view name, AnimatorParameterType type);
  // Tells the live listeners; returns whether one consumed the event.
  bool Notify(AnimatorEvent& event);
  void Compact();

  std::vector<Parameter> parameters_;
  std::vector<ListenerSlot> listeners_;
  int nextListenerId_ = 1;
  int notifying_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
