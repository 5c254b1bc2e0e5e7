#pragma once
// Base of the widgets a finger works (Button, Toggle, Scrollbar): whether
// they take touches, and their look per state, a colour tint laid over the
// target graphic (and, for a game-like feel, an optional shrink while held),
// faded over fadeDuration seconds of real time so it works on pause panels.
//
// Touches reach the first Selectable found from the touched graphic up
// through its parents. A Selectable that is not interactable (itself or by
// a CanvasGroup above) still catches the touch, so it never falls through
// to a widget behind it, but does nothing with it.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_enums.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct UiPointerEvent {
  int pointerId = 0;
  Vector2 screenPosition;  // pixels, origin top-left, y down
  Vector2 canvasPosition;  // canvas units of the widget's canvas, y up
};

class Selectable : public Component {
  ENGINE_COMPONENT(Selectable)
public:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Own flag and every CanvasGroup above.
  bool IsInteractable() const;

  // The graphic tinted by state; none set means the object's own graphic.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

  const Color& normalColor() const { return normalColor_; }
  const Color& highlightedColor() const { return highlightedColor_; }
  const Color& pressedColor() const { return pressedColor_; }
  const Color& disabledColor() const { return disabledColor_; }
  void SetColors(const Color& normal, const Color& highlighted, const Color& pressed, const Color& disabled);
  float fadeDuration() const { return fadeDuration_; }
  void SetFadeDuration(float s) { fadeDuration_ = s; }
  // Visual scale while pressed (1 = none); touches still use the full size.
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }
  float visualScale() const { return visualScale_; }

  SelectionState state() const;
  // Pointers that went down on this widget and are still held.
  int heldPointers() const { return heldPointers_; }

protected:
  // Widget behaviour; called by the UiSystem.
  virtual void OnUiPointerDown(const UiPointerEvent&) {}
  virtual void OnUiPointerUp(const UiPointerEvent&) {}
  virtual void OnUiPointerClick(const UiPointerEvent&) {}
  virtual void OnUiDrag(const UiPointerEvent&) {}

private:
  friend class UiSystem;
  void ApplyLook(bool instant);

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color highlightedColor_{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration_ = 0.1f;
  float pressedScale_ = 1.0f;

  // Pointer state, kept by the UiSystem.
  int heldPointers_ = 0;
  bool pressedInside_ = false;  // a holding pointer is over the widget
  bool hovered_ = false;

  // Fade of the look.
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float scaleFrom_ = 1.0f, scaleTo_ = 1.0f, visualScale_ = 1.0f;
  float fadeT_ = 1.0f;
};

}  // namespace engine
