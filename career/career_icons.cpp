#include "career/career_icons.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace {

using engine::Color;

float Smooth(float edge, float d) { return std::clamp(0.5f - d / edge, 0.0f, 1.0f); }

// A seat with a strap across it; the strap is closed (a buckle) or hangs open.
std::shared_ptr<engine::Texture> Belt(const Color& tint, bool fastened) {
  return engine::Texture::Generate(96, 96, [tint, fastened](int x, int y) {
    const float u = (x + 0.5f) / 96.0f * 2 - 1, v = (y + 0.5f) / 96.0f * 2 - 1;
    const float r = std::sqrt(u * u + v * v);
    Color c = tint.WithAlpha(Smooth(0.04f, r - 0.96f));
    const Color white(1, 1, 1, 1);
    // Head and shoulders of a person sitting.
    const float head = std::sqrt(u * u + (v - 0.42f) * (v - 0.42f)) - 0.2f;
    const float body = std::max(std::abs(u) - 0.42f, std::abs(v + 0.25f) - 0.42f);
    const float person = std::min(head, body);
    if (person < 0) c = Color::Lerp(c, white.WithAlpha(c.a), 0.85f);
    // The strap from the left shoulder down to the right hip.
    const float strap = std::abs((u + v + 0.05f) * 0.7071f) - 0.07f;
    const bool onStrap = strap < 0 && std::abs(u) < 0.5f && v < 0.25f && v > -0.7f;
    if (onStrap && (fastened || u < 0.0f)) c = Color(0.15f, 0.15f, 0.18f, c.a);
    if (fastened && std::abs(u - 0.2f) < 0.09f && std::abs(v + 0.25f) < 0.09f) c = Color(0.95f, 0.8f, 0.2f, c.a);
    return c;
  });
}

std::shared_ptr<engine::Texture> Star() {
  return engine::Texture::Generate(64, 64, [](int x, int y) {
    const float u = (x + 0.5f) / 64.0f * 2 - 1, v = (y + 0.5f) / 64.0f * 2 - 1;
    const float a = std::atan2(v, u), r = std::sqrt(u * u + v * v);
    // Five points: the radius of the outline swings between 0.45 and 0.95.
    const float k = 0.5f + 0.5f * std::cos(5.0f * (a - 1.5707964f));
    const float edge = 0.45f + 0.5f * std::pow(k, 3.0f);
    return Color(1.0f, 0.84f, 0.25f, Smooth(0.05f, r - edge));
  });
}

}  // namespace

void RegisterCareerIcons() {
  const Color green = Color::Hex(0x2FBF71), red = Color::Hex(0xF0524A);
  engine::TextureLibrary::Add("icons/belt_on", Belt(green, true));
  engine::TextureLibrary::Add("icons/belt_off", Belt(red, false));
  engine::TextureLibrary::Add("icons/belt_ok", Belt(green, true));
  engine::TextureLibrary::Add("icons/belt_open", Belt(red, false));
  engine::TextureLibrary::Add("icons/star", Star());
}
