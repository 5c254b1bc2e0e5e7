#pragma once
// The named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y".
//
// - Horizontal: A/D, Left/Right arrows, d-pad left/right, left stick x.
// - Vertical: W/S, Up/Down arrows, d-pad up/down, left stick y (+1 up).
// - Mouse X / Mouse Y: pointer movement this frame in pixels divided by 10
//   (so 10 px of drag in one frame reads 1.0; +y is UP, against the screen's
//   y-down pixels). Mouse movement, or the drag of the first touch when the
//   mouse did not move more. Not smoothed, and frame-rate dependent like any
//   per-frame delta.
//
// Raw values: the keys give -1, 0 or 1 (both directions held give 0); a
// stick gives its value. The one of largest magnitude is the axis.
// Smoothed values (GetAxis): the key part moves towards its target at
// kSensitivity units per second and falls back to 0 at kGravity units per
// second, snapping through 0 when the direction reverses; a stick is not
// smoothed (it is already analogue). Smoothing runs on unscaled time, so it
// works while the game is paused.

#include <string>
#include <string_view>

namespace engine {

class InputState;

class InputAxes {
public:
  static constexpr float kSensitivity = 3.0f;
  static constexpr float kGravity = 3.0f;
  static constexpr float kMousePixelsPerUnit = 10.0f;

  // "Mouse X"/"Mouse Y" follow the mouse and the first touch's drag, as a
  // drag anywhere on a phone screen should. "Mouse Delta X"/"Mouse Delta Y"
  // follow the mouse alone: a camera bound to them is not turned by a thumb
  // on an on-screen stick (touch looking goes through a look pad instead).
  static bool IsAxisName(std::string_view name) {
    return name == "Horizontal" || name == "Vertical" || name == "Mouse X" || name == "Mouse Y" ||
           name == "Mouse Delta X" || name == "Mouse Delta Y";
  }

  // Once per frame, after the frame's events.
  void Update(const InputState& state, float unscaledDeltaTime);

  // False for a name that is not one of the four.
  bool Get(std::string_view name, bool raw, float& out) const;

private:
  struct Axis {
    float digital = 0.0f;   // keys and d-pad: -1, 0, 1
    float analogue = 0.0f;  // stick or pointer
    float smoothed = 0.0f;  // digital part, smoothed
  };
  static void Smooth(Axis& a, float dt);
  Axis horizontal_, vertical_, mouseX_, mouseY_, mouseOnlyX_, mouseOnlyY_;
};

}  // namespace engine
