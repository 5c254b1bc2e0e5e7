/*
 * Folds a frame's SDL events into key, mouse, pad and touch state that the game can poll.
 * BeginFrame opens the frame, Apply updates the state event by event, and EndEvents then derives
 * touch phases, deltas and the pointer list, so touches() and pointers() change only there. A pad
 * or touch that ends is marked rather than erased, which lets readers see its last edges until the
 * next BeginFrame drops it.
 */
#include "engine/input/input_state.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// SDL numbers the middle button 2 and the right one 3, so subtracting one would swap them against
// our order. Unknown buttons give -1, which Apply must check before indexing.
int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

bool IsTrigger(GamepadAxis a) { return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger; }

float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

void InputState::BeginFrame() {
  for (ButtonState& k : keys_) k.NextFrame();
  for (ButtonState& b : mouseButtons_) b.NextFrame();
  mouseDelta_ = Vector2();
  mouseScroll_ = Vector2();

  pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.removed; }), pads_.end());
  for (Pad& p : pads_) {
    for (ButtonState& b : p.buttons) b.NextFrame();
  }

  touchRecords_.erase(std::remove_if(touchRecords_.begin(), touchRecords_.end(),
                                     [](const TouchRecord& r) { return r.finished; }),
                      touchRecords_.end());
  for (TouchRecord& r : touchRecords_) {
    // Must be cleared before the EndTouch below, which would otherwise postpone the end again. A
    // tap down and up within frame 5 thus reads Began in 5, Ended in 6, and is gone in 7.
    r.begunThisFrame = false;
    // Baseline for the delta in EndEvents: from x 100, motions to 104 and 110 give 10, however
    // many events arrived.
    r.framePosition = r.touch.position;
    if (r.endPending) {
      r.endPending = false;
      EndTouch(r, r.pendingCancel);
    }
  }
}

void InputState::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat != 0) return;  // auto-repeat is not a new press
      const KeyCode k = KeyCodeFromScancode(e.key.keysym.scancode);
      if (k == KeyCode::None) return;
      if (e.type == SDL_KEYDOWN) {
        keys_[Index(k)].Press();
      } else {
        keys_[Index(k)].Release();
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch
      mouseSeen_ = true;
      mousePosition_ = Vector2(static_cast<float>(e.motion.x) * pixelScaleX_, static_cast<float>(e.motion.y) * pixelScaleY_);
      mouseDelta_ = mouseDelta_ + Vector2(static_cast<float>(e.motion.xrel) * pixelScaleX_,
                                          static_cast<float>(e.motion.yrel) * pixelScaleY_);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      mouseSeen_ = true;
      mousePosition_ = Vector2(static_cast<float>(e.button.x) * pixelScaleX_, static_cast<float>(e.button.y) * pixelScaleY_);
      const int i = MouseButtonIndex(e.button.button);
      if (i < 0) return;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouseButtons_[i].Press();
      } else {
        mouseButtons_[i].Release();
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With natural scrolling SDL negates the values; flipping them back keeps +y away from the
      // user.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      mouseScroll_ = mouseScroll_ + Vector2(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
      return;
    }
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse
      const Vector2 p = ToPixels(e.tfinger.x, e.tfinger.y);
      if (TouchRecord* r = FindLiveTouch(e.tfinger.touchId, e.tfinger.fingerId)) {
        r->touch.position = p;  // a repeated down: the finger is already known
        return;
      }
      TouchRecord r;
      r.device = e.tfinger.touchId;
      r.finger = e.tfinger.fingerId;
      // Asked before the push_back, since the new record's default id of 0 would otherwise count
      // as taken.
      r.touch.fingerId = FreeFingerId();
      r.touch.position = p;
      r.touch.phase = TouchPhase::Began;
      r.framePosition = p;
      r.begunThisFrame = true;
      touchRecords_.push_back(r);
      return;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      TouchRecord* r = FindLiveTouch(e.tfinger.touchId, e.tfinger.fingerId);
      if (r == nullptr) return;  // its down came before we were listening
      // Updated before EndTouch, so the place of the lift still shows in the final delta.
      r->touch.position = ToPixels(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERUP) EndTouch(*r, false);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const GamepadButton b = GamepadButtonFromSdl(e.cbutton.button);
      if (b == GamepadButton::Count) return;
      Pad& pad = PadFor(e.cbutton.which);
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        pad.buttons[static_cast<int>(b)].Press();
      } else {
        pad.buttons[static_cast<int>(b)].Release();
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const GamepadAxis a = GamepadAxisFromSdl(e.caxis.axis);
      if (a == GamepadAxis::Count) return;
      Pad& pad = PadFor(e.caxis.which);
      // SDL axes run from -32768 to 32767; the low end divides to just under -1, hence the clamp.
      // 16384 becomes about 0.5.
      pad.raw[static_cast<int>(a)] = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      return;
    }
    default: return;
  }
}

