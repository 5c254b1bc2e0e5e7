#pragma once
// The argument records and enumerations that travel with the endless mode's
// named messages (see messages.h). Most belong to the class named in their
// comment, which aliases them (e.g. `using BonusData = ::BonusData;`); they
// live here, at the top level, so that senders and receivers can share them
// without including each other.
//
// Object-pool kinds (ObjectsPool::ObjectType) and police entry styles
// (PoliceActivity::EnterStyle) inside these records are carried as their int
// values; the owners of those enumerations convert at the edges.

#include <array>
#include <utility>

#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
template <class E>
struct EnumNames;
}  // namespace engine

// BonusActivity aliases it: sent with "OnBonusCollected".
struct BonusData {
  int type = 0;  // ObjectsPool::ObjectType value
  int coinsToGain = 0;
};

// EnemiesManager aliases it: sent with "ActivatePolice".
struct EnemyData {
  int type = 0;        // ObjectsPool::ObjectType value
  int enterStyle = 0;  // PoliceActivity::EnterStyle value: FromBehind 0, FromFront 1
  int quantity = 0;
};

// FollowPlayer aliases it: sent with "StartShakeCamera".
struct ShakeData {
  float duration = 0.0f;    // s
  float noise = 0.0f;       // target noise strength
  float smoothTime = 0.0f;  // s; 0 = jump to the target at once

  ShakeData() = default;
  ShakeData(float duration, float noise, float smoothTime)
      : duration(duration), noise(noise), smoothTime(smoothTime) {}
};

// EffectActivity aliases it: sent with "Spawn".
struct EffectSpawnParameters {
  // The node the effect appears at (its object; the effect uses its transform).
  engine::Ref<engine::GameObject> spawnTransform;
  Vector3G spawnOffset;
  Vector3G spawnPoint;
  bool shouldParentToTransform = false;

  EffectSpawnParameters() = default;
  EffectSpawnParameters(engine::GameObject* node, const Vector3G& offset, bool parent)
      : spawnTransform(node), spawnOffset(offset), shouldParentToTransform(parent) {}

  engine::GameObject* SpawnTransform() const { return spawnTransform.get(); }
  void SetSpawnTransform(engine::GameObject* node) { spawnTransform = node; }
  const Vector3G& SpawnOffset() const { return spawnOffset; }
  void SetSpawnOffset(const Vector3G& offset) { spawnOffset = offset; }
  bool ParentToTransform() const { return shouldParentToTransform; }
  void SetParentToTransform(bool parent) { shouldParentToTransform = parent; }
  const Vector3G& SpawnPoint() const { return spawnPoint; }
  void SetSpawnPoint(const Vector3G& point) { spawnPoint = point; }
};

// TrackObstaclesManager aliases it: sent with "SpawnSingleObstacle".
struct SpawnObstacleData {
  int obstaclesType = 0;  // ObjectsPool::ObjectType value
  int selectedLane = 0;
  float zOffset = 0.0f;
};

// EndlessTrack aliases it: the road ambients, sent with "ChangeAmbient".
enum class TrackID : int {
  WORLD1_A = 0,
  WORLD1_B = 1,
  WORLD1_C = 2,
  WORLD1_D = 3,
  WORLD2_A = 4,
  WORLD2_B = 5,
  WORLD2_C = 6,
  WORLD2_D = 7,
  WORLD3_A = 8,
  WORLD3_B = 9,
  WORLD3_C = 10,
  WORLD3_D = 11,
};

// OpponentDynamics aliases it: traffic models, sent with "OnDestroyspecificCar".
enum class OpponentId : int {
  TrafficGeneric = -1,
  Traffic1 = 0,
  Traffic2 = 1,
  Traffic3 = 2,
  Traffic4 = 3,
  Traffic5 = 4,
  Traffic6 = 5,
  Traffic7 = 6,
  Traffic8 = 7,
  Traffic9 = 8,
  Traffic10 = 9,
  Traffic11 = 10,
  TrafficPolice = 11,
};

// PlayerSounds aliases it: sent with "PlayPlayerSound".
enum class PlayerSoundsType : int {
  Hit = 0,
  Nitro = 1,
  Horn = 2,
  Dipper = 3,
};

// Start boosters, a top-level type of its own (BoosterManager and Booster use it
// as it is), sent with "OnEquipBooster".
enum class BoosterType : int {
  Nitro = 0,
  Shield = 1,
  StartMagnet = 2,
  DoubleCoins = 3,
  DoubleExp = 4,
};

// Mission event kinds, a top-level type of its own (MissionMan and the mission
// records use it as it is), sent with "RegisterMissionEvent".
enum class MissionType : int {
  None = -1,
  ChangeLane = 0,
  MilestoneReached = 1,
  CollectCoins = 2,
  CollectShield = 3,
  CollectNitro = 4,
  CollectMagnet = 5,
  BumpOnTraffic = 6,
  MoveAwayTraffic = 7,
  DestroyTraffic = 8,
  DestroyCarsWithNitro = 9,
  CollectSpecialCoins = 10,
  CentralLaneMeters = 11,
  LeftLaneMeters = 12,
  RightLaneMeters = 13,
  DestroyPolice = 14,
  WrongDirection = 15,
  ReachCombo = 16,
  ReachCombo2 = 17,
  ReachCombo3 = 18,
  ReachCombo4 = 19,
  ReachCombo5 = 20,
  ReachCombo6 = 21,
  ReachCombo7 = 22,
  MilestonePassedWithNitro = 23,
  DriveForMetersMedium = 24,
  AvoidBarriers = 25,
  DestroyCarsWithNitroWrongLane = 26,
};

