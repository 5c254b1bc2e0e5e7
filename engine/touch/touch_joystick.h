#pragma once
// An on-screen stick: a base circle and a knob that follows the thumb
// within `radius` of the base's centre. It drives two actions (`actionX`,
// `actionY`, +x right and +y up, each -1..1) through the action layer's
// virtual sources, so game code reads "MoveX"/"MoveY" the same from the
// stick, the keys or a gamepad.
//
// Put it on a widget whose Image is the touch area (it may be transparent).
// `base` (a child with the base circle; none: this widget is the base) and
// `knob` (a child of the base) are moved by the stick. With `floating`, the
// base jumps to where the thumb lands inside the area and goes back to its
// place on release.
//
// Values: the offset over the radius, clamped to the unit circle, with
// `deadZone` (a fraction of the radius) read as 0 and the rest rescaled so
// the values still start from 0 at its edge.
//
// The stick lets go (actions released, knob back to the centre) when the
// finger lifts or the system cancels it, and when the widget is hidden,
// disabled, made non-interactable or scaled to 0 in the middle of a drag.
// Only the first finger on it steers; others are ignored.

#include <string>

#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/input/action_map.h"
#include "engine/ui/selectable.h"

namespace engine {

class TouchJoystick : public Selectable {
  ENGINE_COMPONENT(TouchJoystick)
public:
  std::string actionX = "MoveX";
  std::string actionY = "MoveY";
  float radius = 0.0f;    // canvas units; 0: half the base's width
  float deadZone = 0.15f; // fraction of the radius
  bool floating = false;
  Ref<GameObject> base;
  Ref<GameObject> knob;

  Vector2 value() const { return value_; }
  bool dragging() const { return pointer_ >= 0; }

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

protected:
  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiPointerUp(const UiPointerEvent& e) override;
  void OnUiDrag(const UiPointerEvent& e) override;

private:
  // The finger in this widget's rectangle space; false when the widget has
  // collapsed (scale 0) or is not laid out.
  bool ToLocal(Vector2 canvasPoint, Vector2& out) const;
  Vector2 BaseCentreLocal() const;
  float Radius() const;
  void Steer(Vector2 local);
  void Let();
  void PlaceBase(Vector2 offset);
  void PlaceKnob(Vector2 offset);

  VirtualSourceId source_ = 0;
  int pointer_ = -1;
  Vector2 centre_;       // base centre during a drag, widget space
  Vector2 value_;
  Vector2 baseRest_;     // the base's anchored position when not floating out
  Vector2 knobRest_;
  bool restsTaken_ = false;
};

}  // namespace engine
