// Turns the city layout into scene objects: merged chunk meshes, static
// colliders, the night's lamp lights; and keeps the look applied.

#include "career/city/city_builder.h"

#include <algorithm>
#include <cmath>

#include "career/city/city_parts.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"

// Reads a city layout and raises the town from it as child objects of the component. Creation runs
// Build, which makes block, junction and outskirts chunks first, gathering the lamp positions they
// report, then the ground, the edge walls and, at night, the point lights picked from those
// positions. The groups made on the way are kept in parts_, so Clear can take the town down again;
// SetLook clears, rebuilds and reapplies the look. Fog, sun and camera range are handled apart
// from the geometry, in the enable, first-frame and late-update hooks.
template <>
struct engine::EnumNames<CityLookKind> {
  static constexpr std::array<std::pair<CityLookKind, const char*>, 2> values{
      {{CityLookKind::Day, "Day"}, {CityLookKind::Night, "Night"}}};
};

ENGINE_DEFINE_COMPONENT(CityBuilder)

void CityBuilder::Declare(engine::ComponentDecl<CityBuilder>& d) {
  d.Field("look", &CityBuilder::look);
  d.Field("layoutFile", &CityBuilder::layoutFile);
  d.Field("viewDistance", &CityBuilder::viewDistance);
  d.Field("maxLampLights", &CityBuilder::maxLampLights);
  d.Field("fitCameras", &CityBuilder::fitCameras);
  d.Field("farDetailDistance", &CityBuilder::farDetailDistance);
}

namespace {

using engine::GameObject;

constexpr float kOutskirts = 260.0f;  // land beyond the outer pavement, as the builder draws it
constexpr float kWallHeight = 80.0f;  // the helicopter stays in town too
constexpr float kWallThickness = 4.0f;

// Lamps to light: spread out, as far apart as the count allows.
std::vector<Vector3G> SpreadOut(const std::vector<Vector3G>& lamps, int count) {
  std::vector<Vector3G> chosen;
  if (count <= 0 || lamps.empty()) return chosen;
  // Greedy passes with a shrinking gap: 40 m, 32 m, 25.6 m and so on, down to about 1.1 m in the
  // 17th. A pass rescans the whole list, and lamps already chosen reject themselves because their
  // distance to themselves is zero. Lamps standing closer than the last gap stay out, so the
  // result can be shorter than count.
  for (float spacing = 40.0f; spacing > 1.0f && static_cast<int>(chosen.size()) < count; spacing *= 0.8f) {
    for (const Vector3G& p : lamps) {
      if (static_cast<int>(chosen.size()) >= count) break;
      bool near = false;
      for (const Vector3G& q : chosen) {
        if (Vector3G::SqrDistance(p, q) < spacing * spacing) {
          near = true;
          break;
        }
      }
      if (!near) chosen.push_back(p);
    }
  }
  return chosen;
}

}  // namespace

void CityBuilder::OnCreate() { Build(); }

// The look belongs to the enabled state, not to Build: a disabled builder has its geometry but
// does not touch the scene's look. SetLook keeps to the same rule.
void CityBuilder::OnEnable() { CityLook::Apply(look, viewDistance); }

void CityBuilder::OnFirstFrame() {
  // Again: by now the scene's sun light is live to be turned and coloured.
  CityLook::Apply(look, viewDistance);
}

// Runs each frame so that cameras added later, or given a new far plane since, are brought back
// within viewDistance.
void CityBuilder::OnLateUpdate() {
  if (!fitCameras) return;
  engine::Engine& e = gameObject()->engine();
  for (engine::Camera* c : engine::Camera::All()) {
    // The camera list can hold cameras of another engine instance, which must keep their own
    // range.
    if (&c->gameObject()->engine() == &e) CityLook::FitCamera(*c, viewDistance);
  }
}

// Materials and baked night light are fixed while the meshes are made, so a new look needs a full
// rebuild. Clear has to come first: Build only appends to parts_ and adds to the counters. If the
// layout can't be read this time, the city stays empty and built() is false.
void CityBuilder::SetLook(CityLookKind newLook) {
  look = newLook;
  Clear();
  Build();
  if (isActiveAndEnabled()) CityLook::Apply(look, viewDistance);
}

void CityBuilder::Clear() {
  engine::Engine& e = gameObject()->engine();
  for (const engine::Ref<GameObject>& part : parts_) {
    // A part may already be gone, in which case the reference gives null. Only the groups are
    // listed, so the chunks under them have to go with their parent.
    if (GameObject* o = part.get()) e.Destroy(o);
  }
  parts_.clear();
  built_ = false;
  chunks_ = colliders_ = lampLights_ = cameraBlockers_ = farChunks_ = farTrianglesSaved_ = 0;
}

