// Toggles, scroll bars used as gauges, fill clamps, group opacity and the
// colour and vector forms widget fields accept in scene files.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

// Gives each test a canvas to build widgets on. It is made after the base SetUp because MakeCanvas
// needs the running engine.
class WidgetsTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = engine::ui::MakeCanvas(engine(), "Canvas");
  }
  engine::GameObject* canvas = nullptr;
};

// The check mark is shown and hidden through the tint alpha of the toggle's graphic, 1 for on and
// 0 for off, so the test reads that alpha along with isOn().
TEST_F(WidgetsTest, ToggleFlipsOnTapShowsItsCheckAndNotifiesOnlyOnChange) {
  engine::Toggle* t = engine::ui::MakeToggle(canvas, "Sound", true, {0.5f, 0.5f}, {96, 96});
  int changes = 0;
  t->onValueChanged.AddListener([&](bool) { ++changes; });
  EXPECT_FLOAT_EQ(t->graphic()->tint().a, 1.0f);
  Tap(t->gameObject());
  EXPECT_FALSE(t->isOn());
  EXPECT_FLOAT_EQ(t->graphic()->tint().a, 0.0f);
  EXPECT_EQ(changes, 1);
  t->SetIsOn(false);  // no change, no event
  EXPECT_EQ(changes, 1);
  // State and check mark both change here, but the listener is not called and the count stays at
  // 1.
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(t->graphic()->tint().a, 1.0f);
  t->SetInteractable(false);
  Tap(t->gameObject());
  // The toggle was on before this tap; a tap that got through would have turned it off.
  EXPECT_TRUE(t->isOn());
}

TEST_F(WidgetsTest, ScrollbarClampsValueAndSizeAndPlacesItsHandle) {
  engine::Scrollbar* s = engine::ui::MakeScrollbar(canvas, "Milestone", 0.0f, 0.25f, {0.5f, 0.5f}, {408, 48});
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The order of the rows matters, because an event depends on the value left by the row before.
  // NaN follows -3, which already gave 0, so it changes nothing and stays silent.
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-3.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    s->SetValue(c.in);
    EXPECT_FLOAT_EQ(s->value(), c.out) << c.in;
  }
  // 0.5, 1 and 0 were changes; the last (NaN -> 0) was not.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f}));
  s->SetSize(2.0f);
  EXPECT_FLOAT_EQ(s->size(), 1.0f);
  // The handle positions below are worked out for a size of 0.25, so the clamped 1 has to be
  // undone.
  s->SetSize(0.25f);

  // The handle covers a quarter of the track, at 3/4 of the free space.
  s->SetValueWithoutNotify(0.75f);
  engine::RectTransform* h = s->handleRect();
  // The free space is 1 - 0.25 = 0.75 of the track. The handle starts at 0.75 * 0.75 = 0.5625 and
  // ends a quarter later, at 0.8125.
  EXPECT_NEAR(h->anchorMin().x, 0.5625f, 1e-5f);
  EXPECT_NEAR(h->anchorMax().x, 0.8125f, 1e-5f);
  s->SetDirection(engine::ScrollbarDirection::RightToLeft);
  // Counted from the other end, the start is 0.75 - 0.5625 = 0.1875.
  EXPECT_NEAR(h->anchorMin().x, 0.1875f, 1e-5f);
  s->SetDirection(engine::ScrollbarDirection::BottomToTop);
  EXPECT_NEAR(h->anchorMin().y, 0.5625f, 1e-5f);
  // In a vertical direction only y follows the value; across the bar the handle fills the whole
  // width.
  EXPECT_FLOAT_EQ(h->anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(h->anchorMax().x, 1.0f);
  // The drag below moves along x with larger values to the right, so the direction is put back
  // first.
  s->SetDirection(engine::ScrollbarDirection::LeftToRight);

  // Dragging (track 400 wide inside the bar) follows the finger.
  seen.clear();
  // The handle is a quarter of 400, 100 wide, so its middle can travel from 50 to 350. A finger at
  // x along the track gives (x - 50) / 300: 50 gives 0, 200 gives 0.5, and anything past 350 stays
  // at 1. The first press is away from the handle, which stood at 0.75, and the handle jumps to
  // it.
  const Vector2 c = Center(s->gameObject());
  Down(0, {c.x - 200 + 50, c.y});  // handle middle at 50 of 400: value 0
  EXPECT_NEAR(s->value(), 0.0f, 1e-4f);
  Move(0, {c.x, c.y});             // middle of the track: 0.5
  EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
  Move(0, {c.x + 500, c.y});       // beyond the end: 1
  EXPECT_NEAR(s->value(), 1.0f, 1e-4f);
  Up(0, {c.x + 500, c.y});
  // Three entries for four pointer events: lifting the finger at the last place changes no value
  // and so sends nothing.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  // A gauge that is not interactable ignores fingers.
  s->SetInteractable(false);
  Down(0, {c.x, c.y});
  Up(0, {c.x, c.y});
  // A press in the middle would have set 0.5, so a value still at 1 shows that it was ignored.
  EXPECT_NEAR(s->value(), 1.0f, 1e-4f);
}

