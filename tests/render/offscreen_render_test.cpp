// Real frames on an offscreen GL context: the demo town by day and by
// night, written to PNG and checked for being a picture (sky above, ground
// below, many colours), and screenshots taken on request.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>

#include <stb_image.h>

#include "engine/base/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/gl.h"
#include "engine/render/screen.h"
#include "gl_fixture.h"
#include "render/demo_scene.h"

namespace {

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Colours quantised to 32 levels a channel, counted over a sparse grid.
size_t DistinctColours(const GlFixture::Frame& f) {
  std::set<int> seen;
  for (int y = 0; y < f.height; y += 7) {
    for (int x = 0; x < f.width; x += 7) {
      const uint8_t* p = f.At(x, y);
      seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  }
  return seen.size();
}

bool FileIsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  in.read(head, 8);
  return in.gcount() == 8 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

using OffscreenRenderTest = GlFixture;

TEST_F(OffscreenRenderTest, DayTownIsAPictureWithSkyAboveGround) {
  demo::BuildDemoScene(engine(), {.night = false});
  Step(1.0 / 60);
  EXPECT_EQ(engine::Screen::width(), 1280);
  const std::string path = OutPath("render_day.png");
  ASSERT_TRUE(render().Screenshot(path));
  EXPECT_TRUE(FileIsPng(path));

  const Frame f = Read();
  ASSERT_EQ(f.width, 1280);
  ASSERT_EQ(f.height, 720);
  const auto sky = f.Mean(0, 0, f.width, 40);
  const auto ground = f.Mean(0, f.height - 40, f.width, f.height);
  EXPECT_GT(Difference(sky, ground), 60.0) << "sky and ground look alike";
  EXPECT_GT(sky[2], sky[0]) << "a day sky is blue";
  EXPECT_GT(DistinctColours(f), 40u);
  EXPECT_GT(render().stats().drawCalls, 100);
  EXPECT_GT(render().stats().renderersCulled, 0) << "buildings behind the camera should be culled";
}

TEST_F(OffscreenRenderTest, NightTownIsDarkWithLitLampsAndWindows) {
  demo::BuildDemoScene(engine(), {.night = true});
  Step(1.0 / 60);
  ASSERT_TRUE(render().Screenshot(OutPath("render_night.png")));
  const Frame f = Read();
  const auto sky = f.Mean(0, 0, f.width, 40);
  EXPECT_LT(sky[0] + sky[1] + sky[2], 150.0) << "the night sky is dark";
  EXPECT_GT(sky[2], sky[0]);
  // Lamps and windows: some pixels far brighter than the sky.
  int bright = 0;
  for (int y = 0; y < f.height; y += 3) {
    for (int x = 0; x < f.width; x += 3) {
      const uint8_t* p = f.At(x, y);
      if (p[0] > 200 && p[1] > 150) ++bright;
    }
  }
  EXPECT_GT(bright, 50);
  EXPECT_GT(render().stats().lightsInView, 4);
}

// The renderer warms its shaders up over frames with nothing 3D (a splash);
// the scene drawn after them is the picture it would have been without,
// whether drawn straight to the screen or into the smaller scene picture.
TEST_F(OffscreenRenderTest, WarmUpFramesLeaveTheNextSceneAsItWouldBe) {
  for (const engine::GraphicsQuality quality : {engine::GraphicsQuality::High, engine::GraphicsQuality::Medium}) {
    // A new engine each time, so a renderer that has drawn nothing yet.
    auto nightTown = [&](int emptyFramesFirst) {
      TearDown();
      SetUp();
      render().SetGraphicsQuality(quality);
      Steps(emptyFramesFirst, 1.0 / 60);
      // Smoke left out: its puffs follow the clock, which the empty frames moved on.
      demo::BuildDemoScene(engine(), {.night = true, .buildings = 40, .particles = false});
      Step(1.0 / 60);
      return Read();
    };
    const Frame cold = nightTown(0);
    const Frame warmed = nightTown(30);
    ASSERT_EQ(cold.rgba.size(), warmed.rgba.size());
    int differing = 0;
    for (size_t i = 0; i < cold.rgba.size(); ++i) {
      if (std::abs(static_cast<int>(cold.rgba[i]) - static_cast<int>(warmed.rgba[i])) > 2) ++differing;
    }
    EXPECT_EQ(differing, 0) << "quality " << static_cast<int>(quality);
  }
}

TEST_F(OffscreenRenderTest, RequestedScreenshotIsTheNextFrameWithOverlays) {
  demo::BuildDemoScene(engine(), {.buildings = 20, .particles = false});
  // An overlay paints the top-left corner magenta through a scissored clear.
  int calls = 0;
  int seenWidth = 0;
  render().AddOverlayDrawer([&](int w, int) {
    ++calls;
    seenWidth = w;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 720 - 50, 50, 50);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  const std::string path = OutPath("render_requested.png");
  std::remove(path.c_str());
  render().RequestScreenshot(path);
  EXPECT_TRUE(render().screenshotPending());
  Step(1.0 / 60);
  EXPECT_FALSE(render().screenshotPending());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenWidth, 1280);
  ASSERT_TRUE(FileIsPng(path));
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Top-left corner magenta, the middle not.
  EXPECT_EQ(png[(10 * w + 10) * 4 + 0], 255);
  EXPECT_EQ(png[(10 * w + 10) * 4 + 1], 0);
  EXPECT_EQ(png[(10 * w + 10) * 4 + 2], 255);
  EXPECT_NE(png[(360 * w + 640) * 4 + 1], 0);
  stbi_image_free(png);
  // Between frames the whole frame is drawn again for the read, overlays
  // included, so a read-back shows what the player saw.
  const Frame f = Read();
  EXPECT_EQ(f.At(10, 10)[0], 255);
  EXPECT_EQ(f.At(10, 10)[1], 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(OffscreenRenderTest, ScreenshotBeforeAnyFrameFails) {
  engine::LogCapture capture;
  EXPECT_FALSE(render().Screenshot(OutPath("never.png")));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no frame"));
}

}  // namespace

namespace {

// The city's ground is flat at y = 0 and its pavements are drawn 0.14 m
// above it, so a person on a pavement stands with its feet inside the slab:
// the soft shadow under it must still show on the slab's top.
TEST_F(OffscreenRenderTest, AShadowShowsOnAPavementItsCasterStandsIn) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Pavement"));
  auto unlit = [](const engine::Color& c) {
    auto m = std::make_shared<engine::Material>("Unlit/Color", c);
    m->fog = false;
    return m;
  };
  engine::GameObject* slab = engine().CreateObject("Pavement");
  slab->transform().SetPosition({0, 0.07f, 0});
  slab->transform().SetLocalScale({12, 0.14f, 12});
  auto* r = slab->AddComponent<engine::MeshRenderer>();
  r->SetMesh("box");
  r->SetSharedMaterial(unlit(engine::Color::White()));
  engine::GameObject* person = engine().CreateObject("Person");
  person->transform().SetPosition({0, 0.9f, 0});
  person->transform().SetLocalScale({0.5f, 1.8f, 0.5f});
  auto* body = person->AddComponent<engine::MeshRenderer>();
  body->SetMesh("box");
  body->SetSharedMaterial(unlit(engine::Color::Red()));
  person->AddComponent<engine::BlobShadow>();
  engine::GameObject* eye = engine().CreateObject("Eye");
  eye->transform().SetPosition({0, 8, 0});
  eye->transform().SetEulerAngles({90, 0, 0});
  eye->AddComponent<engine::Camera>()->fieldOfView = 60;

  Step(1.0 / 60);
  // Read from the screenshot: the picture as the player gets it.
  const std::string path = OutPath("render_pavement_shadow.png");
  ASSERT_TRUE(render().Screenshot(path));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 1280);
  // Looking straight down: the person's red top in the middle (25 px out),
  // the shadow's rim round it on the white slab (to 35 px), the bare slab
  // further out. Green tells the slab from the person.
  auto green = [&](int x, int y) { return static_cast<int>(pixels[(static_cast<size_t>(y) * w + x) * 3 + 1]); };
  const int rim = green(640 + 27, 360), bare = green(640 + 200, 360);
  stbi_image_free(pixels);
  EXPECT_GT(bare, 240);
  EXPECT_LT(rim, bare - 40) << "no shadow beside the person's feet";
}

// A renderer's far mesh stands in from its distance on (the distance to the
// nearest point of its bounds), for perspective cameras only: a map seen
// from straight above keeps the full mesh at any height.
TEST_F(OffscreenRenderTest, AFarMeshStandsInBeyondItsDistanceForPerspectiveCamerasOnly) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Detail"));
  auto full = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(Vector3G(4, 4, 4)));
  auto far = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(Vector3G(4, 4, 4)));
  far->indices.resize(6);  // two triangles: tells the meshes apart in the counts
  far->MarkChanged();
  engine::GameObject* thing = engine().CreateObject("Thing");
  auto* r = thing->AddComponent<engine::MeshRenderer>();
  r->SetMesh(full);
  r->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color", engine::Color::Red()));
  r->farMesh = far;
  r->farDistance = 50.0f;
  engine::GameObject* eye = engine().CreateObject("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->farClipPlane = 1000.0f;

  const struct {
    float z;  // of the thing's centre, in front of the eye; its near face is 2 m closer
    bool orthographic;
    size_t triangles;
  } cases[] = {
      {20.0f, false, 12}, {51.9f, false, 12}, {52.1f, false, 2}, {300.0f, false, 2}, {300.0f, true, 12},
  };
  for (const auto& c : cases) {
    thing->transform().SetPosition({0, 0, c.z});
    camera->orthographic = c.orthographic;
    camera->orthographicSize = 10.0f;
    Step(1.0 / 60);
    EXPECT_EQ(render().stats().triangles, static_cast<int>(c.triangles))
        << "at " << c.z << " m" << (c.orthographic ? ", orthographic" : "");
  }
  // Without a distance the far mesh is never used.
  r->farDistance = 0.0f;
  camera->orthographic = false;
  Step(1.0 / 60);
  EXPECT_EQ(render().stats().triangles, 12);
}

