/*
 * Closes and reopens a lane by comparing the player's z with stored distances. A negative
 * roadWorksEndDistance marks the waiting state, in which passing nextRoadWorksDistance starts a
 * stretch. While a stretch runs, each pass of nextObstacleDistance sends one more obstacle message
 * to this object. Passing the end stops the stretch and draws the next gap, so the two states
 * alternate for as long as the run goes on.
 */
#include "road/track_obstacles_manager.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "road/stage_link.h"

ENGINE_DEFINE_COMPONENT(TrackObstaclesManager)

void TrackObstaclesManager::Declare(engine::ComponentDecl<TrackObstaclesManager>& d) {
  d.Field("roadBlocksMinDistance", &TrackObstaclesManager::roadBlocksMinDistance);
  d.Field("roadBlocksMaxDistance", &TrackObstaclesManager::roadBlocksMaxDistance);
  d.Field("roadBlocksMinLenght", &TrackObstaclesManager::roadBlocksMinLenght);
  d.Field("roadBlocksMaxLenght", &TrackObstaclesManager::roadBlocksMaxLenght);
  d.Field("roadWorksObstaclesFixedDistance", &TrackObstaclesManager::roadWorksObstaclesFixedDistance);
  d.Handle<&TrackObstaclesManager::RaceStarted>(msg::RaceStarted);
}

bool TrackObstaclesManager::WorldHasRoadWorks() const {
  GameCore* core = GameCore::Instance();
  return core != nullptr && core->CurrentWorldInfo().includeRoadBlock;
}

void TrackObstaclesManager::RaceStarted() {
  roadWorksLane = -1;
  nextRoadWorksDistance = 0.0f;
  roadWorksEndDistance = -1.0f;
  nextObstacleDistance = -1.0f;
  // The first gap is measured from the player's z at this moment, so the link must already give
  // the new run's position.
  if (WorldHasRoadWorks()) ComuputeNextRoadWorksDistance();
}

void TrackObstaclesManager::ComuputeNextRoadWorksDistance() {
  // A gap of road between two stretches, so the closed lane opens for a
  // while before the next one closes.
  nextRoadWorksDistance =
      StageLink::Current().PlayerZ() + engine::Random::Global().Range(roadBlocksMinDistance, roadBlocksMaxDistance);
}

void TrackObstaclesManager::OnUpdate() {
  StageLink& link = StageLink::Current();
  // When one of these fails, a stretch under way is left as it stands rather than ended.
  if (!link.RunGoingOn() || link.IsOffgame() || !link.HasPlayer() || !WorldHasRoadWorks()) return;
  const float p = link.PlayerZ();
  if (roadWorksEndDistance < 0.0f) {
    if (p > nextRoadWorksDistance) StartRoadWorks(p);
    return;
  }
  // Tested before the obstacle check, so no obstacle is sent from the end of the stretch onwards.
  if (p >= roadWorksEndDistance) {
    StopRoadWorks();
    return;
  }
  if (nextObstacleDistance > 0.0f && p > nextObstacleDistance) SpawnRoadWorkObstacle(p);
}

void TrackObstaclesManager::StartRoadWorks(float playerPosition) {
  roadWorksEndDistance = playerPosition + engine::Random::Global().Range(roadBlocksMinLenght, roadBlocksMaxLenght);
  // Any lane of the world's road (a 4-lane world has no lane 4).
  const int lanes = std::max(1, static_cast<int>(GameCore::lanes.size()));
  roadWorksLane = engine::Random::Global().Range(0, std::min(lanes, 5));
  engine::Log::Info("Road Work Lane is " + std::to_string(roadWorksLane));
  firstTwoSpecialCoinCounter = 0;
  ++roadWorksStarted;
  ++worksInProcess;
  // The first obstacle goes out at once. It reads the lane and the counter, so both must be set
  // before this call.
  SpawnRoadWorkObstacle(playerPosition);
  engine::SendMessage(gameObject(), msg::AvoidLaneForRoadWork, roadWorksLane, engine::Receivers::Optional);
}

void TrackObstaclesManager::SpawnRoadWorkObstacle(float playerPosition) {
  engine::Log::Info("Continue Spwaning Single Obstacle");
  ++firstTwoSpecialCoinCounter;
  SpawnObstacleData data;
  // The counter has already gone up, so 1 and 2 give coins and 3 onwards barriers. From a start at
  // z 1000 the coins come at about 1000 and 1014, the first barrier near 1028.
  data.obstaclesType = static_cast<int>(firstTwoSpecialCoinCounter <= 2 ? ObjectsPool::ObjectType::BonusCoinSpecial
                                                                        : ObjectsPool::ObjectType::RoadBlocker);
  data.selectedLane = roadWorksLane;
  data.zOffset = 0.0f;
  engine::SendMessage(gameObject(), msg::SpawnSingleObstacle, data, engine::Receivers::Optional);
  // Spacing runs from where the player is now, not from the planned point, so an overshoot carries
  // on: sent at 1014.6, the next is due at 1028.6.
  nextObstacleDistance = playerPosition + roadWorksObstaclesFixedDistance;
}

// No message announces the end; the lane opens again because RoadWorksLane() goes back to -1.
void TrackObstaclesManager::StopRoadWorks() {
  roadWorksLane = -1;
  nextObstacleDistance = -1.0f;
  roadWorksEndDistance = -1.0f;
  ComuputeNextRoadWorksDistance();
}
