// The preset table and the global selection.

#include "engine/vehicle/vehicle_behavior.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

#include "engine/base/log.h"

namespace engine {

namespace {

// grip, power, braking, steering, steerSpeed, stiffness, damping, topSpeed
constexpr std::array<VehiclePreset, 4> kPresets{{
    {"Standard", 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f},
    // Loaded and lazy: less power, slower steering, a firmer ride, lower top.
    {"Heavy truck", 0.90f, 0.70f, 0.85f, 0.85f, 0.70f, 1.35f, 1.30f, 0.85f},
    // Quick to turn, sticky tyres, more power.
    {"Responsive", 1.35f, 1.30f, 1.20f, 1.10f, 1.60f, 1.20f, 1.15f, 1.10f},
    // Water and a ladder on top: stiff springs against the sway, steady steering.
    {"Fire truck", 1.05f, 0.90f, 1.00f, 0.95f, 0.90f, 1.60f, 1.45f, 0.95f},
}};

std::atomic<int> g_selected{0};

}  // namespace

int VehicleBehavior::count() { return static_cast<int>(kPresets.size()); }

const VehiclePreset& VehicleBehavior::preset(int index) {
  return kPresets[static_cast<size_t>(std::clamp(index, 0, count() - 1))];
}

int VehicleBehavior::IndexOf(std::string_view name) {
  for (int i = 0; i < count(); ++i) {
    if (name == kPresets[static_cast<size_t>(i)].name) return i;
  }
  return -1;
}

int VehicleBehavior::selected() { return g_selected.load(std::memory_order_relaxed); }

bool VehicleBehavior::Select(int index) {
  if (index < 0 || index >= count()) {
    Log::Warning("VehicleBehavior: no preset " + std::to_string(index) + " (there are " + std::to_string(count()) +
                 "); keeping \"" + current().name + "\"");
    return false;
  }
  g_selected.store(index, std::memory_order_relaxed);
  return true;
}

void VehicleBehavior::Reset() { g_selected.store(0, std::memory_order_relaxed); }

}  // namespace engine
