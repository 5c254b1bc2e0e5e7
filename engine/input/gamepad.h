#pragma once
// Gamepad buttons and axes as the game sees them (SDL's GameController
// layout: an Xbox-style pad), their names in data files, and the dead zones.
//
// Axis conventions: sticks give -1..1 with +x right and +y UP (SDL reports
// down as positive; we flip it so "Vertical" and a pushed-up stick agree);
// triggers give 0..1. Values inside the dead zone read 0 and the rest of the
// range is stretched back to full scale, so a stick just past the dead zone
// starts near 0 instead of jumping.

#include <cstdint>
#include <string_view>

namespace engine {

enum class GamepadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

struct GamepadDeadZones {
  float stick = 0.2f;    // radial, on the stick's (x, y) length
  float trigger = 0.1f;
};

// Names are the enum's own ("A", "LeftShoulder", "DPadLeft", "LeftX",
// "RightTrigger"), matched without regard to case. Count when unknown.
GamepadButton GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
GamepadAxis GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);

// SDL_GameControllerButton / SDL_GameControllerAxis -> ours; Count if none.
GamepadButton GamepadButtonFromSdl(int sdlButton);
GamepadAxis GamepadAxisFromSdl(int sdlAxis);
int SdlFromGamepadButton(GamepadButton button);
int SdlFromGamepadAxis(GamepadAxis axis);

// A stick's (x, y) with the radial dead zone applied (no sign change), and
// a trigger's 0..1 reading with its dead zone.
void ApplyStickDeadZone(float rawX, float rawY, float deadZone, float& outX, float& outY);
float ApplyTriggerDeadZone(float raw, float deadZone);

}  // namespace engine
