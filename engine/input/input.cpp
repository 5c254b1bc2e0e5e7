/*
 * Gives static access to the input of the current InputService. Each call looks the service up
 * anew and reads its state, so no input is stored here; with no service, queries fall back to a
 * fixed value such as false, zero or an empty list. Both axis reads go through one helper, which
 * also reports unknown names.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/input/input_service.h"

namespace engine {
namespace {

// Null when no service is current; callers test for it before they read.
const InputState* State() {
  const InputService* s = InputService::Current();
  return s != nullptr ? &s->state() : nullptr;
}

// The list is static because touches() hands out a reference, and a local one would be gone on
// return.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}

const std::vector<Pointer>& NoPointers() {
  static const std::vector<Pointer> none;
  return none;
}

float ReadAxis(std::string_view name, bool raw) {
  const InputService* s = InputService::Current();
  float v = 0.0f;
  if (s != nullptr && s->axes().Get(name, raw, v)) return v;
  // The read above also fails for want of a service, so the name is checked by itself: a valid
  // axis read with no service gives 0 without a warning.
  if (!InputAxes::IsAxisName(name)) {
    static std::vector<std::string> warned;
    // Remembered for the life of the program, so an unknown name polled each frame is logged once.
    if (std::find(warned.begin(), warned.end(), name) == warned.end()) {
      warned.emplace_back(name);
      Log::Warning("Input: no axis named '" + std::string(name) + "'; it reads 0");
    }
  }
  return 0.0f;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  const InputState* s = State();
  return s != nullptr && s->key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
  const InputState* s = State();
  return s != nullptr && s->key(key).down;
}
bool Input::GetKeyUp(KeyCode key) {
  const InputState* s = State();
  return s != nullptr && s->key(key).up;
}
bool Input::anyKey() {
  const InputState* s = State();
  return s != nullptr && s->anyKey();
}
bool Input::anyKeyDown() {
  const InputState* s = State();
  return s != nullptr && s->anyKeyDown();
}

bool Input::mousePresent() {
  const InputState* s = State();
  return s != nullptr && s->mousePresent();
}
Vector2 Input::mousePosition() {
  const InputState* s = State();
  return s != nullptr ? s->mousePosition() : Vector2();
}
bool Input::GetMouseButton(int button) {
  const InputState* s = State();
  return s != nullptr && s->mouseButton(button).held;
}
bool Input::GetMouseButtonDown(int button) {
  const InputState* s = State();
  return s != nullptr && s->mouseButton(button).down;
}
bool Input::GetMouseButtonUp(int button) {
  const InputState* s = State();
  return s != nullptr && s->mouseButton(button).up;
}
Vector2 Input::mouseScrollDelta() {
  const InputState* s = State();
  return s != nullptr ? s->mouseScroll() : Vector2();
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int i) {
  const std::vector<Touch>& t = touches();
  // An index below zero or past the end gives a default Touch instead of reading outside the list.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch();
}

const std::vector<Touch>& Input::touches() {
  const InputState* s = State();
  return s != nullptr ? s->touches() : NoTouches();
}

const std::vector<Pointer>& Input::pointers() {
  const InputState* s = State();
  return s != nullptr ? s->pointers() : NoPointers();
}

// Prefers a finger to the mouse: with the mouse and two touches listed, the older touch is
// returned, and the mouse only when there is no touch.
std::optional<Pointer> Input::primaryPointer() {
  const std::vector<Pointer>& all = pointers();
  for (const Pointer& p : all) {
    if (p.id != Pointer::kMouseId) return p;  // touches follow the mouse, oldest first
  }
  if (!all.empty()) return all.front();
  return std::nullopt;
}

int Input::gamepadCount() {
  const InputState* s = State();
  return s != nullptr ? s->gamepadCount() : 0;
}
bool Input::GetGamepadButton(GamepadButton button, int pad) {
  const InputState* s = State();
  return s != nullptr && s->gamepadButton(button, pad).held;
}
bool Input::GetGamepadButtonDown(GamepadButton button, int pad) {
  const InputState* s = State();
  return s != nullptr && s->gamepadButton(button, pad).down;
}
bool Input::GetGamepadButtonUp(GamepadButton button, int pad) {
  const InputState* s = State();
  return s != nullptr && s->gamepadButton(button, pad).up;
}
float Input::GetGamepadAxis(GamepadAxis axis, int pad) {
  const InputState* s = State();
  return s != nullptr ? s->gamepadAxis(axis, pad) : 0.0f;
}

// Differs from GetAxisRaw only in the raw flag handed on to InputAxes::Get.
float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }

Vector2 Input::screenSize() {
  const InputState* s = State();
  // The fallback is nonzero, so a caller working out an aspect ratio without a service does not
  // divide by zero.
  if (s == nullptr) return Vector2(1280, 720);
  return Vector2(static_cast<float>(s->screenWidth()), static_cast<float>(s->screenHeight()));
}

}  // namespace engine
