#pragma once
// Held / went-down / went-up of one key or button across frames.
//
// A press and release that both land between two frames (a quick tap) must
// not vanish: the key reads held and "down" for that frame, and the release
// is kept back to the next frame, where it reads "up".

namespace engine {

struct ButtonState {
  bool held = false;
  bool down = false;       // went down this frame
  bool up = false;         // went up this frame
  bool pendingUp = false;  // released in the frame it went down: up next frame

  void Press() {
    pendingUp = false;
    if (!held) {
      held = true;
      down = true;
    }
  }
  void Release() {
    if (!held) return;
    if (down) {
      pendingUp = true;
    } else {
      held = false;
      up = true;
    }
  }
  // At the start of a frame, before its events.
  void NextFrame() {
    down = false;
    up = false;
    if (pendingUp) {
      pendingUp = false;
      held = false;
      up = true;
    }
  }
};

}  // namespace engine
