// Headless: a scene file with every render component loads, runs frames
// under the null renderer, and every component answers as it would with GL.
// Also world bounds of renderers, and load errors that name the field.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/core/json_file.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "test_support/engine_fixture.h"

namespace {

// One object for each kind of component, with values spelled in different ways so one load covers
// them all: colours as hex strings and as arrays, the mesh as "box" and "Box", and a material
// inline and by name. "Crate 2" gets its material only through the name "Crate Paint" that "Crate"
// gives its inline one.
const char* const kScene = R"({
  "format": "scene", "version": 1,
  "objects": [
    {"name": "World", "components": [{"type": "Environment", "preset": "Night", "skyRotation": 30}]},
    {"name": "Sun", "rotation": [50, -30, 0],
     "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF0D0", "intensity": 1.2}]},
    {"name": "Lamp", "position": [0, 5, 0],
     "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.8, 0.5], "range": 12}]},
    {"name": "Crate", "position": [2, 0.5, 0], "scale": [2, 1, 1],
     "components": [{"type": "MeshRenderer", "mesh": "box",
                     "material": {"name": "Crate Paint", "shader": "Standard", "color": "#C04030",
                                  "floats": {"_EmissionSlider": 0.5}, "emission": [1, 1, 0]}}]},
    {"name": "Crate 2", "position": [-2, 0.5, 0],
     "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Crate Paint", "sortingOrder": 3}]},
    {"name": "Sign", "components": [{"type": "MeshRenderer", "mesh": "quad",
                     "materials": [{"shader": "Unlit/Texture", "texture": "builtin:checker",
                                    "textureOffset": [0, 0.5], "textureScale": [2, 2], "blend": "Transparent"}]}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
     "components": [{"type": "Camera", "fieldOfView": 70, "depth": 1, "clearFlags": "SolidColor",
                     "backgroundColor": [0.1, 0.2, 0.3], "cullingMask": 255}]},
    {"name": "Minimap", "position": [0, 80, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 40, "rect": [0.75, 0.7, 0.25, 0.3],
                     "targetTexture": {"width": 128, "height": 96, "name": "TestMinimap"}}]},
    {"name": "Fire", "position": [0, 1, 5],
     "components": [{"type": "ParticleSystem", "duration": 2, "loop": false, "startSpeed": 3, "startSize": 0.5,
                     "startColor": [1, 0.5, 0.1, 1], "emissionRate": 20, "gravityModifier": -0.2,
                     "blend": "Additive", "simulationSpace": "Local"}]}
  ]
})";

// Adds a null render service to the engine, so frames run and are counted without a GL context.
// The component registry and RenderSettings are reached through static calls and are not part of
// the fixture, which is why SetUp and TearDown handle them explicitly.
class NullRenderTest : public EngineFixture {
protected:
  void SetUp() override {
    // Registration comes before any scene is parsed, since the loader has to turn type names such
    // as "MeshRenderer" into components.
    engine::RegisterRenderComponents();
    engine::RenderSettings::Reset();
    EngineFixture::SetUp();
    auto service = std::make_unique<engine::NullRenderService>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    render_ = service.get();
    engine().AddService(std::move(service));
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Reset again once the engine is down, so the sun and night look of one test cannot show up in
    // the next.
    engine::RenderSettings::Reset();
  }
  // Only malformed JSON fails here. Bad names or fields inside components go to the log, so a test
  // that cares about them must hold a LogCapture before it calls this.
  engine::Scene* Load(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "render.json", error);
    EXPECT_TRUE(doc) << error;
    return engine().scenes().LoadFromJson(*doc, "render.json", engine::LoadMode::Single);
  }
  // Borrowed: the engine owns the service, so this is not to be used after TearDown.
  engine::RenderService* render_ = nullptr;
};

