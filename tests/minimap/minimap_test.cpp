// The minimap without GL: the camera follows its player from above (heading
// up or north up) with the marker on the map layer, the view shows the
// camera the game registered, cameras draw only while shown, a view at
// scale 0 stops no touches, and nothing fails without a texture.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/layers.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/minimap/minimap_view.h"
#include "engine/minimap/register_minimap_components.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Compares axis by axis, so a failure names the axis that is off, though the reported line is the
// one in here, not the caller's. The tolerance leaves room for rounding in the rotations.
void ExpectNear(const Vector3G& a, const Vector3G& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class MinimapTest : public UiFixture {
protected:
  // The component types are registered before the base SetUp, and the calls on engine() come after
  // it. The null render service gives cameras something to run against without GL; textures then
  // have a size but the id 0.
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine::RegisterMinimapComponents();
    UiFixture::SetUp();
    engine().AddService(std::make_unique<engine::NullRenderService>());
    engine().scenes().SetActiveScene(engine().scenes().CreateScene("Map"));
  }
  // A player with its map camera as a child, as player objects carry it.
  engine::MinimapCamera* MakePlayer(const char* name, Vector3G at, float yaw) {
    // The result is the map camera, not the player: tests reach the player through followed() or
    // the camera object's parent(). No target is set, so the camera follows this parent.
    engine::GameObject* p = engine().CreateObject(name);
    p->transform().SetPosition(at);
    p->transform().SetEulerAngles({0, yaw, 0});
    return engine().CreateObject("MinimapCamera", p)->AddComponent<engine::MinimapCamera>();
  }
  engine::MinimapView* MakeView(engine::GameObject* canvas) {
    // Anchored to the canvas's top-right corner and moved 24 units inwards. The 220-unit side is
    // what the roundness check below counts on. The view shows no camera until a test calls
    // Show().
    engine::GameObject* o = engine::ui::MakeRect(canvas, "Minimap", {1, 1}, {220, 220}, {-24, -24});
    return o->AddComponent<engine::MinimapView>();
  }
};

TEST_F(MinimapTest, CameraFollowsFromAboveWithHeadingOrNorthUpAndMarksThePlayer) {
  engine::MinimapCamera* map = MakePlayer("Truck", {10, 2, 5}, 90);  // facing +x
  // This test has no view, and a map camera that nobody shows is switched off, so it is told to
  // draw regardless.
  map->renderUnseen = true;
  GameObject* player = map->followed();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name(), "Truck");
  Frame();
  engine::Camera* cam = map->camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, map->orthographicSize);
  ASSERT_TRUE(cam->targetTexture);
  EXPECT_EQ(cam->targetTexture, map->texture());
  EXPECT_EQ(cam->targetTexture->width(), 256);
  EXPECT_EQ(map->textureId(), 0u) << "no GL, no texture";
  const Transform& eye = cam->transform();
  // The height counts from the player's own y, not from the world's zero: a player at y 2 has the
  // camera at 2 + height.
  ExpectNear(eye.position(), {10, 2 + map->height, 5});
  ExpectNear(eye.forward(), {0, -1, 0});
  // Looking straight down, the camera's up vector is what lands at the top of the map. Yaw 90
  // turns the player's forward from +z to +x, so up has to be +x.
  ExpectNear(eye.up(), {1, 0, 0});  // heading up

  // The marker: on the map layer, just under the camera, facing the heading.
  const int layer = engine::Layers::NameToLayer("Minimap");
  // An ASSERT, because the layer is used as a shift count further down and a negative shift is
  // undefined.
  ASSERT_GE(layer, 0) << "data/build.json names the layer";
  EXPECT_EQ(engine::MinimapCamera::MarkerLayer(), layer);
  GameObject* marker = map->marker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->layer(), layer);
  // The marker has to sit in a band: more than half the camera height above the player, yet
  // further below the eye than the near clip plane, which would otherwise cut it away.
  EXPECT_GT(marker->transform().position().y, player->transform().position().y + map->height * 0.5f);
  EXPECT_LT(marker->transform().position().y, eye.position().y - cam->nearClipPlane);
  ExpectNear(marker->transform().forward(), {1, 0, 0});
  // The map shows its own marker but not effects or widgets.
  EXPECT_NE(cam->cullingMask & (1u << layer), 0u);
  EXPECT_EQ(cam->cullingMask & (1u << engine::Layers::NameToLayer("TransparentFX")), 0u);
  EXPECT_EQ(cam->cullingMask & (1u << engine::Layers::NameToLayer("UI")), 0u);
  // Bit 0 is layer 0, where objects are unless told otherwise, so the mask still lets the ordinary
  // world through.
  EXPECT_NE(cam->cullingMask & 1u, 0u);

  // The player drives on, turns and climbs a slope: the map stays level above it.
  player->transform().SetPosition({40, 6, -20});
  // Pitch -15 and roll 5 must not reach the map. Yaw 180 alone does, turning the heading to -z,
  // which is the up vector expected below.
  player->transform().SetEulerAngles({-15, 180, 5});
  Frame();
  ExpectNear(eye.position(), {40, 6 + map->height, -20});
  ExpectNear(eye.forward(), {0, -1, 0});
  ExpectNear(eye.up(), {0, 0, -1});
  ExpectNear(marker->transform().up(), {0, 1, 0});

  map->rotateWithTarget = false;
  Frame();
  ExpectNear(eye.up(), {0, 0, 1});  // north up
  // North up fixes the picture, not the arrow: the marker still points along the player's heading,
  // here -z.
  ExpectNear(marker->transform().forward(), {0, 0, -1}, 2e-3f);

  // An explicit target wins over the parent.
  GameObject* other = engine().CreateObject("Helicopter");
  other->transform().SetPosition({-7, 30, 3});
  map->target = other;
  Frame();
  // The camera object is still a child of the truck, so its world position has to be worked out
  // from the target and not from the parent's movement.
  ExpectNear(eye.position(), {-7, 30 + map->height, 3});
}

