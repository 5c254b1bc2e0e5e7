#pragma once
// Draws a laid-out widget tree with Dear ImGui's draw lists and its OpenGL 3
// backend. The painter owns an ImGui context of its own (no ImGui windows
// are used, only the background draw list) and the font atlas; both are
// made on the first paint, which needs a current GL 3.3 core context.

#include <vector>
#include <memory>
#include <set>
#include <string>

#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_system.h"

struct ImGuiContext;
struct ImDrawList;

namespace engine {

class Image;
class Text;
struct UiPixelFrame;

class UiPainter {
public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Widgets laid out for a width x height area whose top-left corner sits
  // at (offsetX, offsetY) of a window of windowWidth x windowHeight (the
  // window's size, when 0).
  void Paint(const UiLayout& layout, const UiSystem::TextureLookup& lookup, int width, int height, int offsetX = 0,
             int offsetY = 0, int windowWidth = 0, int windowHeight = 0);

private:
  bool EnsureReady(float canvasScale);
  void PaintImage(ImDrawList* dl, const Image& image, const UiPixelFrame& f, float alpha,
                  const UiSystem::TextureLookup& lookup);
  void PaintText(ImDrawList* dl, const Text& text, const UiPixelFrame& f, float alpha);

  // One line of a text as laid out: its bytes and width in pixels.
  struct TextLine {
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<TextLine> lines_;

  ImGuiContext* context_ = nullptr;
  bool glReady_ = false;
  bool failed_ = false;
  float bakedScale_ = 0.0f;
  UiFonts fonts_;
  std::set<std::string> missingSprites_;  // warned once each
};

}  // namespace engine
