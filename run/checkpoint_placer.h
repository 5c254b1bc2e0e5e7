#pragma once
// CheckpointPlacer: the run's checkpoints, one every `checkpointDistance`
// metres along the road from where the race started, until the traffic
// spawner places checkpoint gates on the road. When the car reaches one it
// does what the display does when the car drives through a gate: the run
// controller extends the countdown ("OnUpdateGameplayTime" false) and the
// spawner is told ("OnChangeVehicleSpawnData"), the car hears
// "OnCheckpointEnter" (a car coasting to a stop drives on), the missions
// count "MilestoneReached" (and "MilestonePassedWithNitro" in nitro), and
// the checkpoint sound plays over a stopped time-running-out sound.
//
// It lives on the run-controller object; the run controller starts it when
// the race starts and reads the next checkpoint's position.

#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerDynamics;

class CheckpointPlacer : public engine::Component {
  ENGINE_COMPONENT(CheckpointPlacer)
public:
  // Editor data: the spacing of checkpoints along the road, m.
  float checkpointDistance = 1500.0f;

  // The road position (z) of the next checkpoint; -1 when none is placed.
  float NextCheckpointPosition() const { return nextCheckpointPosition; }
  // Metres to the next checkpoint from `z`, 0 when none is placed.
  float DistanceToNext(float z) const;
  int CheckpointsReached() const { return checkpointsReached; }
  bool IsPlacing() const { return placing; }

  // The first checkpoint lies one spacing beyond `startZ`.
  void StartPlacing(float startZ);
  void StopPlacing();
  // The car drove through the next checkpoint.
  void OnCheckpointEnter();

  void OnStartGame() { StopPlacing(); }
  void OnGameover() { StopPlacing(); }
  void OnChangePlayerCar();
  void OnUpdate() override;

private:
  PlayerDynamics* Car();

  float nextCheckpointPosition = -1.0f;
  int checkpointsReached = 0;
  bool placing = false;
  engine::Ref<PlayerDynamics> car_;
};
