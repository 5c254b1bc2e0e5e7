#pragma once
// TrackObstaclesManager: road works in the worlds that have them. It closes
// one lane for a stretch of road: the traffic in that lane is told to move
// out, the first two obstacles are special coins and then a barrier stands
// every 14 m in the lane until the stretch ends. The spawner places the
// obstacles ("SpawnSingleObstacle") and keeps new traffic out of the lane
// while RoadWorksLane() names it.
//
// It lives on the run-controller object next to the spawner; positions are
// the player car's body z (metres along the road).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"

class TrackObstaclesManager : public engine::Component {
  ENGINE_COMPONENT(TrackObstaclesManager)
public:
  using SpawnObstacleData = ::SpawnObstacleData;

  // ---- editor data ----
  float roadBlocksMinDistance = 20.0f;
  float roadBlocksMaxDistance = 70.0f;
  float roadBlocksMinLenght = 100.0f;
  float roadBlocksMaxLenght = 180.0f;
  float roadWorksObstaclesFixedDistance = 14.0f;

  // The closed lane, -1 while no road works run.
  int RoadWorksLane() const { return roadWorksLane; }
  bool RoadWorksRunning() const { return roadWorksEndDistance >= 0.0f; }
  float NextRoadWorksDistance() const { return nextRoadWorksDistance; }
  float RoadWorksEndDistance() const { return roadWorksEndDistance; }
  // Stretches begun here, and by every manager since the program started.
  int RoadWorksStarted() const { return roadWorksStarted; }
  static int RoadWorksInProcess() { return worksInProcess; }

  void RaceStarted();
  void StartRoadWorks(float playerPosition);
  void SpawnRoadWorkObstacle(float playerPosition);
  void StopRoadWorks();
  void ComuputeNextRoadWorksDistance();

  void OnUpdate() override;

private:
  bool WorldHasRoadWorks() const;

  float nextRoadWorksDistance = 0.0f;
  float nextObstacleDistance = -1.0f;
  float roadWorksEndDistance = -1.0f;
  int roadWorksLane = -1;
  int firstTwoSpecialCoinCounter = 0;
  int roadWorksStarted = 0;
  static inline int worksInProcess = 0;
};
