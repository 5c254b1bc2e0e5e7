#pragma once
// The game's sounds, made by code when first needed (no recorded or downloaded
// audio). Every sound is a small recipe of oscillators, filtered noise and
// envelopes; the same name always gives the same samples.
//
// Loopable sounds join their end to their start without a click: tones run a
// whole number of cycles, noisy loops cross-fade their tail into their head,
// and music is rendered round the loop so notes ringing at the end carry on
// at the start. One-shots start and end at silence.

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct SynthSound {
  const char* name;
  double seconds;
  bool loopable;
};

class SoundSynth {
public:
  static constexpr int kSampleRate = 44100;

  // engine_hum, horn, siren, explosion, coin, click, warning, music_menu,
  // music_run, nitro, crash, checkpoint, whoosh, reverse_beep, water_spray,
  // door, win, fail, turn_right, turn_left, engine_start, typing; the
  // endless run's music_valley, music_canyon, music_city, bang_1..3,
  // road_block_hit, dipper, go, coin_special, pickup_power, pickup_gallon,
  // meters_good, back_to_normal.
  static const std::vector<SynthSound>& Sounds();
  static const SynthSound* Find(std::string_view name);
  // Mono 16-bit at kSampleRate; null for a name not in Sounds().
  static AudioClipPtr Make(std::string_view name);
  // The same clip, its samples made on first use (AudioClip::Deferred): a
  // sound's length is its recipe's seconds.
  static AudioClipPtr MakeDeferred(std::string_view name);
};

}  // namespace engine
