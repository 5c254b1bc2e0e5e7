/*
 * Bakes regular and bold faces into an ImGui atlas and picks one for a wanted pixel size. Build
 * fills both lists in step and must run before Pick can return a font; a later Build replaces the
 * fonts, so pointers from an earlier Pick must not be kept.
 */
#include "engine/ui/ui_fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/log.h"
#include "imgui.h"

namespace engine {

namespace {
// Keep ascending: Pick takes the first bake that is large enough.
constexpr float kBaseSizes[] = {18, 28, 44, 72};
// Bigger bakes cost more atlas memory than they gain in sharpness.
constexpr float kMaxBakePixels = 110.0f;
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin-1, typographic punctuation and the few symbols menus use
// (arrows, stars, check marks, play, music note, heart).
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0x2190, 0x2193,
                           0x25B6, 0x25B6, 0x25C0, 0x25C0, 0x2605, 0x2606, 0x2665, 0x2665, 0x266A, 0x266A,
                           0x2713, 0x2716, 0};
}  // namespace

bool UiFonts::Covers(char32_t c) {
  if (c == U'\n') return true;
  // Inclusive first/last pairs, ended by a zero.
  for (const ImWchar* r = kRanges; r[0] != 0; r += 2) {
    if (c >= r[0] && c <= r[1]) return true;
  }
  return false;
}

float UiFonts::BakeScaleFor(float canvasScale) {
  if (!(canvasScale > 0.0f) || !std::isfinite(canvasScale)) canvasScale = 1.0f;
  // Quarter steps keep small scale changes from needing a new bake: 1.4 becomes 5.6, rounds to 6
  // and gives 1.5.
  return std::clamp(std::round(canvasScale * 4.0f) / 4.0f, 0.5f, 2.0f);
}

float UiFonts::Build(ImFontAtlas* atlas, float canvasScale) {
  const float scale = BakeScaleFor(canvasScale);
  atlas->Clear();
  // Clearing the atlas destroys its fonts, so the old pointers must go too.
  regular_.clear();
  bold_.clear();
  const bool haveFiles = std::filesystem::exists(kRegular) && std::filesystem::exists(kBold);
  if (!haveFiles) {
    Log::Warning("Widget fonts not found (DejaVu Sans, package fonts-dejavu-core); using the built-in font");
    ImFont* f = atlas->AddFontDefault();
    regular_.push_back(f);
    bold_.push_back(f);
    return scale;
  }
  for (float base : kBaseSizes) {
    // At scale 2 the sizes are 36, 56, 88 and 110, the last cut down from 144.
    const float px = std::min(std::round(base * scale), kMaxBakePixels);
    ImFontConfig cfg;
    // Horizontal oversampling only pays at small sizes.
    cfg.OversampleH = px < 40.0f ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    // The atlas keeps the pointer to kRanges until it is built, so the array must have static
    // lifetime.
    regular_.push_back(atlas->AddFontFromFileTTF(kRegular, px, &cfg, kRanges));
    bold_.push_back(atlas->AddFontFromFileTTF(kBold, px, &cfg, kRanges));
  }
  return scale;
}

const ImFont* UiFonts::Pick(bool bold, float pixelSize) const {
  const auto& list = bold ? bold_ : regular_;
  if (list.empty()) return nullptr;
  for (const ImFont* f : list) {
    // A bake up to 5% too small is accepted: 29 pixels needs 27.55, so the 28 bake serves. Beyond
    // the largest bake, the last one is used.
    if (f != nullptr && f->FontSize >= pixelSize * 0.95f) return f;
  }
  return list.back();
}

}  // namespace engine
