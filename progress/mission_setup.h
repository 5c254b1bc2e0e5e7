#pragma once
// MissionSetup: the mission pool of the endless mode, the resource
// "MissionsSetup" (data/resources/MissionsSetup.json, written by
// tools/gen_road_content.py): the pool, the combo missions (named by id,
// they are in the pool too) and the first-time missions offered for the
// first world slot on the very first fill. Without the resource the
// built-in default missions fill the pool, with a warning: the missions
// never run on an empty pool.

#include <memory>
#include <string>
#include <vector>

#include "progress/level_mission.h"

class MissionSetup {
public:
  static constexpr int MAX_MISSIONS = 100;
  static constexpr const char* kResourceName = "MissionsSetup";

  // Goal triples of the default missions (start, step, cap).
  struct Triple {
    int start, step, cap;
  };
  static constexpr Triple metersToReachFirstTimeData{1000, 0, -1};
  static constexpr Triple destroyTrafficFirstTimeData{10, 0, -1};
  static constexpr Triple reachComboFirstTimeData{1, 0, -1};
  static constexpr Triple collectBigCoinsFirstTimeData{5, 0, -1};
  static constexpr Triple metersToReachData{3000, 500, 25000};
  static constexpr Triple passCheckpointData{4, 1, 15};
  static constexpr Triple collectCoinsData{50, 10, 400};
  static constexpr Triple collectBigCoinsData{12, 2, 100};
  static constexpr Triple fastLaneMetersData{2000, 250, 12000};
  static constexpr Triple centralLaneMetersData{2000, 250, 18000};
  static constexpr Triple leftLaneMetersData{2000, 250, 18000};
  static constexpr Triple rightLaneMetersData{2000, 250, 18000};
  static constexpr Triple avoidBarriersData{3000, 250, 25000};
  static constexpr Triple destroyTrafficData{30, 3, 250};
  static constexpr Triple destroyTrafficInNitroData{15, 3, 200};
  static constexpr Triple destroyTrafficInNitroWrongLaneData{8, 2, 150};
  static constexpr Triple destroyPoliceQuantityData{1, 1, 6};
  static constexpr Triple reachComboData{1, 0, -1};

  // The shared missions (a slot and the pool hold the same object).
  std::vector<std::shared_ptr<LevelMission>> missions;
  std::vector<std::shared_ptr<LevelMission>> reachComboList;
  std::vector<std::shared_ptr<LevelMission>> firstTimeMissions;

  // Reads the resource (or the defaults) and loads every mission's state.
  static std::unique_ptr<MissionSetup> Load();
  // Fills an empty pool with the default missions.
  void InitDefaultMissions();

  // The data form: missions by value, the combo list by id.
  struct Data {
    std::vector<LevelMission> missions;
    std::vector<std::string> reachComboList;
    std::vector<LevelMission> firstTimeMissions;
    static void Declare(engine::FieldSet<Data, Data>& f);
  };
  void Adopt(Data data);

private:
  void InitAll();
};
