#pragma once
// LevelMission: one endless mission - a goal to reach within a single run
// ("Destroy Traffic 30", "Drive in Central Lane 2000"), with its progress in
// the run, whether it was ever done, the world slot holding it and its
// reward. Its state lives in the settings store under keys that start with
// its id ("<id>_d", "_rt", "_a", "_jp", "_c", "_ci", "_gd").
//
// A mission moves: pooled -> active in a world slot -> done in some run ->
// its reward taken -> recycled into the pool with the next, larger goal.
// Completion and slot changes reach the disk at once, so a killed process
// keeps them.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "progress/lock_condition.h"
#include "progress/mission_types.h"

// What a mission pays: with the goal reached, 4000 + 100 per rank; without
// it, a tenth of the metres driven.
class SingleRunMissionsReward {
public:
  SingleRunMissionsRewardType type = SingleRunMissionsRewardType::Exp;
  int quantity = 0;
  int metersReward = 0;
  int base_value = 4000;
  int increase_per_level = 100;
  float meters_multiplier = 0.1f;
  int expPerMission = 0;
  int expPerMeters = 0;

  void ComputeReward(bool passed, int rank);
  int GetRewardPassed(int rank) const { return base_value + increase_per_level * rank; }
  std::string Text() const;
};

class LevelMission {
public:
  // ---- data (the "MissionsSetup" resource) ----
  std::string id = "id of field should be place here";
  MissionCategory category = MissionCategory::RunFor;
  MissionType type = MissionType::None;
  std::string description = "Your description will go here. ";
  int startGoalValue = 0;
  int incrementGoalValue = 1;
  int maxGoalValue = 2;  // no cap when negative
  MissionUnit unit = MissionUnit::Times;
  SingleRunMissionsRewardType rewardType = SingleRunMissionsRewardType::Exp;
  std::optional<LockCondition> lockedBy;
  std::vector<MissionLevelLock> playerLevelLock;

  // ---- state ----
  int checkCounter = 0;  // the current goal
  int currentIndex = 0;  // goal step
  int missionPrice = -1;
  SingleRunMissionsReward missionReward;
  int reachComboIndex = 0;
  // While true, counter changes stay in memory (a run's progress).
  bool inMatch = true;

  LevelMission() = default;
  LevelMission(std::string id, MissionCategory category, MissionUnit unit, std::string description, MissionType type,
               int start, int step, int cap);

  // After the data is read: the stored state, the goal and the reward.
  void Init();

  bool Done() const { return done; }
  void SetDone(bool value);
  int Active() const { return active; }
  void SetActive(int slot);
  bool JustPassed() const { return justPassed; }
  void SetJustPassed(bool value);
  bool RewardTaken() const { return rewardTaken; }
  void SetRewardTaken(bool value);
  float Counter() const { return counter; }
  void SetCounter(float value);
  bool giveCoins() const { return giveCoins_; }
  bool CoinRewardActive() const { return giveCoins_; }
  bool IsPassed() const { return counter >= static_cast<float>(checkCounter); }
  bool IsANonRepeatibleMission() const { return category == MissionCategory::ReachCombo; }
  int MissionPrice();
  const std::string& BaseDescription() const { return baseDescription; }
  // "Meters", "Seconds" or nothing.
  std::string GoalUnitIngame() const;

  bool IsLocked(int world) const { return lockedBy && lockedBy->IsLocked(world); }
  bool MatchSpecificWorld(int world) const { return !lockedBy || lockedBy->MatchWorld(world); }
  bool MatchSpecificVehicle(CarId car) const { return !lockedBy || lockedBy->MatchVehicle(car); }
  bool MatchWrongLaneByEnv(int lane) const { return lockedBy && LockCondition::MatchWrongLane(lane); }

  // The goal and the shown text; `advance` steps to the next goal (never
  // past the cap).
  void updateMission(bool advance);
  void load();
  void save();
  void calculateMissionPriceAndXP();
  void resetMission();
  // Logs and computes the reward for the rank; returns what it pays.
  const SingleRunMissionsReward& Reward(int rank);

  static void Declare(engine::FieldSet<LevelMission, LevelMission>& f);

private:
  std::string Key(const char* suffix) const { return id + suffix; }
  void Flush();

  std::string baseDescription;
  bool done = false;
  bool rewardTaken = false;
  int active = -1;
  float counter = 0.0f;
  bool justPassed = false;
  bool giveCoins_ = false;
};
