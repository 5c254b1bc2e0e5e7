/*
 * Turns pointer events and code-driven presses into the button's three events, with clicks from
 * either path ending in the same onClick.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/input_recording.h"

#include "engine/ui/ui_event_codec.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::Declare(ComponentDecl<Button>& d) {
  d.Inherit<Selectable>();
  d.Field("onClick", &Button::onClick);
  d.Field("onPointerDown", &Button::onPointerDown);
  d.Field("onPointerUp", &Button::onPointerUp);
  DeclareOperation(d, "SetInteractable", &Button::SetInteractable);
}

void Button::Press() {
  if (!InputRecording::Admit()) return;
  // Noted before the state check below, so a press that a disabled button ignores is still
  // recorded.
  if (InputRecording::recording()) {
    nlohmann::json event{{"k", "press"}};
    InputRecording::NoteObject(*gameObject(), event);
    InputRecording::Note(std::move(event));
  }
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// The held count already includes (down) or excludes (up) this finger.
void Button::OnUiPointerDown(const UiPointerEvent&) {
  // With two fingers, the first down makes the count 1 and fires; the second makes it 2 and stays
  // silent.
  if (heldPointers() == 1) onPointerDown.Invoke();
}
void Button::OnUiPointerUp(const UiPointerEvent&) {
  // Lifting one of two fingers leaves 1, so only the last lift fires.
  if (heldPointers() == 0) onPointerUp.Invoke();
}
void Button::OnUiPointerClick(const UiPointerEvent&) { onClick.Invoke(); }

}  // namespace engine
