#pragma once
// The part of the window the game draws in. The game is landscape: in a
// landscape window that is all of it; in a portrait one (a phone held
// upright, a 720x1280 window) it is a 16:9 band the width of the window
// across its middle, with black bars above and below, so the layout keeps
// its shape instead of being squeezed. The renderer draws the cameras and
// the widgets into this area and the widgets take touches in it.

#include <cmath>

namespace engine {

struct ScreenArea {
  int x = 0, y = 0;  // top-left corner in the window, pixels, y down
  int width = 0, height = 0;
  bool whole(int windowWidth, int windowHeight) const { return width == windowWidth && height == windowHeight; }
};

inline ScreenArea LandscapeArea(int windowWidth, int windowHeight) {
  ScreenArea a{0, 0, windowWidth, windowHeight};
  if (windowWidth >= windowHeight || windowWidth <= 0) return a;
  a.height = static_cast<int>(std::lround(windowWidth * 9.0 / 16.0));
  a.y = (windowHeight - a.height) / 2;
  return a;
}

}  // namespace engine
