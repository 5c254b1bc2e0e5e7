/*
 * Keeps one mission's goal, progress and flags, and mirrors them in the settings store under the
 * mission's own keys. Init reads the stored state, and updateMission derives the goal and its text
 * from currentIndex and the player's rank. The setters store single values, while resetMission
 * moves on to the next goal and saves everything. Reward is worked out on request from done and
 * the rank.
 */
#include "progress/level_mission.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "progress/player_data_persistant.h"

namespace {

engine::SettingsStore& Store() { return engine::Engine::Current().settings(); }

int Rank() { return PlayerDataPersistant::Instance()->Rank(); }

}  // namespace

// ---- the reward ----

void SingleRunMissionsReward::ComputeReward(bool passed, int rank) {
  if (passed) {
    expPerMission = GetRewardPassed(rank);
    expPerMeters = 0;
  } else {
    expPerMission = 0;
    expPerMeters = static_cast<int>(static_cast<float>(metersReward) * meters_multiplier);
  }
  quantity = expPerMission + expPerMeters;
}

std::string SingleRunMissionsReward::Text() const {
  const char* kind = type == SingleRunMissionsRewardType::Coins  ? "coins"
                     : type == SingleRunMissionsRewardType::Rank ? "rank"
                                                                  : "xp";
  return std::to_string(quantity) + " " + kind;
}

// ---- the mission ----

void LevelMission::Declare(engine::FieldSet<LevelMission, LevelMission>& f) {
  f.Field("id", &LevelMission::id);
  f.Field("category", &LevelMission::category);
  f.Field("type", &LevelMission::type);
  f.Field("description", &LevelMission::description);
  f.Field("startGoalValue", &LevelMission::startGoalValue).Range(0, 1e7);
  f.Field("incrementGoalValue", &LevelMission::incrementGoalValue).Range(0, 1e7);
  f.Field("maxGoalValue", &LevelMission::maxGoalValue).Range(-1, 1e7);
  f.Field("unit", &LevelMission::unit);
  f.Field("rewardType", &LevelMission::rewardType);
  f.Field("lockedBy", &LevelMission::lockedBy);
  f.Field("playerLevelLock", &LevelMission::playerLevelLock).MaxCount(100);
}

LevelMission::LevelMission(std::string id_, MissionCategory category_, MissionUnit unit_, std::string description_,
                           MissionType type_, int start, int step, int cap)
    : id(std::move(id_)),
      category(category_),
      type(type_),
      description(std::move(description_)),
      startGoalValue(start),
      incrementGoalValue(step),
      maxGoalValue(cap),
      unit(unit_) {}

void LevelMission::Init() {
  // Must be copied before load(), which runs updateMission and overwrites description with the
  // goal appended. Building on that text would add one number after another.
  baseDescription = description;
  inMatch = true;
  active = -1;
  counter = 0.0f;
  done = false;
  rewardTaken = false;
  load();
  calculateMissionPriceAndXP();
}

void LevelMission::Flush() { Store().Save(); }

// Written through to storage at once, unlike the three setters below, whose values wait in the
// store for the next Flush.
void LevelMission::SetDone(bool value) {
  done = value;
  Store().SetInt(Key("_d"), value ? 1 : 0);
  Flush();
}

void LevelMission::SetActive(int slot) {
  active = slot;
  Store().SetInt(Key("_a"), slot);
}

void LevelMission::SetJustPassed(bool value) {
  justPassed = value;
  Store().SetInt(Key("_jp"), value ? 1 : 0);
}

void LevelMission::SetRewardTaken(bool value) {
  rewardTaken = value;
  Store().SetInt(Key("_rt"), value ? 1 : 0);
}

void LevelMission::SetCounter(float value) {
  counter = value;
  // During a match the counter changes in memory only; save() stores it whatever inMatch says.
  if (!inMatch) Store().SetFloat(Key("_c"), value);
}

std::string LevelMission::GoalUnitIngame() const {
  switch (unit) {
    case MissionUnit::Meters: return "Meters";
    case MissionUnit::Seconds: return "Seconds";
    default: return "";
  }
}

