/*
 * Maps layer numbers 0 to 31 to names and back through one shared table, filled with the built-in
 * names on first use and changed in place by SetName.
 */
#include "engine/core/layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[3] = "Camera Blockers";  // seen by camera casts only (physics/raycast_hit.h)
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

// Unnamed slots hold empty strings, so empty text is refused before the scan. With duplicate names
// the lowest number wins.
int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

// With the built-in names, "Water" and "UI" set bits 4 and 5: 16 | 32 = 48.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
