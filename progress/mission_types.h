/*
 * Gives the endless missions their categories, units and reward kinds, and pairs each value with
 * its text name through the engine's EnumNames template. A new enumerator needs a row in its table
 * too.
 */
#pragma once
// The enumerations of the endless missions (MissionType itself travels with
// "RegisterMissionEvent" and lives with the message arguments).

#include <array>
#include <utility>

#include "framework/message_args.h"

// The values run from 0 to 12 without a gap. Writing them out keeps a reordering of the lines from
// changing the numbers.
enum class MissionCategory : int {
  RunFor = 0,
  DestroyPolice = 1,
  ReachCombo = 2,
  DestroyTraffic = 3,
  Milestone = 4,
  CollectCoins = 5,
  CollectBigCoins = 6,
  CentralLaneFor = 7,
  RightLaneFor = 8,
  LeftLaneFor = 9,
  AvoidBarriers = 10,
  DestroyCarsWithNitro = 11,
  DestroyCarsWithNitroWrongLane = 12,
};

enum class MissionUnit : int { Meters = 0, Seconds = 1, Times = 2, Cars = 3 };

// None is -1, so compare with it before using a value as an index.
enum class SingleRunMissionsRewardType : int { None = -1, Exp = 0, Coins = 1, Rank = 2 };

template <>
struct engine::EnumNames<MissionCategory> {
  // The size is written by hand. A 14th row without raising it does not compile, while a size
  // above the row count leaves entries with value 0 and a null name.
  static constexpr std::array<std::pair<MissionCategory, const char*>, 13> values{{
      {MissionCategory::RunFor, "RunFor"},
      {MissionCategory::DestroyPolice, "DestroyPolice"},
      {MissionCategory::ReachCombo, "ReachCombo"},
      {MissionCategory::DestroyTraffic, "DestroyTraffic"},
      {MissionCategory::Milestone, "Milestone"},
      {MissionCategory::CollectCoins, "CollectCoins"},
      {MissionCategory::CollectBigCoins, "CollectBigCoins"},
      {MissionCategory::CentralLaneFor, "CentralLaneFor"},
      {MissionCategory::RightLaneFor, "RightLaneFor"},
      {MissionCategory::LeftLaneFor, "LeftLaneFor"},
      {MissionCategory::AvoidBarriers, "AvoidBarriers"},
      {MissionCategory::DestroyCarsWithNitro, "DestroyCarsWithNitro"},
      {MissionCategory::DestroyCarsWithNitroWrongLane, "DestroyCarsWithNitroWrongLane"},
  }};
};

template <>
struct engine::EnumNames<MissionUnit> {
  static constexpr std::array<std::pair<MissionUnit, const char*>, 4> values{{
      {MissionUnit::Meters, "Meters"},
      {MissionUnit::Seconds, "Seconds"},
      {MissionUnit::Times, "Times"},
      {MissionUnit::Cars, "Cars"},
  }};
};

template <>
struct engine::EnumNames<SingleRunMissionsRewardType> {
  // Position and value differ by one here: Coins has the value 1 but stands at position 2, because
  // None comes first.
  static constexpr std::array<std::pair<SingleRunMissionsRewardType, const char*>, 4> values{{
      {SingleRunMissionsRewardType::None, "None"},
      {SingleRunMissionsRewardType::Exp, "Exp"},
      {SingleRunMissionsRewardType::Coins, "Coins"},
      {SingleRunMissionsRewardType::Rank, "Rank"},
  }};
};
