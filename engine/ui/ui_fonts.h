#pragma once
// The widget fonts: DejaVu Sans regular and bold baked at a few pixel sizes
// (18, 28, 44, 72 canvas units times the screen's canvas scale, so large
// text is drawn from a large bake and stays sharp). Text picks the smallest
// bake at least as big as it needs. Without the font files the built-in
// ImGui font stands in, with a warning.

#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UiFonts {
public:
  // Fills the atlas for a canvas scale; returns the scale actually baked.
  float Build(ImFontAtlas* atlas, float canvasScale);
  // Rounded as Build would bake it, to tell whether a rebuild is due.
  static float BakeScaleFor(float canvasScale);
  const ImFont* Pick(bool bold, float pixelSize) const;
  // Whether the baked fonts hold a glyph for this character (others draw as
  // '?'), so data can be checked before a player sees it.
  static bool Covers(char32_t c);

private:
  std::vector<ImFont*> regular_, bold_;
};

}  // namespace engine