TEST_F(MinimapTest, WarnsWhenTheMainCameraDrawsTheMarkerLayer) {
  // The trucks of both passes stay in the scene, but the main camera is destroyed after each pass,
  // so the second pass is judged against the excluded camera and its log must stay free of the
  // warning from either truck.
  for (bool excluded : {false, true}) {
    SCOPED_TRACE(excluded);
    GameObject* main = engine().CreateObject("Main Camera");
    main->SetTag("MainCamera");
    auto* cam = main->AddComponent<engine::Camera>();
    if (excluded) engine::MinimapCamera::ExcludeMarkerLayer(*cam);
    EXPECT_EQ((cam->cullingMask >> engine::MinimapCamera::MarkerLayer()) & 1u, excluded ? 0u : 1u);
    // Capturing starts after the main camera is set up, so the warning has to come from making the
    // map or from its first frame.
    engine::LogCapture log;
    MakePlayer("Truck", {0, 0, 0}, 0);
    Frame();
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Minimap"), !excluded);
    engine().Destroy(main);
  }
}

TEST_F(MinimapTest, ViewShowsTheRegisteredCameraAndOnlyThatOneDraws) {
  engine::MinimapCamera* truck = MakePlayer("Truck", {0, 0, 0}, 0);
  engine::MinimapCamera* walker = MakePlayer("Walker", {20, 0, 0}, 0);
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  engine::MinimapView* view = MakeView(canvas);
  auto* image = view->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  Frame();
  // Two map cameras exist, but the view does not pick one by itself; it waits for Show().
  EXPECT_EQ(view->shownCamera(), nullptr);
  EXPECT_FALSE(truck->camera()->enabled()) << "nobody shows it: no pass";
  EXPECT_FALSE(walker->camera()->enabled());
  EXPECT_EQ(image->externalTexture(), 0u);
  EXPECT_EQ(image->color(), view->emptyColor);
  // Half of the 220-unit side is 110, which makes the square a disc; 109 leaves a unit for
  // rounding.
  EXPECT_GE(image->cornerRadius(), 109.0f) << "round";
  EXPECT_GT(image->outlineWidth(), 0.0f);

  view->Show(truck);
  Frame();
  EXPECT_EQ(view->shownCamera(), truck);
  EXPECT_TRUE(truck->camera()->enabled());
  EXPECT_FALSE(walker->camera()->enabled());
  EXPECT_EQ(image->externalTexture(), 0u) << "headless: still the empty disc";

  view->Show(walker);  // the player switches roles
  // A camera that has to stop is given two frames here and below, while one that has to start is
  // checked after a single frame.
  Frame();
  Frame();
  EXPECT_FALSE(truck->camera()->enabled());
  EXPECT_TRUE(walker->camera()->enabled());

  // Hidden by scale 0 (as the game does): its camera stops drawing.
  view->transform().SetLocalScale({0, 0, 0});
  Frame();
  Frame();
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(walker->camera()->enabled());
  view->transform().SetLocalScale({1, 1, 1});
  Frame();
  EXPECT_TRUE(walker->camera()->enabled());
  // Scale 0 higher up hides it too.
  canvas->transform().SetLocalScale({0, 0, 1});
  // No frame runs in between: isVisible() answers from the current scales up the parent chain.
  // Zero in x and y is enough, as z stays 1 here.
  EXPECT_FALSE(view->isVisible());
  canvas->transform().SetLocalScale({1, 1, 1});

  // The shown player goes away: an empty disc, no failure.
  engine().Destroy(walker->gameObject()->parent());
  Frame();
  EXPECT_EQ(view->shownCamera(), nullptr);
  EXPECT_EQ(image->color(), view->emptyColor);
  view->Show(nullptr);
  Frame();

  view->shape = engine::MinimapShape::RoundedSquare;
  Frame();
  // The rounded square takes its radius from the view's own field instead of half the side, and a
  // changed shape is picked up on the next frame.
  EXPECT_FLOAT_EQ(image->cornerRadius(), view->cornerRadius);
}