void InputState::CancelTouch(int64_t touchDevice, int64_t finger) {
  if (TouchRecord* r = FindLiveTouch(touchDevice, finger)) EndTouch(*r, true);
}

void InputState::ReleaseAll() {
  for (ButtonState& k : keys_) k.Release();
  for (ButtonState& b : mouseButtons_) b.Release();
  for (Pad& p : pads_) {
    for (ButtonState& b : p.buttons) b.Release();
    // A stick reports only changes, so a stale deflection would last until its next motion event.
    p.raw.fill(0.0f);
  }
  for (TouchRecord& r : touchRecords_) {
    // Touches already ending keep their own outcome, so a lift isn't turned into a cancel. One
    // begun this frame still shows Began now and Canceled in the next.
    if (!r.finished && !r.endPending) EndTouch(r, true);
  }
}

void InputState::EndEvents() {
  touches_.clear();
  for (TouchRecord& r : touchRecords_) {
    Touch& t = r.touch;
    t.deltaPosition = r.begunThisFrame ? Vector2() : t.position - r.framePosition;
    // Began and the two end phases must survive, so only continuing touches are recomputed. A
    // finger that moves away and back within a frame counts as Stationary.
    if (!r.begunThisFrame && !r.finished) {
      t.phase = t.deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    touches_.push_back(t);
  }

  pointers_.clear();
  // Until a real mouse event arrives there is no mouse pointer, so a touch-only device doesn't
  // show one at the default position.
  if (mouseSeen_) {
    Pointer m;
    m.id = Pointer::kMouseId;
    m.position = mousePosition_;
    m.delta = mouseDelta_;
    m.pressed = mouseButtons_[0].down;
    m.released = mouseButtons_[0].up;
    m.held = mouseButtons_[0].held;
    pointers_.push_back(m);
  }
  for (const Touch& t : touches_) {
    Pointer p;
    p.id = t.fingerId;
    p.position = t.position;
    p.delta = t.deltaPosition;
    p.pressed = t.phase == TouchPhase::Began;
    p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.canceled = t.phase == TouchPhase::Canceled;
    p.held = !p.released;
    pointers_.push_back(p);
  }
}

void InputState::AddGamepad(int32_t instanceId, _SDL_GameController* controller) {
  if (Pad* p = FindPad(instanceId)) {
    p->controller = controller;
    return;
  }
  Pad& p = PadFor(instanceId);
  p.controller = controller;
}

void InputState::RemoveGamepad(int32_t instanceId) {
  Pad* p = FindPad(instanceId);
  if (p == nullptr) return;
  for (ButtonState& b : p->buttons) b.Release();
  p->raw.fill(0.0f);
  // FindPad skips the pad from here on, so ControllerOf must be asked for the handle before this
  // call.
  p->removed = true;
}

_SDL_GameController* InputState::ControllerOf(int32_t instanceId) {
  Pad* p = FindPad(instanceId);
  return p != nullptr ? p->controller : nullptr;
}

std::vector<_SDL_GameController*> InputState::TakeControllers() {
  std::vector<_SDL_GameController*> out;
  for (Pad& p : pads_) {
    if (p.controller != nullptr) out.push_back(p.controller);
    // The handles pass to the caller; clearing them keeps a second call from returning them again.
    p.controller = nullptr;
  }
  return out;
}

bool InputState::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.held; });
}

bool InputState::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.down; });
}

ButtonState InputState::mouseButton(int button) const {
  if (button < 0 || button >= kMouseButtonCount) return ButtonState();
  return mouseButtons_[button];
}

int InputState::gamepadCount() const {
  return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.removed; }));
}

