#pragma once
// TrackController: the stage controller that sits on the world object next
// to the EndlessTrack. It divides a run into stages measured in metres
// driven; each stage has a set of ambients and may switch between them
// within itself. Every change tells the track ("ChangeAmbient"), which
// builds the new ambient's blocks ahead. Thresholds are absolute driven
// distances that accumulate: a 700-750 m stage after one that ended at
// 1400 m ends between 2100 and 2150 m.
//
// It reads the player car's driven distance through StageLink; runs restart
// it at stage 0, whose single ambient the run starts on.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "framework/track_setup.h"

class EndlessTrack;

class TrackController : public engine::Component {
  ENGINE_COMPONENT(TrackController)
public:
  using StageConfiguration = ::StageConfiguration;

  int currentConfigurationIndex = 0;
  int currentAmbientIndex = 0;
  float currentAmbientLength = -1.0f;     // driven distance at which the stage ends; -1: never
  float nextSingleAmbientLength = -1.0f;  // driven distance of the next switch within the stage; -1: none

  // The track on the same object (found on first use).
  EndlessTrack* Track();
  // The current stage; null without a track or stages.
  const StageConfiguration* CurrentConfiguration();
  // The ambient of the current stage; the first ambient when there are no
  // stages.
  TrackID CurrentAmbient();
  // Ambient changes this controller asked of the track (to another ambient),
  // and those of every controller since the program started.
  int AmbientChanges() const { return ambientChanges; }
  static int AmbientChangesInProcess() { return changesInProcess; }

  // Next stage / next ambient within the stage.
  void UpdateAmbient();
  void switchAmbient();
  // Back to stage 0 (run start, reset and end).
  void ResetStages();
  // One frame's check against driven distance `d` (public for tests).
  void CheckDistance(float d);

  void OnStartGame() { ResetStages(); }
  void OnReset() { ResetStages(); }
  void OnGameover() { ResetStages(); }
  void OnChangePlayerCar() {}

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  const StageConfiguration* Stage(int index);
  int StageCount();
  void SendAmbient(TrackID previous);

  engine::Ref<EndlessTrack> _track;
  int ambientChanges = 0;
  static inline int changesInProcess = 0;
};
