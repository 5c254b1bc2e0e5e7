#pragma once
// Fingers and the mouse as the widgets see them: the same shape as the
// input service's pointers (pixels, origin top-left, y down).

#include <vector>

#include "engine/core/vector2.h"

namespace engine {

struct UiPointer {
  int id = 0;
  Vector2 position;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  bool held = false;      // is down
  bool canceled = false;  // released because the system took the touch away
};

// Where the UiSystem reads the frame's pointers from.
class UiPointerSource {
public:
  virtual ~UiPointerSource() = default;
  virtual void ReadPointers(std::vector<UiPointer>& out) = 0;
};

// Cancel ends a press like Up, but never clicks.
enum class UiPointerPhase { Down, Move, Up, Cancel };

}  // namespace engine
