#pragma once
// The three roles a career level can hand control to.

#include <array>
#include <utility>

enum class controlType : int { CarControls = 0, Thirdperson = 1, helicontrols = 2 };

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<controlType> {
  static constexpr std::array<std::pair<controlType, const char*>, 3> values{
      {{controlType::CarControls, "CarControls"},
       {controlType::Thirdperson, "Thirdperson"},
       {controlType::helicontrols, "helicontrols"}}};
};
}  // namespace engine
