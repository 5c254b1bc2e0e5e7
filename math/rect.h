#pragma once
// RectG: the screen and map rectangle shared by the engine and the game:
// corner (x, y) and size (width, height).

struct RectG {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};