// A new scene under the day or the night look, lit by that look's sun (or
// moon) from high in the south-west.
void StartLitScene(engine::Engine& e, bool night, const char* name) {
  if (night) {
    engine::RenderSettings::ApplyNightLook();
  } else {
    engine::RenderSettings::ApplyDayLook();
  }
  e.scenes().SetActiveScene(e.scenes().CreateScene(name));
  engine::GameObject* sky = e.CreateObject("Sun or moon");
  sky->transform().SetEulerAngles({50, 30, 0});
  auto* light = sky->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = engine::RenderSettings::current().sunColor;
  light->intensity = engine::RenderSettings::current().sunIntensity;
}

// A lamp (a glowing part of a lit mesh) shows its colour brightly at night
// while the same box without glow sinks into the dark; by day the two look
// the same.
TEST_F(OffscreenRenderTest, GlowingLampsStandOutAtNight) {
  for (const bool night : {false, true}) {
    TearDown();
    SetUp();
    StartLitScene(engine(), night, "Lamps");
    engine::RenderSettings::current().fog = false;
    const engine::Color red(0.85f, 0.06f, 0.05f);
    for (const bool glow : {false, true}) {
      engine::Mesh box = engine::MeshBuilder::Box();
      if (glow) box.glow.assign(box.vertexCount(), 1.0f);
      engine::MeshBuilder b;
      b.Add(box, Vector3G(0, 0, 0), QuaternionG::identity, Vector3G::one, red);
      engine::GameObject* o = engine().CreateObject(glow ? "Lamp" : "Plain");
      o->transform().SetPosition({glow ? 1.0f : -1.0f, 0, 0});
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->SetMesh(b.BuildShared());
      r->SetSharedMaterial(std::make_shared<engine::Material>("Standard", engine::Color::White()));
    }
    engine::GameObject* eye = engine().CreateObject("Eye");
    eye->transform().SetPosition({0, 0, -6});
    eye->AddComponent<engine::Camera>()->fieldOfView = 40;
    Step(1.0 / 60);
    ASSERT_TRUE(render().Screenshot(OutPath(night ? "render_lamps_night.png" : "render_lamps_day.png")));
    const Frame f = Read();
    const auto plain = f.Mean(640 - 160, 350, 640 - 120, 370), lamp = f.Mean(640 + 120, 350, 640 + 160, 370);
    if (night) {
      EXPECT_GT(lamp[0], 240) << "the lamp glows red";
      EXPECT_LT(lamp[1], 60);
      EXPECT_LT(plain[0], lamp[0] * 0.5) << "the plain box is dark";
    } else {
      EXPECT_LT(std::abs(lamp[0] - plain[0]), 3) << "by day the lamp looks like paint";
    }
  }
}

