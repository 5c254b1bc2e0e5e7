#pragma once
// Fades and locks a whole widget subtree: alpha multiplies the opacity of
// everything below (itself included); interactable false makes every
// button, toggle and scroll bar below ignore touches; blocksRaycasts false
// lets touches pass through the subtree's graphics to what lies beneath.

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)
public:
  float alpha() const { return std::clamp(alpha_, 0.0f, 1.0f); }
  void SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
