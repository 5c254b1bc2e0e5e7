// On-screen buttons drive input actions: held while a finger is on them,
// released when lifted, and released when the control is hidden mid-press.

#include <gtest/gtest.h>

#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/touch/touch_button.h"
#include "ui/ui_fixture.h"

namespace {

// Presses on-screen buttons with injected fingers and reads the result back from the named input
// actions. SetUp registers the touch component types before loading the scene that names them,
// adds an input service with SDL turned off, and keeps pointers to two buttons anchored in
// opposite bottom corners. The tests then press, lift or hide, run frames so the actions are
// sampled, and compare values.
class TouchButtonTest : public UiFixture {
protected:
  void SetUp() override {
    engine::RegisterTouchComponents();
    UiFixture::SetUp();
    engine::InputServiceConfig config;
    config.useSdl = false;
    engine().AddService(std::make_unique<engine::InputService>(config));
    LoadScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Go", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [150, 150],
           "anchoredPosition": [-110, 110]},
          {"type": "Image"}, {"type": "Button"}, {"type": "TouchButton", "action": "Throttle", "value": 1}]},
        {"name": "Left", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [150, 150],
           "anchoredPosition": [110, 110]},
          {"type": "Image"}, {"type": "Button"}, {"type": "TouchButton", "action": "Steer", "value": -1}]}
      ]}]})");
    Frame();
    go = engine().Find("Canvas/Go");
    left = engine().Find("Canvas/Left");
  }
  engine::GameObject* go = nullptr;
  engine::GameObject* left = nullptr;
};

TEST_F(TouchButtonTest, HeldWhileTouchedAndTwoAtOnce) {
  EXPECT_EQ(engine::InputActions::Value("Throttle"), 0.0f);
  Down(0, Center(go));
  Down(1, Center(left));
  Frame();  // actions are sampled at the start of a frame
  EXPECT_EQ(engine::InputActions::Value("Throttle"), 1.0f);
  EXPECT_EQ(engine::InputActions::Value("Steer"), -1.0f);
  // Only finger 0 lifts, so Throttle drops to 0 while Steer stays at -1: a lift releases its own
  // button and leaves the other finger's hold alone.
  Up(0, Center(go));
  Frame();
  EXPECT_EQ(engine::InputActions::Value("Throttle"), 0.0f);
  EXPECT_EQ(engine::InputActions::Value("Steer"), -1.0f);
  Up(1, Center(left));
  Frame();
  EXPECT_EQ(engine::InputActions::Value("Steer"), 0.0f);
}

TEST_F(TouchButtonTest, HidingAHeldControlReleasesItsAction) {
  Down(0, Center(go));
  Frame();
  // Without a confirmed hold here, the zero at the end would prove nothing.
  ASSERT_TRUE(go->GetComponent<engine::TouchButton>()->held());
  ASSERT_EQ(engine::InputActions::Value("Throttle"), 1.0f);
  go->SetActive(false);
  // No Up is sent, so hiding alone has to end the press. Two frames let a release made during the
  // first be sampled at the start of the second.
  Frame();
  Frame();
  EXPECT_EQ(engine::InputActions::Value("Throttle"), 0.0f);
  EXPECT_FALSE(go->GetComponent<engine::TouchButton>()->held());
}

}  // namespace
