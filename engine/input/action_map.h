#pragma once
// The actions game code reads ("Steer", "Throttle", "Jump", ...) and every
// source that drives them: bound keys, gamepad buttons and axes, input axes,
// on-screen controls (virtual sources) and injected values (tests, the
// autopilot). Game code reads actions only, so a test that injects actions
// drives the same paths as a thumb on a touch button.
//
// Sampling: all sources are read once per frame, at the frame's start
// (InputService::OnFrameBegin). A value set during frame N is seen from frame
// N+1 on. The same moment computes the edges, so every reader in a frame
// agrees on WentDown/WentUp.
//
// Combination: the source with the largest magnitude wins; equal magnitudes
// of opposite sign (left and right held together) give 0. Values are clamped
// to -1..1. An action is pressed while |value| >= kPressThreshold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input_bindings.h"

namespace engine {

class InputState;
class InputAxes;

using VirtualSourceId = uint64_t;

class ActionMap {
public:
  static constexpr float kPressThreshold = 0.5f;

  ActionMap();

  // Replaces the bindings. Actions keep their held virtual sources and
  // holds; actions neither the new table nor Define names are removed.
  void SetBindings(BindingTable table);
  const BindingTable& bindings() const { return table_; }
  // An action with no bindings, for controls that only exist on screen.
  void Define(std::string_view name);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // ---- reading (0 / false for an unknown name, with one warning per name) ----
  float Value(std::string_view action) const;
  bool IsPressed(std::string_view action) const;
  bool WentDown(std::string_view action) const;
  bool WentUp(std::string_view action) const;

  // ---- on-screen controls ----
  // A control (identified by `source`) drives `action` with `value` until it
  // sets another value or releases. One source may drive several actions.
  void SetVirtual(std::string_view action, VirtualSourceId source, float value);
  // Drops every value `source` set. A control that is held when it gets
  // hidden or disabled must call this, or the action stays held (a stuck
  // throttle after a cut-scene). A press and release between two frames
  // still counts once.
  void ReleaseVirtual(VirtualSourceId source);
  // A fresh id for a control.
  static VirtualSourceId NewVirtualSourceId();

  // ---- tests and the autopilot ----
  // The action reads `value` for the next frame only.
  void Inject(std::string_view action, float value);
  // The action reads `value` from the next frame until Release.
  void Hold(std::string_view action, float value);
  void Release(std::string_view action);
  void ReleaseAllHolds();

  // Once per frame, after the devices were read.
  void Update(const InputState& state, const InputAxes& axes);

private:
  struct Virtual {
    VirtualSourceId source;
    float value;
    bool sampled;   // seen by at least one Update
    bool released;  // dropped once sampled
  };
  struct Action {
    std::string name;
    ActionBinding binding;
    std::vector<Virtual> virtuals;
    std::optional<float> inject;
    std::optional<float> hold;
    bool holdSampled = false;
    bool holdReleased = false;
    float value = 0.0f;
    bool pressed = false;
    bool down = false;
    bool up = false;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  Action* Find(std::string_view name);
  const Action* Find(std::string_view name) const;
  // Find, or one warning per unknown name.
  Action* Use(std::string_view name, const char* what);
  const Action* Read(std::string_view name) const;
  void Rebuild();

  BindingTable table_;
  std::vector<std::string> defined_;  // kept across SetBindings
  std::vector<Action> actions_;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
