/*
 * Builds two repeatable scenes in code, a plain field of boxes and a town along a curved road, and
 * returns the camera's object from each. Both builders make sure a scene is active, apply a look
 * to the global RenderSettings and then copy the sun's colour and strength from it, so that order
 * must stay. In the town, RoadX gives the centre line from which road, pavements, buildings,
 * trees, cars, lamps and camera take their x, so changing the curve moves them together. Spawn
 * turns a mesh and a material into a placed object, and repeated things share both where they can.
 * Random numbers come from one seeded sequence per scene, so adding or removing a draw changes
 * what is placed after it.
 */
#include "render/demo_scene.h"

#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

using namespace engine;

namespace demo {
namespace {

// The road's centre line: a gentle S through the town along +z.
float RoadX(float z) { return 10.0f * std::sin(z * 0.012f); }

// Each call makes a new material. To share one between objects, keep the pointer and pass it to
// each Spawn.
std::shared_ptr<Material> Lit(const Color& c) { return std::make_shared<Material>("Standard", c); }

// The position is in the world and yaw is in degrees about the y axis. The material goes in as a
// shared one, so objects given the same pointer draw with one material instead of copies of it.
GameObject* Spawn(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  const Vector3G& pos, const Vector3G& scale = Vector3G(1, 1, 1), float yaw = 0) {
  GameObject* o = e.CreateObject(name);
  o->transform().SetPosition(pos);
  o->transform().SetLocalScale(scale);
  o->transform().SetEulerAngles(Vector3G(0, yaw, 0));
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(mat));
  return o;
}

std::shared_ptr<Texture> RoadTexture() {
  // Asphalt with edge lines and a dashed centre line; v runs along the road.
  return Texture::Generate(64, 128, [](int x, int y) {
    // Hashes the pixel position with wrapping unsigned arithmetic, so the grain looks random yet
    // comes out the same on each run without touching a scene's random sequence.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low byte gives 0 to 0.03, added equally to red, green and blue so that only the
    // brightness varies.
    const float grain = 0.03f * static_cast<float>(h & 0xFF) / 255.0f;
    Color c(0.20f + grain, 0.21f + grain, 0.23f + grain);
    // Both edge lines are two pixels wide and three pixels in from their side of the 64 pixel
    // width.
    if (x == 3 || x == 4 || x == 59 || x == 60) c = Color(0.85f, 0.85f, 0.82f);
    // Half of the 128 rows are painted. The road repeats the texture every 12 m, which makes 6 m
    // dashes with 6 m gaps.
    if ((x == 31 || x == 32) && y < 64) c = Color(0.92f, 0.80f, 0.25f);
    return c;
  });
}

}  // namespace

GameObject* BuildBoxField(Engine& e) {
  // A scene is made only when none is active, so a caller's own scene receives the objects.
  if (e.scenes().activeScene() == nullptr) e.scenes().SetActiveScene(e.scenes().CreateScene("Boxes"));
  RenderSettings::ApplyDayLook();
  Random rng(7);
  GameObject* sunObject = e.CreateObject("Sun");
  sunObject->transform().SetEulerAngles(Vector3G(45, -30, 0));
  Light* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = RenderSettings::current().sunColor;
  sun->intensity = RenderSettings::current().sunIntensity;
  // A 10 m plane scaled by 40 covers 400 m. Centred at z = 150 it runs from -50 to 350, past the
  // last boxes at z = 297.
  Spawn(e, "Grass", MeshLibrary::Get("plane"), Lit(Color(0.36f, 0.58f, 0.26f)), Vector3G(0, 0, 150),
        Vector3G(40, 1, 40));
  auto box = MeshLibrary::Get("box");
  std::vector<std::shared_ptr<Material>> materials;
  for (unsigned hex : {0xE07A5Fu, 0x81B29Au, 0xF2CC8Fu, 0x8FB8DEu, 0xF4F1DEu, 0xC9ADA7u}) {
    materials.push_back(Lit(Color::Hex(hex)));
  }
  // Boxes come in pairs, one on each side at the same z: i = 6 and i = 7 both stand at z = 9. Even
  // numbers go left, and with six materials the left side therefore uses entries 0, 2 and 4 and
  // the right side 1, 3 and 5.
  for (int i = 0; i < 200; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float z = static_cast<float>(i / 2) * 3.0f;
    const float h = rng.Range(1.0f, 4.0f);
    // The box mesh is centred on its origin, so lifting it by half its height stands it on the
    // ground: a height of 3 gives y = 1.5.
    Spawn(e, "Box", box, materials[i % materials.size()], Vector3G(side * rng.Range(4.0f, 12.0f), h * 0.5f, z),
          Vector3G(2, h, 2), rng.Range(0.0f, 90.0f));
  }
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3G(0, 4, -10));
  cam->transform().LookAt(Vector3G(0, 1, 40));
  cam->AddComponent<Camera>()->farClipPlane = 600;
  return cam;
}