TEST_F(NullRenderTest, SceneWithEveryRenderComponentRunsHeadless) {
  // Created before the load, so that errors logged while parsing components are counted too.
  engine::LogCapture capture;
  ASSERT_NE(Load(kScene), nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << (capture.lines().empty() ? "" : capture.lines()[0].text);
  EXPECT_EQ(engine().GetService<engine::RenderService>(), render_) << "found through the base type";
  // Thirty frames of 1/30 s make one second of game time, which the particle checks further down
  // depend on.
  Steps(30, 1.0 / 30);
  EXPECT_EQ(render_->stats().frames, 30u);
  EXPECT_FALSE(render_->drawing());

  // Materials: the named inline one is shared by the second crate.
  auto* crate = engine().Find("Crate")->GetComponent<engine::MeshRenderer>();
  auto* crate2 = engine().Find("Crate 2")->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(crate->sharedMaterial());
  // Comparing shared pointers compares addresses, so this proves one shared instance and not two
  // materials with equal values.
  EXPECT_EQ(crate->sharedMaterial(), crate2->sharedMaterial());
  EXPECT_EQ(crate->sharedMaterial(), engine::MaterialLibrary::Get("Crate Paint"));
  EXPECT_EQ(crate->sharedMaterial()->color, engine::Color::Hex(0xC04030));
  // The emission colour is scaled by the _EmissionSlider float: (1, 1, 0) times 0.5 gives (0.5,
  // 0.5, 0), with alpha staying at 1.
  EXPECT_EQ(crate->sharedMaterial()->effectiveEmission(), engine::Color(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(crate->mesh(), engine::MeshLibrary::Get("box"));
  EXPECT_EQ(crate2->sortingOrder, 3);
  auto* sign = engine().Find("Sign")->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(sign->materialCount(), 1);
  EXPECT_TRUE(sign->sharedMaterial()->unlit());
  EXPECT_EQ(sign->sharedMaterial()->blend, engine::BlendMode::Transparent);
  EXPECT_EQ(sign->sharedMaterial()->mainTextureOffset, engine::Vector2(0, 0.5f));
  EXPECT_TRUE(sign->sharedMaterial()->mainTexture);

  // Cameras and lights.
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->fieldOfView, 70);
  EXPECT_EQ(main->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(main->cullingMask, 255u);
  auto* minimap = engine().Find("Minimap")->GetComponent<engine::Camera>();
  ASSERT_TRUE(minimap->targetTexture);
  EXPECT_EQ(minimap->targetTexture, engine::RenderTexture::Find("TestMinimap"));
  EXPECT_EQ(minimap->targetTexture->textureId(), 0u) << "no GL, no texture";
  EXPECT_EQ(minimap->pixelWidth(), 32);  // a quarter of the 128-pixel texture
  EXPECT_TRUE(minimap->orthographic);
  auto* lamp = engine().Find("Lamp")->GetComponent<engine::Light>();
  EXPECT_EQ(lamp->type, engine::LightType::Point);
  EXPECT_EQ(lamp->range, 12);
  auto* sun = engine().Find("Sun")->GetComponent<engine::Light>();
  // The scene has two lights, and the directional one must be picked as the sun, not the point
  // light "Lamp".
  EXPECT_EQ(engine::RenderSettings::sun(), sun);

  // The environment applied the night look, and recoloured the sun.
  const auto& env = engine::RenderSettings::current();
  EXPECT_GT(env.starIntensity, 0);
  // The rotation comes from the scene file and must survive the preset being applied.
  EXPECT_EQ(env.skyRotation, 30);
  // The file gives the sun #FFF0D0, so a match with the look's colour shows that the preset wins
  // over the light's own field.
  EXPECT_EQ(sun->color, engine::RenderSettings::NightLook().sunColor);

  // Particles ran on game time: the 2 s one-shot has emitted and is still going.
  auto* fire = engine().Find("Fire")->GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(fire->isPlaying());
  // At 20 particles a second, one second gives about 20, so a bound of 10 leaves room for those
  // that have already died.
  EXPECT_GT(fire->particleCount(), 10);
  // Four more seconds bring the total to five. Emission ends at two, and the system counts as
  // playing until its last particle is gone, so the extra time lets them die out.
  Steps(120, 1.0 / 30);
  EXPECT_FALSE(fire->isPlaying());

  // Screenshots cannot be taken, and say so.
  capture.Clear();
  // The immediate call reports failure through its result, while the request below can only do so
  // through the log when the frame runs.
  EXPECT_FALSE(render_->Screenshot(std::string(TEST_BINARY_DIR) + "/null.png"));
  render_->RequestScreenshot(std::string(TEST_BINARY_DIR) + "/null.png");
  Step(1.0 / 30);
  // A request that fails is still used up, so it is not tried again on each later frame.
  EXPECT_FALSE(render_->screenshotPending());
  // One warning from the direct call and one from the request. The count is exact because the
  // capture was cleared just before.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

// Faults are spread over separate objects, and "A" has two in one component, so the first error
// must not stop the loader from reporting the rest.
TEST_F(NullRenderTest, BadRenderFieldsAreReportedWithTheirField) {
  engine::LogCapture capture;
  Load(R"({"format": "scene", "version": 1, "objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "teapot", "material": "Nope"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}}]},
    {"name": "C", "components": [{"type": "Light", "lightType": "Laser"}]},
    {"name": "D", "components": [{"type": "Camera", "targetTexture": {"width": 0, "height": 5}}]}
  ]})");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown mesh \"teapot\""));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown material \"Nope\""));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown material field 'colour'"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Laser\""));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "render texture size"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "mesh"));
  // The objects still exist and run.
  ASSERT_NE(engine().Find("A"), nullptr);
  // A frame must also get through the components whose mesh, material or target could not be
  // resolved.
  Step(1.0 / 30);
}

