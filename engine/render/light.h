#pragma once
// A light. Directional lights shine along their transform's forward axis
// (the brightest one is the sun unless RenderSettings names one); point
// lights fall off to nothing at `range`; spot lights are point lights limited
// to a cone of `spotAngle` degrees around forward (head lights).
//
// Each camera takes up to kMaxLightsPerCamera point/spot lights in view,
// nearest to it first; each drawn object then takes the first
// kMaxLightsPerObject of those whose range reaches it. Long objects (roads,
// terrain) are best built in pieces so far lamps still light their piece.
//
// Scene files: {"type": "Light", "lightType": "Spot", "color": "#FFF0D0",
// "intensity": 2, "range": 25, "spotAngle": 60} ("type" names the component).

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/component_list.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  ENGINE_COMPONENT(Light)
public:
  static constexpr int kMaxLightsPerObject = 8;
  static constexpr int kMaxLightsPerCamera = 32;

  Light() = default;
  ~Light() override;

  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 45.0f;
  bool shadows = false;  // kept for scene data; no shadows are drawn

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Light*>& All() { return list().items(); }

private:
  friend class ComponentList<Light>;
  static ComponentList<Light>& list();
  int listSlot_ = -1;
};

}  // namespace engine
