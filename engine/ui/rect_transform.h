#pragma once
// Where a widget sits inside its parent's rectangle, in canvas units
// (y up, origin at the lower-left of the parent's space):
//
//   anchors   anchorMin/anchorMax, fractions of the parent rectangle; equal
//             anchors pin a point, different ones stretch with the parent
//   size      the anchored span plus sizeDelta
//   pivot     fraction of the own rectangle that sits at the anchor point
//             plus anchoredPosition; scale and rotation turn about it
//
// The object's transform contributes its local scale (x, y) and its z
// rotation, about the pivot, to this widget and everything below it, so a
// tween of localScale pulses a button with its label. The transform's
// position is not used for widgets.
//
// The UiSystem lays out every canvas each frame and stores the result here.

#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  // Anchors and pivot at one point of the parent (e.g. {0.5, 1} = top centre),
  // with a fixed size and an offset from that point.
  void Pin(Vector2 anchorAndPivot, Vector2 size, Vector2 offset = {0, 0});

  // The rectangle for a parent rectangle, in the parent's space.
  RectG ComputeRect(const RectG& parent) const;
  // The pivot point for a computed rectangle.
  Vector2 PivotPoint(const RectG& rect) const { return RectPoint(rect, pivot_); }

  // ---- layout results (valid after the UiSystem's layout pass) ----
  // The own rectangle in the parent's space (before own scale and rotation).
  const RectG& rect() const { return rect_; }
  // Maps the rectangle's space to canvas space (includes own scale/rotation).
  const Affine2& localToCanvas() const { return toCanvas_; }
  Canvas* canvas() const { return canvas_.get(); }
  bool laidOut() const { return static_cast<bool>(canvas_); }
  // Normalised point of the rectangle (0..1) in canvas space.
  Vector2 CanvasPoint(Vector2 normalized) const { return toCanvas_.Apply(RectPoint(rect_, normalized)); }

private:
  friend class UiLayout;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};

  RectG rect_;
  Affine2 toCanvas_;
  Ref<Canvas> canvas_;
};

}  // namespace engine
