/*
 * Turns anchors, pivot, offset and size delta into a rectangle. ComputeRect only reads the
 * settings and returns its result; storing it is left to the layout pass.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RectTransform)

void RectTransform::Declare(ComponentDecl<RectTransform>& d) {
  d.Field("anchorMin", &RectTransform::anchorMin_);
  d.Field("anchorMax", &RectTransform::anchorMax_);
  d.Field("pivot", &RectTransform::pivot_);
  d.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  d.Field("sizeDelta", &RectTransform::sizeDelta_);
}

// The pivot is kept: with zero offset and zero size delta it has no effect on the resulting
// rectangle.
void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

void RectTransform::Pin(Vector2 anchorAndPivot, Vector2 size, Vector2 offset) {
  anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
  sizeDelta_ = size;
  anchoredPosition_ = offset;
}

// In a 200x100 parent at the origin, anchors 0..1, a centred pivot, no offset and sizeDelta (-20,
// -20) give size 180x80, pivot point (100, 50) and lower-left corner (10, 10).
RectG RectTransform::ComputeRect(const RectG& parent) const {
  const Vector2 aMin = RectPoint(parent, anchorMin_);
  const Vector2 aMax = RectPoint(parent, anchorMax_);
  const Vector2 size = (aMax - aMin) + sizeDelta_;
  // The anchor reference point is where the pivot would sit with no offset.
  const Vector2 reference = aMin + Vector2::Scale(aMax - aMin, pivot_);
  const Vector2 pivotAt = reference + anchoredPosition_;
  const Vector2 min = pivotAt - Vector2::Scale(size, pivot_);
  return RectG{min.x, min.y, size.x, size.y};
}

}  // namespace engine