// With start 100, step 200 and cap 450 the goals run 100, 300, 450: index 2 would give 500 and is
// cut to the cap. A further advance finds the goal at its cap and leaves the index at 2. That test
// reads the goal of the previous call, so it has to precede the new calculation.
void LevelMission::updateMission(bool advance) {
  // A capped goal stops at its cap, also when the steps do not land on it.
  const bool capped = maxGoalValue >= 0 && checkCounter >= maxGoalValue;
  if (advance && !capped) currentIndex += 1;
  const int rank = Rank();
  for (const MissionLevelLock& lock : playerLevelLock) {
    // Lock data replaces the mission's own start and step, so it needs at least two entries. When
    // several locks match the rank, the last one counts.
    if (const std::vector<int>* data = lock.GetLockData(rank)) {
      startGoalValue = (*data)[0];
      incrementGoalValue = (*data)[1];
    }
  }
  checkCounter = startGoalValue + incrementGoalValue * currentIndex;
  // A negative cap means no limit. A cap below the start is not applied here, so the goal does not
  // drop under its first value.
  if (maxGoalValue >= 0 && maxGoalValue >= startGoalValue) checkCounter = std::min(checkCounter, maxGoalValue);
  const std::string& base = baseDescription.empty() ? description : baseDescription;
  // The range test and the subtraction rely on the enum's numeric values: the combo types must
  // stay contiguous, and shifting them would change the combo number shown.
  if (type >= MissionType::ReachCombo && type <= MissionType::ReachCombo7) {
    reachComboIndex = type == MissionType::ReachCombo ? 1 : static_cast<int>(type) - 15;
    description = base + " " + std::to_string(reachComboIndex);
  } else if (type == MissionType::DestroyPolice && checkCounter == 1) {
    description = "Police Destroy Single 1";
  } else {
    description = base + " " + std::to_string(checkCounter);
  }
}

void LevelMission::load() {
  const engine::SettingsStore& s = Store();
  done = s.GetInt(Key("_d"), 0) == 1;
  rewardTaken = s.GetInt(Key("_rt"), 0) == 1;
  active = s.GetInt(Key("_a"), -1);
  justPassed = s.GetInt(Key("_jp"), 0) == 1;
  counter = s.GetFloat(Key("_c"), 0.0f);
  // A negative stored index is raised to 0, so the goal cannot start below startGoalValue.
  // updateMission(false) comes last because it needs this index.
  currentIndex = std::max(0, s.GetInt(Key("_ci"), 0));
  giveCoins_ = s.GetInt(Key("_gd"), 0) == 1;
  updateMission(false);
}

void LevelMission::save() {
  engine::SettingsStore& s = Store();
  s.SetInt(Key("_d"), done ? 1 : 0);
  s.SetInt(Key("_rt"), rewardTaken ? 1 : 0);
  s.SetInt(Key("_a"), active);
  s.SetInt(Key("_jp"), justPassed ? 1 : 0);
  s.SetFloat(Key("_c"), counter);
  s.SetInt(Key("_ci"), currentIndex);
  s.SetInt(Key("_gd"), giveCoins_ ? 1 : 0);
  Flush();
}

// Starts a fresh reward record, which drops any metersReward set before, and saves the whole
// mission.
void LevelMission::calculateMissionPriceAndXP() {
  missionPrice = 200;
  missionReward = SingleRunMissionsReward();
  missionReward.type = rewardType;
  save();
}

int LevelMission::MissionPrice() {
  // A negative price means "not worked out yet", as resetMission leaves it, so this getter may
  // write to the store.
  if (missionPrice < 0) calculateMissionPriceAndXP();
  return missionPrice;
}

void LevelMission::resetMission() {
  updateMission(true);
  missionPrice = -1;
  active = -1;
  // A ReachCombo mission stays done through a reset; the other categories start open again.
  if (category != MissionCategory::ReachCombo) done = false;
  justPassed = false;
  counter = 0.0f;
  rewardTaken = false;
  save();
}

// Uses done as it is now, so ask before resetMission clears it, or a passed mission is paid by
// distance. The reference points to a member that the next call overwrites.
const SingleRunMissionsReward& LevelMission::Reward(int rank) {
  missionReward.type = rewardType;
  missionReward.ComputeReward(done, rank);
  engine::Log::Info("Mission Reward " + missionReward.Text());
  return missionReward;
}
