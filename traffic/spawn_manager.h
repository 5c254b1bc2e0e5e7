#pragma once
// SpawnManager: fills the road ahead of the player car of the endless run.
// From its list of spawnable kinds it decides, as the car advances, which
// kind is due next, takes the object from the pools, puts it 200 m ahead in
// a free lane and keeps every placed object in one list until it is left
// behind, blown off the road or the run ends. It also places police on
// request, the road works' coins and barriers, and the checkpoint gates
// (always, whatever else is due), drives every live traffic car and bonus
// each physics step, and keeps the per-lane cool-down that stops new
// objects landing in a lane that was just used.
//
// It lives on the run-controller object (next to GamePlay and the police and
// road-works managers); the run controller calls SpawnTrafficRandomly at the
// start and switches the nitro traffic multiplier; the cars and bonuses link
// themselves into its live lists.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/list_g.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"
#include "math/vector3g.h"
#include "traffic/spawnable_object.h"

class BonusActivity;
class OpponentDynamics;
class PlayerDynamics;
class TrackObstaclesManager;

// What the runs met, for the autopilot's report and the benchmark: this
// spawner's and every spawner's since the program started (the scene is
// loaded again between runs).
struct SpawnStats {
  int trafficSpawned = 0;
  int bonusesSpawned = 0;
  int bonusesCollected = 0;
  int frontCollisions = 0;
  int sideCollisions = 0;
  int carsDestroyed = 0;
  int checkpointsPlaced = 0;
};

class SpawnManager : public engine::Component {
  ENGINE_COMPONENT(SpawnManager)
public:
  using ObjectType = ObjectsPool::ObjectType;

  using Stats = SpawnStats;

  static constexpr float kSpawnAhead = 200.0f;
  static constexpr float kBonusExtraAhead = 5.0f;
  static constexpr int kMaxLanes = 8;

  // ---- editor data ----
  engine::Ref<PlayerDynamics> player;
  int checkpointDistance = 1500;
  int objectDistanceForRemoving = 30;
  std::vector<SpawnableObjectClass> objectsToSpawn;
  std::array<float, 4> initVal{80, 130, 80, 130};
  std::array<float, 4> incrementVal{4, 7, 4, 7};
  std::array<float, 4> limitVal{205, 255, 205, 255};
  std::array<float, 4> nitroVal{400, 1100, 400, 1100};
  std::array<float, 4> coinVal{150, 180, 180, 200};
  std::array<float, 4> magnetVal{1400, 1400, 1900, 2500};
  std::array<float, 4> shieldVal{1600, 1600, 2600, 3500};
  int carsEvaluatedPerFrame = 4;

  // ---- the live lists (cars and bonuses link themselves in) ----
  ListG<OpponentDynamics> __opponents;
  ListG<BonusActivity> __bonuses;

  Stats stats;
  static inline Stats totals;
  void Count(int Stats::*counter) {
    ++(stats.*counter);
    ++(totals.*counter);
  }

  // ---- properties ----
  const std::vector<engine::Ref<engine::GameObject>>& ActiveOpponents() const { return opponents; }
  float NextCheckpointPosition() const { return nextCheckpointPosition; }
  float NitroTrafficMultiplier() const { return _nitroTrafficMultiplier; }
  void SetNitroTrafficMultiplier(float k) { _nitroTrafficMultiplier = k; }
  bool Started() const { return started; }
  float FreeLaneTime(int lane) const;
  float LastPositionSpawn() const { return lastPositionSpawn; }

  // ---- operations ----
  OpponentDynamics* SpawnObject(SpawnableObjectClass& currObj, int quantity, float distanceBetween, int forceLane,
                                const Vector3G& positionOffset);
  void SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween);
  void SpawnSingleObstacle(SpawnObstacleData data);
  void ActivateBlockRoad(int selectedLane);
  void AvoidLaneForRoadWork(int selectedLane);
  void ActivatePolice(EnemyData enemyData);
  // A free lane, or -1 when no lane qualifies (every lane cooling down,
  // under road works or blocked): the caller then places nothing.
  int ChooseFreeLane(bool isPolice);
  bool LaneIsFree(int index) const;
  float GetBoosterData(ObjectType objType, int index) const;
  static bool IsABonus(ObjectType checkType) { return static_cast<int>(checkType) < 5; }
  void UpdateTrafficDataByPlayerLevel();
  void RaceStarted();
  void OnStartGame();
  void OnGameover();
  void DestroyAllObjects();
  void PlayerIsResurrected();
  void OnChangeVehicleSpawnData();
  void SaveDistancesForSpecialCar(float playerCurrentDistance);
  void RestoreDistancesForSpecialCar(float playerCurrentDistance);
  void OnPauseChangeLaneUpdate();
  void OnChangePlayerCar();
  void ForceSpawn();
  void ActiveSuperDipper(int pCurrLane);
  // The schedule of one physics step (public for tests).
  void UpdateSchedule();
  // Checks the next objects of the list for removal (public for tests).
  void CleanUpPass();
  // Takes `object` off the road: back to its pool and out of the list.
  void RemoveObject(size_t index);
  // Drops `object` from the list without touching it (a bonus that was
  // collected gives itself back).
  void Forget(engine::GameObject* object);
  // An object that is done with the road on its own (a broken barrier, a
  // road-block car left behind): out of the list and back to its pool.
  void GiveBack(engine::GameObject* object, ObjectType type);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFixedStep() override;
  void OnUpdate() override;

private:
  PlayerDynamics* Player();
  float PlayerZ();
  bool PlayerNitro();
  SpawnableObjectClass* TrafficKind();
  void SetSpacing(SpawnableObjectClass& kind, const std::array<float, 4>& values);
  bool ShouldRemove(engine::GameObject* object, ObjectType type, float z);
  engine::Routine BlockRoadSequence(int selectedLane);
  TrackObstaclesManager* RoadWorks();
  // Every spawned object carries the kind it was spawned as
  // (SpawnableObjectType). Given to every pooled object, as its pool's kind,
  // when a run starts, so a spawn adds no component; a copy a pool grows
  // later gets it at its first spawn.
  void TagPooledObjects();

  std::vector<engine::Ref<engine::GameObject>> opponents;
  std::vector<ObjectType> opponentTypes;  // the kind of each entry of `opponents`
  int spawnDelayed = -1;                  // index in objectsToSpawn
  std::vector<int> wantToSpawn;           // indices in objectsToSpawn
  std::array<float, kMaxLanes> freeLanes{};
  bool started = false;
  float lastPositionSpawn = 80.0f;
  engine::Ref<OpponentDynamics> lastOpponentSpawn;
  float nextCheckpointPosition = -1.0f;
  float _nitroTrafficMultiplier = 1.0f;
  int vehicleTrafficIndex = -1;
  std::array<float, 4> backupTrafficValues{};
  float updateTimer = 0.1f;
  size_t carCounter = 0;
  engine::Ref<engine::GameObject> lastObjectSpawned;
  float lastObjectSpawnedInitPos = 0.0f;
  float initialPlayerDistance = 0.0f;
  engine::Ref<TrackObstaclesManager> trackObstaclesManager;
};