// The same clamp has to hold for SetFillAmount and for the scene reader, with NaN counted as 0.
// The scene's 3.5 becomes 1 without a logged error.
TEST_F(WidgetsTest, FillAmountIsClampedFromCodeAndFromData) {
  engine::Image* fill = engine::ui::MakeFillBar(canvas, "Nitro", 0.5f, {0.5f, 0.5f}, {300, 40});
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.1f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    fill->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.out) << c.in;
  }
  const char* scene = R"({"format": "scene", "version": 1, "objects": [
    {"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Radial360", "fillOrigin": "Top",
                                      "fillAmount": 3.5, "fillClockwise": false}]}]}]})";
  engine::LogCapture cap;
  ASSERT_NE(LoadScene(scene), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  auto* bar = engine().Find("C/Bar")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(bar->fillMethod(), engine::ImageFillMethod::Radial360);
  EXPECT_EQ(bar->fillOrigin(), engine::ImageFillOrigin::Top);
  EXPECT_FALSE(bar->fillClockwise());
}

TEST_F(WidgetsTest, GroupAlphaMultipliesDownTheTree) {
  engine::GameObject* outer = engine::ui::MakeRect(canvas, "Outer", {0.5f, 0.5f}, {400, 400});
  engine::GameObject* inner = engine::ui::MakeRect(outer, "Inner", {0.5f, 0.5f}, {200, 200});
  engine::Image* image = engine::ui::MakePanel(inner, "Image", {0.5f, 0.5f}, {100, 100});
  outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  inner->AddComponent<engine::CanvasGroup>()->SetAlpha(0.4f);
  ui().LayoutNow();
  // -1 is no possible opacity, so the check also fails if the image is not among the laid-out
  // nodes.
  float alpha = -1;
  for (const engine::UiNode& n : ui().layout().nodes()) {
    if (n.object == image->gameObject()) alpha = n.alpha;
  }
  // The image has no group of its own and takes the product of those above it: 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(alpha, 0.2f, 1e-6f);
  // A disabled group counts for nothing; values outside 0..1 are clamped.
  inner->GetComponent<engine::CanvasGroup>()->SetEnabled(false);
  outer->GetComponent<engine::CanvasGroup>()->SetAlpha(7.0f);
  // Node alpha is a result of layout, so the changed groups show only after it has run again. The
  // inner group now counts as 1 and the outer 7 is clamped to 1, which makes 1 * 1.
  ui().LayoutNow();
  for (const engine::UiNode& n : ui().layout().nodes()) {
    if (n.object == image->gameObject()) alpha = n.alpha;
  }
  EXPECT_FLOAT_EQ(alpha, 1.0f);
}

