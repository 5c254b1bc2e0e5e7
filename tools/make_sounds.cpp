// make_sounds: writes the game's made sounds as 16-bit WAV files.
//
//   make_sounds OUT_DIR [NAME...]     every sound, or only the named ones
//
// The game makes these sounds itself when it loads; the files are for
// listening to them, and as a start for a recorded replacement (a WAV in
// data/sounds/<name>.wav is used in place of the made sound).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_sounds OUT_DIR [NAME...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty()) {
    for (const engine::SynthSound& s : engine::SoundSynth::Sounds()) names.emplace_back(s.name);
  }
  int failures = 0;
  for (const std::string& name : names) {
    engine::AudioClipPtr clip = engine::SoundSynth::Make(name);
    if (clip == nullptr) {
      std::fprintf(stderr, "make_sounds: no sound named '%s'\n", name.c_str());
      ++failures;
      continue;
    }
    const std::string path = (out / (name + ".wav")).string();
    std::string error;
    if (!engine::WriteWavFile(path, *clip, error)) {
      std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
      ++failures;
      continue;
    }
    std::printf("%s  %.2f s%s\n", path.c_str(), clip->length(), clip->loopable() ? "  (loops)" : "");
  }
  return failures == 0 ? 0 : 1;
}
