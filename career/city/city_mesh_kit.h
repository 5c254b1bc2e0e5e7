#pragma once
// Collects the city's static geometry for one chunk into a single mesh with
// a few sub-meshes (one material each), so a whole block draws in one or
// two calls:
//   kSolid   lit by the sun and the lamps: streets, pavements, lots, props,
//            and by day the buildings too;
//   kGlow    unlit, full colour at night: lit windows, lamp heads, signs;
//   kFacade  at night only: the buildings, unlit, with the moon and the
//            ambient light baked into their colours (lamps would cost eight
//            lights per pixel on every wall for little to see).
// Shapes are vertex-coloured, so one white material serves each slot. The
// glow and facade slots are kept apart while building (only the facades
// get the bake) and drawn as one sub-mesh: both are unlit, so a night
// chunk takes two draw calls, not three.

#include <memory>
#include <string>
#include <vector>

#include "career/city/city_types.h"
#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

struct CityBakedLight;

class CityMeshKit {
public:
  enum Slot { kSolid = 0, kGlow = 1, kFacade = 2 };

  // `far`: the chunk's cheaper version, drawn from a distance, where the
  // parts that would be a pixel or two (windows by day, doors, plinths,
  // benches, lamp posts, the wheels of parked cars) are left out and a lit
  // window is one flat panel.
  explicit CityMeshKit(bool night, bool far = false) : night_(night), far_(far) {}

  bool night() const { return night_; }
  bool far() const { return far_; }
  // Where buildings go: their own baked slot at night, the solid one by day.
  int facadeSlot() const { return night_ ? kFacade : kSolid; }
  // Lit windows and lamp heads glow at night and are plain parts by day.
  int glowSlot() const { return night_ ? kGlow : kSolid; }

  // An axis-aligned box (turned by yaw degrees about its centre); boxes on
  // the ground leave out their bottom face.
  void Box(const Vector3G& center, const Vector3G& size, const engine::Color& color, int slot = kSolid, float yaw = 0.0f);
  // A box resting on something: no bottom face.
  void Block(const Vector3G& center, const Vector3G& size, const engine::Color& color, int slot = kSolid,
             float yaw = 0.0f);
  // A box standing on a rectangle of the ground from y0 to y1.
  void Slab(const CityRect& r, float y0, float y1, const engine::Color& color, int slot = kSolid);
  // An upward face over a rectangle at height y, split into tiles no larger
  // than maxTile (fog and lamps are worked out per vertex and per object, so
  // big faces need the splits). `jitter` varies each tile's shade.
  void Top(const CityRect& r, float y, const engine::Color& color, float maxTile = 0.0f, int slot = kSolid,
           float jitter = 0.0f, unsigned seed = 0);
  // A flat panel of width x height whose face looks along `outward`
  // (horizontal), centred at `center`.
  void Panel(const Vector3G& center, float width, float height, const Vector3G& outward, const engine::Color& color,
             int slot = kSolid);
  // A window lit from inside, in the glow slot: `light` under the ceiling
  // falling off towards the sill, a dark mullion and transom, and with
  // `blind` a blind a third of the way down (six or eight triangles).
  void LitWindow(const Vector3G& center, float width, float height, const Vector3G& outward, const engine::Color& light,
                 bool blind);
  // A gable roof on a base centred at `center` (its eaves at center.y):
  // `size.x` along the ridge, `size.z` across, `size.y` up to the ridge.
  void Gable(const Vector3G& center, const Vector3G& size, const engine::Color& color, int slot = kSolid, float yaw = 0.0f);
  // Upright shapes standing on `base` (no bottom faces).
  void Cylinder(const Vector3G& base, float radius, float height, int segments, const engine::Color& color, int slot = kSolid);
  void Cone(const Vector3G& base, float radius, float height, int segments, const engine::Color& color, int slot = kSolid);
  void Ball(const Vector3G& center, float radius, const engine::Color& color, int slot = kSolid);

  // A box only the cameras see, round a tree, a lamp post or a parked car:
  // the follow cameras pull in before it while vehicles and people pass
  // through as they always did. Turned by yaw degrees, it is kept as the
  // axis-aligned box round the turned one.
  struct Blocker {
    Vector3G center, size;
  };
  void CameraBlocker(const Vector3G& center, const Vector3G& size, float yaw = 0.0f);
  const std::vector<Blocker>& cameraBlockers() const { return blockers_; }

  bool empty() const { return builder_.empty(); }
  // The merged mesh; with `bake`, the facade slot's colours are multiplied
  // by that light (what the lit shader would have given them). Its
  // sub-meshes: kSolid, then kGlow and kFacade together (from kGlow on).
  std::shared_ptr<engine::Mesh> Build(const std::string& name, const CityBakedLight* bake) const;

private:
  engine::MeshBuilder builder_;
  std::vector<Blocker> blockers_;
  bool night_;
  bool far_;
};

// Light for baking: a hemisphere of ambient plus one directional light, as
// the renderer's per-vertex part does it.
struct CityBakedLight {
  engine::Color ambientSky, ambientGround;
  Vector3G toSun;
  engine::Color sun;  // colour x intensity

  engine::Color At(const Vector3G& normal) const;
};
