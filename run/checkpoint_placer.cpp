/*
 * Turns the car's progress along z into checkpoint events. StartPlacing sets the first position;
 * OnUpdate compares the car with it, moves it on and calls OnCheckpointEnter, which counts and
 * sends the messages. After StopPlacing, OnUpdate stays idle until StartPlacing runs again.
 */
#include "run/checkpoint_placer.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "player/player_dynamics.h"
#include "road/level_root.h"
#include "progress/sounds_man.h"
#include "run/run_display.h"

ENGINE_DEFINE_COMPONENT(CheckpointPlacer)

namespace {
// The spawner and the missions hear these; a run plays without them.
constexpr engine::Receivers kSideShow = engine::Receivers::Optional;
}  // namespace

void CheckpointPlacer::Declare(engine::ComponentDecl<CheckpointPlacer>& d) {
  d.Field("checkpointDistance", &CheckpointPlacer::checkpointDistance);
  d.Handle<&CheckpointPlacer::OnStartGame>(msg::OnStartGame);
  d.Handle<&CheckpointPlacer::OnGameover>(msg::OnGameover);
  d.Handle<&CheckpointPlacer::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

float CheckpointPlacer::DistanceToNext(float z) const {
  if (nextCheckpointPosition < 0.0f) return 0.0f;
  return nextCheckpointPosition > z ? nextCheckpointPosition - z : 0.0f;
}

void CheckpointPlacer::StartPlacing(float startZ) {
  // A spacing of zero or less turns placing off; with zero the position would never move on and
  // every later update would count a checkpoint.
  placing = checkpointDistance > 0.0f;
  checkpointsReached = 0;
  nextCheckpointPosition = placing ? startZ + checkpointDistance : -1.0f;
}

void CheckpointPlacer::StopPlacing() {
  // checkpointsReached is kept, so the count can still be read after the run; StartPlacing clears
  // it.
  placing = false;
  nextCheckpointPosition = -1.0f;
}

// The next Car() call then looks the car up again by tag.
void CheckpointPlacer::OnChangePlayerCar() { car_.reset(); }

PlayerDynamics* CheckpointPlacer::Car() {
  if (!car_) {
    if (engine::GameObject* o = gameObject()->engine().FindWithTag("Player")) car_ = o->GetComponent<PlayerDynamics>();
  }
  return car_.get();
}

void CheckpointPlacer::OnUpdate() {
  if (!placing) return;
  PlayerDynamics* car = Car();
  if (car == nullptr || car->PlayerIsDead()) return;
  if (car->transform().position().z < nextCheckpointPosition) return;
  // Steps from the old position, not the car's, so overshoot does not add up: start 100 and
  // spacing 1500 give 1600, then 3100 even if the car is already at 1612.
  nextCheckpointPosition += checkpointDistance;
  OnCheckpointEnter();
}

void CheckpointPlacer::OnCheckpointEnter() {
  ++checkpointsReached;
  engine::SendMessage(gameObject(), msg::OnChangeVehicleSpawnData, kSideShow);
  engine::SendMessage(gameObject(), msg::OnUpdateGameplayTime, false);
  PlayerDynamics* car = Car();
  if (car != nullptr) engine::SendMessage(car->gameObject(), msg::OnCheckpointEnter);
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, MissionType::MilestoneReached, kSideShow);
    // A pass in nitro registers both events, this one on top of MilestoneReached.
    if (car != nullptr && car->NitroActive()) {
      engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, MissionType::MilestonePassedWithNitro,
                              kSideShow);
    }
  }
  if (SoundsMan* s = gameObject()->engine().FindObjectOfType<SoundsMan>()) {
    s->PlayCheckpointSound();
    s->StopEndingTimeSound();
  }
}