using CameraTargetsTest = GlFixture;

TEST_F(CameraTargetsTest, MinimapDrawsIntoItsTextureAndCamerasStackByDepth) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Targets"));
  auto* ground = engine().CreateObject("Ground");
  ground->transform().SetLocalScale({10, 1, 10});
  auto* r = ground->AddComponent<engine::MeshRenderer>();
  r->SetMesh("plane");
  auto green = std::make_shared<engine::Material>("Unlit/Color", engine::Color::Green());
  green->fog = false;
  r->SetSharedMaterial(green);

  auto* mapObject = engine().CreateObject("Minimap");
  mapObject->transform().SetPosition({0, 50, 0});
  mapObject->transform().SetEulerAngles({90, 0, 0});
  auto* map = mapObject->AddComponent<engine::Camera>();
  map->orthographic = true;
  map->orthographicSize = 10;
  map->clearFlags = engine::CameraClearFlags::SolidColor;
  map->backgroundColor = engine::Color::Red();
  map->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
  map->depth = -5;

  auto* mainObject = engine().CreateObject("Main");
  mainObject->transform().SetPosition({0, 100, -10});  // looking away from the ground
  auto* main = mainObject->AddComponent<engine::Camera>();
  main->clearFlags = engine::CameraClearFlags::SolidColor;
  main->backgroundColor = engine::Color(0.2f, 0.2f, 0.2f);
  auto* overlayObject = engine().CreateObject("Overlay");
  auto* overlay = overlayObject->AddComponent<engine::Camera>();
  overlay->depth = 1;
  overlay->SetRect({0.5f, 0, 0.5f, 1});
  overlay->clearFlags = engine::CameraClearFlags::SolidColor;
  overlay->backgroundColor = engine::Color::Blue();
  overlay->cullingMask = 0;

  Step(1.0 / 60);
  EXPECT_EQ(render().stats().cameras, 3);
  const uint32_t id = map->targetTexture->textureId();
  ASSERT_NE(id, 0u);
  // The minimap texture: the green ground fills its middle.
  ASSERT_TRUE(map->targetTexture->BindForDrawing());
  uint8_t centre[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 255);
  // The screen: grey on the left, the higher camera's blue on the right.
  const Frame f = Read();
  EXPECT_EQ(f.At(100, 360)[2], f.At(100, 360)[0]);
  EXPECT_EQ(f.At(1000, 360)[2], 255);
  EXPECT_EQ(f.At(1000, 360)[0], 0);
}

