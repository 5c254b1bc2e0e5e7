/*
 * Turns SDL events and injected events into the frame's input state and into notices for the
 * engine. Real events are polled and injected ones wait in a queue; both pass through the same
 * recording and handling steps, so the rest of the game cannot tell them apart. Key, pointer and
 * pad events end in state_, from which the axes and then the actions are computed, while quit,
 * pause, focus and low-memory events collect in notices_ and are delivered last. Nothing injected
 * takes effect until the next OnFrameBegin.
 */
#include "engine/input/input_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/input_recording.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

// Any device number but SDL's "this touch is really the mouse" id.
constexpr SDL_TouchID kInjectedTouchDevice = 1;

// SDL numbers the middle button before the right one, so the engine's numbers cannot be passed on
// by adding one. Anything outside 0..4 becomes 0, which is no SDL button.
uint8_t SdlMouseButton(int button) {
  switch (button) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    case 3: return SDL_BUTTON_X1;
    case 4: return SDL_BUTTON_X2;
    default: return 0;
  }
}

}  // namespace

InputService::InputService(InputServiceConfig config) : config_(std::move(config)) {
  state_.SetScreenSize(config_.screenWidth, config_.screenHeight);
  state_.SetDeadZones(config_.deadZones);
  // Done before the useSdl check, so a run without SDL gets its bindings file too.
  if (!config_.bindingsFile.empty()) {
    if (std::optional<BindingTable> table = LoadBindingsFile(config_.bindingsFile)) {
      actions_.SetBindings(std::move(*table));
    } else {
      Log::Warning("Input: keeping the built-in bindings");
    }
  }
  // From here on SDL is touched. Leaving now keeps both subsystem flags false, so OnFrameBegin
  // polls nothing and the destructor shuts nothing down.
  if (!config_.useSdl) return;

  // Touches must not come back a second time as SDL's pretend mouse (nor the
  // mouse as a pretend touch): the pointer list already has both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The phone's back button arrives as a key instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL counts subsystem initialisations, so each flag records a success that the destructor must
  // match with exactly one quit.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    sdlEvents_ = true;
  } else {
    Log::Warning(std::string("Input: SDL events unavailable (") + SDL_GetError() + "); only injected input");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    sdlControllers_ = true;  // pads already plugged in arrive as "added" events
  } else {
    Log::Info(std::string("Input: no gamepad support (") + SDL_GetError() + ")");
  }
}

InputService::~InputService() {
  // The pads are closed while the controller subsystem is still up; quitting it first would leave
  // these handles stale.
  for (_SDL_GameController* c : state_.TakeControllers()) SDL_GameControllerClose(c);
  if (sdlControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

InputService* InputService::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e != nullptr ? e->GetService<InputService>() : nullptr;
}

void InputService::OnFrameBegin() {
  // Must come before any event is handled: the edges of the last frame are cleared here, and this
  // frame's events then set new ones.
  state_.BeginFrame();
  // A replay is the only input: the devices are not read.
  if (sdlEvents_ && !InputRecording::replaying()) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      Record(e, false);
      Handle(e);
    }
  }
  std::vector<Queued> queued;
  // The batch is taken out before it is handled. A resize listener called from Handle may inject
  // more input; that lands in the emptied queue_ and waits for the next frame instead of changing
  // the vector being walked.
  queued.swap(queue_);
  for (Queued& q : queued) {
    Record(*q.event, q.cancelTouch);
    // SDL 2 has no event for a cancelled touch, so a cancel travels as a finger-up with this flag
    // and goes round Handle, which would treat it as an ordinary lift.
    if (q.cancelTouch) {
      state_.CancelTouch(q.event->tfinger.touchId, q.event->tfinger.fingerId);
    } else {
      Handle(*q.event);
    }
  }
  state_.EndEvents();

  Engine* engine = Engine::CurrentOrNull();
  const float dt = engine != nullptr ? engine->time().unscaledDeltaTime : 0.0f;
  // Axes go before actions, since a binding may name an input axis and should read this frame's
  // value.
  axes_.Update(state_, dt);
  actions_.Update(state_, axes_);

  // Last, so hooks see this frame's input; in the order they happened.
  std::vector<Notice> notices;
  // Emptied even when there is no engine, so notices do not pile up. One raised by a hook during
  // delivery is kept for the next frame.
  notices.swap(notices_);
  if (engine == nullptr) return;
  for (Notice n : notices) {
    switch (n) {
      case Notice::Quit: engine->NotifyAppQuit(); break;
      case Notice::Pause: engine->NotifyAppPause(true); break;
      case Notice::Resume: engine->NotifyAppPause(false); break;
      case Notice::FocusLost: engine->NotifyAppFocus(false); break;
      case Notice::FocusGained: engine->NotifyAppFocus(true); break;
      case Notice::LowMemory: engine->NotifyAppLowMemory(); break;
    }
  }
}

