/*
 * Provides a small value type for colours, with named constants, hex conversion and blending.
 * Constructors and WithAlpha store channels as given, without clamping them to the range.
 */
#pragma once
// An RGBA colour with float channels in 0..1 (linear blend, no colour space).

#include <algorithm>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // 0xRRGGBB with full opacity.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // Shifts out one byte per channel: 0xFF8000 gives r 1, g 128/255 or about 0.502, and b 0. Bits
    // above the low 24 are ignored.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }

  // t clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  // Extrapolates when t is outside 0..1: from 0 to 1 with t 1.5 a channel becomes 1.5.
  static Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Compares floats exactly, so Hex(0x808080), about 0.502, differs from Gray() at 0.5.
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
