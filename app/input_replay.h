#pragma once
// --record FILE and --replay FILE: the launch's header (what was played,
// the seed, the build, the settings it started from) and the dispatcher that
// feeds recorded events back through the doors they came in by.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

// This build's identity, as recordings carry it.
const char* GameBuildId();

// Starts recording a launch with these options; the settings it starts from
// are read from `settingsPath` (empty: none).
void StartInputRecording(const GameOptions& options, const std::string& settingsPath);
// Writes the recording; false (logged) when it cannot.
bool FinishInputRecording(const std::string& path);

// Reads a recording and gives the options of the launch it recorded, ready
// to be played headless; nothing (with `error`) when it cannot be read.
std::optional<GameOptions> LoadInputReplay(const std::string& path, std::string& error);
// Plays the loaded recording into the engine that runs each frame.
void StartInputReplay();
// The recorded launch's settings, put in a fresh store (replays only).
void FillReplaySettings(engine::SettingsStore& store);
