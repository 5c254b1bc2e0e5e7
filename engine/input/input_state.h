#pragma once
// What the input devices say during one frame: keys, mouse, touches and
// gamepads, with the edges (went down / went up) of this frame. The input
// service feeds it SDL events between BeginFrame and EndEvents; everything
// else reads it.
//
// No SDL call is made here (events are plain data), so headless runs and
// tests work without SDL_Init.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/input/button_state.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

constexpr int kMouseButtonCount = 5;  // 0 left, 1 right, 2 middle, 3 and 4 the side buttons

class InputState {
public:
  // ---- fed by the service ----
  void BeginFrame();
  // Keyboard, mouse, touch and gamepad events; the rest is ignored.
  void Apply(const SDL_Event& event);
  // Ends the touch identified by SDL's (touch device, finger) as cancelled.
  void CancelTouch(int64_t touchDevice, int64_t finger);
  // Everything held is let go (touches cancelled): the app lost focus or went
  // to the background, and the matching releases would never arrive.
  void ReleaseAll();
  // After the frame's events: touch phases, deltas and the pointer list.
  void EndEvents();

  // Drawable size in pixels, and pixels per window unit (SDL reports mouse
  // positions in window units, which differ on high-density screens).
  void SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
  }
  void SetPixelScale(float sx, float sy) {
    pixelScaleX_ = sx > 0 ? sx : 1.0f;
    pixelScaleY_ = sy > 0 ? sy : 1.0f;
  }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // A pad SDL opened (null handle for pads that only exist through injected
  // events). Removal is by the joystick instance id.
  void AddGamepad(int32_t instanceId, _SDL_GameController* controller);
  void RemoveGamepad(int32_t instanceId);
  void SetDeadZones(const GamepadDeadZones& zones) { deadZones_ = zones; }
  _SDL_GameController* ControllerOf(int32_t instanceId);
  // SDL handles of the open pads, for the service to close.
  std::vector<_SDL_GameController*> TakeControllers();

  // ---- read by everyone ----
  const ButtonState& key(KeyCode k) const { return keys_[Index(k)]; }
  bool anyKey() const;
  bool anyKeyDown() const;

  bool mousePresent() const { return mouseSeen_; }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }   // pixels this frame
  Vector2 mouseScroll() const { return mouseScroll_; }  // notches this frame, +y away from the user
  ButtonState mouseButton(int button) const;

  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }

  int gamepadCount() const;
  // pad < 0: any pad (held/down/up on any; the axis of largest magnitude).
  ButtonState gamepadButton(GamepadButton b, int pad) const;
  // Dead zones applied; sticks +y up, triggers 0..1.
  float gamepadAxis(GamepadAxis a, int pad) const;

private:
  struct Pad {
    int32_t instanceId = 0;
    _SDL_GameController* controller = nullptr;
    std::array<ButtonState, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> raw{};  // SDL's sign, -1..1 / 0..1
    bool removed = false;                        // gone; kept one frame for its releases
  };
  struct TouchRecord {
    int64_t device = 0, finger = 0;  // SDL's identity of the finger
    Touch touch;
    Vector2 framePosition;  // where it was at the start of the frame
    bool begunThisFrame = false;
    bool endPending = false;  // lifted in the frame it began: ends next frame
    bool pendingCancel = false;
    bool finished = false;    // Ended/Canceled reported this frame; dropped next frame
  };

  static int Index(KeyCode k) { return static_cast<int>(k); }
  Pad* FindPad(int32_t instanceId);
  Pad& PadFor(int32_t instanceId);
  float PadAxis(const Pad& pad, GamepadAxis a) const;
  TouchRecord* FindLiveTouch(int64_t device, int64_t finger);
  int FreeFingerId() const;
  void EndTouch(TouchRecord& r, bool canceled);
  Vector2 ToPixels(float normalizedX, float normalizedY) const;

  std::array<ButtonState, kKeyCodeCount> keys_{};
  std::array<ButtonState, kMouseButtonCount> mouseButtons_{};
  bool mouseSeen_ = false;
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 mouseScroll_;
  std::vector<TouchRecord> touchRecords_;
  std::vector<Touch> touches_;
  std::vector<Pointer> pointers_;
  std::vector<Pad> pads_;
  GamepadDeadZones deadZones_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  float pixelScaleX_ = 1.0f;
  float pixelScaleY_ = 1.0f;
};

}  // namespace engine
