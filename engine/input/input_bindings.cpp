/*
 * Builds the table of keys, pad buttons, pad axes and named axes that drive each action, from
 * built-in defaults or from JSON, and turns such a table back into JSON. LoadBindingsFile reads a
 * document and passes it to ParseBindings, which fills the table through Add and ReadEntries. Each
 * binding is a pair of a source and a scale, whose sign gives the direction. Parsing yields a
 * complete table or nothing.
 */
#include "engine/input/input_bindings.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/json_file.h"
#include "engine/input/input_axes.h"

namespace engine {

// Adding a name that is already there returns its existing binding, so names stay unique and the
// order of first insertion is kept. Finish with the returned reference before the next Add, since
// appending may move the elements.
ActionBinding& BindingTable::Add(std::string name) {
  for (auto& [n, b] : actions) {
    if (n == name) return b;
  }
  actions.emplace_back(std::move(name), ActionBinding());
  return actions.back().second;
}

const ActionBinding* BindingTable::Find(std::string_view name) const {
  for (const auto& [n, b] : actions) {
    if (n == name) return &b;
  }
  return nullptr;
}

BindingTable DefaultBindings() {
  using K = KeyCode;
  using B = GamepadButton;
  using A = GamepadAxis;
  // One source may serve several actions: W drives both Throttle and MoveY, and pad button A both
  // Jump and Submit. Changing one action's entry leaves the others as they are.
  BindingTable t;
  {
    ActionBinding& b = t.Add("Steer");
    b.keys = {{K::A, -1}, {K::D, 1}, {K::Left, -1}, {K::Right, 1}};
    b.gamepadButtons = {{B::DPadLeft, -1}, {B::DPadRight, 1}};
    b.gamepadAxes = {{A::LeftX, 1}};
  }
  {
    ActionBinding& b = t.Add("Throttle");
    b.keys = {{K::W, 1}, {K::Up, 1}};
    // A trigger reads 0..1, so with scale 1 this action has no negative side; Brake is a separate
    // action on the other trigger.
    b.gamepadAxes = {{A::RightTrigger, 1}};
  }
  {
    ActionBinding& b = t.Add("Brake");
    b.keys = {{K::S, 1}, {K::Down, 1}};
    b.gamepadAxes = {{A::LeftTrigger, 1}};
  }
  {
    ActionBinding& b = t.Add("Reverse");
    b.keys = {{K::R, 1}};
    b.gamepadButtons = {{B::Y, 1}};
  }
  {
    ActionBinding& b = t.Add("Horn");
    b.keys = {{K::H, 1}};
    b.gamepadButtons = {{B::LeftShoulder, 1}};
  }
  {
    ActionBinding& b = t.Add("Lights");
    b.keys = {{K::L, 1}};
    b.gamepadButtons = {{B::RightShoulder, 1}};
  }
  {
    ActionBinding& b = t.Add("Pause");
    b.keys = {{K::Escape, 1}, {K::P, 1}, {K::Back, 1}};
    b.gamepadButtons = {{B::Start, 1}};
  }
  {
    ActionBinding& b = t.Add("Jump");
    b.keys = {{K::Space, 1}};
    b.gamepadButtons = {{B::A, 1}};
  }
  {
    ActionBinding& b = t.Add("Fire");
    b.keys = {{K::F, 1}, {K::LeftControl, 1}};
    b.gamepadButtons = {{B::X, 1}};
  }
  {
    ActionBinding& b = t.Add("CameraX");
    b.axes = {{"Mouse Delta X", 1}};
    b.gamepadAxes = {{A::RightX, 1}};
  }
  {
    ActionBinding& b = t.Add("CameraY");
    b.axes = {{"Mouse Delta Y", 1}};
    b.gamepadAxes = {{A::RightY, 1}};
  }
  {
    ActionBinding& b = t.Add("MoveX");
    b.keys = {{K::A, -1}, {K::D, 1}, {K::Left, -1}, {K::Right, 1}};
    b.gamepadButtons = {{B::DPadLeft, -1}, {B::DPadRight, 1}};
    b.gamepadAxes = {{A::LeftX, 1}};
  }
  {
    ActionBinding& b = t.Add("MoveY");
    b.keys = {{K::S, -1}, {K::W, 1}, {K::Down, -1}, {K::Up, 1}};
    b.gamepadButtons = {{B::DPadDown, -1}, {B::DPadUp, 1}};
    // The stick already reads +1 when pushed up, so scale 1 agrees with W and the d-pad's up
    // button.
    b.gamepadAxes = {{A::LeftY, 1}};
  }
  {
    ActionBinding& b = t.Add("Submit");
    b.keys = {{K::Return, 1}, {K::KeypadEnter, 1}};
    b.gamepadButtons = {{B::A, 1}};
  }
  {
    ActionBinding& b = t.Add("Cancel");
    b.keys = {{K::Escape, 1}, {K::Backspace, 1}, {K::Back, 1}};
    b.gamepadButtons = {{B::B, 1}};
  }
  return t;
}

namespace {

// Reads "name", ["a", "b"] or {"a": 1, "b": -1} into (thing, value) pairs;
// `resolve` turns a name into a thing or says it is unknown.
template <class T, class Resolve>
bool ReadEntries(const Json& j, const std::string& where, Resolve resolve, std::vector<std::pair<T, float>>& out) {
  // Goes false at the first bad entry, but the loops carry on so that one pass logs every bad
  // entry. Good entries are still appended to `out`, so a caller must discard it when the result
  // is false.
  bool ok = true;
  auto add = [&](const std::string& name, float value) {
    T thing{};
    if (!resolve(name, thing)) {
      Log::Error(where + ": unknown name \"" + name + "\"");
      ok = false;
      return;
    }
    out.emplace_back(thing, value);
  };
  if (j.is_string()) {
    add(j.get<std::string>(), 1.0f);
  } else if (j.is_array()) {
    for (const Json& e : j) {
      if (!e.is_string()) {
        Log::Error(where + ": expected names in the list");
        ok = false;
        continue;
      }
      add(e.get<std::string>(), 1.0f);
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      float scale = 0.0f;
      if (!ReadReal(it.value(), scale)) {
        Log::Error(where + " '" + it.key() + "': expected a number");
        ok = false;
        continue;
      }
      // For example, {"A": -1, "D": 1} gives the pairs (A, -1) and (D, 1), while the list ["A",
      // "D"] gives both the scale 1.
      add(it.key(), scale);
    }
  } else {
    Log::Error(where + ": expected a name, a list of names or an object of name -> value");
    ok = false;
  }
  return ok;
}

// Writes the object form even for bindings read from a plain name, because only that form carries
// a scale: a lone name comes back as an object giving it 1. An empty list writes no field, and a
// source listed twice keeps its later value.
template <class T>
void WriteEntries(const std::vector<std::pair<T, float>>& entries, const char* key, Json& out,
                  std::string_view (*nameOf)(T)) {
  if (entries.empty()) return;
  Json o = Json::object();
  for (const auto& [thing, value] : entries) o[std::string(nameOf(thing))] = value;
  out[key] = std::move(o);
}

}  // namespace

std::optional<BindingTable> ParseBindings(const Json& doc, const std::string& file) {
  if (!CheckFormat(doc, "bindings", 1, file)) return std::nullopt;
  auto actions = doc.find("actions");
  if (actions == doc.end() || !actions->is_object()) {
    Log::Error(file + ": field 'actions': missing or not an object");
    return std::nullopt;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    // Keys starting with an underscore are skipped, which leaves room for notes in the file. The
    // empty test must come before k[0]; an empty key counts as unknown. Unlike errors inside the
    // actions, an unknown field here ends the parse at once.
    if (k != "format" && k != "version" && k != "actions" && (k.empty() || k[0] != '_')) {
      Log::Error(file + ": unknown field '" + k + "'");
      return std::nullopt;
    }
  }
  BindingTable table;
  bool ok = true;
  for (auto a = actions->begin(); a != actions->end(); ++a) {
    const std::string where = file + ": action '" + a.key() + "'";
    if (!a.value().is_object()) {
      Log::Error(where + ": expected an object");
      ok = false;
      continue;
    }
    // An empty object still creates the action, just without bindings.
    ActionBinding& b = table.Add(a.key());
    for (auto f = a.value().begin(); f != a.value().end(); ++f) {
      const std::string& key = f.key();
      const std::string fieldWhere = where + ": field '" + key + "'";
      if (key == "keys") {
        // `ok &=` always runs the call on its right, so later fields are still checked and logged
        // after an error; `ok && ...` would skip them. KeyCode::None marks an unknown name and so
        // can't be bound itself.
        ok &= ReadEntries<KeyCode>(f.value(), fieldWhere, [](const std::string& n, KeyCode& out) {
          out = KeyCodeFromName(n);
          return out != KeyCode::None;
        }, b.keys);
      } else if (key == "gamepadButtons") {
        ok &= ReadEntries<GamepadButton>(f.value(), fieldWhere, [](const std::string& n, GamepadButton& out) {
          out = GamepadButtonFromName(n);
          return out != GamepadButton::Count;
        }, b.gamepadButtons);
      } else if (key == "gamepadAxis") {
        // The field is singular in the file though the member is `gamepadAxes`. BindingsToJson
        // writes the same spelling, and the two must stay in step.
        ok &= ReadEntries<GamepadAxis>(f.value(), fieldWhere, [](const std::string& n, GamepadAxis& out) {
          out = GamepadAxisFromName(n);
          return out != GamepadAxis::Count;
        }, b.gamepadAxes);
      } else if (key == "axes") {
        // Axes are kept as strings, so the name is checked here, and a misspelt one fails the
        // load.
        ok &= ReadEntries<std::string>(f.value(), fieldWhere, [](const std::string& n, std::string& out) {
          out = n;
          return InputAxes::IsAxisName(n);
        }, b.axes);
      } else if (key.empty() || key[0] != '_') {
        Log::Error(where + ": unknown field '" + key + "' (expected keys, gamepadButtons, gamepadAxis or axes)");
        ok = false;
      }
    }
  }
  // A single error anywhere drops the whole table, so callers don't get half of a file's bindings.
  if (!ok) return std::nullopt;
  return table;
}

// Gives nullopt both when the file can't be read, logged here, and when ParseBindings rejects it,
// which logs its own messages with the path in front.
std::optional<BindingTable> LoadBindingsFile(const std::string& path) {
  std::string error;
  std::optional<Json> doc = ReadJsonFile(path, error);
  if (!doc) {
    Log::Error(error);
    return std::nullopt;
  }
  return ParseBindings(*doc, path);
}

Json BindingsToJson(const BindingTable& table) {
  Json actions = Json::object();
  for (const auto& [name, b] : table.actions) {
    Json a = Json::object();
    WriteEntries(b.keys, "keys", a, &KeyCodeName);
    WriteEntries(b.gamepadButtons, "gamepadButtons", a, &GamepadButtonName);
    WriteEntries(b.gamepadAxes, "gamepadAxis", a, &GamepadAxisName);
    // Axis names are strings already, so there is no name function to hand to WriteEntries; this
    // repeats its steps, including leaving out an empty field.
    if (!b.axes.empty()) {
      Json o = Json::object();
      for (const auto& [axis, value] : b.axes) o[axis] = value;
      a["axes"] = std::move(o);
    }
    actions[name] = std::move(a);
  }
  // Format and version must match what ParseBindings hands to CheckFormat, so that a written table
  // can be read again.
  return Json{{"format", "bindings"}, {"version", 1}, {"actions", std::move(actions)}};
}

}  // namespace engine
