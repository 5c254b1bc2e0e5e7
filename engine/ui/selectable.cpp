/*
 * Works out which of four states a control is in and fades its tint and scale towards the look of
 * that state. The state is not stored but derived anew from the interactable flags, held fingers
 * and hover each time ApplyLook runs: once per update with a fade, and at once on enable and
 * disable.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Selectable)

void Selectable::Declare(ComponentDecl<Selectable>& d) {
  d.Field("interactable", &Selectable::interactable_);
  d.Field("targetGraphic", &Selectable::targetGraphic_);
  d.Field("normalColor", &Selectable::normalColor_);
  d.Field("highlightedColor", &Selectable::highlightedColor_);
  d.Field("pressedColor", &Selectable::pressedColor_);
  d.Field("disabledColor", &Selectable::disabledColor_);
  d.Field("fadeDuration", &Selectable::fadeDuration_);
  d.Field("pressedScale", &Selectable::pressedScale_);
}

// The walk starts at the control's own object, and one enabled, non-interactable group anywhere
// above is enough to lock it. Disabled groups are skipped.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (g != nullptr && g->enabled() && !g->interactable()) return false;
  }
  return true;
}

// Without an assigned graphic, the one on the same object is looked up on each call.
Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::SetColors(const Color& normal, const Color& highlighted, const Color& pressed,
                           const Color& disabled) {
  normalColor_ = normal;
  highlightedColor_ = highlighted;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
}

// The order sets the priority: disabled hides a press, and a press hides hovering.
SelectionState Selectable::state() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (heldPointers_ > 0 && pressedInside_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnEnable() { ApplyLook(true); }

void Selectable::OnUpdate() { ApplyLook(false); }

// Held pointers stay counted: the UiSystem still owes them their up.
void Selectable::OnDisable() {
  // Both flags are cleared before ApplyLook, which would otherwise snap to the pressed or
  // highlighted look.
  pressedInside_ = false;
  hovered_ = false;
  ApplyLook(true);
}

void Selectable::ApplyLook(bool instant) {
  const SelectionState s = isActiveAndEnabled() || instant ? state() : SelectionState::Normal;
  Color target = normalColor_;
  switch (s) {
    case SelectionState::Normal: target = normalColor_; break;
    case SelectionState::Highlighted: target = highlightedColor_; break;
    case SelectionState::Pressed: target = pressedColor_; break;
    case SelectionState::Disabled: target = disabledColor_; break;
  }
  const float scaleTarget = s == SelectionState::Pressed ? pressedScale_ : 1.0f;
  // A new target restarts the fade from the values currently shown, so a press released halfway
  // through its fade turns back without a jump.
  if (!(target == fadeTo_) || scaleTarget != scaleTo_) {
    fadeFrom_ = tint_;
    fadeTo_ = target;
    scaleFrom_ = visualScale_;
    scaleTo_ = scaleTarget;
    fadeT_ = 0.0f;
  }
  // This branch also keeps a zero duration out of the division below.
  if (instant || fadeDuration_ <= 0.0f) {
    fadeT_ = 1.0f;
  } else if (fadeT_ < 1.0f) {
    // Unscaled time lets the fade run while the game's time is paused. With a duration of 0.1 s, a
    // 0.02 s frame adds 0.2.
    fadeT_ = std::min(1.0f, fadeT_ + Time::unscaledDeltaTime() / fadeDuration_);
  }
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeT_);
  visualScale_ = scaleFrom_ + (scaleTo_ - scaleFrom_) * fadeT_;
  if (Graphic* g = targetGraphic()) g->SetTint(tint_);
}

}  // namespace engine