// A map camera that asks for the day look draws the city the same by night
// as by day, whatever the scene's moon and fog; a plain camera at night
// shows it dark.
TEST_F(CameraTargetsTest, ADayLookMapReadsTheSameAtNight) {
  auto centreOf = [](engine::Camera* c) {
    EXPECT_TRUE(c->targetTexture->BindForDrawing());
    uint8_t px[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  std::array<int, 3> dayLookByDay{}, dayLookAtNight{}, plainAtNight{};
  for (const bool night : {false, true}) {
    TearDown();
    SetUp();
    StartLitScene(engine(), night, "Map");
    auto* ground = engine().CreateObject("Ground");
    ground->transform().SetLocalScale({10, 1, 10});
    auto* r = ground->AddComponent<engine::MeshRenderer>();
    r->SetMesh("plane");
    r->SetSharedMaterial(std::make_shared<engine::Material>("Standard", engine::Color(0.6f, 0.6f, 0.6f)));
    engine::Camera* maps[2] = {};
    for (const bool dayLook : {false, true}) {
      auto* o = engine().CreateObject(dayLook ? "Day-look map" : "Plain map");
      o->transform().SetPosition({0, 50, 0});
      o->transform().SetEulerAngles({90, 0, 0});
      auto* map = o->AddComponent<engine::Camera>();
      map->orthographic = true;
      map->orthographicSize = 10;
      map->clearFlags = engine::CameraClearFlags::SolidColor;
      map->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
      map->dayLook = dayLook;
      maps[dayLook ? 1 : 0] = map;
    }
    Step(1.0 / 60);
    if (night) {
      dayLookAtNight = centreOf(maps[1]);
      plainAtNight = centreOf(maps[0]);
    } else {
      dayLookByDay = centreOf(maps[1]);
    }
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(dayLookAtNight[k], dayLookByDay[k], 2) << "channel " << k;
    EXPECT_LT(plainAtNight[k] * 2, dayLookAtNight[k]) << "channel " << k << ": the plain camera sees the night";
  }
}

}  // namespace
