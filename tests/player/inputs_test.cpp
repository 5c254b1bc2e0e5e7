// Steering through the action layer: keys, a gamepad and on-screen touch
// buttons all move the car a lane; both sides at once do nothing; the horn
// and dipper keys; inputs stopped until the car runs and again when it dies.

#include <string>

#include "engine/core/json_file.h"
#include "engine/input/key_code.h"
#include "engine/touch/touch_button.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "player_fixture.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

class InputTest : public PlayerFixture {
protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    engine::RegisterTouchComponents();
    PlayerFixture::SetUp();
    auto ui = std::make_unique<engine::UiSystem>(&engine());
    uiSystem = ui.get();
    uiSystem->SetScreenSize(1280, 720);
    engine().AddService(std::move(ui));
    MakeCar(20.0f, 40.0f);
    engine::SendMessage(car, msg::OnStartRunning);  // inputs flow from here
    Frames(5);
  }
  void Key(KeyCode key, bool down) {
    inputService->InjectKey(key, down);
    Step(kFrame);
  }
  // Runs until the car has settled in its lane.
  void Settle() { Frames(120); }

  engine::UiSystem* uiSystem = nullptr;
};

TEST_F(InputTest, KeysMoveTheCarALaneEachWay) {
  struct Case {
    KeyCode key;
    int lane;
  };
  for (const Case c : {Case{KeyCode::D, 6}, Case{KeyCode::Left, 5}, Case{KeyCode::Right, 6}, Case{KeyCode::A, 5}}) {
    SCOPED_TRACE(engine::KeyCodeName(c.key));
    Key(c.key, true);
    Key(c.key, false);
    Settle();
    EXPECT_EQ(dynamics->CurrentLane(), c.lane);
    EXPECT_NEAR(X(), LaneCentre(c.lane), 0.2f);
  }
  EXPECT_EQ(rootProbe->Count("OnLaneChanged"), 4);
}

TEST_F(InputTest, AHeldKeyRepeatsItsDownAndOneUpFollowsTheRelease) {
  Key(KeyCode::A, true);
  Frames(4);
  EXPECT_EQ(carProbe->Count("OnLeftInputDown"), 5);
  EXPECT_EQ(carProbe->Count("OnLeftInputUp"), 0);
  Key(KeyCode::A, false);
  Frames(3);
  EXPECT_EQ(carProbe->Count("OnLeftInputUp"), 1);
  EXPECT_EQ(carProbe->Count("OnLeftInputDown"), 5);
}

TEST_F(InputTest, BothSidesTogetherDoNothing) {
  inputService->InjectKey(KeyCode::A, true);
  inputService->InjectKey(KeyCode::Right, true);
  Frames(60);
  EXPECT_EQ(dynamics->CurrentLane(), 5);
  inputService->InjectKey(KeyCode::A, false);
  inputService->InjectKey(KeyCode::Right, false);
  Frames(5);
  EXPECT_EQ(dynamics->CurrentLane(), 5);
  EXPECT_EQ(rootProbe->Count("OnLaneChanged"), 0);
}

TEST_F(InputTest, TheGamepadSteersWithItsPadAndItsStick) {
  inputService->InjectGamepadButton(3, GamepadButton::DPadRight, true);
  Step(kFrame);
  inputService->InjectGamepadButton(3, GamepadButton::DPadRight, false);
  Settle();
  EXPECT_EQ(dynamics->CurrentLane(), 6);
  // Pushed past half way the stick counts; a nudge does not.
  inputService->InjectGamepadAxis(3, GamepadAxis::LeftX, -0.3f);
  Frames(30);
  EXPECT_EQ(dynamics->CurrentLane(), 6);
  inputService->InjectGamepadAxis(3, GamepadAxis::LeftX, -1.0f);
  Step(kFrame);
  inputService->InjectGamepadAxis(3, GamepadAxis::LeftX, 0.0f);
  Settle();
  EXPECT_EQ(dynamics->CurrentLane(), 5);
}

TEST_F(InputTest, OnScreenButtonsSteerThroughTheSameAction) {
  std::string error;
  auto doc = engine::ParseJsonText(R"({"format": "scene", "version": 1, "objects": [
    {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Left", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
         "anchoredPosition": [150, 150]},
        {"type": "Image"}, {"type": "Button"}, {"type": "TouchButton", "action": "Steer", "value": -1}]},
      {"name": "Right", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [200, 200],
         "anchoredPosition": [-150, 150]},
        {"type": "Image"}, {"type": "Button"}, {"type": "TouchButton", "action": "Steer", "value": 1}]}
    ]}]})",
                                   "hud.json", error);
  ASSERT_TRUE(doc.has_value()) << error;
  ASSERT_NE(engine().scenes().LoadFromJson(*doc, "hud.json", engine::LoadMode::Additive), nullptr);
  Step(kFrame);
  uiSystem->LayoutNow();
  auto tap = [&](const char* path) {
    const engine::Vector2 at = uiSystem->ScreenPointOf(engine().Find(path));
    uiSystem->InjectPointer(0, at, engine::UiPointerPhase::Down);
    Frames(3);
    uiSystem->InjectPointer(0, at, engine::UiPointerPhase::Up);
    Settle();
  };
  tap("Hud/Left");
  EXPECT_EQ(dynamics->CurrentLane(), 4);
  tap("Hud/Right");
  tap("Hud/Right");
  EXPECT_EQ(dynamics->CurrentLane(), 6);
  EXPECT_NEAR(X(), LaneCentre(6), 0.2f);
}

TEST_F(InputTest, HornAndDipperKeys) {
  run->dipperLane = -1;
  dynamics->SetCurrentLane(8);
  Settle();
  Key(KeyCode::Space, true);
  Key(KeyCode::Space, false);
  EXPECT_EQ(carProbe->Count("ActivateHorn"), 1);
  Key(KeyCode::B, true);
  Key(KeyCode::B, false);
  EXPECT_EQ(carProbe->Count("ActivateDipper"), 1);
  EXPECT_EQ(run->dipperLane, 4);  // the traffic lane of player lane 8
}

TEST_F(InputTest, ACarSwappedInMidRunSteersAtOnce) {
  // The run starts a new car running before its first frame: that frame
  // must not stop the inputs again, or the keys would be dead for the run.
  engine().Destroy(car);
  MakeCar(20.0f, 40.0f);
  Key(KeyCode::D, true);
  Key(KeyCode::D, false);
  Settle();
  EXPECT_EQ(dynamics->CurrentLane(), 6);
}

TEST_F(InputTest, InputsWaitForTheRunAndStopWhenTheCarDies) {
  // A fresh car's inputs are stopped until it starts running.
  engine().Destroy(car);
  MakeCar(20.0f, 40.0f, false);
  Key(KeyCode::D, true);
  Key(KeyCode::D, false);
  Settle();
  EXPECT_EQ(dynamics->CurrentLane(), 5);
  engine::SendMessage(car, msg::OnStartRunning);
  Key(KeyCode::D, true);
  Frames(2);
  // Dying with the key held lets go of it.
  engine::SendMessage(car, msg::OnDead);
  Frames(2);
  EXPECT_EQ(carProbe->Count("OnRightInputUp"), 1);
  EXPECT_FALSE(dynamics->inputRight);
  Key(KeyCode::D, false);
  EXPECT_EQ(carProbe->Count("OnRightInputUp"), 1);
}

}  // namespace