// Adds no render service of its own: bounds are worked out from the mesh and the transform chain,
// so no frame has to run.
class RendererBoundsTest : public EngineFixture {};

TEST_F(RendererBoundsTest, WorldBoundsFollowScaleRotationAndParents) {
  auto* parent = engine().CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto* o = engine().CreateObject("Box", parent);
  o->transform().SetLocalPosition({1, 0, 0});
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetMesh("box");
  BoundsG b = r->bounds();
  // The parent's scale applies to the child's offset as well as its size: 10 + 2 * 1 = 12 for the
  // centre, and 2 * 1 = 2 for the unit box.
  EXPECT_NEAR(b.center().x, 12, 1e-4);
  EXPECT_NEAR(b.size().x, 2, 1e-4);
  EXPECT_NEAR(b.size().y, 2, 1e-4);
  // Turned 45 degrees about y, a unit box's footprint grows to sqrt(2).
  o->transform().SetLocalEulerAngles({0, 45, 0});
  o->transform().SetLocalScale({1, 3, 1});
  b = r->bounds();
  // The box is 2 wide after the parent's scale, and its turned extent is 2 * (cos 45 + sin 45),
  // about 2.83. Turning about y leaves the height alone: 1 * 3 * 2 = 6.
  EXPECT_NEAR(b.size().x, 2 * std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(b.size().z, 2 * std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(b.size().y, 6, 1e-4);
  // Without a mesh: a point at the object's position.
  r->SetMesh(std::shared_ptr<engine::Mesh>());
  b = r->bounds();
  EXPECT_EQ(b.size(), Vector3G(0, 0, 0));
  EXPECT_NEAR(b.center().x, 12, 1e-4);
  // Setting a mesh by name reports an unknown name through its result.
  EXPECT_FALSE(r->SetMesh("no such mesh"));
}

TEST_F(RendererBoundsTest, RenderersCanBeFoundAndSwitchedThroughTheBaseType) {
  auto* root = engine().CreateObject("Car");
  for (const char* n : {"Body", "Wheel"}) {
    engine().CreateObject(n, root)->AddComponent<engine::MeshRenderer>()->SetMesh("box");
  }
  std::vector<engine::Renderer*> renderers;
  // The query names the base class, yet it has to find the MeshRenderer components on both
  // children.
  root->GetComponentsInChildren<engine::Renderer>(renderers);
  ASSERT_EQ(renderers.size(), 2u);
  // Later counts are compared with this baseline, so renderers from elsewhere would not upset
  // them.
  const size_t live = engine::MeshRenderer::All().size();
  for (auto* r : renderers) r->SetEnabled(false);
  EXPECT_EQ(engine::MeshRenderer::All().size(), live - 2) << "disabled renderers leave the draw list";
  for (auto* r : renderers) r->SetEnabled(true);
  EXPECT_EQ(engine::MeshRenderer::All().size(), live);
  engine().Destroy(root);
  // No frame runs after Destroy, so the renderers must leave the list at once and not at the end
  // of a frame.
  EXPECT_EQ(engine::MeshRenderer::All().size(), live - 2);
}

}  // namespace
