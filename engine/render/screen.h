#pragma once
// The size of the game's screen in pixels, as cameras and screen-space code
// see it. The renderer sets it from the window's drawable every frame; a
// headless run keeps the default landscape 1280x720.

namespace engine {

class Screen {
public:
  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sizes below 1 are taken as 1.
  static void SetSize(int width, int height);
};

}  // namespace engine
