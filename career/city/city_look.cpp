// Day and night settings for the city, its sun, and its shared materials.

#include "career/city/city_look.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

using engine::Color;
using engine::EnvironmentSettings;
using engine::RenderSettings;

namespace {

// Works out one set of environment values for day or night and hands it to three users: the live
// renderer, the cameras, and the light baked into the night buildings. Settings and SunAngles are
// the common source, so the live sun and the bake agree as long as both are given the same look
// and view distance. The render settings, the sun light and the material library are shared state
// that Apply and Materials change in place.
constexpr float kFarMargin = 15.0f;

// A material already in the library is returned as it is, and `shader` counts only when the name
// is first created.
std::shared_ptr<engine::Material> Named(const char* name, const char* shader) {
  std::shared_ptr<engine::Material> m = engine::MaterialLibrary::Get(name);
  if (!m) {
    m = std::make_shared<engine::Material>(shader, Color::White());
    m->name = name;
    engine::MaterialLibrary::Add(name, m);
  }
  return m;
}

Vector3G ForwardOf(const Vector3G& euler) { return QuaternionG::Euler(euler) * Vector3G(0, 0, 1); }

}  // namespace

// The floor of 10 keeps a zero or negative distance from dividing badly; at 320 the density is
// about 0.0047.
float CityLook::FogDensity(float viewDistance) {
  // exp(-(density * d)^2) = 0.1 at d = viewDistance.
  return 1.5174f / std::max(viewDistance, 10.0f);
}

EnvironmentSettings CityLook::Settings(CityLookKind look, float viewDistance) {
  EnvironmentSettings s = look == CityLookKind::Night ? RenderSettings::NightLook() : RenderSettings::DayLook();
  s.fogDensity = FogDensity(viewDistance);
  if (look == CityLookKind::Night) {
    // A little more sky light than the plain preset: the road and the
    // kerbs stay readable between the lamps, head lights still stand out.
    s.ambientSkyColor = Color(0.20f, 0.24f, 0.40f);
    s.ambientGroundColor = Color(0.08f, 0.08f, 0.11f);
    s.sunIntensity = 0.26f;
  } else {
    // Walls facing away from the sun read as shade, not as grey.
    s.ambientIntensity = 1.12f;
    s.sunIntensity = 0.9f;
  }
  return s;
}

Vector3G CityLook::SunAngles(CityLookKind look) {
  return look == CityLookKind::Night ? Vector3G(38.0f, 148.0f, 0.0f) : Vector3G(50.0f, 150.0f, 0.0f);
}

void CityLook::Apply(CityLookKind look, float viewDistance) {
  // Read before the preset goes in, because the whole settings object is replaced below and the
  // sky's current turn would be lost.
  const float rotation = RenderSettings::current().skyRotation;
  if (look == CityLookKind::Night) {
    RenderSettings::ApplyNightLook();
  } else {
    RenderSettings::ApplyDayLook();
  }
  EnvironmentSettings s = Settings(look, viewDistance);
  s.skyRotation = rotation;
  RenderSettings::current() = s;
  if (engine::Light* sun = RenderSettings::sun()) {
    sun->color = s.sunColor;
    sun->intensity = s.sunIntensity;
    sun->transform().SetEulerAngles(SunAngles(look));
  }
}

void CityLook::FitCamera(engine::Camera& camera, float viewDistance) {
  if (camera.orthographic) return;
  // With a view distance of 320 a far plane of 1000 comes in to 335. A later call with a longer
  // distance does not push it out again.
  const float far = viewDistance + kFarMargin;
  if (camera.farClipPlane > far) camera.farClipPlane = far;
}

CityBakedLight CityLook::BakedLight(CityLookKind look, float viewDistance) {
  const EnvironmentSettings s = Settings(look, viewDistance);
  CityBakedLight l;
  // CityBakedLight has no intensity fields, so the strengths must be multiplied into the colours
  // here.
  l.ambientSky = Color(s.ambientSkyColor.r * s.ambientIntensity, s.ambientSkyColor.g * s.ambientIntensity,
                       s.ambientSkyColor.b * s.ambientIntensity);
  l.ambientGround = Color(s.ambientGroundColor.r * s.ambientIntensity, s.ambientGroundColor.g * s.ambientIntensity,
                          s.ambientGroundColor.b * s.ambientIntensity);
  // Negated because At() takes the dot product of a normal with the direction towards the sun, not
  // the way its light travels.
  l.toSun = -ForwardOf(SunAngles(look));
  l.sun = Color(s.sunColor.r * s.sunIntensity, s.sunColor.g * s.sunIntensity, s.sunColor.b * s.sunIntensity);
  return l;
}

std::vector<std::shared_ptr<engine::Material>> CityLook::Materials(CityLookKind look) {
  // The order must match the sub-meshes from CityMeshKit::Build: solid first, then the glow.
  std::vector<std::shared_ptr<engine::Material>> m = {Named("CitySolid", "Standard")};
  if (look == CityLookKind::Night) {
    m.push_back(Named("CityGlow", "Unlit/Color"));  // the glow and the baked facades (CityMeshKit::Build)
  }
  return m;
}
