// The minimap on a real GL context: the camera draws the ground, what lies
// ahead at the top of its texture (heading up) or where it lies (north up),
// leaves effects out and marks the player; the view shows that texture in
// its corner of the screen and nothing at scale 0. Also the picture of the
// map over the town with the on-foot controls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/layers.h"
#include "engine/input/input_service.h"
#include "engine/minimap/minimap_atlas.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/minimap/minimap_view.h"
#include "engine/minimap/register_minimap_components.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/touch/controls_layout.h"
#include "engine/touch/touch_button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "minimap/town_scene.h"
#include "render/gl_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;

class MinimapRenderTest : public GlFixture {
protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    engine::RegisterMinimapComponents();
    engine::RegisterTouchComponents();
    GlFixture::SetUp();
    if (IsSkipped()) return;
    auto ui = std::make_unique<engine::UiSystem>(&engine());
    ui_ = ui.get();
    ui_->SetScreenSize(Width(), Height());
    engine().AddService(std::move(ui));
    engine::InputServiceConfig input;
    input.useSdl = false;  // touches come injected
    engine().AddService(std::make_unique<engine::InputService>(input));
  }

  // A green 20 m ground plane, unlit and without fog.
  engine::MeshRenderer* Ground() {
    GameObject* ground = engine().CreateObject("Ground");
    ground->transform().SetLocalScale({20, 1, 20});
    auto* r = ground->AddComponent<engine::MeshRenderer>();
    r->SetMesh("plane");
    auto green = std::make_shared<engine::Material>("Unlit/Color", Color::Green());
    green->fog = false;
    r->SetSharedMaterial(green);
    return r;
  }
  GameObject* Block(const char* name, const Vector3G& at, const Color& c, int layer = 0) {
    GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({6, 1, 6});
    o->SetLayer(layer);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh("box");
    auto m = std::make_shared<engine::Material>("Unlit/Color", c);
    m->fog = false;
    r->SetSharedMaterial(m);
    return o;
  }

  // The map texture's pixels, rows bottom-up as GL keeps them.
  struct Pixels {
    std::vector<uint8_t> rgba;
    int size = 0;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * size + x) * 4]; }
  };
  Pixels ReadMap(engine::MinimapCamera* map) {
    Pixels p;
    p.size = map->texture()->width();
    p.rgba.resize(static_cast<size_t>(p.size) * p.size * 4);
    EXPECT_TRUE(map->texture()->BindForDrawing());
    glReadPixels(0, 0, p.size, p.size, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p;
  }
  static bool IsRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
  static bool IsGreen(const uint8_t* p) { return p[1] > 150 && p[0] < 80 && p[2] < 80; }
  static bool IsMarker(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 80; }

  engine::UiSystem* ui_ = nullptr;
};

