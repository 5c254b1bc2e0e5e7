/*
 * Decides when police and road blocks meet the player during a run. OnStartGame draws whether the
 * run has police, picks a configuration and plans a distance; OnUpdate compares that with the
 * player's distance, plans the next one and calls SpawnEnemy. Police and blocked lanes are
 * announced by broadcasts through the level root. A road block is a sequence of its own, which
 * UpdateRoadBlock continues from frame to frame. In both nextPoliceDistance and
 * roadBlockLaneDistance, -1 means that nothing is pending.
 */
#include "traffic/enemies_manager.h"

#include <algorithm>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "player/player_dynamics.h"
#include "road/level_root.h"
#include "traffic/police_activity.h"
#include "traffic/road_lanes.h"
#include "traffic/spawn_manager.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(EnemiesManager)

void EnemiesManager::PoliceSpawnData::Declare(engine::FieldSet<PoliceSpawnData, PoliceSpawnData>& f) {
  f.Field("id", &PoliceSpawnData::id);
  f.Field("minSpawnDistance", &PoliceSpawnData::minSpawnDistance);
  f.Field("maxSpawnDistance", &PoliceSpawnData::maxSpawnDistance);
  f.Field("percentage", &PoliceSpawnData::percentage);
}

void EnemiesManager::Declare(engine::ComponentDecl<EnemiesManager>& d) {
  d.Field("minDistanceFromCheckpoint", &EnemiesManager::minDistanceFromCheckpoint);
  d.Field("policeSpawnData", &EnemiesManager::policeSpawnData);
  d.Field("minRoadBlockCarDistance", &EnemiesManager::minRoadBlockCarDistance);
  d.Field("maxRoadBlockCarDistance", &EnemiesManager::maxRoadBlockCarDistance);
  d.Field("spawnPolicePercentage", &EnemiesManager::spawnPolicePercentage);
  d.Handle<&EnemiesManager::OnStartGame>(msg::OnStartGame);
  d.Handle<&EnemiesManager::OnGameover>(msg::OnGameover);
  d.Handle<&EnemiesManager::RestartEnemiesManager>(msg::RestartEnemiesManager);
  d.Handle<&EnemiesManager::OnEndPoliceCar>(msg::OnEndPoliceCar);
  d.Handle<&EnemiesManager::SaveDistancesForSpecialCar>(msg::SaveDistancesForSpecialCar);
  d.Handle<&EnemiesManager::RestoreDistancesForSpecialCar>(msg::RestoreDistancesForSpecialCar);
  d.Handle<&EnemiesManager::OnEquipBooster>(msg::OnEquipBooster);
  d.Handle<&EnemiesManager::OnReset>(msg::OnReset);
  d.Handle<&EnemiesManager::ActivateNextPoliceCar>(msg::ActivateNextPoliceCar);
  d.Handle<&EnemiesManager::OnPoliceDestroyed>(msg::OnPoliceDestroyed);
}

namespace {

// Gives 0 to maxExclusive - 1 from the shared random source, so adding, removing or reordering
// draws changes what a seeded run produces.
int Draw(int maxExclusive) { return engine::Random::Global().Range(0, maxExclusive); }

}  // namespace

PlayerDynamics* EnemiesManager::Player() { return TrafficObjects::CurrentPlayer(playerKin); }

void EnemiesManager::OnFirstFrame() {
  Player();
  // Reserved up front so that the search in ActivateNextPoliceCar need not allocate during play.
  handOverCars_.reserve(kPoliceCarsAtMost);
}

const EnemiesManager::PoliceSpawnData* EnemiesManager::Configuration() const {
  // policeConfigurationIndex counts from 1: index 2 reads policeSpawnData[1], and 0 means none
  // chosen. Callers must handle the null returned for an index out of range.
  const int i = policeConfigurationIndex - 1;
  if (i < 0 || i >= static_cast<int>(policeSpawnData.size())) return nullptr;
  return &policeSpawnData[static_cast<size_t>(i)];
}

// ---- the schedule ----

void EnemiesManager::OnStartGame() {
  playerKin.reset();
  Player();
  nextPoliceDistance = -1.0f;
  spawningActive = false;
  roadBlockLaneDistance = -1.0f;
  policeAlreadyActive = 0;
  // A run without configurations has no police (there is nothing to pick).
  if (Draw(100000) % 100 < spawnPolicePercentage && !policeSpawnData.empty()) {
    policeConfigurationIndex = Draw(100000) % static_cast<int>(policeSpawnData.size()) + 1;
    spawningActive = true;
    policeCount = Draw(100000) % 2 + 1;
    ComputeNextPoliceDistance(true);
  }
}

