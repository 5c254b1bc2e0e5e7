#pragma once
// The input service: the one place the game reads SDL's event queue.
//
// Each frame (OnFrameBegin, before anything else runs) it
//  1. clears last frame's edges,
//  2. drains SDL's queue, then the injected events, in order,
//  3. brings touches, pointers, axes and actions up to date,
//  4. tells the engine about quit, pause (background or minimised) and
//     focus changes, in the order they happened.
// Everything else reads the result through `Input` and `InputActions`.
//
// Works without SDL: with `useSdl` false nothing of SDL is touched and only
// injected events arrive (tests); when SDL_Init fails the game carries on
// with injected input only. Resizes update `Input::screenSize()`; the app
// may forward them to the window with SetResizeListener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/vector2.h"
#include "engine/input/action_map.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_state.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct InputServiceConfig {
  // Initialise SDL's event and game-controller subsystems and read SDL's
  // queue. Off in tests, which inject events.
  bool useSdl = true;
  // A bindings file to read over the default table; empty: the defaults. A
  // broken file is logged and the defaults stay.
  std::string bindingsFile;
  GamepadDeadZones deadZones;
  // Screen size until a window says otherwise.
  int screenWidth = 1280;
  int screenHeight = 720;
};

class InputService : public Service {
public:
  explicit InputService(InputServiceConfig config = {});
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  // The current engine's input service, or null.
  static InputService* Current();

  void OnFrameBegin() override;
  int order() const override { return -1000; }  // before every other service

  // ---- the window ----
  // Reads the window's drawable size and its pixels per window unit (mouse
  // positions come in window units).
  void AttachWindow(SDL_Window* window);
  void SetScreenSize(int width, int height);
  // Called with the new drawable size after a resize.
  void SetResizeListener(std::function<void(int width, int height)> listener) { onResize_ = std::move(listener); }

  // ---- injection: queued, applied at the next frame's start ----
  void InjectEvent(const SDL_Event& event);
  // A recorded event played back (a cancelled touch when `cancelTouch`).
  void InjectRecorded(const SDL_Event& event, bool cancelTouch);
  void InjectKey(KeyCode key, bool down);
  // Pixels, origin top-left.
  void InjectMouseMove(Vector2 position);
  // 0 left, 1 right, 2 middle; at the current mouse position.
  void InjectMouseButton(int button, bool down);
  void InjectMouseWheel(float notches);
  // `finger` is the device's finger number (any value); the Touch gets the
  // lowest free fingerId. Canceled ends the touch as the system would.
  void InjectTouch(int64_t finger, Vector2 position, TouchPhase phase);
  // `pad` names a pad (SDL's instance id; any number for a made-up pad).
  void InjectGamepadButton(int32_t pad, GamepadButton button, bool down);
  // In the game's convention (sticks +y up, triggers 0..1).
  void InjectGamepadAxis(int32_t pad, GamepadAxis axis, float value);
  void InjectGamepadRemoved(int32_t pad);

  // ---- state ----
  const InputState& state() const { return state_; }
  const InputAxes& axes() const { return axes_; }
  ActionMap& actions() { return actions_; }
  const ActionMap& actions() const { return actions_; }
  bool sdlAvailable() const { return sdlEvents_; }
  bool paused() const { return pausedBackground_ || pausedMinimized_; }
  bool focused() const { return focused_; }

private:
  enum class Notice { Quit, Pause, Resume, FocusLost, FocusGained, LowMemory };
  struct Queued {
    std::unique_ptr<SDL_Event> event;  // SDL_Event stays out of this header
    bool cancelTouch = false;
  };

  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_Event& e);
  void OpenGamepad(int deviceIndex);
  void ClosePad(int32_t instanceId);
  void SetPaused(bool background, bool minimized);
  void SetFocused(bool focused);
  void Queue(const SDL_Event& e, bool cancelTouch = false);
  void Record(const SDL_Event& e, bool cancelTouch);

  InputServiceConfig config_;
  InputState state_;
  InputAxes axes_;
  ActionMap actions_;
  std::vector<Queued> queue_;
  std::vector<Notice> notices_;
  std::function<void(int, int)> onResize_;
  Vector2 injectedMouse_;
  bool sdlEvents_ = false;       // we initialised SDL's event subsystem
  bool sdlControllers_ = false;  // ... and its game-controller subsystem
  bool pausedBackground_ = false;
  bool pausedMinimized_ = false;
  bool focused_ = true;
};

}  // namespace engine
