/*
 * Keeps one list of enabled canvases for the whole process and converts points between screen
 * pixels and canvas units. The conversions use the stored scale and screen size rather than
 * calling ScaleFactorFor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Canvas)

void Canvas::Declare(ComponentDecl<Canvas>& d) {
  d.Field("referenceResolution", &Canvas::referenceResolution_);
  d.Field("matchWidthOrHeight", &Canvas::match_);
  d.Field("sortOrder", &Canvas::sortOrder_);
  d.Field("scaleMode", &Canvas::scaleMode_);
  d.Field("constantScale", &Canvas::constantScale_);
}

namespace {
std::vector<Ref<Canvas>>& LiveList() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
}  // namespace

// The reference is to the list itself, so enabling or disabling a canvas while looping over it
// invalidates the iterators.
const std::vector<Ref<Canvas>>& Canvas::Live() {
  auto& list = LiveList();
  // Destroyed canvases read as none; drop them here rather than on each use.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return !c; }), list.end());
  return list;
}

void Canvas::OnEnable() { LiveList().push_back(Ref<Canvas>(this)); }

void Canvas::OnDisable() {
  auto& list = LiveList();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return c == this || !c; }),
             list.end());
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
    return constantScale_ > 0.0f && std::isfinite(constantScale_) ? constantScale_ : 1.0f;
  }
  // Written as a negation so that not-a-number sizes, which fail every comparison, also end here;
  // the logarithms below need positive ratios.
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution_.x > 0 && referenceResolution_.y > 0)) return 1.0f;
  const float match = std::clamp(match_, 0.0f, 1.0f);
  const float logW = std::log(screen.x / referenceResolution_.x);
  const float logH = std::log(screen.y / referenceResolution_.y);
  // A 2560x720 screen against 1280x720 gives logW = ln 2 and logH = 0; match 0.5 yields exp(0.5 ln
  // 2), about 1.41.
  return std::exp(logW + (logH - logW) * match);
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
  return {p.x / scaleFactor_, (screenSize_.y - p.y) / scaleFactor_};
}

Vector2 Canvas::CanvasToScreen(Vector2 u) const {
  return {u.x * scaleFactor_, screenSize_.y - u.y * scaleFactor_};
}

}  // namespace engine
