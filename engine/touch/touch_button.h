#pragma once
// An on-screen control that holds an input action while a finger is on it:
// put it next to a Button widget ("Throttle" 1 while pressed, "Steer" -1 on
// the left arrow). It feeds the action layer through a virtual source, so
// game code reads the same action from keys, gamepad and touch.
//
// A held control lets go when it is hidden or disabled, so an action can
// never stay stuck on (a throttle held through a cut-scene, say).

#include <string>

#include "engine/core/component.h"
#include "engine/input/action_map.h"

namespace engine {

class Button;

class TouchButton : public Component {
  ENGINE_COMPONENT(TouchButton)
public:
  std::string action;  // the action it drives
  float value = 1.0f;  // the action's value while held

  bool held() const { return held_; }

  void OnEnable() override;
  void OnDisable() override;

private:
  void Press();
  void Release();

  VirtualSourceId source_ = 0;
  bool held_ = false;
  bool listening_ = false;
};

void RegisterTouchComponents();

}  // namespace engine
