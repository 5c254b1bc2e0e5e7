#pragma once
// `game --bench WHAT`: frame-rate and start-up figures of the real game in a
// window, one JSON line each.
//
//   game --bench career --mode M --level L   the career autopilot plays a level
//   game --bench endless [--seed N]          the endless autopilot races
//   game --bench start                       launch to the first menu frame
//
// The two play benches step a simulated clock (the same frames every run)
// and time the wall clock of each frame with the GPU waited for; --frames N
// sets how many frames are measured after the loading (default 900). The
// start bench runs the game as a player launches it (real clock, the sound
// device) and prints the seconds from process start to the first drawn frame
// of the main menu.

#include "app/options.h"

int RunBench(const GameOptions& options);
