#pragma once
// DataForUI: the numbers the in-run display shares with the run - the
// distance in shown metres, the distance left to the next milestone
// checkpoint, the combo level with its bonus coins, and the distance score
// with its wrong-direction multiplier. It sits on the page manager's object.
//
// Who talks to it: the run controller resets it at each run start; the
// player's draft raises the combo and a collision resets it (through the
// car's RunLink); the vehicle sets the wrong-direction multiplier; the page
// manager moves the next checkpoint on at each milestone.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GamePlay;
class PlayerDynamics;

class DataForUI : public engine::Component {
  ENGINE_COMPONENT(DataForUI)
public:
  // Editor data.
  int maxBackwashMultiplier = 4;  // highest combo level
  float scoreForMeter = 1.0f;
  float scoreForCollision = 50.0f;

  int InterfaceDistance() const { return interfaceDistance; }
  int InterfaceDistanceScore() const { return interfaceDistanceScore; }
  int ScoreDistanceMultiplier() const { return scoreDistanceMultiplier; }
  float CheckpointDistance() const { return checkpointDistance; }
  float BaseCheckPointDistance() const { return baseCheckpointDistance; }
  float MaxCheckpointDistance() const { return maxCheckpointDistance; }
  int MaxComboIndex() const { return maxBackwashMultiplier; }
  int WrongDirectionMultiplier() const { return wrongDirectionMultiplier; }

  // Each frame (the in-run page calls it after all updates).
  void UpdateSharedData();
  // One combo step: the level rises (capped), the missions hear it, and
  // the bonus coins of the level go to the run.
  void IncreaseScoreMultiplier();
  void ResetScoreMultiplier() { scoreDistanceMultiplier = 0; }
  void IncreaseWrongDirectionMultiplier() { wrongDirectionMultiplier = 2; }
  void ResetWrongDirectionMultiplier() { wrongDirectionMultiplier = 1; }
  // The next checkpoint lies one base distance further.
  void IncMileStoneDistance() { maxCheckpointDistance += baseCheckpointDistance; }
  // At each run start: the distances from zero and the checkpoints from the
  // run's spacing.
  void OnRestartRace();
  void SetReferences();
  void OnChangePlayerCar();

private:
  PlayerDynamics* Vehicle();
  GamePlay* Run();

  int interfaceDistance = 0;
  int interfaceDistanceScore = 0;
  int scoreDistanceMultiplier = 0;
  int scoreDenominator = 1;
  int oldScoreDenominator = 1;
  int wrongDirectionMultiplier = 1;
  float checkpointDistance = 0.0f;
  float baseCheckpointDistance = 0.0f;
  float maxCheckpointDistance = 0.0f;
  engine::Ref<PlayerDynamics> playerKinematics;
  engine::Ref<GamePlay> run_;
};
