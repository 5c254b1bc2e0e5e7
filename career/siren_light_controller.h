#pragma once
// SirenLightController: the fire truck's light bar. While shown it flashes
// left and right in turn every `delayTime` seconds of real time, fading each
// lamp's "_EmissionSlider" over 0.1 s. Lamps drawn with another shader than
// "Custom/Matcap Emission" are left as they are.
//
// Our renderer has no matcap shader: a lamp's glow is its emission colour,
// so the slider scales the emission the lamp had when it was found.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Material;
}

class SirenLightController : public engine::Component {
  ENGINE_COMPONENT(SirenLightController)
public:
  static constexpr const char* kShader = "Custom/Matcap Emission";

  std::shared_ptr<engine::Material> LeftSiren, RightSiren, backlight;
  float delayTime = 0.3f;
  // Where the lamps are found when none are given: the light bar built with
  // the truck (its first two materials, red and blue), by name under the
  // object this sits on.
  std::string lightBarName = "LightBar";

  void OnEnable() override;
  // One setting of the lamps, as the flashing does it.
  void SetLamps(float left, float right);

private:
  void FindLamps();
  void Fade(const std::shared_ptr<engine::Material>& m, float to);
  engine::Routine Flash();
};
