/*
 * Holds the process-wide look in file-level variables: one settings set, an optional sun light and
 * an optional sky material. Applying a preset or an Environment replaces the whole set, then
 * writes its sun colour and intensity into whichever light sun() finds at that moment.
 */
#include "engine/render/render_settings.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace engine {

// Has to stand before Environment::Declare, whose preset field is of this enum: a specialisation
// must be declared before its first use.
template <>
struct EnumNames<EnvironmentPreset> {
  static constexpr std::array<std::pair<EnvironmentPreset, const char*>, 3> values{
      {{EnvironmentPreset::Day, "Day"}, {EnvironmentPreset::Night, "Night"}, {EnvironmentPreset::Custom, "Custom"}}};
};

void EnvironmentSettings::Declare(FieldSet<EnvironmentSettings, EnvironmentSettings>& f) {
  f.Field("ambientSkyColor", &EnvironmentSettings::ambientSkyColor);
  f.Field("ambientGroundColor", &EnvironmentSettings::ambientGroundColor);
  f.Field("ambientIntensity", &EnvironmentSettings::ambientIntensity);
  f.Field("fog", &EnvironmentSettings::fog);
  f.Field("fogColor", &EnvironmentSettings::fogColor);
  f.Field("fogDensity", &EnvironmentSettings::fogDensity);
  f.Field("groundHeight", &EnvironmentSettings::groundHeight);
  f.Field("skyZenithColor", &EnvironmentSettings::skyZenithColor);
  f.Field("skyHorizonColor", &EnvironmentSettings::skyHorizonColor);
  f.Field("skyGroundColor", &EnvironmentSettings::skyGroundColor);
  f.Field("skyRotation", &EnvironmentSettings::skyRotation);
  f.Field("starIntensity", &EnvironmentSettings::starIntensity);
  f.Field("sunSize", &EnvironmentSettings::sunSize);
  f.Field("sunColor", &EnvironmentSettings::sunColor);
  f.Field("sunIntensity", &EnvironmentSettings::sunIntensity);
}

namespace {
EnvironmentSettings g_settings;
Ref<Light> g_sun;
std::shared_ptr<Material> g_skybox;

// Writes into the light itself, so the change outlasts the settings that caused it; with no sun
// found it does nothing.
void RecolourSun(const EnvironmentSettings& s) {
  if (Light* sun = RenderSettings::sun()) {
    sun->color = s.sunColor;
    sun->intensity = s.sunIntensity;
  }
}
}  // namespace

// The live set, not a copy: writes through it take hold directly but leave the sun light as it
// was.
EnvironmentSettings& RenderSettings::current() { return g_settings; }

EnvironmentSettings RenderSettings::DayLook() { return EnvironmentSettings(); }

// Starts from the day defaults, so fields not assigned here, such as groundHeight, keep their day
// values.
EnvironmentSettings RenderSettings::NightLook() {
  EnvironmentSettings s;
  s.ambientSkyColor = Color(0.16f, 0.20f, 0.36f);
  s.ambientGroundColor = Color(0.06f, 0.06f, 0.09f);
  s.ambientIntensity = 1.0f;
  s.fog = true;
  s.fogColor = Color(0.05f, 0.07f, 0.15f);
  s.fogDensity = 0.006f;
  s.skyZenithColor = Color(0.01f, 0.02f, 0.07f);
  s.skyHorizonColor = Color(0.07f, 0.10f, 0.22f);
  s.skyGroundColor = Color(0.03f, 0.03f, 0.05f);
  s.starIntensity = 1.0f;
  s.sunSize = 1.6f;  // the moon
  s.sunColor = Color(0.55f, 0.65f, 0.95f);
  s.sunIntensity = 0.28f;
  return s;
}

void RenderSettings::ApplyDayLook() {
  // Saved because the assignment below replaces every field: a rotation of 90 would otherwise fall
  // back to 0.
  const float rotation = g_settings.skyRotation;
  g_settings = DayLook();
  g_settings.skyRotation = rotation;
  RecolourSun(g_settings);
}

void RenderSettings::ApplyNightLook() {
  const float rotation = g_settings.skyRotation;
  g_settings = NightLook();
  g_settings.skyRotation = rotation;
  RecolourSun(g_settings);
}

void RenderSettings::Reset() {
  g_settings = DayLook();
  // Drops only the override; the light keeps the colour and intensity last written to it.
  g_sun = nullptr;
  g_skybox = nullptr;
}

Light* RenderSettings::sun() {
  if (Light* l = g_sun.get()) return l;
  Engine* current = Engine::CurrentOrNull();
  Light* best = nullptr;
  for (Light* l : Light::All()) {
    if (l->type != LightType::Directional) continue;
    // With no current engine this filter is off and lights of every engine compete.
    if (current != nullptr && &l->gameObject()->engine() != current) continue;
    // Strictly greater, so the earlier light wins a tie: intensities 0.5, 0.85, 0.85 give the
    // second.
    if (best == nullptr || l->intensity > best->intensity) best = l;
  }
  return best;
}

void RenderSettings::SetSun(Light* light) { g_sun = light; }

const std::shared_ptr<Material>& RenderSettings::skybox() { return g_skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { g_skybox = std::move(material); }

ENGINE_DEFINE_COMPONENT(Environment)
void Environment::Declare(ComponentDecl<Environment>& d) {
  d.Field("preset", &Environment::preset);
  d.Field("settings", &Environment::settings);
  d.Field("skyRotation", &Environment::skyRotation);
}

void Environment::Apply() {
  switch (preset) {
    case EnvironmentPreset::Day: RenderSettings::ApplyDayLook(); break;
    case EnvironmentPreset::Night: RenderSettings::ApplyNightLook(); break;
    case EnvironmentPreset::Custom:
      RenderSettings::current() = settings;
      // The plain assignment above does not touch the light, unlike the two preset calls.
      RecolourSun(settings);
      break;
  }
  // Comes last so the component's own rotation wins in every case: with 30 in settings and 90
  // here, the sky turns by 90.
  RenderSettings::current().skyRotation = skyRotation;
}

}  // namespace engine
