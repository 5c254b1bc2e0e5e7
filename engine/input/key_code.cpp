/*
 * Converts between KeyCode, SDL scancodes and the key names used in data files. One table, kKeys,
 * holds all three for a key, and the compiler checks that its rows follow the enum. Going from a
 * key to its name or scancode therefore indexes the table directly, going from a scancode uses a
 * reverse array built on first use, and going from a name scans the rows.
 */
#include "engine/input/key_code.h"

#include <SDL.h>

#include <array>
#include <cctype>

namespace engine {
namespace {

struct KeyInfo {
  KeyCode key;
  SDL_Scancode scancode;
  const char* name;
};

// The name is the enumerator's own spelling: K(Alpha1, SDL_SCANCODE_1) yields KeyCode::Alpha1,
// SDL_SCANCODE_1 and "Alpha1". Renaming an enumerator thus changes the name data files must use.
#define K(k, sc) KeyInfo{KeyCode::k, sc, #k}
constexpr KeyInfo kKeys[] = {
    K(A, SDL_SCANCODE_A), K(B, SDL_SCANCODE_B), K(C, SDL_SCANCODE_C), K(D, SDL_SCANCODE_D),
    K(E, SDL_SCANCODE_E), K(F, SDL_SCANCODE_F), K(G, SDL_SCANCODE_G), K(H, SDL_SCANCODE_H),
    K(I, SDL_SCANCODE_I), K(J, SDL_SCANCODE_J), K(K, SDL_SCANCODE_K), K(L, SDL_SCANCODE_L),
    K(M, SDL_SCANCODE_M), K(N, SDL_SCANCODE_N), K(O, SDL_SCANCODE_O), K(P, SDL_SCANCODE_P),
    K(Q, SDL_SCANCODE_Q), K(R, SDL_SCANCODE_R), K(S, SDL_SCANCODE_S), K(T, SDL_SCANCODE_T),
    K(U, SDL_SCANCODE_U), K(V, SDL_SCANCODE_V), K(W, SDL_SCANCODE_W), K(X, SDL_SCANCODE_X),
    K(Y, SDL_SCANCODE_Y), K(Z, SDL_SCANCODE_Z),
    K(Alpha0, SDL_SCANCODE_0), K(Alpha1, SDL_SCANCODE_1), K(Alpha2, SDL_SCANCODE_2), K(Alpha3, SDL_SCANCODE_3),
    K(Alpha4, SDL_SCANCODE_4), K(Alpha5, SDL_SCANCODE_5), K(Alpha6, SDL_SCANCODE_6), K(Alpha7, SDL_SCANCODE_7),
    K(Alpha8, SDL_SCANCODE_8), K(Alpha9, SDL_SCANCODE_9),
    K(Space, SDL_SCANCODE_SPACE), K(Return, SDL_SCANCODE_RETURN), K(Escape, SDL_SCANCODE_ESCAPE),
    K(Backspace, SDL_SCANCODE_BACKSPACE), K(Tab, SDL_SCANCODE_TAB), K(Insert, SDL_SCANCODE_INSERT),
    K(Delete, SDL_SCANCODE_DELETE), K(Home, SDL_SCANCODE_HOME), K(End, SDL_SCANCODE_END),
    K(PageUp, SDL_SCANCODE_PAGEUP), K(PageDown, SDL_SCANCODE_PAGEDOWN),
    K(Left, SDL_SCANCODE_LEFT), K(Right, SDL_SCANCODE_RIGHT), K(Up, SDL_SCANCODE_UP), K(Down, SDL_SCANCODE_DOWN),
    K(LeftShift, SDL_SCANCODE_LSHIFT), K(RightShift, SDL_SCANCODE_RSHIFT), K(LeftControl, SDL_SCANCODE_LCTRL),
    K(RightControl, SDL_SCANCODE_RCTRL), K(LeftAlt, SDL_SCANCODE_LALT), K(RightAlt, SDL_SCANCODE_RALT),
    K(F1, SDL_SCANCODE_F1), K(F2, SDL_SCANCODE_F2), K(F3, SDL_SCANCODE_F3), K(F4, SDL_SCANCODE_F4),
    K(F5, SDL_SCANCODE_F5), K(F6, SDL_SCANCODE_F6), K(F7, SDL_SCANCODE_F7), K(F8, SDL_SCANCODE_F8),
    K(F9, SDL_SCANCODE_F9), K(F10, SDL_SCANCODE_F10), K(F11, SDL_SCANCODE_F11), K(F12, SDL_SCANCODE_F12),
    K(Keypad0, SDL_SCANCODE_KP_0), K(Keypad1, SDL_SCANCODE_KP_1), K(Keypad2, SDL_SCANCODE_KP_2),
    K(Keypad3, SDL_SCANCODE_KP_3), K(Keypad4, SDL_SCANCODE_KP_4), K(Keypad5, SDL_SCANCODE_KP_5),
    K(Keypad6, SDL_SCANCODE_KP_6), K(Keypad7, SDL_SCANCODE_KP_7), K(Keypad8, SDL_SCANCODE_KP_8),
    K(Keypad9, SDL_SCANCODE_KP_9), K(KeypadEnter, SDL_SCANCODE_KP_ENTER), K(KeypadPlus, SDL_SCANCODE_KP_PLUS),
    K(KeypadMinus, SDL_SCANCODE_KP_MINUS), K(KeypadMultiply, SDL_SCANCODE_KP_MULTIPLY),
    K(KeypadDivide, SDL_SCANCODE_KP_DIVIDE), K(KeypadPeriod, SDL_SCANCODE_KP_PERIOD),
    K(Minus, SDL_SCANCODE_MINUS), K(Equals, SDL_SCANCODE_EQUALS), K(LeftBracket, SDL_SCANCODE_LEFTBRACKET),
    K(RightBracket, SDL_SCANCODE_RIGHTBRACKET), K(Semicolon, SDL_SCANCODE_SEMICOLON),
    K(Quote, SDL_SCANCODE_APOSTROPHE), K(Comma, SDL_SCANCODE_COMMA), K(Period, SDL_SCANCODE_PERIOD),
    K(Slash, SDL_SCANCODE_SLASH), K(Backslash, SDL_SCANCODE_BACKSLASH), K(BackQuote, SDL_SCANCODE_GRAVE),
    K(Back, SDL_SCANCODE_AC_BACK),
};
#undef K

// None has no row, hence the minus one.
static_assert(std::size(kKeys) == kKeyCodeCount - 1, "every key needs a row");
// Row i must hold the enum value i + 1: A is 1 and sits in row 0. A key added at one place in the
// enum and another in the table stops the build instead of giving wrong names.
constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (static_cast<size_t>(kKeys[i].key) != i + 1) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "rows must follow the enum so a key indexes its row");

const KeyInfo* InfoOf(KeyCode key) {
  // Rows are in enum order, so the key indexes its own row.
  const int i = static_cast<int>(key) - 1;
  // None gives -1 and Count gives one past the last row; both end up as null, which callers must
  // handle.
  if (i < 0 || i >= static_cast<int>(std::size(kKeys))) return nullptr;
  return &kKeys[i];
}

// SDL scancodes are small numbers; one table answers each event in O(1).
const std::array<KeyCode, SDL_NUM_SCANCODES>& ScancodeTable() {
  static const auto table = [] {
    // Zero-filled, and zero is KeyCode::None, so scancodes without a row answer None.
    std::array<KeyCode, SDL_NUM_SCANCODES> t{};
    for (const KeyInfo& k : kKeys) t[k.scancode] = k.key;
    return t;
  }();
  return table;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // Comparing lengths first keeps F1 from matching F12 and makes the indexing of b valid.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for most negative values, which a plain char can hold for non-ASCII
    // bytes.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (const KeyInfo& k : kKeys) {
    if (SameLetters(name, k.name)) return k.key;
  }
  // Reached for an empty name and for "None" itself, as neither has a row.
  return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
  const KeyInfo* info = InfoOf(key);
  // The view points at a string literal, so it stays valid for the whole run.
  return info != nullptr ? info->name : "None";
}

KeyCode KeyCodeFromScancode(int scancode) {
  // The array's operator[] does no bounds check, so values outside SDL's range must stop here.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return KeyCode::None;
  return ScancodeTable()[scancode];
}

int ScancodeFromKeyCode(KeyCode key) {
  const KeyInfo* info = InfoOf(key);
  // 0 is SDL_SCANCODE_UNKNOWN.
  return info != nullptr ? info->scancode : 0;
}

}  // namespace engine