TEST_F(MinimapTest, ScaleZeroHidesTheViewAndStopsNoTouch) {
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  // A full-screen button behind the map.
  engine::Button* behind = engine::ui::MakeButton(canvas, "Behind", "", {0.5f, 0.5f}, {1280, 720});
  int clicks = 0;
  behind->onClick.AddListener([&clicks] { ++clicks; });
  engine::MinimapView* view = MakeView(canvas);
  view->Show(MakePlayer("Truck", {0, 0, 0}, 0));
  Frame();
  // The point is kept while the view has its full size, so the later raycasts and the injected tap
  // hit the same spot once the view is scaled to nothing.
  const engine::Vector2 centre = Center(view->gameObject());
  EXPECT_EQ(ui().RaycastTopmost(centre), view->gameObject());
  Tap(view->gameObject());
  EXPECT_EQ(clicks, 0) << "a shown map catches its touches";

  view->transform().SetLocalScale({0, 0, 0});
  Frame();
  EXPECT_EQ(ui().RaycastTopmost(centre), behind->gameObject());
  ui().InjectTap(0, centre);
  Frame();
  // Exactly one click: the tap on the shown map never reached the button, and the one at the same
  // point with the map hidden did.
  EXPECT_EQ(clicks, 1);

  view->transform().SetLocalScale({1, 1, 1});
  Frame();
  EXPECT_EQ(ui().RaycastTopmost(centre), view->gameObject());
}

// Scene files name both types: the map camera on a player's child, the
// view on the HUD's image.
TEST_F(MinimapTest, LoadsFromSceneData) {
  // The capture is opened before the load so that errors logged while the scene is read are
  // counted too.
  engine::LogCapture log(false);
  LoadScene(R"({"format": "scene", "version": 1, "objects": [
    {"name": "Truck", "position": [3, 0, 4], "children": [
      {"name": "Map", "components": [{"type": "MinimapCamera", "height": 30, "orthographicSize": 50,
                                      "rotateWithTarget": false, "textureSize": 128, "textureName": "PlayerMap"}]}]},
    {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Minimap", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 150]},
        {"type": "Image"}, {"type": "MinimapView", "shape": "RoundedSquare", "cornerRadius": 20}]}]}
  ]})");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  auto* map = engine().Find("Truck/Map")->GetComponent<engine::MinimapCamera>();
  auto* view = engine().Find("HUD/Minimap")->GetComponent<engine::MinimapView>();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(view, nullptr);
  // Scene data sets the fields of both components but does not connect them; the camera still has
  // to be registered by code.
  view->Show(map);
  Frame();
  EXPECT_EQ(map->texture()->width(), 128);
  EXPECT_EQ(map->texture(), engine::RenderTexture::Find("PlayerMap"));
  EXPECT_FLOAT_EQ(map->camera()->orthographicSize, 50.0f);
  ExpectNear(map->camera()->transform().position(), {3, 30, 4});
  EXPECT_EQ(view->shape, engine::MinimapShape::RoundedSquare);
  // The rect is 200 by 150, so a fully round end would need a radius of 75; 20 can be told apart
  // as the value from the scene data.
  EXPECT_FLOAT_EQ(view->gameObject()->GetComponent<engine::Image>()->cornerRadius(), 20.0f);
  EXPECT_TRUE(map->camera()->enabled());
}

TEST_F(MinimapTest, AMapDrawnOneFrameInThreeDrawsAtOnceWhenShownAndThenOnSchedule) {
  engine::MinimapCamera* truck = MakePlayer("Truck", {0, 0, 0}, 0);
  truck->renderEvery = 3;
  GameObject* canvas = engine::ui::MakeCanvas(engine(), "HUD");
  engine::MinimapView* view = MakeView(canvas);
  Frame();
  view->Show(truck);
  int drawn = 0;
  for (int i = 0; i < 12; ++i) {
    Frame();
    if (i == 0) {
      EXPECT_TRUE(truck->camera()->enabled()) << "the first frame shown has a picture";
    }
    if (truck->camera()->enabled()) ++drawn;
  }
  // Twelve frames at one in three give 4 draws. The immediate first draw may fall outside the
  // schedule and add one: frame 0 plus 1, 4, 7 and 10 makes 5.
  EXPECT_GE(drawn, 4);
  EXPECT_LE(drawn, 5);
  // Hidden, it draws nothing, and shown again it draws at once.
  view->transform().SetLocalScale({0, 0, 0});
  Frame();
  Frame();
  EXPECT_FALSE(truck->camera()->enabled());
  view->transform().SetLocalScale({1, 1, 1});
  Frame();
  EXPECT_TRUE(truck->camera()->enabled());
}

}  // namespace