TEST_F(MinimapRenderTest, MapTextureShowsWhatIsAheadAndThePlayerButNoEffects) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Map"));
  Ground();
  Block("Ahead", {15, 0.5f, 0}, Color::Red());
  Block("Smoke", {-15, 0.5f, 0}, Color::Blue(), engine::Layers::NameToLayer("TransparentFX"));
  GameObject* mainObject = engine().CreateObject("Main Camera");
  mainObject->SetTag("MainCamera");
  mainObject->transform().SetPosition({-20, 10, 0});
  mainObject->transform().LookAt({0, 0, 0});
  engine::MinimapCamera::ExcludeMarkerLayer(*mainObject->AddComponent<engine::Camera>());

  GameObject* player = engine().CreateObject("Player");
  player->transform().SetEulerAngles({0, 90, 0});  // facing +x, towards the red block
  auto* map = engine().CreateObject("MinimapCamera", player)->AddComponent<engine::MinimapCamera>();
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  GameObject* viewObject = engine::ui::MakeRect(canvas, "Minimap", {1, 1}, {220, 220}, {-24, -24});
  auto* view = viewObject->AddComponent<engine::MinimapView>();
  view->Show(map);
  Step(1.0 / 60);
  Step(1.0 / 60);

  const unsigned id = map->textureId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(viewObject->GetComponent<engine::Image>()->externalTexture(), id);
  // 15 m at 35 m per half-height of a 256-pixel map: 55 pixels from the centre.
  const int c = 128, ahead = 128 + 55;
  Pixels p = ReadMap(map);
  EXPECT_TRUE(IsMarker(p.At(c, c))) << "the player's arrow in the middle";
  EXPECT_TRUE(IsRed(p.At(c, ahead))) << "what is ahead is at the top";
  EXPECT_TRUE(IsGreen(p.At(c, 256 - ahead))) << "the effect behind is left out";
  EXPECT_TRUE(IsGreen(p.At(ahead, c)));

  map->rotateWithTarget = false;
  Step(1.0 / 60);
  p = ReadMap(map);
  EXPECT_TRUE(IsRed(p.At(ahead, c))) << "north up: the block to the east is on the right";
  EXPECT_TRUE(IsGreen(p.At(c, ahead)));

  // On screen: the view's middle shows the map's marker; at scale 0 the 3D
  // view is there instead.
  ui_->LayoutNow();
  const engine::Vector2 middle = ui_->ScreenPointOf(viewObject);
  const int mx = static_cast<int>(middle.x), my = static_cast<int>(middle.y);
  Frame shown = Read();
  EXPECT_TRUE(IsMarker(shown.At(mx, my)));
  const engine::Vector2 rim = ui_->ScreenPointOf(viewObject, {0.5f, 0.995f});
  const uint8_t* border = shown.At(static_cast<int>(rim.x), static_cast<int>(rim.y));
  EXPECT_GT(border[0] + border[1] + border[2], 600) << "a light border round the map";
  viewObject->transform().SetLocalScale({0, 0, 0});
  Step(1.0 / 60);
  Step(1.0 / 60);
  Frame hidden = Read();
  EXPECT_FALSE(IsMarker(hidden.At(mx, my)));
  EXPECT_FALSE(map->camera()->enabled()) << "a hidden map costs no pass";
}

// The static city comes from the cached picture: the map camera draws only
// that picture and what moves, and both show where they are.
TEST_F(MinimapRenderTest, StaticGeometryComesFromTheCachedPictureAndMovingThingsStayLive) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Atlas"));
  engine::MeshRenderer* r = Ground();
  r->staticGeometry = true;
  GameObject* city = Block("City block", {15, 0.5f, 0}, Color::Red());
  city->GetComponent<engine::MeshRenderer>()->staticGeometry = true;
  GameObject* car = Block("Car", {0, 0.5f, 15}, Color::Blue());

  GameObject* player = engine().CreateObject("Player");
  auto* map = engine().CreateObject("MinimapCamera", player)->AddComponent<engine::MinimapCamera>();
  map->rotateWithTarget = false;
  map->showMarker = false;
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  GameObject* viewObject = engine::ui::MakeRect(canvas, "Minimap", {1, 1}, {220, 220}, {-24, -24});
  viewObject->AddComponent<engine::MinimapView>()->Show(map);
  Step(1.0 / 60);
  Step(1.0 / 60);

  auto* atlas = engine().FindObjectOfType<engine::MinimapAtlas>(true);
  ASSERT_NE(atlas, nullptr);
  EXPECT_FALSE(atlas->eye()->enabled()) << "the picture is drawn once";
  EXPECT_EQ(map->camera()->geometry, engine::CameraGeometry::MovingOnly);
  // 15 m at 35 m per half-height of a 256-pixel map: 55 pixels from the centre.
  const int c = 128, off = 55;
  Pixels p = ReadMap(map);
  EXPECT_TRUE(IsRed(p.At(c + off, c))) << "the static block, from the picture";
  EXPECT_TRUE(IsGreen(p.At(c - off, c))) << "the static ground, from the picture";
  EXPECT_GT(p.At(c, c + off)[2], 200) << "the car, drawn live";

  // The car drives off to the west: the map shows it there, not where it was.
  car->transform().SetPosition({-15, 0.5f, 0});
  Step(1.0 / 60);
  p = ReadMap(map);
  EXPECT_TRUE(IsGreen(p.At(c, c + off)));
  EXPECT_GT(p.At(c - off, c)[2], 200);

  // A static renderer added later (the city rebuilt) makes a new picture.
  Block("New block", {0, 0.5f, -15}, Color::Red())->GetComponent<engine::MeshRenderer>()->staticGeometry = true;
  Step(1.0 / 60);
  Step(1.0 / 60);
  p = ReadMap(map);
  EXPECT_TRUE(IsRed(p.At(c, c - off)));
  std::vector<engine::MinimapAtlas*> atlases;
  engine().FindObjectsOfType(atlases, true);
  EXPECT_EQ(atlases.size(), 1u) << "the old picture is gone";
}

