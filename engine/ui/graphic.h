#pragma once
// What Image and Text share: a colour (its alpha is the opacity), whether
// touches stop on it, and the tint a button lays over it for its pressed or
// disabled look. The drawn colour is colour x tint x the CanvasGroup alphas
// above it.

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic)
public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // Set by the Selectable that uses this graphic as its target.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& t) { tint_ = t; }

protected:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  Color tint_ = Color::White();
};

}  // namespace engine
