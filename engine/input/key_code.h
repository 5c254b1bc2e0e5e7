#pragma once
// Keyboard keys by their place on the keyboard (the physical key, so W/A/S/D
// stay under the left hand on any layout), and their names in data files.

#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Insert, Delete, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
  // The phone's system back button (Android reports it as a key).
  Back,
  Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha1", "Space", "Left", "LeftShift", "F5", ... (the enum's own
// names); None for an unknown name. Names match without regard to case.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

// SDL_Scancode <-> KeyCode; None / 0 when the key has no counterpart.
KeyCode KeyCodeFromScancode(int scancode);
int ScancodeFromKeyCode(KeyCode key);

}  // namespace engine
