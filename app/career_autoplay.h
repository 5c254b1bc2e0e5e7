#pragma once
// `game --headless --autoplay career --mode M --level L`: plays one career
// level from the menu's hand-over with the autopilot, on a simulated clock,
// and prints one JSON line with the outcome last. Exit code 0 only when the
// level was won.

//
// With a bench (`game --bench career`) it plays in a window and, instead,
// prints the bench's figures of the frames after the level has loaded.

#include "app/options.h"

class FrameBench;

int RunCareerAutoplay(const GameOptions& options, FrameBench* bench = nullptr);
