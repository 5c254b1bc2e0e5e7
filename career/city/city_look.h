#pragma once
// The city's day and night. The day is the engine's day preset under a
// warm sun; the night is its night preset (dark blue sky, stars, a dim cool
// moon) with the lamps and lit windows carrying the streets, dark enough
// that head lights show. Both fade into distance fog that ends where the
// view does (`viewDistance`), so far plane and fog agree and nothing pops.
//
// The look owns the sun's direction as well as its colour: the builder bakes
// the night's moonlight into the buildings, so the moon must stand where
// the bake assumed. Apply() turns and colours the current sun light
// (RenderSettings::sun()).
//
// Materials (shared, in the MaterialLibrary): "CitySolid" (lit, vertex
// colours) and at night "CityGlow" (unlit: lit windows, lamp heads, signs
// and the buildings with the night baked in).

#include <memory>
#include <vector>

#include "career/city/city_mesh_kit.h"
#include "engine/render/render_settings.h"
#include "math/vector3g.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

enum class CityLookKind { Day, Night };

class CityLook {
public:
  static constexpr float kDefaultViewDistance = 320.0f;

  // What Apply() puts in force.
  static engine::EnvironmentSettings Settings(CityLookKind look, float viewDistance = kDefaultViewDistance);
  // Euler angles (degrees) of the sun or moon light.
  static Vector3G SunAngles(CityLookKind look);
  // Sets the render settings and turns and colours the sun, if one is live.
  static void Apply(CityLookKind look, float viewDistance = kDefaultViewDistance);
  // Fog density that leaves a tenth of the colour at `viewDistance`.
  static float FogDensity(float viewDistance);
  // Pulls a perspective camera's far plane in to the view distance (plus a
  // margin); a nearer far plane is left alone.
  static void FitCamera(engine::Camera& camera, float viewDistance = kDefaultViewDistance);

  // The light the night's buildings are baked with.
  static CityBakedLight BakedLight(CityLookKind look, float viewDistance = kDefaultViewDistance);
  // One material per sub-mesh of a chunk: solid, and at night the glow
  // (with the baked facades).
  static std::vector<std::shared_ptr<engine::Material>> Materials(CityLookKind look);
};
