// Key edges across frames, the named axes raw and smoothed, gamepad dead
// zones and the pointer-delta axes.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "input_fixture.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Answers to the three key queries in one frame. The field order held, down, up lets an
// expectation be written as {true, true, false} for the frame of a press.
struct KeyFrame {
  bool held, down, up;
};

class KeysTest : public InputFixture {
protected:
  KeyFrame Read(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
  // Uses EXPECT rather than ASSERT, so one wrong flag still lets the other two be reported; the
  // text in when tells which step of a test failed.
  void ExpectKey(KeyCode k, KeyFrame want, const char* when) {
    const KeyFrame got = Read(k);
    EXPECT_EQ(got.held, want.held) << when;
    EXPECT_EQ(got.down, want.down) << when;
    EXPECT_EQ(got.up, want.up) << when;
  }
};

// An injected event shows up in the queries after the next Frame(), so each change here is
// followed by one. Down and up hold for a single frame each, while held lasts from the press until
// the frame that handles the release.
TEST_F(KeysTest, PressHoldReleaseGiveOneEdgeEach) {
  input().InjectKey(KeyCode::Space, true);
  Frame();
  ExpectKey(KeyCode::Space, {true, true, false}, "frame of the press");
  Frame();
  ExpectKey(KeyCode::Space, {true, false, false}, "held");
  input().InjectKey(KeyCode::Space, false);
  Frame();
  ExpectKey(KeyCode::Space, {false, false, true}, "frame of the release");
  Frame();
  ExpectKey(KeyCode::Space, {false, false, false}, "after");
  ExpectKey(KeyCode::A, {false, false, false}, "another key");
}

// Both changes wait in the same frame. If they were applied together the key would end up not held
// and the tap would be lost to code that polls once per frame, so the release is put off until the
// next frame.
TEST_F(KeysTest, TapBetweenTwoFramesIsSeenDownThenUp) {
  input().InjectKey(KeyCode::Left, true);
  input().InjectKey(KeyCode::Left, false);
  Frame();
  ExpectKey(KeyCode::Left, {true, true, false}, "frame of the tap");
  Frame();
  ExpectKey(KeyCode::Left, {false, false, true}, "next frame");
  Frame();
  ExpectKey(KeyCode::Left, {false, false, false}, "after");
}

TEST_F(KeysTest, AutoRepeatIsNotANewPress) {
  input().InjectKey(KeyCode::D, true);
  Frame();
  // The braces zero the whole event. With the same type and scancode as a real press, the repeat
  // field is what marks it as SDL's auto-repeat, so down has to stay false while held stays true.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_D;
  input().InjectEvent(repeat);
  Frame();
  ExpectKey(KeyCode::D, {true, false, false}, "repeat");
}

// Feeds raw SDL events instead of InjectKey, so the scancode table is exercised too. Nothing is
// released between rows, which works because each row uses a different key and a held key does not
// disturb another key's down edge.
TEST_F(KeysTest, RawSdlScancodesMapToKeyCodes) {
  const std::pair<SDL_Scancode, KeyCode> cases[] = {
      {SDL_SCANCODE_W, KeyCode::W},           {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
      {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_AC_BACK, KeyCode::Back},
      {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
  };
  for (const auto& [scancode, key] : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    input().InjectEvent(e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(key)) << engine::KeyCodeName(key);
    // The name has to survive the round trip, so that a key turned into text can be read back as
    // the same key.
    EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key);
  }
  // Name lookup ignores case, and an unknown name gives None instead of failing.
  EXPECT_EQ(engine::KeyCodeFromName("leftshift"), KeyCode::LeftShift);
  EXPECT_EQ(engine::KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

class AxesTest : public InputFixture {};

TEST_F(AxesTest, RawHorizontalAndVerticalFromKeys) {
  struct Case {
    // Keys pressed together in one frame; an empty list checks the axes at rest.
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{KeyCode::D}, 1, 0},
      {{KeyCode::Left}, -1, 0},
      {{KeyCode::A, KeyCode::D}, 0, 0},  // both ways at once cancel
      {{KeyCode::W}, 0, 1},
      {{KeyCode::Down, KeyCode::Right}, 1, -1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) input().InjectKey(k, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    // Release and run one more frame, or the keys of this row would still count in the next: a
    // held D would cancel the Left of the second row.
    for (KeyCode k : c.held) input().InjectKey(k, false);
    Frame();
  }
}

// At 60 frames per second, 3 units per second is 0.05 a frame: 0.05 after one frame, 0.5 after
// ten. Thirty frames would give 1.5, hence the cap at 1. After the release, five frames take off
// 0.25 and leave 0.75, while the raw axis drops to 0 at once.
TEST_F(AxesTest, SmoothedAxisRisesFallsAndSnapsOnReversal) {
  input().InjectKey(KeyCode::D, true);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0 / 60.0, 1e-4);  // 3 units per second
  Frames(9);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5, 1e-4);
  Frames(20);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // capped at the key's value

  input().InjectKey(KeyCode::D, false);
  Frames(5);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.75, 1e-4);  // gravity 3 units per second
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

  // Reversing does not first travel back through the old direction.
  input().InjectKey(KeyCode::A, true);
  // The smoothed value stood at 0.75. The opposite key resets it to 0 before the step is taken,
  // giving -0.05; without the reset it would read about 0.70 and keep moving the old way for a
  // while.
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0 / 60.0, 1e-4);
}

