#pragma once
// UIPages: the pages of the endless scene that the page manager switches
// between.

#include <array>
#include <utility>

namespace engine {
template <class E>
struct EnumNames;
}

enum class UIPages : int { TopBar = 0, Map = 1, Garage = 2, BuyBooster = 3, InGame = 4, DailyBonus = 5 };

template <>
struct engine::EnumNames<UIPages> {
  static constexpr std::array<std::pair<UIPages, const char*>, 6> values{{
      {UIPages::TopBar, "TopBar"},
      {UIPages::Map, "Map"},
      {UIPages::Garage, "Garage"},
      {UIPages::BuyBooster, "BuyBooster"},
      {UIPages::InGame, "InGame"},
      {UIPages::DailyBonus, "DailyBonus"},
  }};
};