ButtonState InputState::gamepadButton(GamepadButton b, int pad) const {
  const int bi = static_cast<int>(b);
  if (bi < 0 || bi >= kGamepadButtonCount) return ButtonState();
  ButtonState out;
  int index = 0;
  for (const Pad& p : pads_) {
    // Any-pad queries include a just-removed pad so its release is seen. Numbered queries count
    // present pads only, so the numbers above an unplugged pad shift down by one.
    const bool chosen = pad < 0 || (!p.removed && index == pad);
    if (!p.removed) ++index;
    if (!chosen) continue;
    const ButtonState& s = p.buttons[bi];
    out.held = out.held || s.held;
    out.down = out.down || s.down;
    out.up = out.up || s.up;
  }
  if (out.held) out.up = false;  // still held on another pad
  return out;
}

float InputState::gamepadAxis(GamepadAxis a, int pad) const {
  if (static_cast<int>(a) >= kGamepadAxisCount) return 0.0f;
  float out = 0.0f;
  int index = 0;
  for (const Pad& p : pads_) {
    if (p.removed) continue;
    const bool chosen = pad < 0 || index == pad;
    ++index;
    if (chosen) out = LargerMagnitude(out, PadAxis(p, a));
  }
  return out;
}

float InputState::PadAxis(const Pad& pad, GamepadAxis a) const {
  if (IsTrigger(a)) return ApplyTriggerDeadZone(pad.raw[static_cast<int>(a)], deadZones_.trigger);
  const bool left = a == GamepadAxis::LeftX || a == GamepadAxis::LeftY;
  const GamepadAxis ax = left ? GamepadAxis::LeftX : GamepadAxis::RightX;
  const GamepadAxis ay = left ? GamepadAxis::LeftY : GamepadAxis::RightY;
  float x = 0, y = 0;
  // The dead zone takes the stick as a pair, so the other axis is read too even when only one is
  // wanted.
  ApplyStickDeadZone(pad.raw[static_cast<int>(ax)], pad.raw[static_cast<int>(ay)], deadZones_.stick, x, y);
  return a == ax ? x : -y;  // SDL's +y is down; the game's is up
}

InputState::Pad* InputState::FindPad(int32_t instanceId) {
  for (Pad& p : pads_) {
    // A removed pad never matches, so the same instance id arriving again gets a fresh Pad.
    if (p.instanceId == instanceId && !p.removed) return &p;
  }
  return nullptr;
}

// Creates the pad on its first event, so injected pads need no handle. The reference holds only
// until pads_ next grows or is erased from.
InputState::Pad& InputState::PadFor(int32_t instanceId) {
  if (Pad* p = FindPad(instanceId)) return *p;
  Pad p;
  p.instanceId = instanceId;
  pads_.push_back(p);
  return pads_.back();
}

// A touch waiting to end no longer matches. Down, up and down again in one frame therefore makes
// two records, with ids 0 and 1 if no others are held.
InputState::TouchRecord* InputState::FindLiveTouch(int64_t device, int64_t finger) {
  for (TouchRecord& r : touchRecords_) {
    if (r.device == device && r.finger == finger && !r.finished && !r.endPending) return &r;
  }
  return nullptr;
}

// Lowest id first: with 0 and 2 taken it gives 1. A finished touch keeps its id until BeginFrame
// drops it, so two touches in one frame's list never share one.
int InputState::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(touchRecords_.begin(), touchRecords_.end(),
                                   [id](const TouchRecord& r) { return r.touch.fingerId == id; });
    if (!taken) return id;
  }
}

// A touch has one phase per frame, so ending it at once would overwrite Began and readers would
// miss the press. The end waits in endPending for BeginFrame.
void InputState::EndTouch(TouchRecord& r, bool canceled) {
  if (r.begunThisFrame) {
    r.endPending = true;
    r.pendingCancel = canceled;
    return;
  }
  r.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  r.finished = true;
}

// SDL gives finger positions as 0..1 fractions of the window: (0.5, 0.25) on 1280x720 becomes
// (640, 180).
Vector2 InputState::ToPixels(float normalizedX, float normalizedY) const {
  return Vector2(normalizedX * static_cast<float>(screenWidth_), normalizedY * static_cast<float>(screenHeight_));
}

}  // namespace engine
