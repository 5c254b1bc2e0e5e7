#pragma once
// A label: UTF-8 text in the game's sans font (regular or bold) at a size in
// canvas units, aligned in its rectangle, wrapped at word boundaries, with
// an optional outline and drop shadow for legibility over the 3D view.
// Labels do not stop touches by default (raycastTarget false), so a caption
// over a touch area or a button never swallows the touch.

#include <string>

#include "engine/core/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_enums.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
  ENGINE_COMPONENT(Text)
public:
  Text() { raycastTarget_ = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Copies into the text's own buffer: rewriting a line of the same length
  // or shorter allocates nothing.
  void CopyText(const char* text) { text_.assign(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }
  // Line height as a multiple of the font size.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }

  bool outline() const { return outline_; }
  const Color& outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void SetOutline(bool on, const Color& c = Color::Black(), float width = 2.0f) {
    outline_ = on;
    outlineColor_ = c;
    outlineWidth_ = width;
  }
  bool shadow() const { return shadow_; }
  const Color& shadowColor() const { return shadowColor_; }
  Vector2 shadowOffset() const { return shadowOffset_; }
  void SetShadow(bool on, const Color& c = Color(0, 0, 0, 0.5f), Vector2 offset = {2, -2}) {
    shadow_ = on;
    shadowColor_ = c;
    shadowOffset_ = offset;
  }

private:
  std::string text_;
  float fontSize_ = 28.0f;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  bool bold_ = false;
  bool wrap_ = true;
  float lineSpacing_ = 1.1f;
  bool outline_ = false;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 2.0f;
  bool shadow_ = false;
  Color shadowColor_{0, 0, 0, 0.5f};
  Vector2 shadowOffset_{2, -2};
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextAlignment> {
  static constexpr std::array<std::pair<engine::TextAlignment, const char*>, 9> values{
      {{engine::TextAlignment::UpperLeft, "UpperLeft"},
       {engine::TextAlignment::UpperCenter, "UpperCenter"},
       {engine::TextAlignment::UpperRight, "UpperRight"},
       {engine::TextAlignment::MiddleLeft, "MiddleLeft"},
       {engine::TextAlignment::MiddleCenter, "MiddleCenter"},
       {engine::TextAlignment::MiddleRight, "MiddleRight"},
       {engine::TextAlignment::LowerLeft, "LowerLeft"},
       {engine::TextAlignment::LowerCenter, "LowerCenter"},
       {engine::TextAlignment::LowerRight, "LowerRight"}}};
};
