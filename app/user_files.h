#pragma once
// Where the game keeps the player's files (settings, log) and how a normal
// game sets up its log: every line to the log file, the terminal only for
// errors unless --verbose.

#include <string>

#include "app/options.h"

// $XDG_DATA_HOME/road-rescue/settings.db, else under ~/.local/share.
std::string DefaultSettingsPath();

// --log, else game.log in the folder of the settings file.
std::string LogFilePath(const GameOptions& options);

// Opens the log file and prints its path once on stderr. Without
// --verbose only errors reach the terminal; when the file cannot be
// opened the terminal keeps warnings too, so nothing is lost silently.
void SetUpGameLog(const GameOptions& options);
