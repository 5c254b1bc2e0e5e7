// The on-screen stick: values by where the thumb is (dead zone, clamped to
// the radius, knob following), letting go on every way a drag can end, the
// floating base, and a second finger that does not take over.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/touch/touch_button.h"
#include "engine/touch/touch_joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/ui_fixture.h"

namespace {

using engine::InputActions;
using engine::Vector2;

class TouchJoystickTest : public UiFixture {
protected:
  void SetUp() override {
    engine::RegisterTouchComponents();
    UiFixture::SetUp();
    engine::InputServiceConfig config;
    config.useSdl = false;
    engine().AddService(std::make_unique<engine::InputService>(config));
    // A fixed stick of radius 100 centred at canvas (150, 150), and a
    // floating one over a 400 x 300 area at the lower right whose base
    // rests at (100, 100) inside it.
    LoadScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Stick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
           "anchoredPosition": [150, 150]},
          {"type": "Image"},
          {"type": "TouchJoystick", "deadZone": 0.2, "knob": "Canvas/Stick/Knob"}],
         "children": [
          {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]},
        {"name": "Float", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "sizeDelta": [400, 300]},
          {"type": "Image"},
          {"type": "TouchJoystick", "floating": true, "deadZone": 0.2, "actionX": "CameraX", "actionY": "CameraY",
           "base": "Canvas/Float/Base", "knob": "Canvas/Float/Base/Knob"}],
         "children": [
          {"name": "Base", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
             "anchoredPosition": [100, 100]}, {"type": "Image", "raycastTarget": false}],
           "children": [
            {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]},
                                            {"type": "Image", "raycastTarget": false}]}]}]}
      ]}]})");
    Frame();
    stickObject = engine().Find("Canvas/Stick");
    stick = stickObject->GetComponent<engine::TouchJoystick>();
    knob = engine().Find("Canvas/Stick/Knob")->GetComponent<engine::RectTransform>();
    centre = Center(stickObject);
  }

  Vector2 Values() { return {InputActions::Value("MoveX"), InputActions::Value("MoveY")}; }
  // Screen pixels: y runs down, so "up" on the stick is a smaller y.
  Vector2 At(float dx, float up) { return {centre.x + dx, centre.y - up}; }

  engine::GameObject* stickObject = nullptr;
  engine::TouchJoystick* stick = nullptr;
  engine::RectTransform* knob = nullptr;
  Vector2 centre;
};

