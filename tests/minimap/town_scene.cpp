/*
 * Builds a small town of simple meshes for the minimap to look down on and returns its fire truck
 * and main camera. BuildTown applies the day look first, because the sun copies its colour and
 * strength from the render settings, then lays out roads and blocks, and adds truck and camera
 * last. Put makes one object per part, while repeated parts share meshes and materials. Building
 * sizes and colours come from one seeded random stream, so changing the order of the draws changes
 * the town.
 */
#include "minimap/town_scene.h"

#include <cmath>
#include <memory>

#include "engine/base/random.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

using namespace engine;

namespace town {
namespace {

std::shared_ptr<Material> Lit(const Color& c) { return std::make_shared<Material>("Standard", c); }

GameObject* Put(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                const Vector3G& pos, const Vector3G& scale = {1, 1, 1}, float yaw = 0) {
  GameObject* o = e.CreateObject(name);
  o->transform().SetPosition(pos);
  o->transform().SetLocalScale(scale);
  o->transform().SetEulerAngles({0, yaw, 0});
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(mat));
  return o;
}

// Merges the parts into one mesh, colours included, so the truck is a single object drawn with a
// white material. It faces +z, and its wheels reach down to y 0.
std::shared_ptr<Mesh> FireTruck() {
  const Color red = Color::Hex(0xD62828), white = Color::Hex(0xF1F1F1), dark = Color::Hex(0x222428),
              glass = Color::Hex(0x9CC7E8), chrome = Color::Hex(0xC8C8C8);
  MeshBuilder b;
  const QuaternionG none = QuaternionG::identity;
  b.Add(MeshBuilder::Box({2.3f, 1.5f, 5.2f}, red), {0, 1.35f, -0.6f}, none, Vector3G::one);
  b.Add(MeshBuilder::Box({2.3f, 1.9f, 1.9f}, red), {0, 1.55f, 2.6f}, none, Vector3G::one);
  b.Add(MeshBuilder::Box({2.1f, 0.8f, 0.1f}, glass), {0, 2.0f, 3.56f}, none, Vector3G::one);
  b.Add(MeshBuilder::Box({2.34f, 0.18f, 7.1f}, white), {0, 1.15f, 0.35f}, none, Vector3G::one);
  b.Add(MeshBuilder::Box({0.5f, 0.25f, 0.3f}, Color::Hex(0x3A86FF)), {-0.5f, 2.6f, 2.6f}, none, Vector3G::one);
  b.Add(MeshBuilder::Box({0.5f, 0.25f, 0.3f}, Color::Hex(0xFF3B30)), {0.5f, 2.6f, 2.6f}, none, Vector3G::one);
  // The ladder on the roof.
  for (float x : {-0.45f, 0.45f}) b.Add(MeshBuilder::Box({0.12f, 0.12f, 5.0f}, chrome), {x, 2.2f, -0.7f}, none, Vector3G::one);
  for (int i = 0; i < 9; ++i) {
    b.Add(MeshBuilder::Box({0.9f, 0.08f, 0.08f}, chrome), {0, 2.2f, -3.0f + 0.57f * static_cast<float>(i)}, none,
          Vector3G::one);
  }
  for (float x : {-1.1f, 1.1f}) {
    for (float z : {-2.3f, 0.2f, 2.5f}) {
      // The 90 degree roll lays the cylinder's axis across the truck, and a centre at y 0.5 with
      // radius 0.5 rests the tyre on the ground.
      b.Add(MeshBuilder::Cylinder(0.5f, 0.4f, 12, false, dark), {x, 0.5f, z}, QuaternionG::Euler(0, 0, 90),
            Vector3G::one);
    }
  }
  return b.BuildShared("fire_truck");
}

}  // namespace

