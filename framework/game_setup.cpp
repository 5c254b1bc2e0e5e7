/*
 * Binds the configuration's records to their data names, keeps the one cached configuration and
 * edits its world list. Instance reads the resource on first use into the slot that Cached owns,
 * and SetInstance writes that same slot. The Declare functions pair each data name with a member
 * and its limits, so a new member needs a Field line there to take part. A default-constructed
 * world gets its road parameters from FillDefaultValues through the WorldInfo constructor.
 */
#include "framework/game_setup.h"

#include "engine/core/component_decl.h"
#include "engine/core/resources.h"

// Lane flags are a list of true/false; std::vector<bool> hands out proxies,
// so it reads element by element.
template <>
struct engine::FieldCodec<std::vector<bool>> {
  static void Load(std::vector<bool>& out, const Json& j, LoadContext& ctx) {
    // Anything but a list is reported and leaves `out` as it was, since the resize comes after
    // this check.
    if (!j.is_array()) {
      ctx.Error(std::string("expected a list, found ") + detail::JsonKind(j));
      return;
    }
    out.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, i);
      // Starts false for every element, so an entry whose load assigns nothing ends up false
      // instead of repeating its predecessor.
      bool value = false;
      FieldCodec<bool>::Load(value, j[i], ctx);
      out[i] = value;
    }
  }
  static void Save(const std::vector<bool>& in, Json& out, SaveContext&) {
    // Made an array before the loop, so an empty vector is written as an empty list.
    out = Json::array();
    for (bool b : in) out.push_back(b);
  }
};

void GameSetup::CarData::Declare(engine::FieldSet<CarData, CarData>& f) {
  f.Field("car", &CarData::car);
  f.Field("garagePreview", &CarData::garagePreview);
  f.Field("carThumbnail", &CarData::carThumbnail);
}

void GameSetup::TrackData::Declare(engine::FieldSet<TrackData, TrackData>& f) {
  f.Field("worldBlockID", &TrackData::worldBlockID);
  f.Field("trackDataList", &TrackData::trackDataList);
  f.Field("randomSetSize", &TrackData::randomSetSize).Range(1, 100);
  f.Field("minDistance", &TrackData::minDistance).Range(0, 100000);
  f.Field("distForDeletion", &TrackData::distForDeletion).Range(0, 100000);
  f.Field("relaxDeltaTimeMin", &TrackData::relaxDeltaTimeMin).Range(0, 36000);
  f.Field("relaxDeltaTimeMax", &TrackData::relaxDeltaTimeMax).Range(0, 36000);
  f.Field("relaxLengthRatio", &TrackData::relaxLengthRatio).Range(0, 1000);
  f.Field("noRelaxAfterMeters", &TrackData::noRelaxAfterMeters).Range(0, 1e7);
  f.Field("stageConfiguration", &TrackData::stageConfiguration);
}

// Replaces TrackData's own member initialisers: randomSetSize goes from 5 to 1 and
// noRelaxAfterMeters from 2000 to 0, for example.
GameSetup::WorldInfo::WorldInfo() { FillDefaultValues(trackInfo); }

void GameSetup::WorldInfo::SetLaneCount(int count) {
  // Going from 5 to 3 lanes keeps the five flags; going on to 6 replaces them with six false ones.
  // Setting the current count again keeps the flags.
  if (count > 4 && count != laneCount) lanesToBlock.assign(static_cast<size_t>(count), false);
  laneCount = count;
}

void GameSetup::WorldInfo::SetLaneBlockValues(bool flag, int index) {
  if (index < 0 || index >= static_cast<int>(lanesToBlock.size())) return;
  if (flag) {
    int blocked = 0;
    for (bool b : lanesToBlock) blocked += b ? 1 : 0;
    // With two lanes blocked a third is accepted; with three the call returns before writing.
    if (blocked > 2) return;
  }
  lanesToBlock[static_cast<size_t>(index)] = flag;
}

