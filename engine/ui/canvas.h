#pragma once
// The root of a screen-space widget tree. Everything below the canvas object
// is laid out in canvas units and drawn over the 3D view, canvases in
// ascending sortOrder (ties: the one enabled first is drawn first).
//
// With ScaleWithScreenSize (the default) the canvas is referenceResolution
// units in the direction chosen by matchWidthOrHeight (0 = width, 1 =
// height, 0.5 = the geometric blend of both), so a layout made for 1280x720
// keeps its proportions on any phone:
//   scaleFactor = exp(lerp(ln(w / refW), ln(h / refH), match))
// ConstantPixelSize uses constantScale pixels per unit instead.
//
// A Canvas below another canvas does not start a tree of its own; it is laid
// out as a plain full-size child of the outer one.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_enums.h"
#include "engine/core/vector2.h"

namespace engine {

enum class CanvasScaleMode { ScaleWithScreenSize, ConstantPixelSize };

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
public:
  void OnEnable() override;
  void OnDisable() override;

  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  void SetConstantScale(float s) { constantScale_ = s; }

  // Pixels per canvas unit for a screen size (refused sizes give 1).
  float ScaleFactorFor(Vector2 screenPixels) const;
  // As of the last layout pass.
  float scaleFactor() const { return scaleFactor_; }
  // Canvas size in units, as of the last layout pass.
  Vector2 size() const { return size_; }
  Vector2 screenSize() const { return screenSize_; }

  // Screen pixels (origin top-left, y down) <-> canvas units (y up).
  Vector2 ScreenToCanvas(Vector2 pixels) const;
  Vector2 CanvasToScreen(Vector2 units) const;

  // Every enabled canvas of every engine, in the order they were enabled.
  static const std::vector<Ref<Canvas>>& Live();

private:
  friend class UiLayout;

  Vector2 referenceResolution_{1280, 720};
  float match_ = 0.5f;
  int sortOrder_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  float constantScale_ = 1.0f;

  float scaleFactor_ = 1.0f;
  Vector2 size_{1280, 720};
  Vector2 screenSize_{1280, 720};
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CanvasScaleMode> {
  static constexpr std::array<std::pair<engine::CanvasScaleMode, const char*>, 2> values{
      {{engine::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
       {engine::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"}}};
};