// A tool that plays frames without drawing them (to reach one picture fast)
// still gets the city on the map: the picture is made by the first frame
// that is really drawn, not lost with the skipped ones.
TEST_F(MinimapRenderTest, TheCachedPictureWaitsForAFrameThatIsDrawn) {
  engine().scenes().SetActiveScene(engine().scenes().CreateScene("Atlas, frames skipped"));
  GameObject* city = Block("City block", {15, 0.5f, 0}, Color::Red());
  city->GetComponent<engine::MeshRenderer>()->staticGeometry = true;
  GameObject* player = engine().CreateObject("Player");
  auto* map = engine().CreateObject("MinimapCamera", player)->AddComponent<engine::MinimapCamera>();
  map->rotateWithTarget = false;
  map->showMarker = false;
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  engine::ui::MakeRect(canvas, "Minimap", {1, 1}, {220, 220}, {-24, -24})->AddComponent<engine::MinimapView>()->Show(map);
  render().SetDrawFrames(false);
  for (int i = 0; i < 5; ++i) Step(1.0 / 60);
  auto* atlas = engine().FindObjectOfType<engine::MinimapAtlas>(true);
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(atlas->eye()->enabled()) << "no frame drawn yet, the picture is still to be made";
  render().SetDrawFrames(true);
  Step(1.0 / 60);
  Step(1.0 / 60);
  EXPECT_FALSE(atlas->eye()->enabled());
  const int c = 128, off = 55;
  EXPECT_TRUE(IsRed(ReadMap(map).At(c + off, c))) << "the static block, from the picture";
}

// The picture: the round map in the top-right corner over the town, the
// stick (held, knob off-centre) and the look pad of the on-foot controls.
TEST_F(MinimapRenderTest, TownScreenshotWithMapAndControls) {
  town::TownScene town = town::BuildTown(engine());
  auto* map = engine().CreateObject("MinimapCamera", town.truck)->AddComponent<engine::MinimapCamera>();
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  GameObject* viewObject = engine::ui::MakeRect(canvas, "Minimap", {1, 1}, {230, 230}, {-28, -28});
  viewObject->AddComponent<engine::MinimapView>()->Show(map);
  GameObject* controls = engine::ControlsLayout::Build(engine::ControlsRole::OnFoot, canvas);
  Step(1.0 / 60);
  ui_->LayoutNow();
  const engine::Vector2 stick = ui_->ScreenPointOf(controls->Find("Joystick"));
  ui_->InjectPointer(0, stick, engine::UiPointerPhase::Down);
  Step(1.0 / 60);
  ui_->InjectPointer(0, {stick.x + 60, stick.y - 45}, engine::UiPointerPhase::Move);
  Step(1.0 / 60);
  Step(1.0 / 60);
  const std::string path = OutPath("minimap_town.png");
  ASSERT_TRUE(render().Screenshot(path));
  if (const char* dir = std::getenv("GAME_SHOTS_DIR")) render().Screenshot(std::string(dir) + "/minimap_town.png");

  // The map's corner is the map (its marker in the middle), not the sky.
  const Frame f = Read();
  const engine::Vector2 middle = ui_->ScreenPointOf(viewObject);
  EXPECT_TRUE(IsMarker(f.At(static_cast<int>(middle.x), static_cast<int>(middle.y))));
}

}  // namespace
