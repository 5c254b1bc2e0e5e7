#include "engine/touch/touch_look_pad.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_axes.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TouchLookPad)
void TouchLookPad::Declare(ComponentDecl<TouchLookPad>& d) {
  d.Inherit<Selectable>();
  d.Field("actionX", &TouchLookPad::actionX);
  d.Field("actionY", &TouchLookPad::actionY);
  d.Field("sensitivity", &TouchLookPad::sensitivity);
}

void TouchLookPad::OnEnable() {
  Selectable::OnEnable();
  if (source_ == 0) source_ = InputActions::NewSourceId();
}

void TouchLookPad::OnDisable() {
  Let();
  Selectable::OnDisable();
}

bool TouchLookPad::Collapsed() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr || !rt->laidOut()) return false;
  Affine2 inv;
  return !rt->localToCanvas().Invert(inv);
}

// Widget events arrive at the frame's start, before the updates: each
// update hands on what the finger did since the last one.
void TouchLookPad::OnUpdate() {
  Selectable::OnUpdate();
  if (lifted_) {
    // First hand on the movement of the frame the finger lifted in, then,
    // an update later, let go.
    if (flushed_) {
      Let();
    } else {
      Publish();
      flushed_ = true;
    }
    return;
  }
  if (!dragging()) return;
  if (!IsInteractable() || Collapsed()) {
    Let();
    return;
  }
  Publish();
}

void TouchLookPad::OnUiPointerDown(const UiPointerEvent& e) {
  if (dragging() || !isActiveAndEnabled()) return;
  lifted_ = flushed_ = false;
  pointer_ = e.pointerId;
  finger_ = e.screenPosition;
  pending_ = Vector2(0, 0);
}

void TouchLookPad::OnUiDrag(const UiPointerEvent& e) {
  if (e.pointerId != pointer_) return;
  pending_ = pending_ + (e.screenPosition - finger_);
  finger_ = e.screenPosition;
}

void TouchLookPad::OnUiPointerUp(const UiPointerEvent& e) {
  if (e.pointerId != pointer_) return;
  // The last bit of movement still counts once (handed on by the next
  // update), then the actions let go.
  pending_ = pending_ + (e.screenPosition - finger_);
  pointer_ = -1;
  lifted_ = true;
  flushed_ = false;
}

void TouchLookPad::Publish() {
  const float k = sensitivity / InputAxes::kMousePixelsPerUnit;
  last_ = Vector2(pending_.x * k, -pending_.y * k);  // screen y runs down, the axes up
  pending_ = Vector2(0, 0);
  if (!actionX.empty()) InputActions::SetVirtual(actionX, source_, last_.x);
  if (!actionY.empty()) InputActions::SetVirtual(actionY, source_, last_.y);
}

void TouchLookPad::Let() {
  pointer_ = -1;
  lifted_ = flushed_ = false;
  pending_ = Vector2(0, 0);
  last_ = Vector2(0, 0);
  if (source_ != 0) InputActions::ReleaseVirtual(source_);
}

}  // namespace engine
