/*
 * Binds the image's fields by name and implements the setters that do more than store a value.
 * Sprite name and external texture are two sources for one picture, and only the sprite is a
 * declared field.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image)

void Image::Declare(ComponentDecl<Image>& d) {
  d.Inherit<Graphic>();
  d.Field("sprite", &Image::sprite_);
  d.Field("preserveAspect", &Image::preserveAspect_);
  d.Field("fillMethod", &Image::fillMethod_);
  d.Field("fillOrigin", &Image::fillOrigin_);
  d.Field("fillAmount", &Image::fillAmount_);
  d.Field("fillClockwise", &Image::fillClockwise_);
  d.Field("cornerRadius", &Image::cornerRadius_);
  d.Field("gradient", &Image::gradient_);
  d.Field("gradientColor", &Image::gradientColor_);
  d.Field("outlineWidth", &Image::outlineWidth_);
  d.Field("outlineColor", &Image::outlineColor_);
  d.Field("shadowColor", &Image::shadowColor_);
  d.Field("shadowOffset", &Image::shadowOffset_);
  d.Field("shadowSoftness", &Image::shadowSoftness_);
  DeclareOperation(d, "SetFillAmount", &Image::SetFillAmount);
}

namespace {
// The test for not-a-number comes first because clamp's comparisons are all false for it and would
// hand it back unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Scene files may hold any number; the clamp applies on the way out too.
float Image::fillAmount() const { return Clamp01(fillAmount_); }
void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

// Drops the external texture, which would otherwise still be shown instead of the named one.
void Image::SetSprite(std::string name) {
  sprite_ = std::move(name);
  externalTexture_ = 0;
}

// Leaves sprite_ alone, so a later call with 0 returns to it.
void Image::SetExternalTexture(unsigned glTexture, int width, int height, bool flipVertically) {
  externalTexture_ = glTexture;
  externalWidth_ = width;
  externalHeight_ = height;
  externalFlip_ = flipVertically;
}

}  // namespace engine