// Plans one distance and uses up one of policeCount, which therefore counts planned distances and
// not police events. Starting from 2, the run start leaves 1, the first event leaves 0, and
// reaching the distance planned with that event ends the schedule.
void EnemiesManager::ComputeNextPoliceDistance(bool runStart) {
  const PoliceSpawnData* c = Configuration();
  if (c == nullptr) {
    nextPoliceDistance = -1.0f;
    return;
  }
  // The multiplier scales both ends of the range: at 0.7, a range of 1000 to 2000 becomes 700 to
  // 1400.
  minPoliceSpawnDistance = c->minSpawnDistance * policeMultiplier;
  maxPoliceSpawnDistance = c->maxSpawnDistance * policeMultiplier;
  --policeCount;
  PlayerDynamics* p = Player();
  const float from = runStart || p == nullptr ? 0.0f : p->Distance();
  // std::max keeps the range valid when the maximum is set below the minimum; the distance is then
  // the minimum.
  nextPoliceDistance =
      from + engine::Random::Global().Range(minPoliceSpawnDistance, std::max(minPoliceSpawnDistance, maxPoliceSpawnDistance));
}

void EnemiesManager::RestartEnemiesManager(bool active) {
  if (enabled()) spawningActive = active;
}

// Held at 0, so a surplus report cannot make the count negative and let a later group appear
// finished too early.
void EnemiesManager::OnEndPoliceCar() { policeAlreadyActive = std::max(0, policeAlreadyActive - 1); }

void EnemiesManager::RestoreDistancesForSpecialCar(float z) {
  // Moves the planned event by the stretch between the two positions: planned at 500, with z 300
  // beyond initialPlayerDistance, it becomes 800. The test leaves the -1 of an empty schedule
  // alone.
  if (nextPoliceDistance > 0.0f) nextPoliceDistance += z - initialPlayerDistance;
}

void EnemiesManager::ForcePoliceSpawn() {
  policeMultiplier = 0.7f;
  forcePoliceSpawn = true;
  spawningActive = true;
  // Selects the second configuration, so the data needs at least two entries; with fewer, no
  // distance is planned. Multiplier, index and count must all be set before
  // ComputeNextPoliceDistance, which reads them.
  policeConfigurationIndex = 2;
  policeCount = 3;
  ComputeNextPoliceDistance(false);
}

// A distance already planned stays as it was drawn; the normal range applies from the next one.
void EnemiesManager::ResetAllForceParameters() {
  policeMultiplier = 1.0f;
  forcePoliceSpawn = false;
}

bool EnemiesManager::CheckpointCheck() const {
  const SpawnManager* spawner = gameObject()->GetComponent<SpawnManager>();
  const float nextCheckpoint = spawner != nullptr ? spawner->NextCheckpointPosition() : 0.0f;
  const PlayerDynamics* p = playerKin.get();
  const float z = p != nullptr ? p->transform().position().z : 0.0f;
  // True when the next checkpoint is further ahead than the minimum: with a minimum of 300 and the
  // player 200 short of it, the result is false.
  return minDistanceFromCheckpoint < nextCheckpoint - z;
}

void EnemiesManager::OnUpdate() {
  PlayerDynamics* p = Player();
  if (p == nullptr) return;
  // Runs ahead of the checks below, so a road block that has begun goes on even after spawning is
  // switched off.
  if (roadBlockLaneDistance >= 0.0f) UpdateRoadBlock(p->transform().position().z);
  if (!TrafficLink::Current().GameplayStarted() || !spawningActive) return;
  if (!(nextPoliceDistance > 0.0f && nextPoliceDistance < p->Distance())) return;
  // Returns without touching the schedule, so an event that falls due while the car is stopping or
  // dead waits until it drives again.
  if (p->PlayerIsStopping() || p->PlayerIsDead()) return;
  if (policeCount <= 0) {
    nextPoliceDistance = -1.0f;
    return;
  }
  // The next distance is planned before SpawnEnemy runs. An event refused there, because police
  // are still active or the no-police boost is on, is thus dropped and not retried every frame.
  ComputeNextPoliceDistance(false);
  const PoliceSpawnData* c = Configuration();
  if (c != nullptr && c->id == EnemyType::RoadBlock) {
    SpawnEnemy(EnemyType::RoadBlock);
    return;
  }
  // A group when the second configuration's chance wins the draw (a scene
  // with a single configuration only ever sends single cars).
  const bool triple =
      forcePoliceSpawn || (policeSpawnData.size() > 1 && policeSpawnData[1].percentage > Draw(10000000) % 100);
  // The draw gives 0 to 99, so a percentage of 100 always sends a group and 0 never does, unless
  // forcePoliceSpawn is set, which skips the draw.
  SpawnEnemy(triple ? EnemyType::PoliceTriple : EnemyType::PoliceSingle);
}

