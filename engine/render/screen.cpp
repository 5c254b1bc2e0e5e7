/*
 * Keeps one screen size and origin for the whole process; the lower bound of 1 in SetSize keeps
 * aspect() from dividing by zero.
 */
#include "engine/render/screen.h"

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
int g_originX = 0;
int g_originY = 0;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  g_width = width > 0 ? width : 1;
  g_height = height > 0 ? height : 1;
}

int Screen::originX() { return g_originX; }
int Screen::originY() { return g_originY; }
void Screen::SetOrigin(int x, int y) {
  g_originX = x;
  g_originY = y;
}

}  // namespace engine
