#pragma once
// The subtitle track of a timeline: clips of text, each with a start, a
// length and fades in and out. At any time each clip has a weight (0 outside
// it, 1 in its middle, ramping through its fades); the mixer shows the last
// clip in track order whose weight is above 0, in white with that weight as
// its opacity, and an empty, fully transparent text when none is.
//
// Scene form, inside a Timeline: "subtitles": [{"start": 0.5, "duration": 3,
//   "subtitleText": "Hold on, we're coming!", "fadeIn": 0.25, "fadeOut": 0.25}]

#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

template <class T, class Erased>
class FieldSet;
class Text;

// The clip as authored (the asset).
struct SubtitleClip {
  float start = 0.0f;
  float duration = 2.0f;
  float fadeIn = 0.2f;
  float fadeOut = 0.2f;
  std::string subtitleText;

  // 0 outside [start, start + duration], ramping to 1 through the fades.
  float WeightAt(float time) const;

  static void Declare(FieldSet<SubtitleClip, SubtitleClip>& f);
};

// What a clip hands the mixer while it plays.
struct SubtitleBehaviour {
  std::string subtitleText;
};

struct SubtitleInput {
  float weight = 0.0f;
  const SubtitleBehaviour* behaviour = nullptr;
};

// Chooses the text and colour for one frame.
struct SubtitleTrackMixer {
  struct Output {
    std::string text;
    Color color{1, 1, 1, 0};
  };
  static Output Mix(const std::vector<SubtitleInput>& inputs);
  // Mixes and writes into the bound text (nothing when it is null).
  static void Apply(const std::vector<SubtitleInput>& inputs, Text* bound);
};

// The clips in order, evaluated at a time into the bound text.
struct SubtitleTrack {
  static void Evaluate(const std::vector<SubtitleClip>& clips, float time, Text* bound);
};

}  // namespace engine
