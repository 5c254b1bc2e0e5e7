#pragma once
// A button. onClick fires when a finger lifts over the button it went down
// on (each finger on its own, so several buttons work at once). For held
// controls (throttle, steering, ladder) onPointerDown fires when the first
// finger goes down on it and onPointerUp when the last one lifts, wherever
// it lifts; a press always ends with exactly one onPointerUp, also when the
// button is hidden, disabled or made non-interactable while held.
// Non-interactable buttons fire nothing new.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)
public:
  UiEventList onClick;
  UiEventList onPointerDown;
  UiEventList onPointerUp;

  // Fires onClick as a tap would (if interactable).
  void Press();

protected:
  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiPointerUp(const UiPointerEvent& e) override;
  void OnUiPointerClick(const UiPointerEvent& e) override;
};

}  // namespace engine
