#pragma once
// The 32 named object layers. The built-in names are fixed; a game adds its
// own in data/build.json ("layers": {"Blocks": 8, ...}). Physics masks and
// camera culling work on these numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
  static constexpr int kCount = 32;
  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // A mask with the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace engine
