#pragma once
// Builds the engine with its services, registers every component type, loads
// the first scene and runs the frame loop until the player quits or the
// requested number of frames has run.

#include "app/options.h"

// Returns the process exit code.
int RunGame(const GameOptions& options);
