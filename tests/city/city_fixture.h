/*
 * Hands tests either one layout, loaded on the first call and then shared by reference, or a
 * configuration parsed afresh on each call.
 */
#pragma once
// The game's own city file, read once for the layout tests.

#include <gtest/gtest.h>

#include <string>

#include "career/city/city_layout.h"

inline std::string GameCityFile() { return std::string(TEST_SOURCE_DIR) + "/../data/city/city.json"; }

inline const CityLayout& GameCity() {
  static const CityLayout layout = [] {
    std::string error;
    std::optional<CityLayout> l = CityLayout::Load(GameCityFile(), error);
    if (!l) {
      ADD_FAILURE() << error;
      // ADD_FAILURE only records the failure, so the process has to end before the empty optional
      // is dereferenced.
      std::abort();
    }
    return std::move(*l);
  }();
  return layout;
}

inline CityConfig GameCityConfig() {
  std::string error;
  std::optional<CityConfig> c = CityConfig::FromFile(GameCityFile(), error);
  EXPECT_TRUE(c.has_value()) << error;
  return c.value_or(CityConfig{});
}