void InputService::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      notices_.push_back(Notice::Quit);
      return;
    // Background and minimised are separate reasons to pause. Each event changes its own flag and
    // hands the other back unchanged, so coming to the foreground does not resume a window that is
    // still minimised.
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true, pausedMinimized_); return;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false, pausedMinimized_); return;
    case SDL_APP_LOWMEMORY: notices_.push_back(Notice::LowMemory); return;
    case SDL_WINDOWEVENT: HandleWindowEvent(e); return;
    case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); return;
    default: state_.Apply(e); return;
  }
}

void InputService::HandleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int w = e.window.data1, h = e.window.data2;
      // The event carries the size in window units, so the window itself is asked for its pixels
      // when it can be found. Without video, or with an unknown window id, the event's numbers are
      // used as they are.
      SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetWindowFromID(e.window.windowID) : nullptr;
      if (window != nullptr) {
        AttachWindow(window);
      } else {
        SetScreenSize(w, h);
      }
      return;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); return;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); return;
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(pausedBackground_, true); return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(pausedBackground_, false); return;
    default: return;
  }
}

void InputService::AttachWindow(SDL_Window* window) {
  if (window == nullptr) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (pw <= 0 || ph <= 0) {
    pw = w;
    ph = h;
  }
  // A 1280x720 window with 2560x1440 pixels gives a scale of 2 and a screen size of 2560x1440. A
  // zero window size falls back to 1 rather than dividing by zero.
  state_.SetPixelScale(w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f,
                       h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f);
  SetScreenSize(pw, ph);
}

void InputService::SetScreenSize(int width, int height) {
  // Compared before the state is overwritten. The listener is given the stored size, so a width of
  // 0 reaches it as 1.
  const bool changed = width != state_.screenWidth() || height != state_.screenHeight();
  state_.SetScreenSize(width, height);
  if (changed && onResize_) onResize_(state_.screenWidth(), state_.screenHeight());
}

void InputService::OpenGamepad(int deviceIndex) {
  if (!sdlControllers_ || SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (c == nullptr) {
    Log::Warning(std::string("Input: could not open a gamepad (") + SDL_GetError() + ")");
    return;
  }
  // The "added" event carries a device index, but removal and later pad events carry the instance
  // id, so the pad is stored under that.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (state_.ControllerOf(id) != nullptr) {
    SDL_GameControllerClose(c);  // told twice about the same pad; SDL counted the second open
    return;
  }
  state_.AddGamepad(id, c);
  const char* name = SDL_GameControllerName(c);
  Log::Info(std::string("Input: gamepad connected: ") + (name != nullptr ? name : "unnamed"));
}

void InputService::ClosePad(int32_t instanceId) {
  // A pad made up through injection has no handle to close, but its record is removed all the
  // same.
  if (_SDL_GameController* c = state_.ControllerOf(instanceId)) SDL_GameControllerClose(c);
  state_.RemoveGamepad(instanceId);
}

void InputService::SetPaused(bool background, bool minimized) {
  const bool was = paused();
  pausedBackground_ = background;
  pausedMinimized_ = minimized;
  // A notice goes out when the combined state flips, not on each flag. Minimising and then
  // entering the background gives one Pause, and Resume waits until both flags are clear.
  if (was == paused()) return;
  if (paused()) {
    state_.ReleaseAll();  // the releases would go to nobody
    notices_.push_back(Notice::Pause);
  } else {
    notices_.push_back(Notice::Resume);
  }
}

void InputService::SetFocused(bool focused) {
  // Repeated reports of the same focus are dropped, so gained and lost notices alternate.
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) state_.ReleaseAll();
  notices_.push_back(focused ? Notice::FocusGained : Notice::FocusLost);
}

// ---- injection ----

void InputService::Queue(const SDL_Event& e, bool cancelTouch) {
  Queued q;
  // A copy is needed because the Inject methods pass a local event that is gone before the queue
  // is read.
  q.event = std::make_unique<SDL_Event>(e);
  q.cancelTouch = cancelTouch;
  queue_.push_back(std::move(q));
}

