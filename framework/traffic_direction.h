#pragma once
// How a world's traffic runs and how many lanes it has (world configuration,
// read by the run controller, the spawner and the road).

#include <array>
#include <utility>

namespace engine {
template <class E>
struct EnumNames;
}

enum class TrafficDirection : int {
  OneWay = 0,
  TwoWay = 1,
  AvoidLaneCustom = 2,
  AskUser = 3,
};

enum class LaneCount : int {
  ThreeLanes = 3,
  FourLanes = 4,
  FiveLanes = 5,
  SixLanes = 6,
};

template <>
struct engine::EnumNames<TrafficDirection> {
  static constexpr std::array<std::pair<TrafficDirection, const char*>, 4> values{{
      {TrafficDirection::OneWay, "OneWay"},
      {TrafficDirection::TwoWay, "TwoWay"},
      {TrafficDirection::AvoidLaneCustom, "AvoidLaneCustom"},
      {TrafficDirection::AskUser, "AskUser"},
  }};
};

template <>
struct engine::EnumNames<LaneCount> {
  static constexpr std::array<std::pair<LaneCount, const char*>, 4> values{{
      {LaneCount::ThreeLanes, "ThreeLanes"},
      {LaneCount::FourLanes, "FourLanes"},
      {LaneCount::FiveLanes, "FiveLanes"},
      {LaneCount::SixLanes, "SixLanes"},
  }};
};
