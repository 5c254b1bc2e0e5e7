#pragma once
// `game --headless --autoplay career --mode M --level L`: plays one career
// level from the menu's hand-over with the autopilot, on a simulated clock,
// and prints one JSON line with the outcome last. Exit code 0 only when the
// level was won.

#include "app/options.h"

int RunCareerAutoplay(const GameOptions& options);
