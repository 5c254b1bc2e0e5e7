/*
 * Maps gamepad buttons and axes between the engine's enums, SDL's values and names through two
 * constant tables, and applies the dead zones. Lookups from a name or an SDL value scan a table
 * row by row; lookups from an enum use its value as the row number. Nothing here keeps state
 * between calls.
 */
#include "engine/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

struct ButtonInfo {
  GamepadButton button;
  SDL_GameControllerButton sdl;
  const char* name;
};
// Rows must stand in the order of GamepadButton, because GamepadButtonName and
// SdlFromGamepadButton index by the enum value; a swapped pair would still compile but return the
// wrong entry.
constexpr ButtonInfo kButtons[] = {
    {GamepadButton::A, SDL_CONTROLLER_BUTTON_A, "A"},
    {GamepadButton::B, SDL_CONTROLLER_BUTTON_B, "B"},
    {GamepadButton::X, SDL_CONTROLLER_BUTTON_X, "X"},
    {GamepadButton::Y, SDL_CONTROLLER_BUTTON_Y, "Y"},
    {GamepadButton::Back, SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {GamepadButton::Guide, SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {GamepadButton::Start, SDL_CONTROLLER_BUTTON_START, "Start"},
    {GamepadButton::LeftStick, SDL_CONTROLLER_BUTTON_LEFTSTICK, "LeftStick"},
    {GamepadButton::RightStick, SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightStick"},
    {GamepadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
    {GamepadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
    {GamepadButton::DPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP, "DPadUp"},
    {GamepadButton::DPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DPadDown"},
    {GamepadButton::DPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DPadLeft"},
    {GamepadButton::DPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DPadRight"},
};
// Checks the number of rows only, not their order.
static_assert(std::size(kButtons) == kGamepadButtonCount);

struct AxisInfo {
  GamepadAxis axis;
  SDL_GameControllerAxis sdl;
  const char* name;
};
// The rule of kButtons holds here too: row order follows GamepadAxis.
constexpr AxisInfo kAxes[] = {
    {GamepadAxis::LeftX, SDL_CONTROLLER_AXIS_LEFTX, "LeftX"},
    {GamepadAxis::LeftY, SDL_CONTROLLER_AXIS_LEFTY, "LeftY"},
    {GamepadAxis::RightX, SDL_CONTROLLER_AXIS_RIGHTX, "RightX"},
    {GamepadAxis::RightY, SDL_CONTROLLER_AXIS_RIGHTY, "RightY"},
    {GamepadAxis::LeftTrigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "LeftTrigger"},
    {GamepadAxis::RightTrigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "RightTrigger"},
};
static_assert(std::size(kAxes) == kGamepadAxisCount);

// The sizes are compared first because std::equal reads b for as long as a lasts. The cast
// matters: std::tolower is undefined for a negative char other than EOF.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

GamepadButton GamepadButtonFromName(std::string_view name) {
  for (const ButtonInfo& b : kButtons) {
    if (SameLetters(name, b.name)) return b.button;
  }
  return GamepadButton::Count;
}

std::string_view GamepadButtonName(GamepadButton button) {
  // Count, the marker for an unknown button, falls outside the table and yields "None".
  const int i = static_cast<int>(button);
  return i < kGamepadButtonCount ? kButtons[i].name : "None";
}

GamepadAxis GamepadAxisFromName(std::string_view name) {
  for (const AxisInfo& a : kAxes) {
    if (SameLetters(name, a.name)) return a.axis;
  }
  return GamepadAxis::Count;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
  const int i = static_cast<int>(axis);
  return i < kGamepadAxisCount ? kAxes[i].name : "None";
}

GamepadButton GamepadButtonFromSdl(int sdlButton) {
  for (const ButtonInfo& b : kButtons) {
    if (b.sdl == sdlButton) return b.button;
  }
  return GamepadButton::Count;
}

GamepadAxis GamepadAxisFromSdl(int sdlAxis) {
  for (const AxisInfo& a : kAxes) {
    if (a.sdl == sdlAxis) return a.axis;
  }
  return GamepadAxis::Count;
}

int SdlFromGamepadButton(GamepadButton button) {
  const int i = static_cast<int>(button);
  return i < kGamepadButtonCount ? kButtons[i].sdl : SDL_CONTROLLER_BUTTON_INVALID;
}

int SdlFromGamepadAxis(GamepadAxis axis) {
  const int i = static_cast<int>(axis);
  return i < kGamepadAxisCount ? kAxes[i].sdl : SDL_CONTROLLER_AXIS_INVALID;
}

void ApplyStickDeadZone(float rawX, float rawY, float deadZone, float& outX, float& outY) {
  // The upper limit keeps the divisor below at about 0.05 or more.
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  const float length = std::sqrt(rawX * rawX + rawY * rawY);
  // A centred stick leaves here, before the division by length.
  if (length <= deadZone || length <= 0.0f) {
    outX = outY = 0.0f;
    return;
  }
  // Radial, so a diagonal push is not cut to a cross shape; the remaining
  // travel is stretched to full scale.
  const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
  // With a dead zone of 0.2, a push of (0.3, 0.4) has length 0.5 and scales to 0.375, giving
  // (0.225, 0.3): same direction, shorter.
  outX = std::clamp(rawX / length * scaled, -1.0f, 1.0f);
  outY = std::clamp(rawY / length * scaled, -1.0f, 1.0f);
}

// With a dead zone of 0.1, a reading of 0.55 becomes 0.45 / 0.9 = 0.5, and a full pull still
// reaches 1.
float ApplyTriggerDeadZone(float raw, float deadZone) {
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  if (raw <= deadZone) return 0.0f;
  return std::min(1.0f, (raw - deadZone) / (1.0f - deadZone));
}

}  // namespace engine
