#pragma once
// The city's description as data/city/city.json writes it:
//
//   {"format": "city", "version": 1,
//    "seed": 7, "grid": [6, 5], "blockSize": 60, "roadWidth": 9, "pavementWidth": 3,
//    "closedRoads": 2, "gardens": 1,
//    "landmarks": [{"name": "market", "cell": [3, 2], "faces": "south"},
//                  {"name": "parking_n", "kind": "parking", "cell": [3, 4], "faces": "south"}, ...]}
//
// grid: cells east-west and south-north; blockSize: distance between the
// centre lines of neighbouring roads; closedRoads: inner roads the seed turns
// into pocket parks; gardens: plain cells the seed turns into lawns. A
// landmark's kind defaults to its name; "faces" is the road its entrance is on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "career/city/city_types.h"

struct CityLandmarkConfig {
  std::string name;
  std::string kind;
  int cellX = 0, cellZ = 0;
  CitySide faces = CitySide::South;
};

struct CityConfig {
  uint64_t seed = 1;
  int cellsX = 6, cellsZ = 5;
  float blockSize = 60.0f;
  float roadWidth = 9.0f;
  float pavementWidth = 3.0f;
  int closedRoads = 2;
  int gardens = 1;
  std::vector<CityLandmarkConfig> landmarks;

  // The kinds the builder knows how to draw.
  static const std::vector<std::string>& LandmarkKinds();

  // Nothing (with `error`) when the document is not a readable city file or
  // its values do not make a city: sizes out of range, a landmark outside the
  // grid, two landmarks in one cell, unknown kinds, repeated names.
  static std::optional<CityConfig> FromJson(const nlohmann::json& doc, std::string& error);
  static std::optional<CityConfig> FromFile(const std::string& path, std::string& error);
};