void GameSetup::WorldInfo::Declare(engine::FieldSet<WorldInfo, WorldInfo>& f) {
  f.Field("worldName", &WorldInfo::worldName);
  f.Field("xpNeededToUnlock", &WorldInfo::xpNeededToUnlock).Range(0, 1e9);
  f.Field("coinsNeededToUnlock", &WorldInfo::coinsNeededToUnlock).Range(0, 1e9);
  f.Field("missionCount", &WorldInfo::missionCount).Range(0, 100);
  f.Field("worldIcon", &WorldInfo::worldIcon);
  f.Field("skyboxMat", &WorldInfo::skyboxMat);
  f.Field("trafficDirection", &WorldInfo::trafficDirection);
  f.Field("inGameMusic", &WorldInfo::inGameMusic);
  f.Field("trafficTemplates", &WorldInfo::trafficTemplates);
  f.Field("lanesToBlock", &WorldInfo::lanesToBlock).MaxCount(16);
  f.Field("includeRoadBlock", &WorldInfo::includeRoadBlock);
  f.Field("laneCount", &WorldInfo::laneCount).Range(1, 16);
  f.Field("trackInfo", &WorldInfo::trackInfo);
}

void GameSetup::Declare(engine::FieldSet<GameSetup, GameSetup>& f) {
  f.Field("GameCars", &GameSetup::GameCars).MaxCount(64);
  f.Field("worldInfo", &GameSetup::worldInfo).MaxCount(GameSetup::MAX_WORLDS);
  f.Field("dailyRewardPrices", &GameSetup::dailyRewardPrices).Range(0, 1e9).MaxCount(64);
  f.Field("boostersPrices", &GameSetup::boostersPrices).Range(0, 1e9).MaxCount(64);
  f.Field("saveMeFuelPrices", &GameSetup::saveMeFuelPrices).Range(0, 1e9).MaxCount(64);
}

std::shared_ptr<GameSetup>& GameSetup::Cached() {
  static std::shared_ptr<GameSetup> instance;
  return instance;
}

GameSetup* GameSetup::Instance() {
  std::shared_ptr<GameSetup>& instance = Cached();
  if (!instance) {
    auto loaded = std::make_shared<GameSetup>();
    if (engine::ReadResource(assetName, "GameSetup", *loaded)) {
      instance = std::move(loaded);
    } else {
      // A fresh object, so nothing a failed read left in `loaded` survives. The empty result is
      // cached too, so later calls do not retry the read.
      instance = std::make_shared<GameSetup>();
    }
  }
  return instance.get();
}

// Drops the cache's share of the old configuration; pointers from Instance() dangle if no one else
// owns it.
void GameSetup::SetInstance(std::shared_ptr<GameSetup> setup) { Cached() = std::move(setup); }

int GameSetup::WorldCount() {
  if (worldInfo.empty()) {
    worldInfo.emplace_back();
    boostersPrices.assign(5, 0);
  }
  return static_cast<int>(worldInfo.size());
}

void GameSetup::SetWorldCount(int count) {
  // The loop below compares as int, so a negative count adds nothing; as size_t it would become
  // huge.
  if (count > MAX_WORLDS) return;
  while (static_cast<int>(worldInfo.size()) < count) worldInfo.emplace_back();
}

void GameSetup::RemoveAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(worldInfo.size())) return;
  // Later worlds move down one: removing index 1 of four turns old 2 and 3 into 1 and 2.
  worldInfo.erase(worldInfo.begin() + index);
}

void GameSetup::FillDefaultValues(TrackData& trackData) {
  // Clears both lists first, so a repeated call still leaves one entry in each.
  trackData = TrackData();
  trackData.worldBlockID = TrackID::WORLD1_A;
  trackData.randomSetSize = 1;
  EndlessTrackData ambient;
  ambient.trackStartID = TrackID::WORLD1_A;
  ambient.blocks.resize(1);
  trackData.trackDataList.push_back(ambient);
  trackData.minDistance = 250.0f;
  trackData.distForDeletion = 10.0f;
  trackData.relaxDeltaTimeMin = 50.0f;
  trackData.relaxDeltaTimeMax = 100.0f;
  trackData.relaxLengthRatio = 3.0f;
  trackData.noRelaxAfterMeters = 0.0f;
  StageConfiguration stage;
  stage.ambientIdList = {TrackID::WORLD1_A};
  stage.minDurationInMeters = 50000.0f;
  stage.maxDurationInMeters = 60000.0f;
  stage.minSingleAmbientDurationInMeters = 2000.0f;
  stage.maxSingleAmbientDurationInMeters = 3000.0f;
  trackData.stageConfiguration.push_back(stage);
}
