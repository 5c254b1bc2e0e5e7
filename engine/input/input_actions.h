#pragma once
// THE way game code reads controls: named actions.
//
//   float steer = InputActions::Value("Steer");       // -1..1
//   if (InputActions::WentDown("Horn")) Honk();
//
// Keys, gamepads, on-screen controls and injected values all feed the same
// actions (bindings in data/input/bindings.json, defaults in code), so game
// code never asks which device is in use and a test driving actions covers
// the touch path too. Values are sampled once at the start of each frame;
// see action_map.h for the rules (largest magnitude wins, press threshold,
// taps between frames).
//
// On-screen controls (a touch button, a joystick):
//
//   sourceId_ = InputActions::NewSourceId();            // once
//   InputActions::SetVirtual("Throttle", sourceId_, 1);  // while touched
//   InputActions::ReleaseVirtual(sourceId_);            // on lift, AND in OnDisable
//
// A control that is held when it is hidden or disabled MUST call
// ReleaseVirtual from its OnDisable, or the action stays held.
//
// Tests and the autopilot: Inject(action, v) for the next frame,
// Hold(action, v) until Release(action).
//
// All calls go to the current engine's InputService; without one, reads give
// 0/false and writes are dropped (with one warning).

#include <string_view>

#include "engine/input/action_map.h"

namespace engine {

class InputActions {
public:
  static float Value(std::string_view action);
  static bool IsPressed(std::string_view action);
  static bool WentDown(std::string_view action);
  static bool WentUp(std::string_view action);
  static bool Exists(std::string_view action);

  static VirtualSourceId NewSourceId() { return ActionMap::NewVirtualSourceId(); }
  static void SetVirtual(std::string_view action, VirtualSourceId source, float value);
  static void ReleaseVirtual(VirtualSourceId source);

  static void Inject(std::string_view action, float value);
  static void Hold(std::string_view action, float value);
  static void Release(std::string_view action);
  static void ReleaseAllHolds();

  // The current service's map, or null.
  static ActionMap* Map();
};

}  // namespace engine