TEST_F(TouchJoystickTest, ValuesFollowTheThumbWithDeadZoneAndRadius) {
  struct Case {
    const char* name;
    float dx, up;  // canvas units from the centre (1280x720: one unit a pixel)
    float x, y;    // values
    float knobX, knobY;
  };
  const float diag = (std::sqrt(2.0f * 60.0f * 60.0f) / 100.0f - 0.2f) / 0.8f / std::sqrt(2.0f);
  const Case cases[] = {
      {"inside the dead zone", 15, 0, 0, 0, 15, 0},
      {"past the dead zone, rescaled", 60, 0, 0.5f, 0, 60, 0},
      {"full up", 0, 100, 0, 1, 0, 100},
      {"beyond the rim is clamped", 300, 0, 1, 0, 100, 0},
      {"diagonal", -60, 60, -diag, diag, -60, 60},
      {"far diagonal stays in the circle", -300, -300, -0.7071f, -0.7071f, -70.71f, -70.71f},
  };
  Down(0, At(1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Move(0, At(c.dx, c.up));
    Frame();  // values set in a frame are read from the next
    EXPECT_NEAR(Values().x, c.x, 1e-3f);
    EXPECT_NEAR(Values().y, c.y, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition().x, c.knobX, 0.05f);
    EXPECT_NEAR(knob->anchoredPosition().y, c.knobY, 0.05f);
    EXPECT_TRUE(stick->dragging());
  }
  // Dragging off the widget keeps steering: the press belongs to the stick.
  Move(0, At(-500, 0));
  Frame();
  EXPECT_NEAR(Values().x, -1.0f, 1e-3f);
  Up(0, At(-500, 0));
  Frame();
  EXPECT_EQ(Values().x, 0.0f);
  EXPECT_EQ(Values().y, 0.0f);
  EXPECT_EQ(knob->anchoredPosition(), Vector2(0, 0));
}

// Every way a drag can end lets the actions go and puts the knob back;
// the stick works again afterwards.
TEST_F(TouchJoystickTest, LetsGoOnUpCancelHideDisableLockAndScaleZero) {
  struct Case {
    const char* name;
    std::function<void()> end;
    std::function<void()> restore;
  };
  const Case cases[] = {
      {"finger up", [&] { ui().InjectPointer(0, At(80, 0), engine::UiPointerPhase::Up); }, [] {}},
      {"cancelled by the system", [&] { ui().InjectPointer(0, At(80, 0), engine::UiPointerPhase::Cancel); }, [] {}},
      {"hidden", [&] { stickObject->SetActive(false); }, [&] { stickObject->SetActive(true); }},
      {"disabled", [&] { stick->SetEnabled(false); }, [&] { stick->SetEnabled(true); }},
      {"made non-interactable", [&] { stick->SetInteractable(false); }, [&] { stick->SetInteractable(true); }},
      {"scaled to 0", [&] { stickObject->transform().SetLocalScale({0, 0, 0}); },
       [&] { stickObject->transform().SetLocalScale({1, 1, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Down(0, At(80, 0));
    Frame();
    ASSERT_NEAR(Values().x, 0.75f, 1e-3f);
    c.end();
    Frame();
    Frame();
    EXPECT_EQ(Values().x, 0.0f);
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(knob->anchoredPosition(), Vector2(0, 0));
    // The old finger moving on does not bring the stick back.
    Move(0, At(100, 0));
    Frame();
    EXPECT_EQ(Values().x, 0.0f);
    Up(0, At(100, 0));
    c.restore();
    Frame();
    Down(1, At(0, 80));
    Frame();
    EXPECT_NEAR(Values().y, 0.75f, 1e-3f);
    Up(1, At(0, 80));
    Frame();
    ASSERT_EQ(Values().y, 0.0f);
  }
}

TEST_F(TouchJoystickTest, FloatingBaseComesToTheThumbAndGoesBack) {
  engine::GameObject* area = engine().Find("Canvas/Float");
  auto* base = engine().Find("Canvas/Float/Base")->GetComponent<engine::RectTransform>();
  const Vector2 rest = base->anchoredPosition();
  // Area-relative canvas point (250, 150): the area's lower-left corner is
  // at canvas (880, 0), so screen (1130, 570).
  const Vector2 landing(880 + 250, 720 - 150);
  ASSERT_EQ(ui().RaycastTopmost(landing), area);
  Down(0, landing);
  Frame();
  EXPECT_EQ(InputActions::Value("CameraX"), 0.0f) << "landing is the centre";
  EXPECT_NEAR(base->anchoredPosition().x, 250.0f, 0.01f);
  EXPECT_NEAR(base->anchoredPosition().y, 150.0f, 0.01f);
  Move(0, {landing.x + 50, landing.y});
  Frame();
  EXPECT_NEAR(InputActions::Value("CameraX"), 0.375f, 1e-3f);
  Up(0, {landing.x + 50, landing.y});
  Frame();
  EXPECT_EQ(InputActions::Value("CameraX"), 0.0f);
  EXPECT_EQ(base->anchoredPosition(), rest);

  // Landing near the edge keeps the whole base inside the area.
  Down(0, {880 + 20, 720 - 290});
  EXPECT_NEAR(base->anchoredPosition().x, 100.0f, 0.01f);
  EXPECT_NEAR(base->anchoredPosition().y, 200.0f, 0.01f);
  Up(0, {880 + 20, 720 - 290});
}

TEST_F(TouchJoystickTest, OnlyTheFirstFingerSteersAndOtherControlsStillWork) {
  Down(0, At(-80, 0));
  Down(1, At(80, 0));  // a second thumb on the same stick
  Move(1, At(0, 100));
  Frame();
  EXPECT_NEAR(Values().x, -0.75f, 1e-3f);
  EXPECT_EQ(Values().y, 0.0f);
  Up(1, At(0, 100));
  Frame();
  EXPECT_NEAR(Values().x, -0.75f, 1e-3f) << "the second finger lifting does not let go";
  // A touch elsewhere (the floating stick) works at the same time.
  Down(2, {880 + 250, 720 - 150});
  Move(2, {880 + 250, 720 - 250});
  Frame();
  EXPECT_NEAR(InputActions::Value("CameraY"), 1.0f, 1e-3f);
  EXPECT_NEAR(Values().x, -0.75f, 1e-3f);
  Up(0, At(-80, 0));
  Up(2, {880 + 250, 720 - 250});
  Frame();
  EXPECT_EQ(Values().x, 0.0f);
  EXPECT_EQ(InputActions::Value("CameraY"), 0.0f);
}

}  // namespace
