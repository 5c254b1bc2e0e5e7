#pragma once
// Which of the endless mode's cars a car template or a progress record is.
// The run controller names it GamePlay::CarId; it lives here, at the top
// level, so the progress store can key its car list by it without knowing
// the run controller.

#include <array>
#include <string>
#include <utility>

namespace engine {
template <class E>
struct EnumNames;
}

enum class CarId : int {
  None = 0,
  Car_1 = 1,
  Car_2 = 2,
  Car_3 = 3,
  Car_4 = 4,
  Car_5 = 5,
  Car_6 = 6,
  Car_7 = 7,
  Car_8 = 8,
  Car_9 = 9,
};

// "Car_1" ... "Car_9" ("None" for None): the prefix of the per-car keys.
inline std::string CarIdName(CarId id) {
  const int n = static_cast<int>(id);
  return n >= 1 && n <= 9 ? "Car_" + std::to_string(n) : std::string("None");
}

template <>
struct engine::EnumNames<CarId> {
  static constexpr std::array<std::pair<CarId, const char*>, 10> values{{
      {CarId::None, "None"},
      {CarId::Car_1, "Car_1"},
      {CarId::Car_2, "Car_2"},
      {CarId::Car_3, "Car_3"},
      {CarId::Car_4, "Car_4"},
      {CarId::Car_5, "Car_5"},
      {CarId::Car_6, "Car_6"},
      {CarId::Car_7, "Car_7"},
      {CarId::Car_8, "Car_8"},
      {CarId::Car_9, "Car_9"},
  }};
};