// With a time scale of 0, scaled frame time is 0 and a smoother using it would stay at 0. Reaching
// 0.5 after ten frames shows that unscaled time is used, so menus can read the axes during a
// pause.
TEST_F(AxesTest, SmoothingRunsWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  input().InjectKey(KeyCode::W, true);
  Frames(10);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5, 1e-4);
}

TEST_F(AxesTest, SticksPassTheDeadZoneAndAreNotSmoothed) {
  input().InjectGamepadAxis(7, GamepadAxis::LeftX, 0.6f);
  Frame();
  // 0.6 past a 0.2 dead zone, stretched back to full scale: 0.5.
  EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5, 1e-3);
  // The smoothed axis gives the stick's full 0.5 after a single frame, where a key would need ten.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5, 1e-3);

  // Inside the dead zone the result is exactly 0, not merely small, so the check can use plain
  // equality.
  input().InjectGamepadAxis(7, GamepadAxis::LeftX, 0.15f);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

  // Radial: a diagonal push past the dead zone counts though each axis alone
  // is inside it.
  input().InjectGamepadAxis(7, GamepadAxis::LeftX, 0.18f);
  // The length of (0.18, 0.18) is about 0.255, which is beyond 0.2. A dead zone tested per axis
  // would have returned 0 for both.
  input().InjectGamepadAxis(7, GamepadAxis::LeftY, 0.18f);
  Frame();
  EXPECT_GT(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_GT(Input::GetAxisRaw("Vertical"), 0.0f);

  // A held key beats a smaller stick reading.
  input().InjectKey(KeyCode::A, true);
  // Key and stick pull opposite ways. The reading with the larger magnitude wins and the two are
  // not added, since a sum would land above -1.
  input().InjectGamepadAxis(7, GamepadAxis::LeftX, 0.5f);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

// SDL counts stick Y as positive downwards while the engine's axes have up as positive, so a raw
// 32767 has to come out as -1. The trigger's 1600 is about 0.05 of full range and has to read as
// exactly 0.
TEST_F(AxesTest, SdlStickDownIsNegativeVerticalAndTriggersHaveDeadZones) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = 32767;  // SDL: pushed fully down
  input().InjectEvent(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 1600;  // resting trigger noise
  input().InjectEvent(e);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), -1.0f);
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
  // Both events carry the same id, so they make one pad. The first event from an id is enough to
  // register it; no device-added event was sent.
  EXPECT_EQ(Input::gamepadCount(), 1);

  // The event is reused and still names the right trigger, so the value is all that changes.
  e.caxis.value = 32767;
  input().InjectEvent(e);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(AxesTest, DPadDrivesHorizontalLikeKeys) {
  input().InjectGamepadButton(1, GamepadButton::DPadLeft, true);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::DPadLeft));
  // The second argument is a position in the list of pads, not the id used for injection: the pad
  // with id 1 sits at position 0.
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::DPadLeft, 0));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadLeft, 1));  // no second pad
}

TEST_F(AxesTest, MouseAxesArePixelsPerFrameOverTenWithYUp) {
  input().InjectMouseMove(Vector2(100, 100));
  // This frame absorbs the first move, leaving (100, 100) as the starting point for the next
  // delta. From there to (125, 140) is 25 and 40 pixels, so 2.5 and, with Y up, -4.
  Frame();
  input().InjectMouseMove(Vector2(110, 120));
  input().InjectMouseMove(Vector2(125, 140));  // two moves in one frame add up
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -4.0f);  // moved down the screen
  // The axes hold movement, not position, so a frame without a move reads 0.
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(AxesTest, TouchDragDrivesTheMouseAxes) {
  input().InjectTouch(0, Vector2(400, 300), TouchPhase::Began);
  Frame();
  // The finger goes 30 pixels left and 20 down the screen, which over ten gives -3 and -2, the
  // same scale and signs as the mouse.
  input().InjectTouch(0, Vector2(370, 320), TouchPhase::Moved);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), -3.0, 1e-3);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.0, 1e-3);
  // The mouse-only axes, which the camera looks with, ignore the finger: a
  // thumb on an on-screen stick must not turn the view.
  EXPECT_EQ(Input::GetAxis("Mouse Delta X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Delta Y"), 0.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // a still finger
  // The first mouse position gets a frame of its own as the starting point; the 20 pixels that
  // follow then read as 2.
  input().InjectMouseMove(Vector2(100, 100));
  Frame();
  input().InjectMouseMove(Vector2(120, 100));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Delta X"), 2.0f);
}

TEST_F(AxesTest, UnknownAxisReadsZeroWithOneWarning) {
  // The capture has to exist before the first read, because the warning is given once per name.
  // GetAxis and GetAxisRaw share that memory, so two bad reads log one line.
  engine::LogCapture cap;
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontel"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontel"), 0.0f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Horizontel"));
}

}  // namespace
