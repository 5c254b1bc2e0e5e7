// Touches on buttons: a click is down and up on the same button; fingers
// are independent; held buttons always get their up; the topmost graphic
// takes the touch; groups lock and let touches through.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

struct Counts {
  int clicks = 0, downs = 0, ups = 0;
};

class PointerTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = engine::ui::MakeCanvas(engine(), "Canvas");
    left = engine::ui::MakeButton(canvas, "Left", "L", {0, 0}, {200, 200}, {150, 150});
    right = engine::ui::MakeButton(canvas, "Right", "R", {1, 0}, {200, 200}, {-150, 150});
    Count(left, leftCounts);
    Count(right, rightCounts);
  }
  static void Count(engine::Button* b, Counts& c) {
    b->onClick.AddListener([&c] { ++c.clicks; });
    b->onPointerDown.AddListener([&c] { ++c.downs; });
    b->onPointerUp.AddListener([&c] { ++c.ups; });
  }

  engine::GameObject* canvas = nullptr;
  engine::Button* left = nullptr;
  engine::Button* right = nullptr;
  Counts leftCounts, rightCounts;
};

TEST_F(PointerTest, DownAndUpInsideClicksOnce) {
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 1);
  EXPECT_EQ(leftCounts.downs, 1);
  EXPECT_EQ(leftCounts.ups, 1);
  EXPECT_EQ(rightCounts.clicks, 0);
  // A tap within a single frame counts too.
  ui().InjectTap(0, Center(left->gameObject()));
  Frame();
  EXPECT_EQ(leftCounts.clicks, 2);
  // The label over the button does not swallow the touch.
  EXPECT_EQ(ui().RaycastTopmost(Center(left->gameObject())), left->gameObject());
}

TEST_F(PointerTest, ReleasingElsewhereDoesNotClickButStillEndsThePress) {
  Down(0, Center(left->gameObject()));
  EXPECT_EQ(left->heldPointers(), 1);
  EXPECT_EQ(left->state(), engine::SelectionState::Pressed);
  Move(0, {640, 360});
  EXPECT_EQ(left->state(), engine::SelectionState::Normal);  // held, but the finger left it
  Up(0, {640, 360});
  EXPECT_EQ(leftCounts.clicks, 0);
  EXPECT_EQ(leftCounts.ups, 1);
  // Lifting over another button clicks neither.
  Down(0, Center(left->gameObject()));
  Up(0, Center(right->gameObject()));
  EXPECT_EQ(leftCounts.clicks, 0);
  EXPECT_EQ(rightCounts.clicks, 0);
  EXPECT_EQ(rightCounts.downs, 0);
  EXPECT_EQ(left->heldPointers(), 0);
}

TEST_F(PointerTest, NonInteractableButtonsDoNothingAndDoNotPassTheTouchOn) {
  // A button behind the left one, to show the touch does not fall through.
  engine::Button* behind = engine::ui::MakeButton(canvas, "Behind", "B", {0, 0}, {400, 400}, {150, 150});
  behind->gameObject()->SetSiblingIndex(0);
  Counts behindCounts;
  Count(behind, behindCounts);
  left->SetInteractable(false);
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks + leftCounts.downs + leftCounts.ups, 0);
  EXPECT_EQ(behindCounts.clicks, 0);
  EXPECT_EQ(left->state(), engine::SelectionState::Disabled);
  left->SetInteractable(true);
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 1);
  left->Press();
  EXPECT_EQ(leftCounts.clicks, 2);
  left->SetInteractable(false);
  left->Press();
  EXPECT_EQ(leftCounts.clicks, 2);
}

TEST_F(PointerTest, ATopmostGraphicCoveringTheButtonTakesTheTouch) {
  // A later sibling is drawn over the button.
  engine::Image* cover = engine::ui::MakePanel(canvas, "Cover", {0, 0}, {300, 300}, {150, 150});
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 0);
  EXPECT_EQ(leftCounts.downs, 0);
  // A cover that lets touches through does not.
  cover->SetRaycastTarget(false);
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 1);
  // A canvas with a higher sort order lies over one with a lower order,
  // whichever was made first.
  cover->SetRaycastTarget(true);
  cover->gameObject()->SetActive(false);
  engine::GameObject* overlay = engine::ui::MakeCanvas(engine(), "Overlay", 5);
  engine::ui::MakePanel(overlay, "Sheet", {0, 0}, {400, 400}, {150, 150});
  canvas->GetComponent<engine::Canvas>()->SetSortOrder(1);
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 1);
  overlay->GetComponent<engine::Canvas>()->SetSortOrder(0);
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 2);
}

