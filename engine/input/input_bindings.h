#pragma once
// Which device inputs drive which action: the table in code, and the same
// table read from data/input/bindings.json:
//
//   {"format": "bindings", "version": 1,
//    "actions": {
//      "Steer": {"keys": {"A": -1, "D": 1, "Left": -1, "Right": 1},
//                "gamepadButtons": {"DPadLeft": -1, "DPadRight": 1},
//                "gamepadAxis": "LeftX"},
//      "CameraX": {"axes": {"Mouse Delta X": 1}, "gamepadAxis": {"RightX": 1}},
//      "Jump": {"keys": ["Space"], "gamepadButtons": ["A"]},
//      "Nitro": {}
//    }}
//
// Each of "keys", "gamepadButtons", "gamepadAxis" and "axes" is one name, a
// list of names (each worth 1) or an object of name -> value. A key or
// button gives its value while held; an axis gives its reading times the
// value. "axes" names the input axes ("Mouse X", "Horizontal", ...), read
// raw. An action with no entries exists for on-screen controls to drive.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"

namespace engine {

struct ActionBinding {
  std::vector<std::pair<KeyCode, float>> keys;
  std::vector<std::pair<GamepadButton, float>> gamepadButtons;
  std::vector<std::pair<GamepadAxis, float>> gamepadAxes;
  std::vector<std::pair<std::string, float>> axes;
};

struct BindingTable {
  std::vector<std::pair<std::string, ActionBinding>> actions;

  ActionBinding& Add(std::string name);
  const ActionBinding* Find(std::string_view name) const;
};

// The game's controls: Steer, Throttle, Brake, Reverse, Horn, Lights, Pause,
// Jump, Fire, CameraX, CameraY, MoveX, MoveY, Submit, Cancel.
BindingTable DefaultBindings();

// Null (every complaint logged with the file and the field) when the document
// is not a readable bindings file. Unknown names are errors, not skipped: a
// misspelt key would otherwise leave a control dead without a word.
std::optional<BindingTable> ParseBindings(const nlohmann::json& doc, const std::string& file);
std::optional<BindingTable> LoadBindingsFile(const std::string& path);
nlohmann::json BindingsToJson(const BindingTable& table);

}  // namespace engine
