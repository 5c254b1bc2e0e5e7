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
  void OnUpdate() override;
  // One setting of the lamps, as the flashing does it.
  void SetLamps(float left, float right);

private:
  // A lamp's fade: the slider moves from where it is to `to` over 0.1 s of
  // real time, stepped here each frame (a tween per flash would allocate).
  struct Fading {
    std::shared_ptr<engine::Material> lamp;
    float from = 0.0f, to = 0.0f, elapsed = 0.0f;
    bool active = false;
  };
  void FindLamps();
  void Fade(Fading& fade, const std::shared_ptr<engine::Material>& m, float to);
  engine::Routine Flash();
  Fading fades_[3];  // left, backlight, right
};
