#pragma once
// An area of the screen that turns the camera: dragging a finger over it
// feeds `actionX`/`actionY` ("CameraX"/"CameraY") with that frame's
// movement in the unit of the "Mouse X"/"Mouse Y" axes (pixels / 10, +y
// up; see engine/input/input_axes.h), times `sensitivity`, so an orbit
// camera reads the pad, the mouse and a gamepad stick alike. The actions
// read 0 in a frame without movement and are released when the finger
// lifts, when the touch is cancelled, and when the pad is hidden, disabled
// or scaled to 0 mid-drag.
//
// Like every action value, a frame's movement is read in the next frame.
// Only the first finger on the pad counts.

#include <string>

#include "engine/core/vector2.h"
#include "engine/input/action_map.h"
#include "engine/ui/selectable.h"

namespace engine {

class TouchLookPad : public Selectable {
  ENGINE_COMPONENT(TouchLookPad)
public:
  std::string actionX = "CameraX";
  std::string actionY = "CameraY";
  float sensitivity = 1.0f;

  // The values handed to the actions for the next frame.
  Vector2 lastDelta() const { return last_; }
  bool dragging() const { return pointer_ >= 0; }

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

protected:
  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiPointerUp(const UiPointerEvent& e) override;
  void OnUiDrag(const UiPointerEvent& e) override;

private:
  void Publish();
  void Let();
  bool Collapsed() const;

  VirtualSourceId source_ = 0;
  int pointer_ = -1;
  Vector2 finger_;   // screen pixels at the last event
  Vector2 pending_;  // pixels moved since the last publish
  Vector2 last_;
  bool lifted_ = false;   // the finger is up; its last movement is still to go out
  bool flushed_ = false;  // that movement went out; release at the next update
};

}  // namespace engine
