/*
 * Decides whether a mission may be used for a given world, car, rank or combo stage; an empty
 * world list or a None value places no limit. Most answers come from the record's own fields,
 * while IsLocked also asks the player data and CheckForReachComboAvailable asks MissionMan.
 */
#include "progress/lock_condition.h"

#include <algorithm>

#include "progress/player_data_persistant.h"
#include "progress/mission_man.h"
#include "progress/level_mission.h"

void LockCondition::Declare(engine::FieldSet<LockCondition, LockCondition>& f) {
  f.Field("lockByWorld", &LockCondition::lockByWorld).Range(0, 63).MaxCount(64);
  f.Field("lockByVehicle", &LockCondition::lockByVehicle);
  f.Field("lockByMission", &LockCondition::lockByMission);
}

bool LockCondition::MatchWorld(int world) const {
  return lockByWorld.empty() || std::find(lockByWorld.begin(), lockByWorld.end(), world) != lockByWorld.end();
}

// False does not mean the mission belongs to the world: with lockByWorld {2}, IsLocked(1) and
// MatchWorld(1) are both false.
bool LockCondition::IsLocked(int world) const {
  if (lockByWorld.empty()) return false;
  return std::find(lockByWorld.begin(), lockByWorld.end(), world) != lockByWorld.end() &&
         PlayerDataPersistant::Instance()->IsWorldLocked(world);
}

bool LockCondition::MatchVehicle(CarId car) const { return lockByVehicle == CarId::None || lockByVehicle == car; }

bool LockCondition::CheckForReachComboAvailable() const {
  if (lockByMission == MissionType::None) return true;
  MissionMan* missions = MissionMan::Instance();
  if (missions == nullptr) return true;
  for (const LevelMission* m : missions->ReachComboList()) {
    // Relies on the numeric order of MissionType: waiting for 19 needs the listed missions valued
    // 19 or less done.
    if (static_cast<int>(m->type) <= static_cast<int>(lockByMission) && !m->Done()) return false;
  }
  return true;
}

void MissionLevelLock::Declare(engine::FieldSet<MissionLevelLock, MissionLevelLock>& f) {
  f.Field("levelBounds", &MissionLevelLock::levelBounds).Range(0, 1000).MaxCount(2);
  f.Field("data", &MissionLevelLock::data).Range(-1, 1e7).MaxCount(3);
}

const std::vector<int>* MissionLevelLock::GetLockData(int rank) const {
  if (levelBounds.size() < 2 || data.size() < 3) return nullptr;
  return rank >= levelBounds[0] && rank <= levelBounds[1] ? &data : nullptr;
}
