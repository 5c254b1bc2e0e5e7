/*
 * Makes the samples of a list of clips on one background thread, and builds that list from the
 * library's generated names. The destructor raises a flag that the worker reads between clips,
 * then joins it, so destruction can last as long as one clip takes.
 */
#include "engine/audio/clip_warmer.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip_library.h"

namespace engine {

ClipWarmer::ClipWarmer(std::vector<AudioClipPtr> clips) : clips_(std::move(clips)) {
  thread_ = std::thread([this] {
    for (const AudioClipPtr& clip : clips_) {
      if (stop_.load(std::memory_order_relaxed)) return;
      clip->Prepare();
    }
  });
}

ClipWarmer::~ClipWarmer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<AudioClipPtr> ClipWarmer::MadeSounds() {
  // The menu's music and its button click are heard first.
  std::vector<std::string> names = AudioClipLibrary::GeneratedNames();
  const char* first[] = {"click", "music_menu"};
  // Backwards, because each rotation puts its name at the front: music_menu moves first, then
  // click goes ahead of it.
  for (int i = static_cast<int>(std::size(first)) - 1; i >= 0; --i) {
    auto it = std::find(names.begin(), names.end(), first[i]);
    if (it != names.end()) std::rotate(names.begin(), it, it + 1);
  }
  std::vector<AudioClipPtr> clips;
  for (const std::string& name : names) {
    if (AudioClipPtr clip = AudioClipLibrary::Get(name)) clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace engine
