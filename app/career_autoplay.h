#pragma once
// `game --headless --autoplay career --mode M --level L`: plays one career
// level from the menu's hand-over with the autopilot, on a simulated clock,
// and prints one JSON line with the outcome last. Exit code 0 only when the
// level was won.

//
// With a bench (`game --bench career`) it plays in a window and, instead,
// prints the bench's figures of the frames after the level has loaded.

#include <string>

#include "app/options.h"

class FrameBench;

// With `json`, the closing line goes there instead of to stdout (the soak).
int RunCareerAutoplay(const GameOptions& options, FrameBench* bench = nullptr, std::string* json = nullptr);
