/*
 * Keeps a boolean and the visibility of its check graphic in step. A click goes through SetIsOn,
 * which stores the value, updates the check and then notifies listeners; enabling and each update
 * apply the stored value again.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/ui_event_codec.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Toggle)

void Toggle::Declare(ComponentDecl<Toggle>& d) {
  d.Inherit<Selectable>();
  d.Field("isOn", &Toggle::isOn_);
  d.Field("graphic", &Toggle::graphic_);
  d.Field("onValueChanged", &Toggle::onValueChanged);
  DeclareOperation(d, "SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnUpdate() {
  Selectable::OnUpdate();
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  // Setting the current value again stops here, so a listener that sets the same value back cannot
  // loop.
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnUiPointerClick(const UiPointerEvent&) { SetIsOn(!isOn_); }

// Through the tint's alpha, so the check keeps its own colour.
void Toggle::ShowGraphic() {
  Graphic* g = graphic_.get();
  // When the check is also the target graphic, alpha 0 would hide the whole widget.
  if (g == nullptr || g == targetGraphic()) return;
  Color t = g->tint();
  t.a = isOn_ ? 1.0f : 0.0f;
  g->SetTint(t);
}

}  // namespace engine
