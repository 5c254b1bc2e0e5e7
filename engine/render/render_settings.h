#pragma once
// The look of the world around the objects: hemispheric ambient light, fog,
// the gradient sky (zenith, horizon, ground), stars, and which light is the
// sun. One set is in force for the process; scenes set it with an
// `Environment` component, game code through RenderSettings.
//
// The two presets give the game's day and night: ApplyDayLook() (clear blue
// sky, warm sun, light haze) and ApplyNightLook() (dark blue sky with stars,
// dim cool moonlight, dense dark fog, so lamps and emissive windows carry the
// scene). A preset also recolours the current sun light, when there is one.

#include <array>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Light;
class Material;
template <class T, class Erased>
class FieldSet;

struct EnvironmentSettings {
  Color ambientSkyColor{0.42f, 0.47f, 0.56f};
  Color ambientGroundColor{0.28f, 0.26f, 0.22f};
  float ambientIntensity = 1.0f;
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f};
  float fogDensity = 0.004f;  // exponential squared, per metre
  Color skyZenithColor{0.26f, 0.50f, 0.88f};
  Color skyHorizonColor{0.78f, 0.87f, 0.97f};
  Color skyGroundColor{0.42f, 0.45f, 0.42f};
  float skyRotation = 0.0f;    // degrees about the up axis (stars turn with it)
  float starIntensity = 0.0f;  // 0 by day
  float sunSize = 2.5f;        // angular radius of the sun disc, degrees
  Color sunColor{1.0f, 0.96f, 0.88f};
  float sunIntensity = 0.85f;
  // Height of the ground: soft shadows of casters high above it fall here,
  // and walls darken towards it.
  float groundHeight = 0.0f;

  static void Declare(FieldSet<EnvironmentSettings, EnvironmentSettings>& f);
};

class RenderSettings {
public:
  static EnvironmentSettings& current();
  static void ApplyDayLook();
  static void ApplyNightLook();
  static EnvironmentSettings DayLook();
  static EnvironmentSettings NightLook();
  // Light probes and reflections are not baked here; kept so callers work.
  static void RefreshEnvironmentLighting() {}
  // The day look, no sun override, no sky material.
  static void Reset();

  // The light used as the sun: the one set here while it lives, otherwise
  // the brightest live directional light of the current engine (or null).
  static Light* sun();
  static void SetSun(Light* light);

  // A sky material set by code replaces the gradient colours with its
  // "_TopColor", "_HorizonColor", "_BottomColor" and its "_Rotation"
  // (degrees) when it has them. Null: the settings' own colours.
  static const std::shared_ptr<Material>& skybox();
  static void SetSkybox(std::shared_ptr<Material> material);
};

enum class EnvironmentPreset { Day, Night, Custom };

// A scene's environment: on enable it applies its preset (Day or Night), or
// its own values when the preset is Custom.
class Environment : public Component {
  ENGINE_COMPONENT(Environment)
public:
  EnvironmentPreset preset = EnvironmentPreset::Day;
  EnvironmentSettings settings;  // used when preset is Custom
  float skyRotation = 0.0f;      // applied with every preset

  // Again at the first frame: by then the scene's sun is live to recolour.
  void OnEnable() override { Apply(); }
  void OnFirstFrame() override { Apply(); }
  void Apply();
};

}  // namespace engine