void EnemiesManager::Broadcast(const EnemyData& data) {
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::ActivatePolice, data, engine::Receivers::Optional);
  }
}

void EnemiesManager::SpawnEnemy(EnemyType type) {
  // A group of three blocks further events until policeAlreadyActive is back at 0. Road blocks do
  // not raise that count, so they do not hold back later police.
  if (policeAlreadyActive > 0 || noPoliceBoostActivated) return;
  using T = ObjectsPool::ObjectType;
  switch (type) {
    case EnemyType::PoliceSingle:
      policeAlreadyActive = 1;
      Count(&Stats::policeEvents);
      Count(&Stats::policeSpawned);
      Broadcast(EnemyData{static_cast<int>(T::Police), static_cast<int>(PoliceActivity::EnterStyle::FromFront), 1});
      break;
    case EnemyType::PoliceTriple:
      policeAlreadyActive = 3;
      Count(&Stats::policeEvents);
      Count(&Stats::policeSpawned, 3);
      Broadcast(EnemyData{static_cast<int>(T::Police), static_cast<int>(PoliceActivity::EnterStyle::FromBehind), 3});
      break;
    case EnemyType::RoadBlock: {
      PlayerDynamics* p = Player();
      if (p == nullptr) return;
      // Only lanes the world has; shuffled with the game's seeded source,
      // so a seeded run places the same blocks.
      const int lanes = std::clamp(RoadLanes::LaneCount(), 1, static_cast<int>(roadBlockLanes.size()));
      // Fills the array with repeating lane numbers, such as 0, 1, 2, 0 for three lanes, so every
      // entry is a lane that exists.
      for (int i = 0; i < static_cast<int>(roadBlockLanes.size()); ++i) roadBlockLanes[static_cast<size_t>(i)] = i % lanes;
      // Shuffles just the first `lanes` entries, which are all different, so the blocks of one
      // sequence fall in different lanes.
      for (int i = lanes - 1; i > 0; --i) std::swap(roadBlockLanes[static_cast<size_t>(i)], roadBlockLanes[static_cast<size_t>(Draw(i + 1))]);
      roadBlockLaneIndex = 0;
      nextRoadWorkCarDistance = engine::Random::Global().Range(minRoadBlockCarDistance, maxRoadBlockCarDistance);
      roadBlockLaneDistance = p->transform().position().z;
      Count(&Stats::roadBlockSequences);
      BlockRoad(roadBlockLanes[0]);
      break;
    }
  }
}

void EnemiesManager::BlockRoad(int lane) {
  Count(&Stats::roadBlocks);
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::ActivateBlockRoad, lane, engine::Receivers::Optional);
  }
}

void EnemiesManager::UpdateRoadBlock(float playerZ) {
  // The gap runs from the player's position at the previous block: with that at 1000 and a gap of
  // 80, the next comes once the player is past 1080.
  if (playerZ - roadBlockLaneDistance <= nextRoadWorkCarDistance) return;
  ++roadBlockLaneIndex;
  // Three cars, in three of the shuffled lanes (fewer on narrow roads).
  const int lanes = std::clamp(RoadLanes::LaneCount(), 1, 3);
  // SpawnEnemy has already placed the block for index 0, so three lanes mean two more here; index
  // 3 ends the sequence.
  if (roadBlockLaneIndex >= lanes) {
    roadBlockLaneDistance = -1.0f;
    return;
  }
  nextRoadWorkCarDistance = engine::Random::Global().Range(minRoadBlockCarDistance, maxRoadBlockCarDistance);
  roadBlockLaneDistance = playerZ;
  BlockRoad(roadBlockLanes[static_cast<size_t>(roadBlockLaneIndex)]);
}

// ---- the hand-over ----

void EnemiesManager::ActivateNextPoliceCar(int senderTurn) {
  handOverCars_.clear();
  gameObject()->engine().FindObjectsOfType<PoliceActivity>(handOverCars_);
  for (PoliceActivity* car : handOverCars_) {
    if (car->behaviour != ObjectsPool::ObjectType::Police) continue;
    // Wakes the neighbours on both sides of the sender: turn 2 activates turns 1 and 3. The sender
    // itself differs by 0 and is left out.
    if (std::abs(car->MyTurn() - senderTurn) == 1) car->ActivatePolice();
  }
}
