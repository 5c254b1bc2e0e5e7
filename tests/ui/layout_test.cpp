// Rectangles from anchors, pivots and sizes at two screen sizes; the canvas
// scale factor; scale and rotation about the pivot; hit tests that follow.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

void ExpectRect(const RectG& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScaleFactorBlendsWidthAndHeight) {
  engine::GameObject* c = engine::ui::MakeCanvas(engine(), "Canvas");
  auto* canvas = c->GetComponent<engine::Canvas>();
  struct Case {
    float w, h, match, expected;
  };
  const Case cases[] = {
      {1280, 720, 0.5f, 1.0f},
      {2560, 1440, 0.5f, 2.0f},
      // A tall phone: twice as wide, same height -> sqrt(2) with match 0.5.
      {2560, 720, 0.5f, std::sqrt(2.0f)},
      {2560, 720, 0.0f, 2.0f},
      {2560, 720, 1.0f, 1.0f},
      {1920, 1080, 0.5f, 1.5f},
      {0, 720, 0.5f, 1.0f},  // refused size
  };
  for (const Case& k : cases) {
    canvas->SetMatchWidthOrHeight(k.match);
    EXPECT_NEAR(canvas->ScaleFactorFor({k.w, k.h}), k.expected, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
  }
  canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
  canvas->SetConstantScale(3.0f);
  EXPECT_FLOAT_EQ(canvas->ScaleFactorFor({800, 600}), 3.0f);
}

TEST_F(LayoutTest, AnchorsPivotsAndSizesAtTwoScreenSizes) {
  engine::GameObject* c = engine::ui::MakeCanvas(engine(), "Canvas");
  // Top-right corner badge: pinned at (1,1), 200x100, 20 units in from both edges.
  engine::GameObject* badge = engine::ui::MakeRect(c, "Badge", {1, 1}, {200, 100}, {-20, -20});
  // A bottom bar stretched across the width, 80 high, 10 from each side.
  engine::GameObject* bar = engine().CreateObject("Bar", c);
  auto* bart = bar->AddComponent<engine::RectTransform>();
  bart->SetAnchors({0, 0}, {1, 0});
  bart->SetPivot({0.5f, 0});
  bart->SetSizeDelta({-20, 80});
  bart->SetAnchoredPosition({0, 10});
  // A child centred in the bar, pivot at its left edge.
  engine::GameObject* icon = engine::ui::MakeRect(bar, "Icon", {0.5f, 0.5f}, {40, 40});
  icon->GetComponent<engine::RectTransform>()->SetPivot({0, 0.5f});

  ui().SetScreenSize(1280, 720);
  ui().LayoutNow();
  EXPECT_FLOAT_EQ(c->GetComponent<engine::Canvas>()->scaleFactor(), 1.0f);
  ExpectRect(badge->GetComponent<engine::RectTransform>()->rect(), 1280 - 20 - 200, 720 - 20 - 100, 200, 100);
  ExpectRect(bart->rect(), 10, 10, 1260, 80);
  ExpectRect(icon->GetComponent<engine::RectTransform>()->rect(), 640, 30, 40, 40);

  // A wider phone screen: scale sqrt(2560/1280 * 1440/720)... here 2340x1080.
  ui().SetScreenSize(2340, 1080);
  ui().LayoutNow();
  auto* canvas = c->GetComponent<engine::Canvas>();
  const float s = std::sqrt((2340.0f / 1280.0f) * (1080.0f / 720.0f));
  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
  const float w = 2340 / s, h = 1080 / s;
  EXPECT_NEAR(canvas->size().x, w, 1e-2f);
  ExpectRect(badge->GetComponent<engine::RectTransform>()->rect(), w - 220, h - 120, 200, 100);
  ExpectRect(bart->rect(), 10, 10, w - 20, 80);
  ExpectRect(icon->GetComponent<engine::RectTransform>()->rect(), w / 2, 30, 40, 40);
  // In pixels the badge keeps 20 units (20 * s pixels) from the top-right corner.
  const Vector2 corner = ui().ScreenPointOf(badge, {1, 1});
  EXPECT_NEAR(corner.x, 2340 - 20 * s, 0.05f);
  EXPECT_NEAR(corner.y, 20 * s, 0.05f);
}

TEST_F(LayoutTest, LocalScaleAndRotationTurnAboutThePivotAndReachChildren) {
  engine::GameObject* c = engine::ui::MakeCanvas(engine(), "Canvas");
  // Pivot at the lower-left corner, placed at (100, 100).
  engine::GameObject* box = engine::ui::MakeRect(c, "Box", {0, 0}, {200, 100}, {100, 100});
  box->GetComponent<engine::RectTransform>()->SetPivot({0, 0});
  box->AddComponent<engine::Image>();
  engine::GameObject* child = engine::ui::MakeRect(box, "Child", {1, 1}, {10, 10});
  box->transform().SetLocalScale({2, 2, 1});
  ui().LayoutNow();
  // The box grows away from its pivot: (100,100) stays put, (300,200) -> (500,300).
  auto* rt = box->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(rt->CanvasPoint({0, 0}).x, 100, 1e-3f);
  EXPECT_NEAR(rt->CanvasPoint({1, 1}).x, 500, 1e-3f);
  EXPECT_NEAR(rt->CanvasPoint({1, 1}).y, 300, 1e-3f);
  // The child pinned (by its own top-right corner) to the box's top-right
  // corner moves and grows with it.
  auto* crt = child->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(crt->CanvasPoint({1, 1}).x, 500, 1e-3f);
  EXPECT_NEAR(crt->CanvasPoint({1, 1}).y, 300, 1e-3f);
  EXPECT_NEAR(crt->CanvasPoint({0, 0}).x, 480, 1e-3f);
  // Touches follow the scaled shape: (450, 250) in canvas units is inside now.
  EXPECT_EQ(ui().RaycastTopmost({450, 720 - 250}), box);
  EXPECT_EQ(ui().RaycastTopmost({520, 720 - 250}), nullptr);

  // A quarter turn about the pivot (counter-clockwise): the box now extends
  // up and to the left of (100, 100).
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalEulerAngles({0, 0, 90});
  ui().LayoutNow();
  const Vector2 far = rt->CanvasPoint({1, 0});
  EXPECT_NEAR(far.x, 100, 1e-2f);
  EXPECT_NEAR(far.y, 300, 1e-2f);
  EXPECT_EQ(ui().RaycastTopmost({50, 720 - 250}), box);
  EXPECT_EQ(ui().RaycastTopmost({250, 720 - 150}), nullptr);

  // Scale 0 collapses it: nothing is hit, nothing breaks.
  box->transform().SetLocalScale({0, 0, 1});
  ui().LayoutNow();
  EXPECT_EQ(ui().RaycastTopmost({100, 720 - 100}), nullptr);
}

TEST_F(LayoutTest, InactiveObjectsAndChildrenWithoutRectangleFollowTheTree) {
  engine::GameObject* c = engine::ui::MakeCanvas(engine(), "Canvas");
  engine::GameObject* panel = engine::ui::MakeRect(c, "Panel", {0.5f, 0.5f}, {400, 300});
  // No RectTransform: fills its parent.
  engine::GameObject* fill = engine().CreateObject("Fill", panel);
  fill->AddComponent<engine::Image>();
  ui().LayoutNow();
  EXPECT_EQ(ui().RaycastTopmost({640, 360}), fill);
  EXPECT_EQ(ui().RaycastTopmost({640 - 190, 360}), fill);
  EXPECT_EQ(ui().RaycastTopmost({640 - 210, 360}), nullptr);
  panel->SetActive(false);
  ui().LayoutNow();
  EXPECT_EQ(ui().RaycastTopmost({640, 360}), nullptr);
  EXPECT_EQ(ui().ScreenPointOf(fill).x, -1);
}

}  // namespace