TownScene BuildTown(Engine& e) {
  if (e.scenes().activeScene() == nullptr) e.scenes().SetActiveScene(e.scenes().CreateScene("Town"));
  RenderSettings::ApplyDayLook();
  Random rng(11);

  GameObject* sunObject = e.CreateObject("Sun");
  sunObject->transform().SetEulerAngles({48, -35, 0});
  Light* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = RenderSettings::current().sunColor;
  sun->intensity = RenderSettings::current().sunIntensity;

  auto box = MeshLibrary::Get("box");
  Put(e, "Grass", MeshLibrary::Get("plane"), Lit(Color(0.40f, 0.62f, 0.30f)), {0, 0, 0}, {40, 1, 40});

  // Roads every 40 m both ways, 10 m wide, with dashed centre lines.
  const float spacing = 40.0f, half = 160.0f, width = 10.0f;
  auto asphalt = Lit(Color(0.25f, 0.26f, 0.28f));
  auto paint = Lit(Color(0.95f, 0.92f, 0.80f));
  auto kerb = Lit(Color(0.70f, 0.69f, 0.66f));
  for (float c = -half; c <= half + 0.1f; c += spacing) {
    Put(e, "RoadNS", box, asphalt, {c, 0.02f, 0}, {width, 0.04f, 2 * half + width});
    // Set 5 mm higher than the crossing roads so that the two surfaces do not flicker where they
    // overlap.
    Put(e, "RoadEW", box, asphalt, {0, 0.025f, c}, {2 * half + width, 0.04f, width});
    for (float t = -half; t < half; t += 6.0f) {
      // Folds the distance from the crossing at c into one 40 m spacing. For c = 0, t = -4 gives 4
      // + 3 = 7 and is skipped, t = 8 gives 11 and is painted, and t = 38 wraps to 1 near the next
      // crossing and is skipped.
      if (std::fmod(std::fabs(t - c) + 3.0f, spacing) < 8.0f) continue;  // keep junctions clear
      Put(e, "Dash", box, paint, {c, 0.05f, t + 1.5f}, {0.25f, 0.02f, 2.5f});
      Put(e, "Dash", box, paint, {t + 1.5f, 0.05f, c}, {2.5f, 0.02f, 0.25f});
    }
  }

  // Blocks: a pavement slab and a few buildings each, trees at the corners.
  const Color palette[] = {Color::Hex(0xE8D5B7), Color::Hex(0xF2A65A), Color::Hex(0x8FB8DE), Color::Hex(0xE07A5F),
                           Color::Hex(0xF4F1DE), Color::Hex(0x81B29A), Color::Hex(0xC9ADA7), Color::Hex(0xF2CC8F)};
  std::vector<std::shared_ptr<Material>> walls;
  for (const Color& c : palette) walls.push_back(Lit(c));
  std::vector<std::shared_ptr<Material>> roofs;
  for (const Color& c : palette) roofs.push_back(Lit(Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f)));
  auto windowMat = Lit(Color::Hex(0x35506B));
  auto trunk = Lit(Color::Hex(0x7A5230));
  auto leaves = Lit(Color::Hex(0x3C8D3F));
  auto cylinder = MeshLibrary::Get("cylinder");
  auto cone = MeshLibrary::Get("cone");
  const float block = spacing - width;
  for (float bx = -half + spacing * 0.5f; bx < half; bx += spacing) {
    for (float bz = -half + spacing * 0.5f; bz < half; bz += spacing) {
      Put(e, "Pavement", box, kerb, {bx, 0.08f, bz}, {block, 0.16f, block});
      const int count = 2 + static_cast<int>(rng.Range(0.0f, 2.99f));
      for (int i = 0; i < count; ++i) {
        const float w = rng.Range(8.0f, 12.0f), d = rng.Range(8.0f, 12.0f), h = rng.Range(5.0f, 20.0f);
        // Even numbers go to -x, odd ones to +x, 1.5 m in from the slab's edge: w = 10 puts the
        // centre 15 - 5 - 1.5 = 8.5 m out and the outer wall at 13.5 m.
        const float x = bx + (i % 2 == 0 ? -1.0f : 1.0f) * (block * 0.5f - w * 0.5f - 1.5f);
        // The first two stand on the -z side and later ones on the +z side; when there are only
        // two, the factor 0 moves both to the middle.
        const float z = bz + (i < 2 ? -1.0f : 1.0f) * (block * 0.5f - d * 0.5f - 1.5f) * (count == 2 ? 0.0f : 1.0f);
        // Truncates to 0 to 7, one index for both walls and roofs. The upper limit has to change
        // with the palette's size.
        const size_t look = static_cast<size_t>(rng.Range(0.0f, 7.99f));
        Put(e, "Building", box, walls[look], {x, h * 0.5f, z}, {w, h, d});
        Put(e, "Roof", box, roofs[look], {x, h + 0.3f, z}, {w * 0.8f, 0.6f, d * 0.8f});
        // Stops a metre short of the top: h = 10 gives bands at 2.5, 5.7 and 8.9.
        for (float y = 2.5f; y < h - 1.0f; y += 3.2f) {
          // Each band sticks out 0.05 m on the two x faces and is shallower than the building in
          // z, so windows show on those faces only.
          Put(e, "Windows", box, windowMat, {x, y, z}, {w + 0.1f, 1.2f, d * 0.7f});
        }
      }
      for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
          const Vector3G at(bx + sx * (block * 0.5f - 1.2f), 0, bz + sz * (block * 0.5f - 1.2f));
          Put(e, "Trunk", cylinder, trunk, at + Vector3G(0, 1.0f, 0), {0.35f, 0.5f, 0.35f});
          Put(e, "Leaves", cone, leaves, at + Vector3G(0, 3.2f, 0), {2.6f, 3.4f, 2.6f});
        }
      }
    }
  }

  TownScene scene;
  scene.truck = Put(e, "FireTruck", FireTruck(), Lit(Color::White()), {2.5f, 0.0f, -12.0f});
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({2.5f, 6.5f, -27.0f});
  cam->transform().LookAt({2.5f, 2.0f, 0.0f});
  auto* camera = cam->AddComponent<Camera>();
  camera->farClipPlane = 500;
  // The marker is meant for the map alone, and a map camera logs a warning when the main camera
  // still draws its layer.
  MinimapCamera::ExcludeMarkerLayer(*camera);
  scene.mainCamera = cam;
  return scene;
}

}  // namespace town
