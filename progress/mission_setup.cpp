/*
 * Builds the mission pool from the resource or, failing that, from a built-in table. Load reads
 * the data form, Adopt turns its by-value missions into shared objects, and InitAll then loads the
 * state of each one, so that step comes last. The combo list and the pool share objects rather
 * than copies, so progress made through one shows in the other.
 */
#include "progress/mission_setup.h"

#include <set>

#include "engine/base/log.h"
#include "engine/core/resources.h"

void MissionSetup::Data::Declare(engine::FieldSet<Data, Data>& f) {
  f.Field("missions", &Data::missions).MaxCount(500);
  f.Field("reachComboList", &Data::reachComboList).MaxCount(500);
  f.Field("firstTimeMissions", &Data::firstTimeMissions).MaxCount(100);
}

std::unique_ptr<MissionSetup> MissionSetup::Load() {
  auto setup = std::make_unique<MissionSetup>();
  Data data;
  // A resource that reads well but has an empty pool counts as missing. Its combo and first-time
  // lists are dropped with it, as the default set brings its own.
  if (engine::ReadResource(kResourceName, "MissionsSetup", data) && !data.missions.empty()) {
    setup->Adopt(std::move(data));
  } else {
    engine::Log::Warning("MissionSetup: no mission pool in the resource \"MissionsSetup\"; the default missions are used");
    setup->InitDefaultMissions();
  }
  setup->InitAll();
  return setup;
}

// Replaces the current lists. The data comes by value so that its missions can be moved out. The
// pool is built first, because the combo ids are looked up in it.
void MissionSetup::Adopt(Data data) {
  missions.clear();
  reachComboList.clear();
  firstTimeMissions.clear();
  // One id set spans the pool and the first-time missions. The pool goes first, so a first-time
  // mission that repeats a pool id is the one left out.
  std::set<std::string> ids;
  auto unique = [&ids](const LevelMission& m) {
    // Two missions under one id would share (and overwrite) their stored state.
    if (!ids.insert(m.id).second) {
      engine::Log::Warning("MissionSetup: a second mission with the id '" + m.id + "' is left out");
      return false;
    }
    return true;
  };
  for (LevelMission& m : data.missions) {
    // The size test stands before the id test, so a mission past the limit does not claim its id.
    // With 100 kept, the next one is skipped without a warning, and a first-time mission may still
    // use its id.
    if (static_cast<int>(missions.size()) < MAX_MISSIONS && unique(m)) {
      missions.push_back(std::make_shared<LevelMission>(std::move(m)));
    }
  }
  for (LevelMission& m : data.firstTimeMissions) {
    if (unique(m)) firstTimeMissions.push_back(std::make_shared<LevelMission>(std::move(m)));
  }
  // An id cut off by the pool limit, or carried only by a first-time mission, is not found here
  // and gets the warning.
  for (const std::string& id : data.reachComboList) {
    bool found = false;
    for (const auto& m : missions) {
      if (m->id == id) {
        reachComboList.push_back(m);
        found = true;
      }
    }
    if (!found) engine::Log::Warning("MissionSetup: the combo mission '" + id + "' is not in the pool");
  }
}

// The combo list is not walked, since its entries are pool objects and would be initialised twice.
void MissionSetup::InitAll() {
  for (const auto& m : missions) m->Init();
  for (const auto& m : firstTimeMissions) m->Init();
}

void MissionSetup::InitDefaultMissions() {
  if (!missions.empty()) return;
  // The triple is unpacked into start, step and cap: destroyTrafficData, for example, passes 30, 3
  // and 250.
  auto make = [](const char* id, MissionCategory c, MissionUnit u, const char* text, MissionType t, Triple g) {
    auto m = std::make_shared<LevelMission>(id, c, u, text, t, g.start, g.step, g.cap);
    // Every default mission carries an (empty) lock condition, so the
    // wrong-lane count can advance.
    m->lockedBy = LockCondition();
    return m;
  };
  using C = MissionCategory;
  using U = MissionUnit;
  using T = MissionType;
  firstTimeMissions = {
      make("DailyMissionrunfor_first", C::RunFor, U::Meters, "Drive For meters", T::DriveForMetersMedium,
           metersToReachFirstTimeData),
      make("DailyMissiondestraff_first", C::DestroyTraffic, U::Times, "Destroy Traffic", T::DestroyTraffic,
           destroyTrafficFirstTimeData),
      make("DailyMissiondestraff_first_b", C::DestroyTraffic, U::Times, "Destroy Traffic", T::DestroyTraffic,
           destroyTrafficFirstTimeData),
      make("DailyMissionbonbigcoins_first", C::CollectBigCoins, U::Times, "Collect Special Money", T::CollectSpecialCoins,
           collectBigCoinsFirstTimeData),
  };
  missions = {
      make("DailyMissionRun", C::RunFor, U::Meters, "Run Meters", T::DriveForMetersMedium, metersToReachData),
      make("DailyMissionMileStone", C::Milestone, U::Times, "Pass Mile Stone", T::MilestoneReached, passCheckpointData),
      make("DailyMissionCoins", C::CollectCoins, U::Times, "Collect Coins", T::CollectCoins, collectCoinsData),
      make("DailyMissionSpecialCOins", C::CollectBigCoins, U::Times, "Collect Special Coins", T::CollectSpecialCoins,
           collectBigCoinsData),
      make("DailyMissionRunInLane3", C::CentralLaneFor, U::Meters, "Drive in Central Lane", T::CentralLaneMeters,
           centralLaneMetersData),
      make("DailyMissionMoveInLane5", C::LeftLaneFor, U::Meters, "Drive for", T::LeftLaneMeters, leftLaneMetersData),
      make("DailyMissionMoveInLane3", C::RightLaneFor, U::Meters, "Drive for", T::RightLaneMeters, rightLaneMetersData),
      make("DailyMissionDestroyCars", C::DestroyTraffic, U::Times, "Destroy Traffic", T::DestroyTraffic,
           destroyTrafficData),
      make("DailyMissionDestoryInNitro", C::DestroyCarsWithNitro, U::Times, "Destroy in Nitro", T::DestroyCarsWithNitro,
           destroyTrafficInNitroData),
      make("DailyMissionDesDestriyInNitro2", C::DestroyCarsWithNitroWrongLane, U::Times, "Destroy in Nitro Wrong Lane",
           T::DestroyCarsWithNitroWrongLane, destroyTrafficInNitroWrongLaneData),
      make("DailyMissionDestroyPolice", C::DestroyPolice, U::Times, "Destroy Police Car", T::DestroyPolice,
           destroyPoliceQuantityData),
      make("DailyMissionAvoidRoadBlock", C::AvoidBarriers, U::Meters, "Drive Avoid Road Barrier", T::AvoidBarriers,
           avoidBarriersData),
      make("DailyMissionReachBackwash4", C::ReachCombo, U::Times, "Reach Combo", T::ReachCombo4, reachComboData),
      make("DailyMissionReachBackwash5", C::ReachCombo, U::Times, "Reach Combo", T::ReachCombo5, reachComboData),
      make("DailyMissionReachBackwash6", C::ReachCombo, U::Times, "Reach Combo", T::ReachCombo6, reachComboData),
      make("DailyMissionReachBackwash7", C::ReachCombo, U::Times, "Reach Combo", T::ReachCombo7, reachComboData),
  };
  // Takes the last four entries, indexes 12 to 15 of 16, which are the ReachCombo missions. A
  // mission added after them would push one out of this list, so other kinds belong before them.
  reachComboList.assign(missions.end() - 4, missions.end());
}
