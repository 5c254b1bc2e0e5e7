#pragma once
// Registers every widget component type for scene files, and the widget
// operations that scene events may call out of the box:
//   GameObject.SetActive(bool), Button.SetInteractable(bool),
//   Toggle.SetIsOn(bool), Scrollbar.SetValue(float),
//   Image.SetFillAmount(float), Text.SetText(string),
//   CanvasGroup.SetAlpha(float), WidgetAnimator.SetTrigger(string).
// Safe to call more than once.

namespace engine {
void RegisterUiComponents();
}  // namespace engine
