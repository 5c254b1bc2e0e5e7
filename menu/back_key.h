#pragma once
// BackKey: Escape, Backspace, a gamepad's B and a phone's back button (the
// "Cancel" action; Android's back arrives as Escape) press the back button
// of the panel on top, so every screen can be left the way a player
// expects: a panel closes, the driving screen pauses, the main menu asks
// whether to quit.
//
// One BackKey sits on each panel that can be on screen, with the button it
// stands for. The panel on top is the one drawn last (later in the object
// tree). A panel on top whose button is missing, hidden or not
// interactable takes the key and does nothing: a loading screen swallows
// it rather than letting it reach a panel under it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

class BackKey : public engine::Component {
  ENGINE_COMPONENT(BackKey)
public:
  engine::Ref<engine::Button> button;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // The BackKey that Cancel would press now (null when none is on screen).
  static BackKey* Top();
  // Presses the top panel's back button as Cancel does; false when no
  // panel took it.
  static bool PressTop();
  // True when this panel's button can be pressed.
  bool usable() const;

private:
  static std::vector<engine::Ref<BackKey>>& Shown();
};
