/*
 * Compares the driven distance each frame with two thresholds, the end of the stage and the next
 * ambient switch inside it. Passing the first moves to the next stage, and passing the second
 * draws again from the same stage's ambients. Both paths end in SendAmbient(), which messages this
 * object. A threshold that is not positive is switched off. The stages are read from the
 * EndlessTrack on the same object, and without one there is nothing to count.
 */
#include "road/track_controller.h"

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "road/endless_track.h"
#include "road/stage_link.h"

ENGINE_DEFINE_COMPONENT(TrackController)

void TrackController::Declare(engine::ComponentDecl<TrackController>& d) {
  d.Handle<&TrackController::OnStartGame>(msg::OnStartGame);
  d.Handle<&TrackController::OnReset>(msg::OnReset);
  d.Handle<&TrackController::OnGameover>(msg::OnGameover);
  d.Handle<&TrackController::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

namespace {
float Between(float a, float b) { return engine::Random::Global().Range(a, b); }
}  // namespace

EndlessTrack* TrackController::Track() {
  // The lookup is repeated on each call until a track is found.
  if (!_track) _track = gameObject()->GetComponent<EndlessTrack>();
  return _track.get();
}

int TrackController::StageCount() {
  EndlessTrack* track = Track();
  return track != nullptr ? static_cast<int>(track->stageConfiguration.size()) : 0;
}

const StageConfiguration* TrackController::Stage(int index) {
  // StageCount() is 0 without a track, so this test also guards the use of Track() below.
  if (index < 0 || index >= StageCount()) return nullptr;
  return &Track()->stageConfiguration[static_cast<size_t>(index)];
}

const StageConfiguration* TrackController::CurrentConfiguration() { return Stage(currentConfigurationIndex); }

TrackID TrackController::CurrentAmbient() {
  const StageConfiguration* stage = CurrentConfiguration();
  // An empty ambient list fails the range check too, since index 0 is already outside it.
  if (stage == nullptr || currentAmbientIndex < 0 ||
      currentAmbientIndex >= static_cast<int>(stage->ambientIdList.size())) {
    return TrackID::WORLD1_A;
  }
  return stage->ambientIdList[static_cast<size_t>(currentAmbientIndex)];
}

void TrackController::OnFirstFrame() {
  currentConfigurationIndex = 0;
  currentAmbientIndex = 0;
  const StageConfiguration* first = Stage(0);
  currentAmbientLength = first != nullptr ? Between(first->minDurationInMeters, first->maxDurationInMeters) : -1.0f;
  nextSingleAmbientLength = -1.0f;
  // A bound of -1 on either side means the stage never switches ambient within itself.
  if (first != nullptr && first->minSingleAmbientDurationInMeters != -1.0f &&
      first->maxSingleAmbientDurationInMeters != -1.0f) {
    nextSingleAmbientLength = Between(first->minSingleAmbientDurationInMeters, first->maxSingleAmbientDurationInMeters);
  }
}

// Unlike OnFirstFrame(), this draws no switch distance. It sends no message either, so the track
// does not hear of the reset from here. The new threshold counts from zero, matching a driven
// distance that starts again with the run.
void TrackController::ResetStages() {
  currentConfigurationIndex = 0;
  currentAmbientIndex = 0;
  const StageConfiguration* first = Stage(0);
  currentAmbientLength = first != nullptr ? Between(first->minDurationInMeters, first->maxDurationInMeters) : -1.0f;
  // The first stage of a run keeps one ambient.
  nextSingleAmbientLength = -1.0f;
}

void TrackController::OnUpdate() {
  StageLink& link = StageLink::Current();
  if (!link.InGamePageActive() || !link.HasPlayer()) return;
  CheckDistance(link.PlayerDistance());
}

void TrackController::CheckDistance(float d) {
  // At most one change happens per call, and the stage end goes first. After a long jump in
  // distance the stages catch up one call at a time.
  if (currentAmbientLength > 0.0f && d > currentAmbientLength) {
    UpdateAmbient();
  } else if (nextSingleAmbientLength > 0.0f && d > nextSingleAmbientLength) {
    switchAmbient();
  }
}

void TrackController::UpdateAmbient() {
  const int n = StageCount();
  if (n == 0) {
    currentAmbientLength = -1.0f;
    return;
  }
  // Read before the indices move, because SendAmbient() needs the old ambient to tell whether it
  // really changed.
  const TrackID previous = CurrentAmbient();
  // The last stage leads back to the first: with 3 stages, index 2 is followed by 0.
  currentConfigurationIndex = (currentConfigurationIndex + 1) % n;
  const StageConfiguration* stage = Stage(currentConfigurationIndex);
  const int ambients = static_cast<int>(stage->ambientIdList.size());
  currentAmbientIndex = ambients > 0 ? engine::Random::Global().Range(0, ambients) : 0;
  if (stage->minSingleAmbientDurationInMeters == -1.0f || stage->maxSingleAmbientDurationInMeters == -1.0f) {
    nextSingleAmbientLength = -1.0f;
  } else {
    nextSingleAmbientLength += Between(stage->minSingleAmbientDurationInMeters, stage->maxSingleAmbientDurationInMeters);
  }
  const float r = Between(stage->minDurationInMeters, stage->maxDurationInMeters);
  // The length is added to the old threshold, not to the distance driven, so a late frame does not
  // lengthen the stage. A stage due to end at 1400 m but left at 1403 m, with a draw of 720, still
  // sets 2120. A draw of zero or less makes the stage endless.
  currentAmbientLength = r > 0.0f ? currentAmbientLength + r : -1.0f;
  SendAmbient(previous);
}

void TrackController::switchAmbient() {
  const StageConfiguration* stage = CurrentConfiguration();
  if (stage == nullptr) {
    nextSingleAmbientLength = -1.0f;
    return;
  }
  const TrackID previous = CurrentAmbient();
  const int ambients = static_cast<int>(stage->ambientIdList.size());
  // The draw does not exclude the present ambient, so a switch may land on the same one.
  currentAmbientIndex = ambients > 0 ? engine::Random::Global().Range(0, ambients) : 0;
  nextSingleAmbientLength += Between(stage->minSingleAmbientDurationInMeters, stage->maxSingleAmbientDurationInMeters);
  SendAmbient(previous);
}

void TrackController::SendAmbient(TrackID previous) {
  const TrackID next = CurrentAmbient();
  // Only a real change is counted, but the message is sent either way, so the receiver must cope
  // with being told its present ambient again.
  if (next != previous) {
    ++ambientChanges;
    ++changesInProcess;
  }
  engine::SendMessage(gameObject(), msg::ChangeAmbient, next);
}
