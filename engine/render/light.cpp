/*
 * Maps a light's fields to scene-file keys and keeps the list of enabled lights behind
 * Light::All().
 */
#include "engine/render/light.h"

#include <array>

#include "engine/core/component_decl.h"

namespace engine {

template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::pair<LightType, const char*>, 3> values{
      {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}}};
};

ENGINE_DEFINE_COMPONENT(Light)
void Light::Declare(ComponentDecl<Light>& d) {
  d.Field("lightType", &Light::type);  // "type" names the component in scene files
  d.Field("color", &Light::color);
  d.Field("intensity", &Light::intensity);
  d.Field("range", &Light::range);
  d.Field("spotAngle", &Light::spotAngle);
  d.Field("shadows", &Light::shadows);
}

// Function-local static, so the list is constructed on first use, regardless of static
// initialization order across files.
ComponentList<Light>& Light::list() {
  static ComponentList<Light> l;
  return l;
}

// Covers destruction while still enabled, which would leave a dangling pointer in All().
Light::~Light() { list().Remove(this); }
void Light::OnEnable() { list().Add(this); }
void Light::OnDisable() { list().Remove(this); }

}  // namespace engine