TEST_F(WidgetsTest, ButtonTintFadesOnRealTimeAndPressedScaleIsVisualOnly) {
  engine::Button* b = engine::ui::MakeButton(canvas, "Go", "GO", {0.5f, 0.5f}, {300, 100});
  // The third colour is the one a press fades to, and the fourth is used when the button is not
  // interactable, as the checks on r and a below show.
  b->SetColors(engine::Color::White(), engine::Color::White(), engine::Color(0.5f, 0.5f, 0.5f, 1),
               engine::Color(1, 1, 1, 0.5f));
  b->SetFadeDuration(0.1f);
  b->SetPressedScale(0.9f);
  Frame();
  engine::Graphic* g = b->targetGraphic();
  engine::Time::SetTimeScale(0.0f);  // a pause panel
  const Vector2 c = Center(b->gameObject());
  Down(0, c);  // the press lands; the fade starts
  Step(0.05);
  // Part way through its fade even though game time stands still.
  EXPECT_GT(g->tint().r, 0.55f);
  EXPECT_LT(g->tint().r, 0.95f);
  Step(0.2);
  EXPECT_NEAR(g->tint().r, 0.5f, 1e-4f);
  EXPECT_NEAR(b->visualScale(), 0.9f, 1e-4f);
  // Touches still use the full size while the drawing shrinks.
  auto* rt = b->GetComponent<engine::RectTransform>();
  ui().LayoutNow();
  // The button is 300 wide, so its edge is 150 from the centre, or 135 when drawn at 0.9. A hit at
  // 145 is possible only on the full size.
  EXPECT_EQ(ui().RaycastTopmost({c.x + 145, c.y}), b->gameObject());
  EXPECT_FLOAT_EQ(rt->rect().width, 300);
  // The finger is lifted before the button is switched off, so the last fade runs to the disabled
  // colour with no press in progress.
  Up(0, c);
  b->SetInteractable(false);
  Step(0.5);
  EXPECT_NEAR(g->tint().a, 0.5f, 1e-4f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(WidgetsTest, ColourAndVectorFieldsReadEveryForm) {
  const char* scene = R"({"format": "scene", "version": 1, "objects": [
    {"name": "C", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1,
                                  "sortOrder": 3}],
     "children": [
      {"name": "A", "components": [{"type": "Image", "color": "#FF8000"}]},
      {"name": "B", "components": [{"type": "Image", "color": "#00FF0080"}]},
      {"name": "D", "components": [{"type": "Text", "color": [0.1, 0.2, 0.3], "text": "Hi",
                                    "alignment": "LowerRight", "bold": true, "fontSize": 44}]},
      {"name": "E", "components": [{"type": "Image", "color": "orange"}]}]}]})";
  engine::LogCapture cap;
  ASSERT_NE(LoadScene(scene), nullptr);
  // Asking for the base type Graphic lets one helper read both images and texts. The result is
  // used without a null check, so the path must name an object that has one.
  auto color = [&](const char* path) { return engine().Find(path)->GetComponent<engine::Graphic>()->color(); };
  EXPECT_FLOAT_EQ(color("C/A").r, 1.0f);
  // Hex pairs are divided by 255: 80 is 128, which gives about 0.502.
  EXPECT_NEAR(color("C/A").g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(color("C/B").a, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(color("C/D").b, 0.3f);
  // A colour array of three numbers leaves alpha at 1.
  EXPECT_FLOAT_EQ(color("C/D").a, 1.0f);
  auto* text = engine().Find("C/D")->GetComponent<engine::Text>();
  EXPECT_EQ(text->alignment(), engine::TextAlignment::LowerRight);
  EXPECT_TRUE(text->bold());
  // The scene does not set this field, so false is the default for a text.
  EXPECT_FALSE(text->raycastTarget());
  auto* c = engine().Find("C")->GetComponent<engine::Canvas>();
  EXPECT_EQ(c->sortOrder(), 3);
  EXPECT_FLOAT_EQ(c->ScaleFactorFor({1080, 1920}), 1.0f);
  // The width is twice the reference, but with matchWidthOrHeight at 1 only the height counts:
  // 1920 / 1920 = 1.
  EXPECT_FLOAT_EQ(c->ScaleFactorFor({2160, 1920}), 1.0f);  // matches height only
  // A colour that cannot be read is logged by field name, yet the load above still returned a
  // scene.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "field 'Image.color'"));
}

}  // namespace
