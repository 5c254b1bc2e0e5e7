/*
 * Turns the press and release of a neighbouring Button into a value held on an input action.
 * Enabling takes a source id and hooks the button's events; a press sets the value under that id,
 * and a release or disabling withdraws it. The registration of the touch components also lives
 * here.
 */
#include "engine/touch/touch_button.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/input/input_actions.h"
#include "engine/touch/touch_joystick.h"
#include "engine/touch/touch_look_pad.h"
#include "engine/ui/button.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TouchButton)
void TouchButton::Declare(ComponentDecl<TouchButton>& d) {
  d.Field("action", &TouchButton::action);
  d.Field("value", &TouchButton::value);
}

void TouchButton::OnEnable() {
  if (source_ == 0) source_ = InputActions::NewSourceId();
  // The listeners outlast a disable, so hooking them again would run every press twice. Press()
  // itself checks for the disabled state.
  if (listening_) return;
  Button* button = GetComponent<Button>();
  if (button == nullptr) {
    Log::Warning("TouchButton on '" + name() + "' needs a Button next to it");
    return;
  }
  // Run-time listeners live as long as the button; the handle guards them.
  Ref<TouchButton> self(this);
  button->onPointerDown.AddListener([self] {
    if (TouchButton* t = self.get()) t->Press();
  });
  button->onPointerUp.AddListener([self] {
    if (TouchButton* t = self.get()) t->Release();
  });
  listening_ = true;
}

void TouchButton::OnDisable() { Release(); }

void TouchButton::Press() {
  if (!isActiveAndEnabled() || action.empty()) return;
  held_ = true;
  InputActions::SetVirtual(action, source_, value);
}

void TouchButton::Release() {
  held_ = false;
  // Zero means the component was never enabled and has nothing to release.
  if (source_ != 0) InputActions::ReleaseVirtual(source_);
}

void RegisterTouchComponents() {
  ComponentRegistry::Register<TouchButton>();
  ComponentRegistry::Register<TouchJoystick>();
  ComponentRegistry::Register<TouchLookPad>();
}

}  // namespace engine
