// The look pad: per-frame drag deltas in the "Mouse X" unit, zero when the
// finger rests, released on lift and when hidden; and the standard control
// sets of the three roles driving their actions.

#include <gtest/gtest.h>

#include "engine/input/input_actions.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_service.h"
#include "engine/touch/controls_layout.h"
#include "engine/touch/touch_button.h"
#include "engine/touch/touch_look_pad.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "ui/ui_fixture.h"

namespace {

using engine::InputActions;
using engine::Vector2;

class TouchInputFixture : public UiFixture {
protected:
  void SetUp() override {
    engine::RegisterTouchComponents();
    UiFixture::SetUp();
    engine::InputServiceConfig config;
    config.useSdl = false;
    engine().AddService(std::make_unique<engine::InputService>(config));
  }
  Vector2 Look() { return {InputActions::Value("CameraX"), InputActions::Value("CameraY")}; }
};

class TouchLookPadTest : public TouchInputFixture {
protected:
  void SetUp() override {
    TouchInputFixture::SetUp();
    canvas = engine::ui::MakeCanvas(engine(), "Canvas");
    padObject = engine::ControlsLayout::MakeLookPad(canvas, "Pad", "CameraX", "CameraY", {0.5f, 0}, {1, 1});
    pad = padObject->GetComponent<engine::TouchLookPad>();
    Frame();
  }
  engine::GameObject* canvas = nullptr;
  engine::GameObject* padObject = nullptr;
  engine::TouchLookPad* pad = nullptr;
};

TEST_F(TouchLookPadTest, DragFeedsPerFrameDeltasInMouseUnits) {
  ASSERT_EQ(engine::InputAxes::kMousePixelsPerUnit, 10.0f);
  Down(0, {900, 300});
  Frame();
  EXPECT_EQ(Look(), Vector2(0, 0)) << "a finger that only landed turns nothing";
  Move(0, {905, 297});  // 5 px right, 3 px up
  Frame();
  EXPECT_NEAR(Look().x, 0.5f, 1e-5f);
  EXPECT_NEAR(Look().y, 0.3f, 1e-5f);
  // Two moves within one frame add up.
  ui().InjectPointer(0, {903, 297}, engine::UiPointerPhase::Move);
  ui().InjectPointer(0, {901, 301}, engine::UiPointerPhase::Move);
  Frame();
  Frame();
  EXPECT_NEAR(Look().x, -0.4f, 1e-5f);
  EXPECT_NEAR(Look().y, -0.4f, 1e-5f);
  // A finger that rests reads 0, not the last movement.
  Frame();
  EXPECT_EQ(Look(), Vector2(0, 0));
  EXPECT_TRUE(pad->dragging());
  // The movement of the frame the finger lifts in still counts once.
  ui().InjectPointer(0, {908, 301}, engine::UiPointerPhase::Move);
  ui().InjectPointer(0, {909, 301}, engine::UiPointerPhase::Up);
  Frame();
  Frame();
  EXPECT_NEAR(Look().x, 0.8f, 1e-5f);
  Frame();
  EXPECT_EQ(Look(), Vector2(0, 0));
  EXPECT_FALSE(pad->dragging());
  // Sensitivity scales it.
  pad->sensitivity = 2.0f;
  Down(0, {900, 300});
  Move(0, {902, 300});
  Frame();
  EXPECT_NEAR(Look().x, 0.4f, 1e-5f);
  Up(0, {902, 300});
}

TEST_F(TouchLookPadTest, HiddenOrCollapsedMidDragReadsZero) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Down(0, {900, 300});
    Move(0, {906, 300});
    Frame();
    ASSERT_NEAR(Look().x, 0.6f, 1e-5f);
    Move(0, {912, 300});
    if (way == 0) padObject->SetActive(false);
    if (way == 1) pad->SetEnabled(false);
    if (way == 2) padObject->transform().SetLocalScale({0, 0, 1});
    Frame();
    Frame();
    EXPECT_EQ(Look(), Vector2(0, 0));
    Move(0, {920, 300});
    Frame();
    EXPECT_EQ(Look(), Vector2(0, 0));
    Up(0, {920, 300});
    padObject->SetActive(true);
    pad->SetEnabled(true);
    padObject->transform().SetLocalScale({1, 1, 1});
    Frame();
  }
}

// The role sets: the right buttons hold the right actions, the stick
// moves, and the gaps between controls let touches through.
TEST_F(TouchInputFixture, ControlsLayoutBuildsTheThreeRoleSets) {
  engine::GameObject* canvas = engine::ui::MakeCanvas(engine(), "Controls");
  engine::GameObject* truck = engine::ControlsLayout::Build(engine::ControlsRole::Truck, canvas);
  engine::GameObject* foot = engine::ControlsLayout::Build(engine::ControlsRole::OnFoot, canvas);
  engine::GameObject* heli = engine::ControlsLayout::Build(engine::ControlsRole::Helicopter, canvas);
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->name(), "TruckControls");
  EXPECT_EQ(foot->name(), "OnFootControls");
  EXPECT_EQ(heli->name(), "HeliControls");
  foot->SetActive(false);
  heli->SetActive(false);
  Frame();

  struct Press {
    engine::GameObject* group;
    const char* control;
    const char* action;
    float value;
  };
  const Press presses[] = {
      {truck, "SteerLeft", "Steer", -1}, {truck, "SteerRight", "Steer", 1}, {truck, "Throttle", "Throttle", 1},
      {truck, "Brake", "Brake", 1},      {heli, "Up", "Lift", 1},           {heli, "Down", "Lift", -1},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.control);
    truck->SetActive(p.group == truck);
    heli->SetActive(p.group == heli);
    Frame();
    engine::GameObject* control = p.group->Find(p.control);
    ASSERT_NE(control, nullptr);
    Down(0, Center(control));
    Frame();
    EXPECT_EQ(InputActions::Value(p.action), p.value);
    Up(0, Center(control));
    Frame();
    EXPECT_EQ(InputActions::Value(p.action), 0.0f);
  }
  // Hiding the group with a finger on a control lets go of it.
  heli->SetActive(true);
  Frame();
  Down(0, Center(heli->Find("Up")));
  Frame();
  ASSERT_EQ(InputActions::Value("Lift"), 1.0f);
  heli->SetActive(false);
  Frame();
  Frame();
  EXPECT_EQ(InputActions::Value("Lift"), 0.0f);
  Up(0, {0, 0});

  // On foot: the floating stick moves, the look pad turns.
  truck->SetActive(false);
  foot->SetActive(true);
  Frame();
  const Vector2 thumb = Center(foot->Find("Joystick"));
  Down(0, thumb);
  Move(0, {thumb.x, thumb.y - 200});
  Frame();
  EXPECT_EQ(InputActions::Value("MoveY"), 1.0f);
  const Vector2 look = Center(foot->Find("LookPad"));
  Down(1, look);
  Move(1, {look.x + 4, look.y});
  Frame();
  EXPECT_NEAR(InputActions::Value("CameraX"), 0.4f, 1e-5f);
  EXPECT_EQ(InputActions::Value("MoveY"), 1.0f);
  Up(0, thumb);
  Up(1, look);
  // The group itself stops no touches: the top middle is free.
  EXPECT_EQ(ui().RaycastTopmost({640, 20}), nullptr);
}

}  // namespace
