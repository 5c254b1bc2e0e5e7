#pragma once
// GameSetup: the endless mode's configuration asset, the resource
// "GameSetup" (data/resources/GameSetup.json): the cars, the worlds with
// their traffic, lanes and road-generation parameters, and the price tables.
// Loaded once, on first use, and never written at run time; a missing asset
// gives an empty configuration rather than an error.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/template_ref.h"
#include "framework/objects_pool.h"
#include "framework/track_setup.h"
#include "framework/traffic_direction.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
}

class GameSetup {
public:
  static constexpr int MAX_WORLDS = 10;
  static constexpr const char* assetDataPath = "Assets/GameSetup/Resources/";
  static constexpr const char* assetName = "GameSetup";
  static constexpr const char* assetExt = ".asset";

  struct CarData {
    engine::TemplateRef car;
    engine::TemplateRef garagePreview;
    std::string carThumbnail;  // sprite name; nothing reads it

    static void Declare(engine::FieldSet<CarData, CarData>& f);
  };

  // A world's road-generation parameters.
  struct TrackData {
    TrackID worldBlockID = TrackID::WORLD1_A;
    std::vector<EndlessTrackData> trackDataList;
    int randomSetSize = 5;
    float minDistance = 250.0f;
    float distForDeletion = 10.0f;
    float relaxDeltaTimeMin = 55.0f;
    float relaxDeltaTimeMax = 105.0f;
    float relaxLengthRatio = 3.0f;
    float noRelaxAfterMeters = 2000.0f;
    std::vector<StageConfiguration> stageConfiguration;

    static void Declare(engine::FieldSet<TrackData, TrackData>& f);
  };

  struct WorldInfo {
    std::string worldName = "New World ";
    int xpNeededToUnlock = 5;
    int coinsNeededToUnlock = 1000;
    int missionCount = 5;
    std::string worldIcon;  // sprite name, shown on the map page
    std::string skyboxMat;  // material name; nothing reads it
    TrafficDirection trafficDirection = TrafficDirection::OneWay;
    std::string inGameMusic;  // audio clip name
    ObjectsPool::PoolData trafficTemplates{true};
    std::vector<bool> lanesToBlock = std::vector<bool>(5, false);
    bool includeRoadBlock = false;
    int laneCount = 5;
    TrackData trackInfo;

    WorldInfo();

    ::LaneCount LaneCount() const { return static_cast<::LaneCount>(laneCount); }
    // Above 4 lanes a new lane count starts a fresh, all-open block list.
    void SetLaneCount(int count);
    // At most three lanes can be blocked; unblocking always succeeds.
    void SetLaneBlockValues(bool flag, int index);

    static void Declare(engine::FieldSet<WorldInfo, WorldInfo>& f);
  };

  std::vector<CarData> GameCars;
  std::vector<WorldInfo> worldInfo;
  std::vector<int> dailyRewardPrices = std::vector<int>(5, 0);
  std::vector<int> boostersPrices = std::vector<int>(5, 0);
  std::vector<int> saveMeFuelPrices = std::vector<int>(3, 0);

  // The asset, loaded on first use; an empty configuration when there is
  // none. Cached for the process.
  static GameSetup* Instance();
  // Replaces the cached asset (tests, tools); null forgets it so the next
  // Instance() loads again.
  static void SetInstance(std::shared_ptr<GameSetup> setup);

  // Reading with no worlds appends a default one first.
  int WorldCount();
  // Above MAX_WORLDS nothing changes; a larger count appends default
  // worlds; a smaller one changes nothing.
  void SetWorldCount(int count);
  void RemoveAtIndex(int index);
  // The road parameters a new world starts with.
  static void FillDefaultValues(TrackData& trackData);
  void DirtyEditor() {}

  static void Declare(engine::FieldSet<GameSetup, GameSetup>& f);

private:
  static std::shared_ptr<GameSetup>& Cached();
};
