#pragma once
// MissionMan: one active mission per world. It fills empty world slots from
// the pool (the first-time missions for world 0 on the very first fill),
// counts the run's events that concern the current world's mission, marks
// the mission done when its counter reaches the goal, and hands out the
// rewards of completed missions when the run is left, refilling their slots.
//
// It lives on the run-controller object under the level root, so it hears
// the root's broadcasts ("RegisterMissionEvent", "OnLaneChanged",
// "OnReachCombo", "OnDestroyspecificCar", "HitBarrier", "PlayerIsDead",
// "PlayerIsResurrected", "OnChangePlayerCar") and the run start
// "OnInitGameplayTime" that the in-run page sends the run controller.
//
// Keys: "ActiveMissionSaveID_" + world slot (the mission id there), and the
// world queue "ForceSpecificWorldCounterID_count" / "_" + i.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "progress/mission_types.h"

class GamePlay;
class LevelMission;
class MissionSetup;
class PlayerDynamics;

class MissionMan : public engine::Component {
  ENGINE_COMPONENT(MissionMan)
public:
  static constexpr const char* activeMissionSaveID = "ActiveMissionSaveID";
  static constexpr const char* forceSpecificWorldCounterID = "ForceSpecificWorldCounterID";

  // The scene's mission manager, or null.
  static MissionMan* Instance() { return instance_; }

  // The mission of the current world's slot (null without one).
  LevelMission* CurrentMission() const;
  LevelMission* MissionInSlot(int slot) const;
  int SlotCount() const { return static_cast<int>(activeMissions.size()); }
  const std::vector<LevelMission*>& ReachComboList() const { return reachComboList_; }
  const MissionSetup* Setup() const { return setup_.get(); }
  bool CheckForMissionClassDuplicates(const LevelMission& mission) const;
  bool IsActive() const { return isActive; }
  // Missions completed (recorded) since the manager started, and in the
  // whole process (a scene reload starts a new manager).
  int MissionsCompleted() const { return missionsCompleted; }
  static int CompletedInProcess() { return completedInProcess_; }

  // ---- events ----
  void DoMissionEvent(MissionType type, int increment);
  void RegisterMissionEvent(MissionType type) { DoMissionEvent(type, 1); }
  void OnLaneChanged(int lanes) { DoMissionEvent(MissionType::ChangeLane, lanes); }
  void OnReachCombo(int level);
  void OnDestroyspecificCar(OpponentId id);
  void OnDestroyCarsNitroWrongLane(MissionType type, int lane);
  void HitBarrier();
  void PlayerIsDead() { isActive = false; }
  void PlayerIsResurrected() { isActive = true; }
  void OnInitGameplayTime();
  void OnChangePlayerCar();

  // ---- slots ----
  void Init();
  void UpdateActiveMissions(bool firstTime);
  // The run is left: completed missions pay (coins, experience times
  // `expMultiplier`, or a rank) and their slots take new missions.
  void CollectRewards(int expMultiplier);

  // The player's lane group on the 11 positions: 0 left (0-3), 1 central
  // (4-6), 2 right (7-10).
  static int LaneGroup(int position);

  ~MissionMan() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  void NotifyMissionDone(LevelMission* mission);
  PlayerDynamics* Vehicle();
  GamePlay* Run();
  void SaveWorldQueue();

  static inline MissionMan* instance_ = nullptr;
  static inline int completedInProcess_ = 0;
  std::unique_ptr<MissionSetup> setup_;
  std::vector<LevelMission*> reachComboList_;
  std::deque<int> forceSpecificWorldFlag;
  int storedQueueCount = 0;
  engine::Ref<PlayerDynamics> playerKinematics;
  engine::Ref<GamePlay> run_;
  int numActiveMissions = 0;
  std::vector<LevelMission*> activeMissions;
  bool isActive = false;
  std::vector<int> missionPassedInGame;
  float previousMeters = 0.0f;
  bool reachComboActive = false;
  std::vector<MissionCategory> activeMissionsType;
  bool chooseRunTimeMission = true;
  LevelMission* missionUpdatedRunTime = nullptr;
  int missionsCompleted = 0;
};
