/*
 * Finds sounds by name and keeps them, so later requests share one clip. Get tries the kept clips,
 * then the names known to be missing, then a WAV file, then the synthesizer. One mutex guards both
 * tables, and Get holds it through loading, so two threads asking for the same new name do not
 * load it twice.
 */
#include "engine/audio/audio_clip_library.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

struct Library {
  std::mutex mutex;
  std::unordered_map<std::string, AudioClipPtr> clips;
  std::unordered_set<std::string> missing;  // said once
};

Library& Lib() {
  static Library lib;
  return lib;
}

// Names become file names: keep them to one plain path component.
bool PlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  // Single dots are fine, as in "horn.v2"; a slash has already failed the loop above.
  return name.find("..") == std::string_view::npos;
}

std::string SoundPath(std::string_view name) {
  const std::string relative = "sounds/" + std::string(name) + ".wav";
  // Without a current engine the path falls back to the data directory set at build time.
  if (Engine* e = Engine::CurrentOrNull()) return e->DataPath(relative);
  return std::string(GAME_DATA_DIR) + "/" + relative;
}

}  // namespace

AudioClipPtr AudioClipLibrary::Get(std::string_view name) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  const std::string key(name);
  if (auto it = lib.clips.find(key); it != lib.clips.end()) return it->second;
  if (lib.missing.count(key) != 0) return nullptr;

  AudioClipPtr clip;
  std::string problem;
  if (PlainName(name)) {
    const std::string path = SoundPath(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      clip = ReadWavFile(path, key, problem);
    }
    // The synthesizer steps in only when no problem was reported: a WAV file that fails with a
    // message is not covered up by a made sound.
    if (clip == nullptr && problem.empty()) clip = SoundSynth::MakeDeferred(name);
  } else {
    problem = "not a usable sound name";
  }
  if (clip == nullptr) {
    // Remembering the name keeps later requests from searching and logging again, until Add()
    // supplies it or Clear() forgets it.
    lib.missing.insert(key);
    Log::Error("Audio: no sound '" + key + "'" + (problem.empty() ? " (no file and no made sound of that name)"
                                                                  : " (" + problem + ")"));
    return nullptr;
  }
  lib.clips.emplace(key, clip);
  return clip;
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
  if (clip == nullptr) return;
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.missing.erase(clip->name());
  // Replaces a clip of the same name; holders of the old one keep it through their shared pointer.
  // std::move only casts, so the name is read before the pointer is emptied.
  lib.clips[clip->name()] = std::move(clip);
}

void AudioClipLibrary::Clear() {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.clips.clear();
  lib.missing.clear();
}

std::vector<std::string> AudioClipLibrary::GeneratedNames() {
  std::vector<std::string> names;
  for (const SynthSound& s : SoundSynth::Sounds()) names.emplace_back(s.name);
  return names;
}

}  // namespace engine
