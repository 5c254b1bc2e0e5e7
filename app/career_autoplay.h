#pragma once
// `game --headless --autoplay career --mode M --level L`: plays one career
// level from the menu's hand-over with the autopilot, on a simulated clock,
// and prints one JSON line with the outcome last. Exit code 0 only when the
// level was won.

//
// With a bench (`game --bench career`) it plays in a window and, instead,
// prints the bench's figures of the frames after the level has loaded.

#include <functional>
#include <string>

#include "app/options.h"

class FrameBench;
namespace engine {
class Engine;
}

// Loads the main menu, lets it seed the career keys over a few `frame`s and
// presses its button for `level` of `mode` (the scene loads in the frames
// after). False when the menu does not load.
bool EnterLevelFromMenu(engine::Engine& engine, int mode, int level, const std::function<void()>& frame);

// With `json`, the closing line goes there instead of to stdout (the soak).
int RunCareerAutoplay(const GameOptions& options, FrameBench* bench = nullptr, std::string* json = nullptr);
