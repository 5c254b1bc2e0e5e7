#pragma once
// Reading the devices directly: keys, mouse, touches, pointers, gamepads and
// the named axes, as the current engine's InputService saw them at the start
// of this frame. With no input service everything reads as idle.
//
// Game code should prefer InputActions (engine/input/input_actions.h): it
// covers keys, pads and on-screen controls at once. This facade is for the
// widget layer (pointers), tools and device-specific cases.
//
// Positions are pixels of the drawable, origin top-left, y down.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
public:
  // Held / went down this frame / went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // The real mouse only (never SDL's copy of a touch). Buttons: 0 left,
  // 1 right, 2 middle.
  static bool mousePresent();
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel notches this frame; +y is away from the user.
  static Vector2 mouseScrollDelta();

  static int touchCount();
  // i in [0, touchCount()); a default Touch otherwise.
  static Touch GetTouch(int i);
  static const std::vector<Touch>& touches();

  // The mouse (once it has been seen) and every touch, for widgets.
  static const std::vector<Pointer>& pointers();
  // The oldest touch if any finger is down or just lifted, else the mouse.
  static std::optional<Pointer> primaryPointer();

  // pad -1: any pad.
  static int gamepadCount();
  static bool GetGamepadButton(GamepadButton button, int pad = -1);
  static bool GetGamepadButtonDown(GamepadButton button, int pad = -1);
  static bool GetGamepadButtonUp(GamepadButton button, int pad = -1);
  // Dead zones applied; sticks -1..1 with +y up, triggers 0..1.
  static float GetGamepadAxis(GamepadAxis axis, int pad = -1);

  // "Horizontal", "Vertical", "Mouse X", "Mouse Y" (see input_axes.h for the
  // units and smoothing). An unknown name reads 0, with one warning.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  // Size of the drawable in pixels (1280x720 until a window reports).
  static Vector2 screenSize();
};

}  // namespace engine
