// The action layer: every source (keys, gamepad, input axes, on-screen
// controls, injection, holds) drives the same actions; largest magnitude
// wins; releases; bindings from code and from the data file.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_bindings.h"
#include "input_fixture.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputActions;
using engine::KeyCode;
using engine::Vector2;

namespace {

// One action as read in one frame, in the order the braces in the tests use: value, pressed, down,
// up. A full press shows as {1, true, true, false} in its first frame and {1, true, false, false}
// while held; the release frame is {0, false, false, true}, and idle is zero with all three false.
struct Edges {
  float value;
  bool pressed, down, up;
};

class ActionsTest : public InputFixture {
protected:
  static Edges Read(const char* action) {
    return {InputActions::Value(action), InputActions::IsPressed(action), InputActions::WentDown(action),
            InputActions::WentUp(action)};
  }
  // Reads all four before checking, and its EXPECTs do not stop the test, so one call can report
  // several mismatches. The 1e-3 leaves room for rounding in values that went through the dead
  // zone.
  static void Expect(const char* action, Edges want, const char* when) {
    const Edges got = Read(action);
    EXPECT_NEAR(got.value, want.value, 1e-3) << action << ", " << when;
    EXPECT_EQ(got.pressed, want.pressed) << action << ", " << when;
    EXPECT_EQ(got.down, want.down) << action << ", " << when;
    EXPECT_EQ(got.up, want.up) << action << ", " << when;
  }
};

TEST_F(ActionsTest, KeysDriveActionsWithEdges) {
  input().InjectKey(KeyCode::A, true);
  input().InjectKey(KeyCode::Space, true);
  Frame();
  Expect("Steer", {-1, true, true, false}, "pressed");
  Expect("Jump", {1, true, true, false}, "pressed");
  Expect("MoveX", {-1, true, true, false}, "same key, second action");
  Frame();
  Expect("Steer", {-1, true, false, false}, "held");
  input().InjectKey(KeyCode::A, false);
  Frame();
  Expect("Steer", {0, false, false, true}, "released");
  // Both directions at once cancel, as the lane keys must.
  input().InjectKey(KeyCode::Left, true);
  // Left gives -1 and D gives +1, which meet at equal strength and make 0. Both arrive before the
  // same frame, so Steer never leaves 0 and neither edge may show.
  input().InjectKey(KeyCode::D, true);
  Frame();
  Expect("Steer", {0, false, false, false}, "left and right");
}

TEST_F(ActionsTest, GamepadButtonsAndAxesFromSdlEvents) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 11;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // SDL axis values run from -32768 to 32767, so the two ends differ in size. The trigger takes
  // the top and the stick the bottom, and they must read as a full 1 and -1.
  e.caxis.value = 32767;
  input().InjectEvent(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -32768;
  input().InjectEvent(e);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.which = 11;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  input().InjectEvent(b);
  Frame();
  Expect("Throttle", {1, true, true, false}, "trigger");
  Expect("Steer", {-1, true, true, false}, "stick");
  Expect("Pause", {1, true, true, false}, "start button");

  // Half a stick is a value, not a press.
  input().InjectGamepadAxis(11, GamepadAxis::LeftX, 0.4f);  // 0.25 past the dead zone
  b.type = SDL_CONTROLLERBUTTONUP;
  input().InjectEvent(b);
  Frame();
  // (0.4 - 0.2) / 0.8 = 0.25. The stick was a press at -1, so falling this low is a release edge
  // though the value is not 0; -0.6 still counts as pressed in the virtual source test below.
  Expect("Steer", {0.25f, false, false, true}, "small stick");
  Expect("Pause", {0, false, false, true}, "start released");
}

TEST_F(ActionsTest, UnpluggedPadReleasesWhatItHeld) {
  input().InjectGamepadButton(4, GamepadButton::A, true);
  input().InjectGamepadAxis(4, GamepadAxis::RightTrigger, 1.0f);
  Frame();
  Expect("Jump", {1, true, true, false}, "held");
  // No button-up or axis-to-zero comes before this, so the removal alone has to end both actions,
  // each with its own release edge.
  input().InjectGamepadRemoved(4);
  Frame();
  Expect("Jump", {0, false, false, true}, "unplugged");
  Expect("Throttle", {0, false, false, true}, "unplugged");
  EXPECT_EQ(engine::Input::gamepadCount(), 0);
}

TEST_F(ActionsTest, LargestMagnitudeWinsAcrossSources) {
  const engine::VirtualSourceId stick = InputActions::NewSourceId();
  struct Case {
    const char* what;
    bool key;            // D held (+1)
    float padStick;      // after the dead zone
    float virtualValue;  // on-screen joystick
    float expected;
  };
  // Stick raw values are chosen so that (raw - 0.2) / 0.8 gives padStick.
  const Case cases[] = {
      {"virtual alone", false, 0, -0.3f, -0.3f},
      {"bigger stick beats virtual", false, -0.5f, 0.3f, -0.5f},
      {"key beats both", true, -0.5f, -0.9f, 1.0f},
      {"equal and opposite cancel", true, 0, -1.0f, 0.0f},
  };
  // Every round sets all three sources anew, so nothing carries over from the round before. The
  // winner is taken whole, not added up: -0.5 against 0.3 gives -0.5, where a sum would give -0.2.
  for (const Case& c : cases) {
    input().InjectKey(KeyCode::D, c.key);
    // Undoes the dead zone so that the action sees padStick: -0.5 becomes -(0.5 * 0.8 + 0.2) =
    // -0.6, and (0.6 - 0.2) / 0.8 is 0.5 again.
    const float raw = c.padStick == 0 ? 0 : (c.padStick > 0 ? 1 : -1) * (std::fabs(c.padStick) * 0.8f + 0.2f);
    input().InjectGamepadAxis(2, GamepadAxis::LeftX, raw);
    InputActions::SetVirtual("Steer", stick, c.virtualValue);
    Frame();
    EXPECT_NEAR(InputActions::Value("Steer"), c.expected, 2e-3) << c.what;
  }
}

TEST_F(ActionsTest, VirtualSourcesHoldUntilReleased) {
  const engine::VirtualSourceId pedal = InputActions::NewSourceId();
  const engine::VirtualSourceId joystick = InputActions::NewSourceId();
  InputActions::SetVirtual("Throttle", pedal, 1.0f);
  InputActions::SetVirtual("MoveX", joystick, 0.7f);
  InputActions::SetVirtual("MoveY", joystick, -0.6f);
  Expect("Throttle", {0, false, false, false}, "before the next frame");
  Frame();
  Expect("Throttle", {1, true, true, false}, "touched");
  Expect("MoveY", {-0.6f, true, true, false}, "joystick");
  Frames(3);
  Expect("Throttle", {1, true, false, false}, "still touched");

  // One call lets go of everything the joystick drove; the pedal stays.
  InputActions::ReleaseVirtual(joystick);
  Frame();
  Expect("MoveX", {0, false, false, true}, "joystick released");
  Expect("MoveY", {0, false, false, true}, "joystick released");
  Expect("Throttle", {1, true, false, false}, "pedal unaffected");

  InputActions::ReleaseVirtual(pedal);
  Frame();
  Expect("Throttle", {0, false, false, true}, "pedal released");
}

TEST_F(ActionsTest, AVirtualTapBetweenFramesCountsOnce) {
  const engine::VirtualSourceId button = InputActions::NewSourceId();
  InputActions::SetVirtual("Horn", button, 1.0f);
  // By the next frame the control is already let go, so the press has to be remembered for one
  // frame. The release edge then falls in the frame after, which makes it a whole press.
  InputActions::ReleaseVirtual(button);
  Frame();
  Expect("Horn", {1, true, true, false}, "tap frame");
  Frame();
  Expect("Horn", {0, false, false, true}, "after the tap");
  Frame();
  Expect("Horn", {0, false, false, false}, "later");
}

TEST_F(ActionsTest, InjectIsOneFrameAndHoldLastsUntilRelease) {
  InputActions::Inject("Fire", 1.0f);
  Frame();
  Expect("Fire", {1, true, true, false}, "injected frame");
  Frame();
  Expect("Fire", {0, false, false, true}, "next frame");

  InputActions::Hold("Brake", 0.8f);
  Frames(5);
  Expect("Brake", {0.8f, true, false, false}, "held");
  InputActions::Release("Brake");
  Frame();
  Expect("Brake", {0, false, false, true}, "released");

  // A hold released before any frame saw it still counts once.
  InputActions::Hold("Lights", 1.0f);
  InputActions::Release("Lights");
  Frame();
  Expect("Lights", {1, true, true, false}, "short hold");
  Frame();
  Expect("Lights", {0, false, false, true}, "short hold over");
}

TEST_F(ActionsTest, ValuesAreClampedAndNonFiniteIgnored) {
  InputActions::Hold("Steer", 5.0f);
  // NaN fails every ordered comparison, so a clamp built on comparing may let it through. It also
  // equals nothing, not even itself, so the check against 0 below would catch it.
  InputActions::Inject("Throttle", std::numeric_limits<float>::quiet_NaN());
  Frame();
  EXPECT_FLOAT_EQ(InputActions::Value("Steer"), 1.0f);
  EXPECT_EQ(InputActions::Value("Throttle"), 0.0f);
}

TEST_F(ActionsTest, MouseDragDrivesCameraActions) {
  // Gives the pointer a known place in a frame of its own, so the second move is a drag of exactly
  // 5 in x. That reads as 0.5, or 0.1 for each unit.
  input().InjectMouseMove(Vector2(100, 100));
  Frame();
  input().InjectMouseMove(Vector2(105, 100));
  Frame();
  EXPECT_NEAR(InputActions::Value("CameraX"), 0.5f, 1e-4);
}

TEST_F(ActionsTest, UnknownActionsWarnOnceAndDoNothing) {
  // Opened before the first use of the name, as the count below covers both writes, the frame and
  // the two reads. The name lacks one t, and the real Throttle must not pick up its value.
  engine::LogCapture cap;
  InputActions::Inject("Throtle", 1.0f);
  InputActions::Inject("Throtle", 1.0f);
  Frame();
  EXPECT_EQ(InputActions::Value("Throtle"), 0.0f);
  EXPECT_FALSE(InputActions::IsPressed("Throtle"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Throtle"));
  EXPECT_EQ(InputActions::Value("Throttle"), 0.0f);
}

TEST_F(ActionsTest, DefinedActionsSurviveNewBindingsAndKeepHeldControls) {
  const engine::VirtualSourceId nitro = InputActions::NewSourceId();
  const engine::VirtualSourceId pedal = InputActions::NewSourceId();
  // Nitro is defined from code and has no binding, while Steer comes from the bindings. That is
  // why SetBindings() with a table holding just Throttle keeps the first and drops the second.
  input().actions().Define("Nitro");
  InputActions::SetVirtual("Nitro", nitro, 1.0f);
  InputActions::SetVirtual("Throttle", pedal, 1.0f);
  Frame();
  engine::BindingTable table;
  table.Add("Throttle").keys = {{KeyCode::T, 1}};
  input().actions().SetBindings(table);
  Frame();
  EXPECT_TRUE(InputActions::IsPressed("Nitro"));
  // Throttle has lost its old keys, but the pedal still holds it at 1, so it stays pressed across
  // the change.
  EXPECT_TRUE(InputActions::IsPressed("Throttle"));
  EXPECT_FALSE(InputActions::WentDown("Throttle"));  // no second press from the reload
  EXPECT_FALSE(InputActions::Exists("Steer"));
}

// Uses a bare engine without an InputService, so the static calls have no action state to work on.
TEST(InputActionsWithoutService, ReadsIdleAndWritesAreDropped) {
  engine::Engine engine;
  engine::LogCapture cap;
  InputActions::Inject("Jump", 1.0f);
  InputActions::SetVirtual("Jump", 1, 1.0f);
  engine.Tick();
  EXPECT_EQ(InputActions::Value("Jump"), 0.0f);
  EXPECT_FALSE(InputActions::WentDown("Jump"));
  InputActions::ReleaseVirtual(1);  // a control's OnDisable at shutdown: quiet
  EXPECT_LE(cap.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_EQ(engine::Input::pointers().size(), 0u);
}

// ---- bindings data ----

template <class T>
std::vector<T> Sorted(std::vector<T> v) {
  // Works on the by-value copy, so the tables keep their order. Pairs compare by control and then
  // by number, and duplicates stay, so an entry listed twice on one side still shows as a
  // difference.
  std::sort(v.begin(), v.end());
  return v;
}

TEST(BindingsFile, TheShippedFileLoadsAndCoversEveryDefaultAction) {
  engine::LogCapture cap;
  const std::string path = std::string(GAME_DATA_DIR) + "/input/bindings.json";
  std::optional<engine::BindingTable> file = engine::LoadBindingsFile(path);
  ASSERT_TRUE(file.has_value()) << (cap.lines().empty() ? "" : cap.lines()[0].text);
  const engine::BindingTable defaults = engine::DefaultBindings();
  // Goes from the defaults to the file, so the file may hold further actions; a default that is
  // missing from it or bound differently fails.
  for (const auto& [name, binding] : defaults.actions) {
    const engine::ActionBinding* b = file->Find(name);
    ASSERT_NE(b, nullptr) << name;
    // The file is the editable copy of the code's table; they start equal
    // (in any order: JSON objects have none).
    EXPECT_EQ(Sorted(b->keys), Sorted(binding.keys)) << name;
    EXPECT_EQ(Sorted(b->gamepadButtons), Sorted(binding.gamepadButtons)) << name;
    EXPECT_EQ(Sorted(b->gamepadAxes), Sorted(binding.gamepadAxes)) << name;
    EXPECT_EQ(Sorted(b->axes), Sorted(binding.axes)) << name;
  }
  // The loop above covers what the defaults hold, so an action dropped from them would go
  // unnoticed there; this fixed list catches it.
  for (const char* name : {"Steer", "Throttle", "Brake", "Reverse", "Horn", "Lights", "Pause", "Jump", "Fire",
                           "CameraX", "CameraY", "MoveX", "MoveY", "Submit", "Cancel"}) {
    EXPECT_NE(defaults.Find(name), nullptr) << name;
  }
}

TEST(BindingsFile, AllThreeEntryFormsRead) {
  // A bare string is one control with weight 1, an array names several, and an object gives each
  // control its own number: "W" becomes {W, 1} and {"LeftY": -0.5} becomes {LeftY, -0.5}.
  const auto doc = nlohmann::json::parse(R"({"format": "bindings", "version": 1, "actions": {
      "Go": {"keys": "W", "gamepadButtons": ["A", "B"], "gamepadAxis": {"LeftY": -0.5}, "axes": {"Mouse X": 2}},
      "Empty": {}}})");
  std::optional<engine::BindingTable> t = engine::ParseBindings(doc, "test.json");
  ASSERT_TRUE(t.has_value());
  const engine::ActionBinding* go = t->Find("Go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->keys, (std::vector<std::pair<KeyCode, float>>{{KeyCode::W, 1}}));
  EXPECT_EQ(go->gamepadButtons.size(), 2u);
  EXPECT_EQ(go->gamepadAxes, (std::vector<std::pair<GamepadAxis, float>>{{GamepadAxis::LeftY, -0.5f}}));
  EXPECT_EQ(go->axes, (std::vector<std::pair<std::string, float>>{{"Mouse X", 2}}));
  EXPECT_NE(t->Find("Empty"), nullptr);

  // And what we write reads back the same.
  std::optional<engine::BindingTable> again = engine::ParseBindings(engine::BindingsToJson(*t), "again.json");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->Find("Go")->gamepadAxes, go->gamepadAxes);
}

TEST(BindingsFile, MistakesAreRefusedNamingFileActionAndField) {
  // Each text is valid JSON, as nlohmann::json::parse throws on bad syntax before ParseBindings()
  // is reached. The needle is a piece of the error text that points to the mistake, such as the
  // bad name or the field.
  struct Case {
    const char* json;
    const char* needle;
  };
  const Case cases[] = {
      {R"({"format": "bindings", "version": 1, "actions": {"Steer": {"keys": {"Lft": -1}}}})", "Lft"},
      {R"({"format": "bindings", "version": 1, "actions": {"Steer": {"key": ["A"]}}})", "unknown field 'key'"},
      {R"({"format": "bindings", "version": 1, "actions": {"Steer": {"gamepadAxis": "LeftZ"}}})", "gamepadAxis"},
      {R"({"format": "bindings", "version": 1, "actions": {"Look": {"axes": ["Mouse Z"]}}})", "Mouse Z"},
      {R"({"format": "bindings", "version": 1, "actions": {"Steer": {"keys": {"A": "left"}}}})", "expected a number"},
      {R"({"format": "bindings", "version": 2, "actions": {}})", "version"},
      {R"({"format": "scene", "version": 1, "actions": {}})", "bindings"},
      {R"({"format": "bindings", "version": 1})", "actions"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case, so a message from an earlier one cannot satisfy the checks.
    engine::LogCapture cap;
    EXPECT_FALSE(engine::ParseBindings(nlohmann::json::parse(c.json), "bad.json").has_value()) << c.json;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.needle)) << c.json;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "bad.json")) << c.json;
  }
}

TEST(BindingsFile, ServiceKeepsDefaultsWhenTheFileIsBroken) {
  engine::Engine engine;
  engine::LogCapture cap;
  engine::InputServiceConfig config;
  config.useSdl = false;
  config.bindingsFile = "/nonexistent/bindings.json";
  auto service = std::make_unique<engine::InputService>(config);
  // Taken before the move, which leaves service empty and hands ownership to the engine; the
  // pointer is good while the engine keeps the service.
  engine::InputService* input = service.get();
  engine.AddService(std::move(service));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "/nonexistent/bindings.json"));
  // W drives Throttle in the default table and no file was read, so a press here shows that the
  // defaults are in use.
  input->InjectKey(KeyCode::W, true);
  engine.Tick();
  EXPECT_TRUE(InputActions::IsPressed("Throttle"));
}

}  // namespace
