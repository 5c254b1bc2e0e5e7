/*
 * Describes the two road-generation records to the engine by pairing a name string with a pointer
 * to each member. The strings are separate from the C++ identifiers, so renaming a member leaves
 * its declared name as it was.
 */
#include "framework/track_setup.h"

#include "engine/core/component_decl.h"

void EndlessTrackData::Declare(engine::FieldSet<EndlessTrackData, EndlessTrackData>& f) {
  f.Field("trackStartID", &EndlessTrackData::trackStartID);
  f.Field("startBlock", &EndlessTrackData::startBlock);
  f.Field("endBlock", &EndlessTrackData::endBlock);
  f.Field("blocks", &EndlessTrackData::blocks);
}

// The distance bounds are declared as independent numbers; nothing here checks that a minimum
// stays below its maximum.
void StageConfiguration::Declare(engine::FieldSet<StageConfiguration, StageConfiguration>& f) {
  f.Field("ambientIdList", &StageConfiguration::ambientIdList);
  f.Field("minDurationInMeters", &StageConfiguration::minDurationInMeters);
  f.Field("maxDurationInMeters", &StageConfiguration::maxDurationInMeters);
  f.Field("minSingleAmbientDurationInMeters", &StageConfiguration::minSingleAmbientDurationInMeters);
  f.Field("maxSingleAmbientDurationInMeters", &StageConfiguration::maxSingleAmbientDurationInMeters);
}