void InputService::Record(const SDL_Event& e, bool cancelTouch) {
  if (!InputRecording::recording()) return;
  // The event as it is: it plays back through the same Handle.
  static const char* const kHex = "0123456789abcdef";
  // Two hex digits per byte, high half first: 0x2f becomes "2f". The whole union is written as it
  // lies in memory, so a recording depends on the layout of SDL_Event staying the same.
  std::string bytes(2 * sizeof e, '0');
  const auto* raw = reinterpret_cast<const unsigned char*>(&e);
  for (size_t i = 0; i < sizeof e; ++i) {
    bytes[2 * i] = kHex[raw[i] >> 4];
    bytes[2 * i + 1] = kHex[raw[i] & 15];
  }
  nlohmann::json event{{"k", "sdl"}, {"b", std::move(bytes)}};
  if (cancelTouch) event["c"] = true;
  InputRecording::Note(std::move(event), true);
}

// Skips the Admit check that the other Inject methods make, and then shares their queue.
void InputService::InjectRecorded(const SDL_Event& event, bool cancelTouch) { Queue(event, cancelTouch); }

void InputService::InjectEvent(const SDL_Event& event) {
  if (InputRecording::Admit()) Queue(event);
}

void InputService::InjectKey(KeyCode key, bool down) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromKeyCode(key));
  Queue(e);
}

void InputService::InjectMouseMove(Vector2 position) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(std::lround(position.x));
  e.motion.y = static_cast<int>(std::lround(position.y));
  // The movement is measured from the last injected position, which is updated at once rather than
  // at the next frame, so several moves in one frame chain correctly. Storing the rounded position
  // keeps the steps adding up: from x 100 to 110.6 gives x 111 and a step of 11.
  e.motion.xrel = e.motion.x - static_cast<int>(injectedMouse_.x);
  e.motion.yrel = e.motion.y - static_cast<int>(injectedMouse_.y);
  injectedMouse_ = Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
  Queue(e);
}

void InputService::InjectMouseButton(int button, bool down) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SdlMouseButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(injectedMouse_.x);
  e.button.y = static_cast<int>(injectedMouse_.y);
  Queue(e);
}

void InputService::InjectMouseWheel(float notches) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The whole-number field drops fractions, so half a notch is 0 here and survives in preciseY.
  e.wheel.y = static_cast<int>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Queue(e);
}

void InputService::InjectTouch(int64_t finger, Vector2 position, TouchPhase phase) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  switch (phase) {
    case TouchPhase::Began: e.type = SDL_FINGERDOWN; break;
    case TouchPhase::Moved: e.type = SDL_FINGERMOTION; break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: e.type = SDL_FINGERUP; break;
    case TouchPhase::Stationary: return;  // no event: a still finger says nothing
  }
  e.tfinger.touchId = kInjectedTouchDevice;
  e.tfinger.fingerId = finger;
  // SDL gives finger positions as fractions of the screen: x 640 on a 1280 wide screen becomes
  // 0.5. The size is the one at the time of the call, and the state keeps it at 1 or more, so the
  // division holds.
  e.tfinger.x = position.x / static_cast<float>(state_.screenWidth());
  e.tfinger.y = position.y / static_cast<float>(state_.screenHeight());
  e.tfinger.pressure = 1.0f;
  Queue(e, phase == TouchPhase::Canceled);
}

void InputService::InjectGamepadButton(int32_t pad, GamepadButton button, bool down) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<uint8_t>(SdlFromGamepadButton(button));
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  Queue(e);
}

void InputService::InjectGamepadAxis(int32_t pad, GamepadAxis axis, float value) {
  if (!InputRecording::Admit()) return;
  if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) value = -value;  // back to SDL's +y down
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<uint8_t>(SdlFromGamepadAxis(axis));
  // Clamped before narrowing so that large values do not wrap: 0.5 gives 16384, while 1.5 gives
  // 49151 and is held at 32767.
  e.caxis.value = static_cast<int16_t>(std::clamp(std::lround(value * 32767.0f), -32768L, 32767L));
  Queue(e);
}

void InputService::InjectGamepadRemoved(int32_t pad) {
  if (!InputRecording::Admit()) return;
  SDL_Event e{};
  // Takes the same path as a real unplugging, so the id of a real pad closes its SDL handle as
  // well.
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  Queue(e);
}

}  // namespace engine
