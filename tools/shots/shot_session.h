#pragma once
// A game for taking pictures: an engine on a manual clock with every game
// service and a hidden window of the given size, one scene loaded, frames
// stepped at 60 Hz and screenshots written into a folder.

#include <memory>
#include <string>

#include "engine/core/clock.h"

namespace engine {
class Engine;
class RenderService;
}  // namespace engine

class ShotSession {
public:
  // `who` names the picture set in the error printed when there is no window.
  ShotSession(const std::string& who, const std::string& folder, int width, int height, uint64_t seed = 7);
  ~ShotSession();

  // False (said on stderr) when the window or the scene could not be made.
  bool Open(const std::string& scene);

  engine::Engine& engine() { return *engine_; }
  engine::ManualClock& clock() { return clock_; }
  void Frames(int n);
  // Draws the next frame into folder/name and prints the path.
  void Shot(const std::string& name);

private:
  std::string who_, folder_;
  int width_, height_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::RenderService* render_ = nullptr;
};
