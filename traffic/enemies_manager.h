#pragma once
// EnemiesManager: the police schedule of an endless run. At each run start
// it rolls whether the run has police at all, picks one of the scene's
// police configurations (spacing ranges) and how many events the run gets,
// and then, as the player's car passes each due distance, starts an event:
// one car that waits ahead of the player, or a group of three that comes up
// from behind and takes turns escorting. A configuration of the road-block
// kind starts road blocks instead: three police cars parked across three
// different lanes, one after another. A new event waits while cars of the
// last one are still in play. It also passes the escort from one car of a
// group to the next.
//
// It lives on the run-controller object, next to the spawner that places
// the cars ("ActivatePolice", "ActivateBlockRoad").

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
template <class E>
struct EnumNames;
}  // namespace engine
class PlayerDynamics;
class PoliceActivity;

// What the runs met, for the autopilot's report.
struct PoliceStats {
  int policeEvents = 0;
  int policeSpawned = 0;
  int policeDestroyed = 0;
  int roadBlockSequences = 0;
  // Road-block cars and road-works barriers put on the road, and the
  // barriers the player drove through.
  int roadBlocks = 0;
  int roadBlocksHit = 0;
};

class EnemiesManager : public engine::Component {
  ENGINE_COMPONENT(EnemiesManager)
public:
  enum class EnemyType : int { PoliceSingle = 0, PoliceTriple = 1, RoadBlock = 2 };
  using EnemyData = ::EnemyData;

  struct PoliceSpawnData {
    EnemyType id = EnemyType::PoliceSingle;
    float minSpawnDistance = 2200.0f;
    float maxSpawnDistance = 4500.0f;
    float percentage = 50.0f;

    static void Declare(engine::FieldSet<PoliceSpawnData, PoliceSpawnData>& f);
  };

  using Stats = PoliceStats;

  // ---- editor data ----
  float minDistanceFromCheckpoint = 200.0f;
  std::vector<PoliceSpawnData> policeSpawnData;
  float minRoadBlockCarDistance = 60.0f;
  float maxRoadBlockCarDistance = 120.0f;
  float spawnPolicePercentage = 100.0f;

  // ---- state ----
  float minPoliceSpawnDistance = 2200.0f;
  float maxPoliceSpawnDistance = 4500.0f;
  float nextPoliceDistance = -1.0f;
  bool spawningActive = true;
  engine::Ref<PlayerDynamics> playerKin;
  bool noPoliceBoostActivated = false;
  int policeConfigurationIndex = 1;
  int policeCount = -1;
  int policeAlreadyActive = 0;
  std::array<int, 5> roadBlockLanes{0, 1, 2, 3, 4};
  int roadBlockLaneIndex = 0;
  float roadBlockLaneDistance = -1.0f;
  float nextRoadWorkCarDistance = -1.0f;
  bool forcePoliceSpawn = false;
  float policeMultiplier = 1.0f;
  float initialPlayerDistance = 0.0f;

  Stats stats;
  // Over every scene of the process, for the autopilot's report.
  static inline Stats totals;
  void Count(int Stats::*counter, int n = 1) {
    stats.*counter += n;
    totals.*counter += n;
  }

  bool isPoliceActive() const { return policeAlreadyActive > 0; }
  // The configuration of the run (null when there is none).
  const PoliceSpawnData* Configuration() const;

  // ---- operations ----
  void ComputeNextPoliceDistance(bool runStart);
  void SpawnEnemy(EnemyType type);
  void ForcePoliceSpawn();
  void ResetAllForceParameters();
  bool CheckpointCheck() const;

  // ---- messages ----
  void OnStartGame();
  void OnGameover() { noPoliceBoostActivated = false; }
  void RestartEnemiesManager(bool active);
  void OnEndPoliceCar();
  void SaveDistancesForSpecialCar(float z) { initialPlayerDistance = z; }
  void RestoreDistancesForSpecialCar(float z);
  void OnEquipBooster(BoosterType /*type*/) {}
  void OnReset() { StopAllRoutines(); }
  void ResetForRestart() { StopAllRoutines(); }
  // Hands the escort on: every police car whose turn is one off the
  // sender's is told to take over.
  void ActivateNextPoliceCar(int senderTurn);
  void OnPoliceDestroyed() { Count(&Stats::policeDestroyed); }

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  PlayerDynamics* Player();
  void Broadcast(const EnemyData& data);
  void BlockRoad(int lane);
  void UpdateRoadBlock(float playerZ);

  // The police cars found at a hand-over; kept, so a hand-over allocates nothing.
  std::vector<PoliceActivity*> handOverCars_;
  static constexpr size_t kPoliceCarsAtMost = 8;  // the pools hold 3 + 2
};

template <>
struct engine::EnumNames<EnemiesManager::EnemyType> {
  static constexpr std::array<std::pair<EnemiesManager::EnemyType, const char*>, 3> values{{
      {EnemiesManager::EnemyType::PoliceSingle, "PoliceSingle"},
      {EnemiesManager::EnemyType::PoliceTriple, "PoliceTriple"},
      {EnemiesManager::EnemyType::RoadBlock, "RoadBlock"},
  }};
};