GameObject* BuildDemoScene(Engine& e, const DemoOptions& options) {
  if (e.scenes().activeScene() == nullptr) e.scenes().SetActiveScene(e.scenes().CreateScene("Demo"));
  Random rng(42);
  const bool night = options.night;
  if (night) {
    RenderSettings::ApplyNightLook();
  } else {
    RenderSettings::ApplyDayLook();
  }

  // Sun (or moon).
  GameObject* sunObject = e.CreateObject("Sun");
  sunObject->transform().SetEulerAngles(Vector3G(night ? 35.0f : 42.0f, night ? -120.0f : -35.0f, 0));
  Light* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  // Read this after the look has been applied above, or the sun would take the colour and strength
  // of whatever was set before.
  const EnvironmentSettings& env = RenderSettings::current();
  sun->color = env.sunColor;
  sun->intensity = env.sunIntensity;

  // Ground: flat by the road, rolling hills further out, facets in greens.
  auto groundMesh = std::make_shared<Mesh>(MeshBuilder::HeightField(
      900, 900, 60, 60,
      [](float x, float z) {
        const float away = std::abs(x - RoadX(z));
        const float hills = 6.0f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 4.0f * std::sin(z * 0.05f + x * 0.01f);
        // 0 up to 60 m from the curve, 1 from 180 m, and 0.5 at 120 m.
        const float k = std::clamp((away - 60.0f) / 120.0f, 0.0f, 1.0f);
        // Where k is 0 the ground lies at -0.05, just under the road at 0.02, so the two surfaces
        // do not fight for the same depth. The hills term stays within -10 to 10, so where k is 1
        // the extra 10 keeps the ground from sinking below -0.05.
        return -0.05f + k * (hills + 10.0f * k);
      },
      [](float x, float z, float y) {
        // The product of sine and cosine lies in -1 to 1 and is moved to 0 to 1 for the blend.
        const float n = 0.5f + 0.5f * std::sin(x * 0.37f + z * 0.91f) * std::cos(z * 0.23f - x * 0.11f);
        Color low(0.30f, 0.52f, 0.22f), high(0.42f, 0.62f, 0.27f);
        Color c = Color::Lerp(low, high, n);
        // Starts at 12 m and would be complete at 22: at y = 17 the colour is half way.
        if (y > 12.0f) c = Color::Lerp(c, Color(0.62f, 0.66f, 0.44f), std::min((y - 12.0f) / 10.0f, 1.0f));
        return c;
      }));
  groundMesh->name = "ground";
  // The greens are stored in the vertices, so the material itself stays white.
  Spawn(e, "Ground", groundMesh, Lit(Color::White()), Vector3G(0, 0, 150));

  // Road.
  // Road and pavements in 48 m pieces, so each piece gets the lamps near it.
  auto roadMat = Lit(Color::White());
  roadMat->mainTexture = RoadTexture();
  auto pavementMat = Lit(Color(0.62f, 0.60f, 0.57f));
  for (float z0 = -150; z0 < 600; z0 += 48) {
    std::vector<Vector3G> line;
    // The extra 0.01 keeps the end point in the loop despite rounding. Each piece has nine points,
    // and its last is the first of the next piece, so the pieces meet without a gap.
    for (float z = z0; z <= z0 + 48.01f; z += 6) line.emplace_back(RoadX(z), 0.02f, z);
    // 48 m is close to four repeats of the 12 m texture, so the dashes run on almost evenly from
    // piece to piece.
    Spawn(e, "Road", std::make_shared<Mesh>(MeshBuilder::Strip(line, 10.0f, 12.0f)), roadMat, Vector3G(0, 0, 0));
    for (float side : {-1.0f, 1.0f}) {
      std::vector<Vector3G> kerb;
      // Centred 6.5 m out and 3 m wide, a pavement reaches from 5 to 8 m. Its inner edge meets the
      // edge of the 10 m road and lies 0.1 above it.
      for (const Vector3G& p : line) kerb.emplace_back(p.x + side * 6.5f, 0.12f, p.z);
      Spawn(e, "Pavement", std::make_shared<Mesh>(MeshBuilder::Strip(kerb, 3.0f, 3.0f)), pavementMat,
            Vector3G(0, 0, 0));
    }
  }

  // Buildings: boxes in a pastel palette, with a window mesh merged for all.
  const Color palette[] = {Color::Hex(0xE8D5B7), Color::Hex(0xF2A65A), Color::Hex(0x8FB8DE), Color::Hex(0xE07A5F),
                           Color::Hex(0xF4F1DE), Color::Hex(0x81B29A), Color::Hex(0xC9ADA7), Color::Hex(0xF2CC8F)};
  std::vector<std::shared_ptr<Material>> materials;
  for (const Color& c : palette) materials.push_back(Lit(c));
  auto box = MeshLibrary::Get("box");
  MeshBuilder windows;
  // One pane is built once and copied into the merged mesh for each window.
  const Mesh pane = MeshBuilder::Box(Vector3G(1.2f, 1.4f, 0.08f));
  std::vector<Vector3G> gaps;  // where a tree goes instead
  for (int i = 0; i < options.buildings; ++i) {
    const int side = i % 2 == 0 ? -1 : 1;
    float z = -20.0f + static_cast<float>(i / 2) * 7.5f + rng.Range(-1.0f, 1.0f);
    if (rng.Value() < 0.2f) gaps.emplace_back(RoadX(z) + side * 11.0f, 0, z);
    const float w = rng.Range(5.0f, 8.0f), d = rng.Range(4.5f, 6.5f);
    // Buildings grow towards z = 220, where the factor is 1.6. At 80 m from there it is down to
    // about 1.22.
    const float h = rng.Range(3.5f, 10.0f) * (1.0f + 0.6f * std::exp(-std::abs(z - 220.0f) / 80.0f));
    // Adding half the width keeps the near wall 10.5 to 20.5 m from the centre line however wide
    // the building is, clear of the pavement's outer edge at 8 m.
    const float x = RoadX(z) + side * (10.5f + w * 0.5f + rng.Range(0.0f, 10.0f));
    Spawn(e, "Building", box, materials[rng.Range(0, 8)], Vector3G(x, h * 0.5f, z), Vector3G(w, h, d));
    // Windows on the face towards the road.
    const float faceX = x - side * (w * 0.5f + 0.02f);
    // Rows start at 1.8 and stop 1 m below the roof: a 6 m building gets rows at 1.8 and 4.4.
    for (float wy = 1.8f; wy < h - 1.0f; wy += 2.6f) {
      for (float wz = -d * 0.5f + 1.4f; wz < d * 0.5f - 1.0f; wz += 2.0f) {
        // At night some rooms are dark: those panes go in a second,
        // unlit sub-mesh with its own material.
        const int slot = night && rng.Value() < 0.35f ? 1 : 0;
        // The pane is thin along z, and the quarter turn makes it thin along x to lie flat on the
        // wall. Positions are in the world, which is why the Windows object stays at the origin.
        windows.Add(pane, Vector3G(faceX, wy, z + wz), QuaternionG::Euler(0, 90, 0), Vector3G::one, Color::White(),
                    slot);
      }
    }
  }
  auto windowMat = Lit(night ? Color(0.25f, 0.22f, 0.15f) : Color(0.55f, 0.68f, 0.80f));
  if (night) windowMat->emissionColor = Color(1.0f, 0.80f, 0.45f);
  windowMat->shaderName = "Custom/Matcap Emission";
  windowMat->SetFloat("_EmissionSlider", 1.0f);
  GameObject* windowObject = Spawn(e, "Windows", windows.BuildShared("windows"), windowMat, Vector3G(0, 0, 0));
  // The list follows the slot numbers: 0 for ordinary panes, 1 for dark ones. By day no pane uses
  // slot 1.
  windowObject->GetComponent<MeshRenderer>()->SetSharedMaterials({windowMat, Lit(Color(0.10f, 0.11f, 0.14f))});

  // Trees: a trunk and two cones, one mesh.
  MeshBuilder treeBuilder;
  // The trunk fills 0 to 2 m, the lower cone 1.7 to 4.7 and the upper one 3.4 to 5.8. The overlaps
  // hide the joins, and the 25 degree turn keeps the cones' facets from lining up.
  treeBuilder.Add(MeshBuilder::Cylinder(0.25f, 2.0f, 6), Vector3G(0, 1.0f, 0), QuaternionG::identity, Vector3G::one,
                  Color::Hex(0x7A5230));
  treeBuilder.Add(MeshBuilder::Cone(1.6f, 3.0f, 7), Vector3G(0, 3.2f, 0), QuaternionG::identity, Vector3G::one,
                  Color::Hex(0x3E8E41));
  treeBuilder.Add(MeshBuilder::Cone(1.2f, 2.4f, 7), Vector3G(0, 4.6f, 0), QuaternionG::Euler(0, 25, 0),
                  Vector3G::one, Color::Hex(0x4CA64C));
  auto tree = treeBuilder.BuildShared("tree");
  auto treeMat = Lit(Color::White());
  for (const Vector3G& g : gaps) {
    const float s = rng.Range(0.9f, 1.3f);
    Spawn(e, "Tree", tree, treeMat, g, Vector3G(s, s, s), rng.Range(0.0f, 360.0f));
  }
  for (int i = 0; i < 40; ++i) {
    const float z = rng.Range(-60.0f, 500.0f);
    const float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
    // Building walls end at most 28.5 m from the centre line, so these trees stand behind them.
    const float x = RoadX(z) + side * rng.Range(30.0f, 90.0f);
    const float s = rng.Range(0.8f, 1.6f);
    Spawn(e, "Tree", tree, treeMat, Vector3G(x, 0, z), Vector3G(s, s, s), rng.Range(0.0f, 360.0f));
  }

  // A few cars on the road.
  MeshBuilder carBuilder;
  // The body spans 0.3 to 1.0 in height and the cabin sits on it from 1.0 to 1.6. The body is
  // white because the paint comes from each car's own material.
  carBuilder.Add(MeshBuilder::Box(Vector3G(1.9f, 0.7f, 4.2f)), Vector3G(0, 0.65f, 0), QuaternionG::identity,
                 Vector3G::one, Color::White());
  carBuilder.Add(MeshBuilder::Box(Vector3G(1.6f, 0.6f, 2.2f)), Vector3G(0, 1.3f, -0.3f), QuaternionG::identity,
                 Vector3G::one, Color(0.85f, 0.9f, 1.0f));
  for (float wz : {-1.3f, 1.3f}) {
    for (float wx : {-0.95f, 0.95f}) {
      // Cylinders stand along y, so the turn about z lays the axle across the car. Centre height
      // equals radius, which puts the wheels on the ground.
      carBuilder.Add(MeshBuilder::Cylinder(0.38f, 0.3f, 10), Vector3G(wx, 0.38f, wz), QuaternionG::Euler(0, 0, 90),
                     Vector3G::one, Color(0.12f, 0.12f, 0.13f));
    }
  }
  auto car = carBuilder.BuildShared("car");
  const Color carColors[] = {Color::Hex(0xD62828), Color::Hex(0x1D7FD6), Color::Hex(0xF7B801), Color::Hex(0xFFFFFF)};
  for (int i = 0; i < 4; ++i) {
    const float z = 18.0f + i * 22.0f;
    // Cars on the +x side drive towards +z and the others are turned round to face -z.
    const float lane = i % 2 == 0 ? 2.4f : -2.4f;
    const float x = RoadX(z) + lane;
    const float yaw = lane > 0 ? 0.0f : 180.0f;
    GameObject* c = Spawn(e, "Car", car, Lit(carColors[i]), Vector3G(x, 0, z), Vector3G::one, yaw);
    if (night) {
      // As a child of the car it turns with it, so the same local offset, just ahead of the nose
      // at 2.1, serves both directions.
      GameObject* head = e.CreateObject("HeadLights", c);
      head->transform().SetLocalPosition(Vector3G(0, 0.9f, 2.3f));
      head->transform().SetLocalEulerAngles(Vector3G(8, 0, 0));
      Light* l = head->AddComponent<Light>();
      l->type = LightType::Spot;
      l->color = Color(1.0f, 0.95f, 0.8f);
      l->intensity = 2.5f;
      l->range = 28.0f;
      l->spotAngle = 60.0f;
    }
  }

  // Street lamps: pole, glowing head, and at night a pool of light.
  MeshBuilder poleBuilder;
  poleBuilder.Add(MeshBuilder::Cylinder(0.1f, 6.0f, 6), Vector3G(0, 3.0f, 0), QuaternionG::identity, Vector3G::one,
                  Color(0.3f, 0.32f, 0.35f));
  // The arm reaches along local +z to 1.3, and the yaw given to each lamp swings it over the road.
  poleBuilder.Add(MeshBuilder::Box(Vector3G(0.15f, 0.15f, 1.4f)), Vector3G(0, 6.0f, 0.6f), QuaternionG::identity,
                  Vector3G::one, Color(0.3f, 0.32f, 0.35f));
  auto pole = poleBuilder.BuildShared("lamp pole");
  auto poleMat = Lit(Color::White());
  auto bulbMat = std::make_shared<Material>("Unlit/Color", night ? Color(1.0f, 0.85f, 0.55f) : Color(0.9f, 0.9f, 0.85f));
  auto bulb = MeshLibrary::Get("sphere");
  for (int i = 0; i < 14; ++i) {
    const float z = 6.0f + i * 16.0f;
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float x = RoadX(z) + side * 6.2f;
    GameObject* p = Spawn(e, "Lamp", pole, poleMat, Vector3G(x, 0, z), Vector3G::one, side > 0 ? -90.0f : 90.0f);
    // Going through the lamp's transform applies its yaw, so the head ends up 5 m from the centre
    // line for a pole at 6.2 on either side.
    const Vector3G head = p->transform().TransformPoint(Vector3G(0, 5.85f, 1.2f));
    Spawn(e, "Bulb", bulb, bulbMat, head, Vector3G(0.45f, 0.3f, 0.45f));
    if (night) {
      GameObject* lo = e.CreateObject("LampLight");
      // Hung 0.6 below the bulb's centre, at height 5.25, so the 13 m range reaches the ground.
      lo->transform().SetPosition(head - Vector3G(0, 0.6f, 0));
      Light* l = lo->AddComponent<Light>();
      l->type = LightType::Point;
      l->color = Color(1.0f, 0.78f, 0.45f);
      l->intensity = 1.8f;
      l->range = 13.0f;
    }
  }

  // Chimney smoke on the tallest building near the view.
  if (options.particles) {
    GameObject* smoke = e.CreateObject("Smoke");
    // This is a fixed spot beside the road, not looked up from the buildings, so changing their
    // layout does not move it.
    smoke->transform().SetPosition(Vector3G(RoadX(60) - 16.0f, 14.0f, 60.0f));
    // Tips local +z to point straight up.
    smoke->transform().SetEulerAngles(Vector3G(-90, 0, 0));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->blend = BlendMode::Transparent;
    ps->startColor = night ? Color(0.3f, 0.3f, 0.35f, 0.5f) : Color(0.92f, 0.92f, 0.95f, 0.6f);
    ps->endColor = Color(1, 1, 1, 0);
    ps->startSpeed = 1.5f;
    ps->startSize = 1.4f;
    ps->endSize = 3.0f;
    ps->startLifetime = 4.0f;
    ps->emissionRate = 12.0f;
    ps->shapeAngle = 12.0f;
    // Runs the smoke ahead by 8 seconds, twice a particle's lifetime, so the first frame already
    // shows a full plume.
    ps->Simulate(4.0f);
    for (int k = 0; k < 40; ++k) ps->Simulate(0.1f);
  }

  // The camera: above the road, looking down it into the town.
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3G(RoadX(-14.0f) + 1.0f, 8.0f, -14.0f));
  cam->transform().LookAt(Vector3G(RoadX(70.0f), 2.0f, 70.0f));
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  // Far enough to take in the road's end at z = 618.
  camera->farClipPlane = 800.0f;
  return cam;
}

}  // namespace demo
