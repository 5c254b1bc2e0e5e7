#pragma once
// A bar with a handle that covers `size` (0..1) of its track at position
// `value` (0..1); the game uses it as a gauge. The handle's anchors are set
// from value and size, so the handle should stretch in its parent (the
// track). Dragging it (when interactable) sets the value from the finger.

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
  ENGINE_COMPONENT(Scrollbar)
public:
  UiEvent<float> onValueChanged;

  void OnEnable() override;

  float value() const;
  // Clamped to [0, 1]; fires onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const;
  void SetSize(float s);
  ScrollbarDirection direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);

protected:
  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiDrag(const UiPointerEvent& e) override;

private:
  void UpdateHandle();
  void DragTo(const UiPointerEvent& e);

  float value_ = 0.0f;
  float size_ = 0.2f;
  ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
  Ref<RectTransform> handleRect_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ScrollbarDirection> {
  static constexpr std::array<std::pair<engine::ScrollbarDirection, const char*>, 4> values{
      {{engine::ScrollbarDirection::LeftToRight, "LeftToRight"},
       {engine::ScrollbarDirection::RightToLeft, "RightToLeft"},
       {engine::ScrollbarDirection::BottomToTop, "BottomToTop"},
       {engine::ScrollbarDirection::TopToBottom, "TopToBottom"}}};
};