TEST_F(PointerTest, TwoFingersHoldTwoButtonsAtOnce) {
  // Steering with one thumb while the other holds the throttle.
  Down(0, Center(left->gameObject()));
  Down(1, Center(right->gameObject()));
  EXPECT_EQ(leftCounts.downs, 1);
  EXPECT_EQ(rightCounts.downs, 1);
  EXPECT_EQ(left->state(), engine::SelectionState::Pressed);
  EXPECT_EQ(right->state(), engine::SelectionState::Pressed);
  Up(0, Center(left->gameObject()));
  EXPECT_EQ(leftCounts.ups, 1);
  EXPECT_EQ(rightCounts.ups, 0);
  EXPECT_EQ(right->heldPointers(), 1);
  Up(1, Center(right->gameObject()));
  EXPECT_EQ(rightCounts.ups, 1);
  EXPECT_EQ(leftCounts.clicks, 1);
  EXPECT_EQ(rightCounts.clicks, 1);
}

TEST_F(PointerTest, TwoFingersOnOneHeldButtonGiveOneDownAndOneUp) {
  const Vector2 c = Center(left->gameObject());
  Down(0, c);
  Down(1, {c.x + 30, c.y});
  EXPECT_EQ(leftCounts.downs, 1);
  Up(0, c);
  EXPECT_EQ(leftCounts.ups, 0);  // still held by the other finger
  Up(1, {c.x + 30, c.y});
  EXPECT_EQ(leftCounts.ups, 1);
  EXPECT_EQ(leftCounts.clicks, 2);  // each finger tapped it
}

TEST_F(PointerTest, HidingOrLockingAHeldButtonReleasesItOnce) {
  struct Step {
    const char* what;
    void (*change)(engine::Button*);
  };
  const Step steps[] = {
      {"hidden", [](engine::Button* b) { b->gameObject()->SetActive(false); }},
      {"disabled", [](engine::Button* b) { b->SetEnabled(false); }},
      {"not interactable", [](engine::Button* b) { b->SetInteractable(false); }},
      {"group locked",
       [](engine::Button* b) { b->gameObject()->parent()->GetComponent<engine::CanvasGroup>()->SetInteractable(false); }},
  };
  canvas->AddComponent<engine::CanvasGroup>();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    leftCounts = Counts();
    const Vector2 c = Center(left->gameObject());
    Down(0, c);
    ASSERT_EQ(leftCounts.downs, 1);
    s.change(left);
    Frame();
    EXPECT_EQ(leftCounts.ups, 1);
    Up(0, c);
    EXPECT_EQ(leftCounts.ups, 1);
    EXPECT_EQ(leftCounts.clicks, 0);
    EXPECT_EQ(left->heldPointers(), 0);
    // Restore.
    left->gameObject()->SetActive(true);
    left->SetEnabled(true);
    left->SetInteractable(true);
    canvas->GetComponent<engine::CanvasGroup>()->SetInteractable(true);
  }
}

TEST_F(PointerTest, CanvasGroupLetsTouchesThroughOrLocksItsButtons) {
  engine::GameObject* popup = engine::ui::MakeRect(canvas, "Popup", {0, 0}, {600, 600}, {0, 0});
  popup->GetComponent<engine::RectTransform>()->SetPivot({0, 0});
  engine::Button* inner = engine::ui::MakeButton(popup, "Inner", "I", {0, 0}, {200, 200}, {150, 150});
  Counts innerCounts;
  Count(inner, innerCounts);
  auto* group = popup->AddComponent<engine::CanvasGroup>();

  // The popup's button lies over the left one.
  Tap(left->gameObject());
  EXPECT_EQ(innerCounts.clicks, 1);
  EXPECT_EQ(leftCounts.clicks, 0);

  // Locked: the popup's button still catches the touch, but does nothing.
  group->SetInteractable(false);
  EXPECT_FALSE(inner->IsInteractable());
  Tap(left->gameObject());
  EXPECT_EQ(innerCounts.clicks, 1);
  EXPECT_EQ(leftCounts.clicks, 0);

  // Not blocking: touches go through to the button beneath.
  group->SetBlocksRaycasts(false);
  Tap(left->gameObject());
  EXPECT_EQ(innerCounts.clicks, 1);
  EXPECT_EQ(leftCounts.clicks, 1);
}

TEST_F(PointerTest, ListenersMayHideTheirOwnPanelOrDestroyTheButton) {
  left->onClick.AddListener([this] { left->gameObject()->SetActive(false); });
  Tap(left->gameObject());
  EXPECT_EQ(leftCounts.clicks, 1);
  EXPECT_FALSE(left->gameObject()->activeSelf());
  right->onPointerDown.AddListener([this] { engine().Destroy(right->gameObject()); });
  Down(0, Center(right->gameObject()));
  Up(0, {1100, 570});
  EXPECT_EQ(rightCounts.downs, 1);
  Frame();
}

}  // namespace
