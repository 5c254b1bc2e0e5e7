/*
 * Answers which stage and ambient are current by bounds-checking two indices against the stage
 * list on the track. Each query goes through Track(), which looks the track up again until it has
 * one.
 */
#include "road/track_controller.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "road/endless_track.h"

ENGINE_DEFINE_COMPONENT(TrackController)

void TrackController::Declare(engine::ComponentDecl<TrackController>&) {}

EndlessTrack* TrackController::Track() {
  if (!_track) _track = gameObject()->GetComponent<EndlessTrack>();
  return _track.get();
}

const StageConfiguration* TrackController::CurrentConfiguration() {
  EndlessTrack* track = Track();
  if (track == nullptr || track->stageConfiguration.empty()) return nullptr;
  const int i = currentConfigurationIndex;
  if (i < 0 || i >= static_cast<int>(track->stageConfiguration.size())) return nullptr;
  // Points into the track's own list, so don't keep it across a change to that list.
  return &track->stageConfiguration[static_cast<size_t>(i)];
}

TrackID TrackController::CurrentAmbient() {
  const StageConfiguration* stage = CurrentConfiguration();
  // An index outside the stage's list falls back to the first ambient too.
  if (stage == nullptr || currentAmbientIndex < 0 ||
      currentAmbientIndex >= static_cast<int>(stage->ambientIdList.size())) {
    return TrackID::WORLD1_A;
  }
  return stage->ambientIdList[static_cast<size_t>(currentAmbientIndex)];
}
