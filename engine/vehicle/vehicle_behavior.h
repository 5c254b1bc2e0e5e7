#pragma once
// Driving-behaviour presets shared by every truck: the game selects one
// globally (a level's `BehaviorIndex`) and every VehicleController applies it
// from its next physics step, so a change mid-drive takes effect at once.
//
// A preset scales the controller's own tuning rather than replacing it, so a
// bus stays a bus under "Responsive", only livelier:
//
//   VehicleBehavior::Select(1);                  // "Heavy truck" for everyone
//   const VehiclePreset& p = VehicleBehavior::current();
//
// Selecting an index outside the table logs a warning and keeps the current
// preset.

#include <string_view>

namespace engine {

struct VehiclePreset {
  const char* name;
  float grip;        // tyre friction slip
  float power;       // engine and reverse force
  float braking;     // brake force
  float steering;    // steering lock
  float steerSpeed;  // how fast the wheels turn
  float stiffness;   // suspension spring
  float damping;     // suspension dampers
  float topSpeed;    // forward and reverse top speed
};

class VehicleBehavior {
public:
  static int count();
  static const VehiclePreset& preset(int index);  // clamped into the table
  // -1 when no preset has the name.
  static int IndexOf(std::string_view name);

  static int selected();
  static const VehiclePreset& current() { return preset(selected()); }
  // False (warning, selection unchanged) when the index is not in the table.
  static bool Select(int index);
  // Back to preset 0 (tests, a new game).
  static void Reset();
};

}  // namespace engine
