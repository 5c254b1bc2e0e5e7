/*
 * Keeps a handle's anchors in step with value and size, and turns a finger's position back into a
 * value. Each setter ends in UpdateHandle, which maps value to anchors; DragTo does the reverse
 * and goes through SetValue, so a drag moves the handle and notifies listeners just as a call from
 * game code does.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_event_codec.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Scrollbar)

void Scrollbar::Declare(ComponentDecl<Scrollbar>& d) {
  d.Inherit<Selectable>();
  d.Field("value", &Scrollbar::value_);
  d.Field("size", &Scrollbar::size_);
  d.Field("direction", &Scrollbar::direction_);
  d.Field("handleRect", &Scrollbar::handleRect_);
  d.Field("onValueChanged", &Scrollbar::onValueChanged);
  DeclareOperation(d, "SetValue", &Scrollbar::SetValue);
}

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float Scrollbar::value() const { return Clamp01(value_); }
float Scrollbar::size() const { return Clamp01(size_); }

// Declared fields can be filled without the setters, so the handle is placed once here.
void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateHandle();
}

void Scrollbar::SetValue(float v) {
  // Compares clamped values: a stored 1.7 already reads as 1, so setting 1 fires nothing. The
  // handle moves before listeners run.
  const float before = value();
  value_ = Clamp01(v);
  UpdateHandle();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = Clamp01(v);
  UpdateHandle();
}

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateHandle();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateHandle();
}

void Scrollbar::UpdateHandle() {
  RectTransform* handle = handleRect_.get();
  if (handle == nullptr) return;
  const float s = size();
  // The handle travels over the track left free by its size: value 0.25 and size 0.2 give 0.2 to
  // 0.4, or 0.6 to 0.8 when mirrored.
  float lo = value() * (1.0f - s);
  if (direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom) {
    lo = 1.0f - s - lo;
  }
  const float hi = lo + s;
  Vector2 min = handle->anchorMin(), max = handle->anchorMax();
  if (direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft) {
    min = {lo, 0.0f};
    max = {hi, 1.0f};
  } else {
    min = {0.0f, lo};
    max = {1.0f, hi};
  }
  handle->SetAnchors(min, max);
}

void Scrollbar::OnUiPointerDown(const UiPointerEvent& e) { DragTo(e); }
void Scrollbar::OnUiDrag(const UiPointerEvent& e) { DragTo(e); }

void Scrollbar::DragTo(const UiPointerEvent& e) {
  if (!IsInteractable()) return;
  // The track is the handle's parent, or the bar itself.
  const RectTransform* track = nullptr;
  if (RectTransform* handle = handleRect_.get()) {
    if (GameObject* p = handle->gameObject()->parent()) track = p->GetComponent<RectTransform>();
  }
  if (track == nullptr) track = GetComponent<RectTransform>();
  if (track == nullptr || !track->laidOut()) return;
  Affine2 inv;
  // A track scaled to zero has no inverse, so the touch is ignored.
  if (!track->localToCanvas().Invert(inv)) return;
  const Vector2 local = inv.Apply(e.canvasPosition);
  const RectG& r = track->rect();
  const bool horizontal =
      direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft;
  const float extent = horizontal ? r.width : r.height;
  // Written as a negation so that not-a-number is refused along with zero and negative extents.
  if (!(extent > 0.0f)) return;
  float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
  if (direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom) t = 1.0f - t;
  // The inverse of UpdateHandle: with size 0.2, a touch at 0.3 gives (0.3 - 0.1) / 0.8 = 0.25. A
  // full-size handle has no travel, and dividing by it would be a division by zero.
  const float s = size();
  // The finger holds the handle by its middle.
  SetValue(s >= 1.0f ? 0.0f : (t - s * 0.5f) / (1.0f - s));
}

}  // namespace engine
