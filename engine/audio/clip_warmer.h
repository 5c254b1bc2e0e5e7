#pragma once
// Makes deferred clips' samples on a worker thread ahead of their first
// play, so a real device's first play of a made sound (the menu's music)
// does not stall a frame, and the start does not wait for sounds at all. A
// clip the game plays before the worker reaches it is made by the player
// there and then (the clip makes its samples once, whoever asks first).
//
// Only a device that plays sound has one; a silent run makes no samples.

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipWarmer {
public:
  // Starts at once and makes the clips in the order given.
  explicit ClipWarmer(std::vector<AudioClipPtr> clips);
  // Stops after the clip in hand and waits for the worker.
  ~ClipWarmer();
  ClipWarmer(const ClipWarmer&) = delete;
  ClipWarmer& operator=(const ClipWarmer&) = delete;

  // The game's made sounds, those a menu needs first at the front.
  static std::vector<AudioClipPtr> MadeSounds();

private:
  std::vector<AudioClipPtr> clips_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
