#pragma once
// A rectangle on screen: a flat or gradient colour with rounded corners, an
// outline and a drop shadow, or a texture (a named texture of the renderer,
// or any GL texture such as the minimap's render target). Filled images
// show only fillAmount (0..1) of themselves, wiped horizontally,
// vertically or round the clock from fillOrigin. A panel is an Image with
// children.

#include <string>

#include "engine/core/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_enums.h"

namespace engine {

enum class ImageFillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or
// Top; radial ones start at the named edge's midpoint.
enum class ImageFillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
public:
  // ---- source ----
  const std::string& sprite() const { return sprite_; }
  // A texture name the renderer knows; empty for a plain colour.
  void SetSprite(std::string name);
  // Shows a GL texture directly (0: back to the sprite or colour). Render
  // targets store their rows bottom-up, hence flipVertically by default.
  void SetExternalTexture(unsigned glTexture, int width = 0, int height = 0, bool flipVertically = true);
  unsigned externalTexture() const { return externalTexture_; }
  int externalWidth() const { return externalWidth_; }
  int externalHeight() const { return externalHeight_; }
  bool externalFlipped() const { return externalFlip_; }
  // Keep the texture's proportions inside the rectangle (centred).
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  // ---- fill ----
  ImageFillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(ImageFillMethod m) { fillMethod_ = m; }
  ImageFillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(ImageFillOrigin o) { fillOrigin_ = o; }
  float fillAmount() const;
  // Clamped to [0, 1]; not-a-number counts as 0.
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }

  // ---- look ----
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  // A vertical gradient from color (top) to gradientColor (bottom).
  bool gradient() const { return gradient_; }
  const Color& gradientColor() const { return gradientColor_; }
  void SetGradient(const Color& bottom) {
    gradient_ = true;
    gradientColor_ = bottom;
  }
  void ClearGradient() { gradient_ = false; }
  float outlineWidth() const { return outlineWidth_; }
  const Color& outlineColor() const { return outlineColor_; }
  void SetOutline(float width, const Color& c) {
    outlineWidth_ = width;
    outlineColor_ = c;
  }
  // A shadow below the shape (drawn when its alpha is above 0); softness
  // blurs its edge over that many units.
  const Color& shadowColor() const { return shadowColor_; }
  Vector2 shadowOffset() const { return shadowOffset_; }
  float shadowSoftness() const { return shadowSoftness_; }
  void SetShadow(const Color& c, Vector2 offset, float softness = 0.0f) {
    shadowColor_ = c;
    shadowOffset_ = offset;
    shadowSoftness_ = softness;
  }

private:
  std::string sprite_;
  unsigned externalTexture_ = 0;
  int externalWidth_ = 0;
  int externalHeight_ = 0;
  bool externalFlip_ = true;
  bool preserveAspect_ = false;
  ImageFillMethod fillMethod_ = ImageFillMethod::None;
  ImageFillOrigin fillOrigin_ = ImageFillOrigin::Left;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  float cornerRadius_ = 0.0f;
  bool gradient_ = false;
  Color gradientColor_ = Color::White();
  float outlineWidth_ = 0.0f;
  Color outlineColor_ = Color::Black();
  Color shadowColor_ = Color::Clear();
  Vector2 shadowOffset_{0, -4};
  float shadowSoftness_ = 0.0f;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ImageFillMethod> {
  static constexpr std::array<std::pair<engine::ImageFillMethod, const char*>, 4> values{
      {{engine::ImageFillMethod::None, "None"},
       {engine::ImageFillMethod::Horizontal, "Horizontal"},
       {engine::ImageFillMethod::Vertical, "Vertical"},
       {engine::ImageFillMethod::Radial360, "Radial360"}}};
};
template <>
struct engine::EnumNames<engine::ImageFillOrigin> {
  static constexpr std::array<std::pair<engine::ImageFillOrigin, const char*>, 4> values{
      {{engine::ImageFillOrigin::Left, "Left"},
       {engine::ImageFillOrigin::Right, "Right"},
       {engine::ImageFillOrigin::Bottom, "Bottom"},
       {engine::ImageFillOrigin::Top, "Top"}}};
};
