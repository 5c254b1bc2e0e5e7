#pragma once
// `game --headless --soak SECONDS --seed N`: plays career levels and endless
// runs in turn on one settings store, launch after launch, for that much
// simulated time, and checks as it goes that memory stays flat, progress
// never goes back and nothing is logged as an error. One JSON line at the
// end; exit 0 only when all three held.

#include "app/options.h"

int RunSoak(const GameOptions& options);
