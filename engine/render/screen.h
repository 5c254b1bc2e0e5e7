#pragma once
// The size of the game's screen in pixels, as cameras and screen-space code
// see it. The renderer sets it from the window's drawable every frame (the
// landscape area of it, engine/core/screen_area.h); a headless run keeps
// the default landscape 1280x720. The origin is where that area starts in
// the window, in GL's convention (from the bottom-left).

namespace engine {

class Screen {
public:
  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sizes below 1 are taken as 1.
  static void SetSize(int width, int height);
  static int originX();
  static int originY();
  static void SetOrigin(int x, int y);
};

}  // namespace engine
