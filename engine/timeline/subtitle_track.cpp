/*
 * Turns a list of subtitle clips and a time into the text and opacity of one widget. Evaluate
 * weighs each clip, Mix picks a winner and Apply writes it out. Nothing is kept between calls, so
 * any time can be evaluated in any order.
 */
#include "engine/timeline/subtitle_track.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/ui/text.h"

namespace engine {

void SubtitleClip::Declare(FieldSet<SubtitleClip, SubtitleClip>& f) {
  f.Field("start", &SubtitleClip::start);
  f.Field("duration", &SubtitleClip::duration);
  f.Field("fadeIn", &SubtitleClip::fadeIn);
  f.Field("fadeOut", &SubtitleClip::fadeOut);
  f.Field("subtitleText", &SubtitleClip::subtitleText);
}

// The smaller of the two ramps wins, so a clip shorter than its fades never reaches 1: with
// duration 0.3 and both fades 0.2, the peak at 0.15 is 0.75. A fade of 0 is skipped, which also
// avoids dividing by it.
float SubtitleClip::WeightAt(float time) const {
  const float local = time - start;
  if (local < 0.0f || local > duration || duration <= 0.0f) return 0.0f;
  float w = 1.0f;
  if (fadeIn > 0.0f) w = std::min(w, local / fadeIn);
  if (fadeOut > 0.0f) w = std::min(w, (duration - local) / fadeOut);
  return std::clamp(w, 0.0f, 1.0f);
}

SubtitleTrackMixer::Output SubtitleTrackMixer::Mix(const std::vector<SubtitleInput>& inputs) {
  Output out;
  for (const SubtitleInput& in : inputs) {
    if (in.weight > 0.0f && in.behaviour != nullptr) {
      out.text = in.behaviour->subtitleText;
      out.color = Color(1, 1, 1, in.weight);
    }
  }
  return out;
}

void SubtitleTrackMixer::Apply(const std::vector<SubtitleInput>& inputs, Text* bound) {
  if (bound == nullptr) return;
  Output out = Mix(inputs);
  bound->SetText(std::move(out.text));
  bound->SetColor(out.color);
}

void SubtitleTrack::Evaluate(const std::vector<SubtitleClip>& clips, float time, Text* bound) {
  // Sized up front because the inputs keep pointers into it; growing it in the loop could leave
  // them dangling.
  std::vector<SubtitleBehaviour> behaviours(clips.size());
  std::vector<SubtitleInput> inputs(clips.size());
  for (size_t i = 0; i < clips.size(); ++i) {
    behaviours[i].subtitleText = clips[i].subtitleText;
    inputs[i] = {clips[i].WeightAt(time), &behaviours[i]};
  }
  SubtitleTrackMixer::Apply(inputs, bound);
}

}  // namespace engine
