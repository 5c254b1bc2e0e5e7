/*
 * Turns one finger's drag into two action values and moves the base and knob to match. A press
 * claims the pointer id, fixes the centre and steers at once; drags with the same id steer again,
 * and Let() ends the drag from pointer up, disabling or the check in OnUpdate(). Finger positions
 * are converted from canvas to widget space first, and `centre_` is kept in that space. The base
 * and knob are placed relative to rest positions recorded at the first press.
 */
#include "engine/touch/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/input/input_actions.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TouchJoystick)
void TouchJoystick::Declare(ComponentDecl<TouchJoystick>& d) {
  d.Inherit<Selectable>();
  d.Field("actionX", &TouchJoystick::actionX);
  d.Field("actionY", &TouchJoystick::actionY);
  d.Field("radius", &TouchJoystick::radius);
  d.Field("deadZone", &TouchJoystick::deadZone);
  d.Field("floating", &TouchJoystick::floating);
  d.Field("base", &TouchJoystick::base);
  d.Field("knob", &TouchJoystick::knob);
}

namespace {

RectTransform* RectOf(const Ref<GameObject>& o) {
  GameObject* g = o.get();
  return g != nullptr ? g->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void TouchJoystick::OnEnable() {
  Selectable::OnEnable();
  if (source_ == 0) source_ = InputActions::NewSourceId();
  // The knob is what the thumb presses: it takes the pressed tint.
  if (GameObject* k = knob.get()) {
    if (Image* img = k->GetComponent<Image>()) SetTargetGraphic(img);
  }
}

void TouchJoystick::OnDisable() {
  Let();
  Selectable::OnDisable();
}

void TouchJoystick::OnUpdate() {
  Selectable::OnUpdate();
  // Scaled to 0 or locked mid-drag: let go now rather than steer blind.
  if (dragging()) {
    Vector2 unused;
    const RectTransform* rt = GetComponent<RectTransform>();
    // The point and its result do not matter here; converting the widget's own centre only tests
    // whether a finger could still be converted.
    if (!IsInteractable() || rt == nullptr || !ToLocal(rt->CanvasPoint({0.5f, 0.5f}), unused)) Let();
  }
}

bool TouchJoystick::ToLocal(Vector2 canvasPoint, Vector2& out) const {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr || !rt->laidOut()) return false;
  Affine2 inv;
  // A scale of 0 flattens the transform, which then has no inverse.
  if (!rt->localToCanvas().Invert(inv)) return false;
  out = inv.Apply(canvasPoint);
  return true;
}

Vector2 TouchJoystick::BaseCentreLocal() const {
  const RectTransform* own = GetComponent<RectTransform>();
  const RectTransform* b = RectOf(base);
  Vector2 local;
  // The base has its own anchors and parent, so its centre goes through canvas space to reach this
  // widget's space. Without a separate, laid-out base, the widget's own centre serves.
  if (b != nullptr && b != own && b->laidOut() && ToLocal(b->CanvasPoint({0.5f, 0.5f}), local)) return local;
  return own != nullptr ? RectCenter(own->rect()) : Vector2(0, 0);
}

float TouchJoystick::Radius() const {
  if (radius > 0.0f) return radius;
  const RectTransform* b = RectOf(base);
  if (b == nullptr) b = GetComponent<RectTransform>();
  // At least 1, because Steer() divides by the result. A base 250 wide gives 125.
  return b != nullptr ? std::max(1.0f, 0.5f * b->rect().width) : 50.0f;
}

void TouchJoystick::OnUiPointerDown(const UiPointerEvent& e) {
  if (dragging() || !isActiveAndEnabled()) return;
  Vector2 local;
  if (!ToLocal(e.canvasPosition, local)) return;
  if (!restsTaken_) {
    // Where the base and knob sit at rest, before any drag has moved them.
    if (RectTransform* b = RectOf(base); b != nullptr && base.get() != gameObject()) baseRest_ = b->anchoredPosition();
    if (RectTransform* k = RectOf(knob)) knobRest_ = k->anchoredPosition();
    restsTaken_ = true;
  }
  pointer_ = e.pointerId;
  // Read before PlaceBase() moves the base, since the shift below is measured from the resting
  // centre.
  const Vector2 rest = BaseCentreLocal();
  if (floating) {
    // The base comes to the thumb but stays whole inside the area.
    const RectG area = GetComponent<RectTransform>()->rect();
    const float r = Radius();
    Vector2 c = local;
    // Each axis is clamped only if the circle fits in it, which also keeps the lower bound below
    // the upper. In an area 475 wide with radius 125, a thumb 40 from the left edge puts the
    // centre at 125. The thumb is then 85 off centre, so the stick steers left from the first
    // touch.
    if (area.width > 2.0f * r) c.x = std::clamp(c.x, area.x + r, area.x + area.width - r);
    if (area.height > 2.0f * r) c.y = std::clamp(c.y, area.y + r, area.y + area.height - r);
    centre_ = c;
    PlaceBase(c - rest);
  } else {
    centre_ = rest;
  }
  Steer(local);
}

void TouchJoystick::OnUiDrag(const UiPointerEvent& e) {
  if (e.pointerId != pointer_) return;
  Vector2 local;
  if (ToLocal(e.canvasPosition, local)) Steer(local);
}

void TouchJoystick::OnUiPointerUp(const UiPointerEvent& e) {
  if (e.pointerId == pointer_) Let();
}

void TouchJoystick::Steer(Vector2 local) {
  const float r = Radius();
  Vector2 offset(local.x - centre_.x, local.y - centre_.y);
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // Beyond the radius the knob stays on the rim in the thumb's direction.
  if (length > r) offset = Vector2(offset.x * r / length, offset.y * r / length);
  PlaceKnob(offset);

  const float m = std::min(length / r, 1.0f);
  // The cap of 0.95 keeps the divisor 1 - dz above zero.
  const float dz = std::clamp(deadZone, 0.0f, 0.95f);
  if (m <= dz || length <= 0.0f) {
    value_ = Vector2(0, 0);
  } else {
    const float scaled = (m - dz) / (1.0f - dz);
    // The limited offset is m * r long, so the division leaves a pure direction. With radius 125
    // and dead zone 0.15, a thumb 75 to the right has m = 0.6 and gives x = 0.45 / 0.85, about
    // 0.53.
    value_ = Vector2(offset.x / (m * r) * scaled, offset.y / (m * r) * scaled);
  }
  if (!actionX.empty()) InputActions::SetVirtual(actionX, source_, value_.x);
  if (!actionY.empty()) InputActions::SetVirtual(actionY, source_, value_.y);
}

void TouchJoystick::Let() {
  const bool was = dragging();
  pointer_ = -1;
  value_ = Vector2(0, 0);
  if (source_ != 0) InputActions::ReleaseVirtual(source_);
  // Without a drag nothing has moved, and the rest positions may not be recorded yet; placing the
  // knob now could shift it to (0, 0).
  if (!was) return;
  PlaceKnob(Vector2(0, 0));
  if (floating) PlaceBase(Vector2(0, 0));
}

void TouchJoystick::PlaceBase(Vector2 offset) {
  GameObject* b = base.get();
  // When the widget is its own base it stays put, as moving it would carry the touch area along.
  if (b == nullptr || b == gameObject()) return;
  if (RectTransform* rt = b->GetComponent<RectTransform>()) {
    rt->SetAnchoredPosition(Vector2(baseRest_.x + offset.x, baseRest_.y + offset.y));
  }
}

void TouchJoystick::PlaceKnob(Vector2 offset) {
  if (RectTransform* rt = RectOf(knob)) rt->SetAnchoredPosition(Vector2(knobRest_.x + offset.x, knobRest_.y + offset.y));
}

}  // namespace engine
