#pragma once
// The road-generation records that a world's configuration carries: one
// ambient's block set and the stage list. They are declared here, in the run
// framework, because the configuration asset holds them; the road code that
// uses them aliases them (EndlessTrack::TrackData, TrackController::
// StageConfiguration).

#include <vector>

#include "engine/core/template_ref.h"
#include "framework/message_args.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
}

// One ambient's blocks: the block templates drawn from, and the optional
// blocks placed when the ambient begins and ends.
struct EndlessTrackData {
  TrackID trackStartID = TrackID::WORLD1_A;
  engine::TemplateRef startBlock;
  engine::TemplateRef endBlock;
  std::vector<engine::TemplateRef> blocks;

  static void Declare(engine::FieldSet<EndlessTrackData, EndlessTrackData>& f);
};

// A stretch of the run, in metres driven, with the ambients it switches
// between. A single-ambient bound of -1 keeps one ambient for the stage.
struct StageConfiguration {
  std::vector<TrackID> ambientIdList;
  float minDurationInMeters = 700.0f;
  float maxDurationInMeters = 750.0f;
  float minSingleAmbientDurationInMeters = -1.0f;
  float maxSingleAmbientDurationInMeters = -1.0f;

  static void Declare(engine::FieldSet<StageConfiguration, StageConfiguration>& f);
};