void CityBuilder::Build() {
  engine::Engine& e = gameObject()->engine();
  std::string error;
  // A failed read leaves layout_ null, which is how callers of layout() learn of it; the return
  // below then leaves built_ unset.
  layout_ = CityLayout::Shared(e.DataPath(layoutFile), error);
  if (!layout_) {
    engine::Log::Error("CityBuilder: " + error);
    return;
  }
  const CityLayout& city = *layout_;
  const bool night = look == CityLookKind::Night;
  const std::vector<std::shared_ptr<engine::Material>> materials = CityLook::Materials(look);
  const CityBakedLight bake = CityLook::BakedLight(look, viewDistance);
  // Lamps and flood lights of the whole town are collected here, because spreading the lights
  // needs the complete list and not one chunk's share.
  CityBuildOutput all;

  auto group = [&](const char* name) {
    GameObject* g = e.CreateObject(name, gameObject());
    parts_.push_back(g);
    return g;
  };
  // A chunk's mesh, colliders and camera blockers; its renderer (null when
  // it has nothing to draw).
  auto chunk = [&](GameObject* parent, const std::string& name, CityMeshKit& kit,
                   const CityBuildOutput& out) -> engine::MeshRenderer* {
    // Created even when the kit is empty, since the chunk may still have colliders to carry.
    GameObject* o = e.CreateObject(name, parent);
    engine::MeshRenderer* r = nullptr;
    if (!kit.empty()) {
      r = o->AddComponent<engine::MeshRenderer>();
      r->SetMesh(kit.Build(name, night ? &bake : nullptr));
      r->SetSharedMaterials(materials);
      r->staticGeometry = true;  // the map draws the city once into its cached picture
      ++chunks_;
    }
    for (const CityBuildOutput::Solid& s : out.colliders) {
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->SetCenter(s.center);
      box->SetSize(s.size);
      ++colliders_;
    }
    if (!kit.cameraBlockers().empty()) {
      // A layer applies to a whole object, so the blockers need a child of their own; on the chunk
      // itself they would share a layer with its solid colliders.
      GameObject* blockers = e.CreateObject("Camera blockers", o);
      blockers->SetLayer(engine::kCameraBlockerLayer);
      for (const CityMeshKit::Blocker& b : kit.cameraBlockers()) {
        auto* box = blockers->AddComponent<engine::BoxCollider>();
        box->SetCenter(b.center);
        box->SetSize(b.size);
        ++cameraBlockers_;
      }
    }
    all.lamps.insert(all.lamps.end(), out.lamps.begin(), out.lamps.end());
    all.floodlights.insert(all.floodlights.end(), out.floodlights.begin(), out.floodlights.end());
    return r;
  };

  // Far versions only where something draws them: a headless run has no
  // camera to be far from.
  auto* render = e.GetService<engine::RenderService>();
  const bool farVersions = farDetailDistance > 0.0f && render != nullptr && render->drawing();
  // A chunk in full, then its far version when that saves enough to be
  // worth a second mesh (the colliders, lamps and camera blockers are the
  // full one's).
  auto build = [&](GameObject* parent, const std::string& name, auto&& parts) {
    engine::MeshRenderer* r = nullptr;
    {
      // The inner scope frees the full kit before the far one is filled, so both sets of geometry
      // are not held at once.
      CityMeshKit kit(night);
      CityBuildOutput out;
      parts(kit, out);
      r = chunk(parent, name, kit, out);
    }
    if (r == nullptr || !farVersions) return;
    CityMeshKit far(night, true);
    CityBuildOutput unused;
    // The same callback runs a second time, so it must give the same chunk for the same input. Its
    // second output is dropped; merging it would double the colliders and lamps.
    parts(far, unused);
    if (far.empty()) return;
    std::shared_ptr<engine::Mesh> farMesh = far.Build(name + " (far)", night ? &bake : nullptr);
    const size_t full = r->mesh()->triangleCount(), cheap = farMesh->triangleCount();
    // The far mesh must save at least a tenth. Of 1000 triangles, 900 is kept (9000 > 9000 is
    // false) and 901 is dropped.
    if (cheap * 10 > full * 9) return;
    r->farMesh = std::move(farMesh);
    r->farDistance = farDetailDistance;
    ++farChunks_;
    farTrianglesSaved_ += static_cast<int>(full - cheap);
  };
  GameObject* blocks = group("Blocks");
  for (const CityCell& cell : city.cells()) {
    build(blocks, "Block " + std::to_string(cell.x) + "," + std::to_string(cell.z),
          [&](CityMeshKit& kit, CityBuildOutput& out) { city_parts::BuildCell(kit, city, cell, out); });
  }
  GameObject* streets = group("Streets");
  // A grid has one more road line than cells each way: 6 by 5 cells give 7 x 6 = 42 junctions. The
  // loop relies on the junctions being the first entries of nodes().
  const int junctions = (city.config().cellsX + 1) * (city.config().cellsZ + 1);
  for (int j = 0; j < junctions; ++j) {
    build(streets, "Junction " + city.nodes()[static_cast<size_t>(j)].name,
          [&](CityMeshKit& kit, CityBuildOutput& out) { city_parts::BuildJunction(kit, city, j, out); });
  }
  GameObject* outskirts = group("Outskirts");
  for (int p = 0; p < 8; ++p) {
    build(outskirts, "Land " + std::to_string(p),
          [&](CityMeshKit& kit, CityBuildOutput& out) { city_parts::BuildOutskirts(kit, city, p, out); });
  }

  // One flat ground for everything that drives or walks.
  const CityRect land = city.bounds().Expanded(kOutskirts);
  GameObject* ground = group("Ground");
  const int groundLayer = engine::Layers::NameToLayer("Ground");
  if (groundLayer >= 0) ground->SetLayer(groundLayer);
  auto* floor = ground->AddComponent<engine::BoxCollider>();
  // Centred at y = -1 and 2 m high, the box spans -2 to 0, so its top is the ground level.
  floor->SetCenter(land.center(-1.0f));
  floor->SetSize(Vector3G(land.sizeX(), 2.0f, land.sizeZ()));
  ++colliders_;

  // Walls round the play area.
  const CityRect play = city.playArea();
  GameObject* edge = group("Edge");
  // Each wall sits half its thickness outside the play area, so its inner face is exactly on the
  // border. The two walls along x are longer by one thickness at both ends and close the corners.
  const float t = kWallThickness, h = kWallHeight;
  const struct {
    Vector3G center, size;
  } walls[4] = {
      {{play.center().x, h * 0.5f, play.minZ - t * 0.5f}, {play.sizeX() + 2 * t, h, t}},
      {{play.center().x, h * 0.5f, play.maxZ + t * 0.5f}, {play.sizeX() + 2 * t, h, t}},
      {{play.minX - t * 0.5f, h * 0.5f, play.center().z}, {t, h, play.sizeZ()}},
      {{play.maxX + t * 0.5f, h * 0.5f, play.center().z}, {t, h, play.sizeZ()}},
  };
  for (const auto& w : walls) {
    auto* box = edge->AddComponent<engine::BoxCollider>();
    box->SetCenter(w.center);
    box->SetSize(w.size);
    ++colliders_;
  }

  if (night) {
    GameObject* lampsGroup = group("Lamps");
    // Flood lights take their share of the limit first: with 48 allowed and 6 floods, 42 remain
    // for street lamps. A negative limit counts as zero here, and SpreadOut then returns nothing.
    const int floods = std::min(static_cast<int>(all.floodlights.size()), std::max(maxLampLights, 0));
    auto light = [&](const Vector3G& at, float intensity, float range, const char* name) {
      GameObject* o = e.CreateObject(name, lampsGroup);
      o->transform().SetPosition(at);
      auto* l = o->AddComponent<engine::Light>();
      l->type = engine::LightType::Point;
      l->color = engine::Color(1.0f, 0.8f, 0.52f);
      l->intensity = intensity;
      l->range = range;
      ++lampLights_;
    };
    for (int k = 0; k < floods; ++k) light(all.floodlights[static_cast<size_t>(k)], 1.7f, 18.0f, "Flood light");
    for (const Vector3G& p : SpreadOut(all.lamps, maxLampLights - floods)) light(p, 1.5f, 15.0f, "Lamp light");
  }
  built_ = true;
  engine::Log::Info("City built: " + std::to_string(chunks_) + " meshes, " + std::to_string(colliders_) +
                    " colliders, " + std::to_string(cameraBlockers_) + " camera blockers, " +
                    std::to_string(lampLights_) + " lamp lights, " + std::to_string(farChunks_) +
                    " far versions (" + std::to_string(farTrianglesSaved_) + " triangles fewer)");
}
