#pragma once
// Touches and pointers as one frame sees them. Positions are in pixels of
// the window's drawable, origin top-left, y down.

#include <cstdint>

#include "engine/core/vector2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small and stable for the touch's life: the lowest number not held by
  // another finger (0 for the first finger down), as phones number them.
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The widget layer's view of "something pointing": the mouse (id -1) and
// every touch (id = its fingerId).
struct Pointer {
  static constexpr int kMouseId = -1;
  int id = kMouseId;
  Vector2 position;
  Vector2 delta;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up (or was cancelled) this frame
  bool held = false;      // down now
  bool canceled = false;  // released because the app lost the touch, not a lift
};

}  // namespace engine
