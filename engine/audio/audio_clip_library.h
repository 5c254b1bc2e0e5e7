#pragma once
// Clips by name. A WAV in <data>/sounds/<name>.wav wins when present (so a
// recorded sound can replace a made one without code); otherwise the synth's
// sound of that name, whose samples are made when first played or read
// (AudioClip::Deferred). Clips are made once and shared for the whole process.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLibrary {
public:
  // Null, logged once per name, when there is neither a file nor a made
  // sound of that name (or the file is broken).
  static AudioClipPtr Get(std::string_view name);
  // A clip made at run time, found by its name from now on.
  static void Add(AudioClipPtr clip);
  // Forgets every clip (tests; data folder changes).
  static void Clear();
  // The names the synth makes.
  static std::vector<std::string> GeneratedNames();
};

}  // namespace engine