// Names in data files for the enumerations that editor data holds
// (ambient lists, traffic templates, booster items, mission pools).
template <>
struct engine::EnumNames<TrackID> {
  static constexpr std::array<std::pair<TrackID, const char*>, 12> values{{
      {TrackID::WORLD1_A, "WORLD1_A"},
      {TrackID::WORLD1_B, "WORLD1_B"},
      {TrackID::WORLD1_C, "WORLD1_C"},
      {TrackID::WORLD1_D, "WORLD1_D"},
      {TrackID::WORLD2_A, "WORLD2_A"},
      {TrackID::WORLD2_B, "WORLD2_B"},
      {TrackID::WORLD2_C, "WORLD2_C"},
      {TrackID::WORLD2_D, "WORLD2_D"},
      {TrackID::WORLD3_A, "WORLD3_A"},
      {TrackID::WORLD3_B, "WORLD3_B"},
      {TrackID::WORLD3_C, "WORLD3_C"},
      {TrackID::WORLD3_D, "WORLD3_D"},
  }};
};

template <>
struct engine::EnumNames<OpponentId> {
  static constexpr std::array<std::pair<OpponentId, const char*>, 13> values{{
      {OpponentId::TrafficGeneric, "TrafficGeneric"},
      {OpponentId::Traffic1, "Traffic1"},
      {OpponentId::Traffic2, "Traffic2"},
      {OpponentId::Traffic3, "Traffic3"},
      {OpponentId::Traffic4, "Traffic4"},
      {OpponentId::Traffic5, "Traffic5"},
      {OpponentId::Traffic6, "Traffic6"},
      {OpponentId::Traffic7, "Traffic7"},
      {OpponentId::Traffic8, "Traffic8"},
      {OpponentId::Traffic9, "Traffic9"},
      {OpponentId::Traffic10, "Traffic10"},
      {OpponentId::Traffic11, "Traffic11"},
      {OpponentId::TrafficPolice, "TrafficPolice"},
  }};
};

template <>
struct engine::EnumNames<BoosterType> {
  static constexpr std::array<std::pair<BoosterType, const char*>, 5> values{{
      {BoosterType::Nitro, "Nitro"},
      {BoosterType::Shield, "Shield"},
      {BoosterType::StartMagnet, "StartMagnet"},
      {BoosterType::DoubleCoins, "DoubleCoins"},
      {BoosterType::DoubleExp, "DoubleExp"},
  }};
};

template <>
struct engine::EnumNames<MissionType> {
  static constexpr std::array<std::pair<MissionType, const char*>, 28> values{{
      {MissionType::None, "None"},
      {MissionType::ChangeLane, "ChangeLane"},
      {MissionType::MilestoneReached, "MilestoneReached"},
      {MissionType::CollectCoins, "CollectCoins"},
      {MissionType::CollectShield, "CollectShield"},
      {MissionType::CollectNitro, "CollectNitro"},
      {MissionType::CollectMagnet, "CollectMagnet"},
      {MissionType::BumpOnTraffic, "BumpOnTraffic"},
      {MissionType::MoveAwayTraffic, "MoveAwayTraffic"},
      {MissionType::DestroyTraffic, "DestroyTraffic"},
      {MissionType::DestroyCarsWithNitro, "DestroyCarsWithNitro"},
      {MissionType::CollectSpecialCoins, "CollectSpecialCoins"},
      {MissionType::CentralLaneMeters, "CentralLaneMeters"},
      {MissionType::LeftLaneMeters, "LeftLaneMeters"},
      {MissionType::RightLaneMeters, "RightLaneMeters"},
      {MissionType::DestroyPolice, "DestroyPolice"},
      {MissionType::WrongDirection, "WrongDirection"},
      {MissionType::ReachCombo, "ReachCombo"},
      {MissionType::ReachCombo2, "ReachCombo2"},
      {MissionType::ReachCombo3, "ReachCombo3"},
      {MissionType::ReachCombo4, "ReachCombo4"},
      {MissionType::ReachCombo5, "ReachCombo5"},
      {MissionType::ReachCombo6, "ReachCombo6"},
      {MissionType::ReachCombo7, "ReachCombo7"},
      {MissionType::MilestonePassedWithNitro, "MilestonePassedWithNitro"},
      {MissionType::DriveForMetersMedium, "DriveForMetersMedium"},
      {MissionType::AvoidBarriers, "AvoidBarriers"},
      {MissionType::DestroyCarsWithNitroWrongLane, "DestroyCarsWithNitroWrongLane"},
  }};
};
