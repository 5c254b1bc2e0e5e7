#pragma once
// `game --headless --autoplay newcomer --mode M --level L [--seconds S]`:
// a first-time player (NewcomerAutopilot) plays one career level from the
// menu's hand-over, on a simulated clock, for S seconds of the level (60 by
// default) or until it ends. The JSON line it prints last says when the
// first checkpoint was reached ("firstCheckpointSeconds", game seconds from
// the level's start, null when it was not), how many steps of the route
// were reached and how the attempt stood. Exit code 0 only when the first
// checkpoint was reached within a minute.

#include "app/options.h"

int RunNewcomerAutoplay(const GameOptions& options);
