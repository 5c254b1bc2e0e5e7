#pragma once
// TrackController: the stage controller that sits on the world object next
// to the EndlessTrack. It divides a run into stages measured in metres
// driven, each with a set of ambients, and tells the track (by
// "ChangeAmbient") when to switch. The track hands it the world's stage
// list; here it answers which ambient is current, which is what the track
// starts each run with.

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
  // The stage list, as the track copied it from the world's configuration;
  // null without a track or stages.
  const StageConfiguration* CurrentConfiguration();
  // The ambient of the current stage; the first ambient when there are no
  // stages.
  TrackID CurrentAmbient();

private:
  engine::Ref<EndlessTrack> _track;
};
