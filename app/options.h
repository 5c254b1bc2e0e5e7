#pragma once
// The game's command line.
//
//   game [--headless] [--frames N] [--seed N] [--scene NAME]
//        [--screenshot FILE] [--width W] [--height H]
//        [--data DIR] [--settings FILE] [--log FILE] [--verbose]
//        [--autoplay WHAT [--mode M] [--level L] [--world W] [--seconds S] [--into-fail-zone]]
//        [--bench career|endless|start] [--quality auto|low|medium|high]
//
// --autoplay plays the game through its action layer (the career levels, a
// newcomer who only follows the screen, or an endless run) and ends with a
// one-line JSON summary. --into-fail-zone sends the career autopilot into
// the level's first fail zone. --bench measures the frame rate or the
// start-up (app/bench_mode.h). --quality fixes the resolution the 3D scene
// is drawn with (engine/render/scene_resolution.h) instead of the player's
// setting (the game and the benches) or the full one (the autopilots, so
// their screenshots are the same every run).
//
// Log lines go to a file (--log, else game.log beside the settings file);
// the terminal shows errors only, or every line with --verbose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  std::optional<uint64_t> seed;
  std::string scene;  // start here instead of build index 0
  std::string screenshot;
  int width = 1280;
  int height = 720;
  std::string dataDir;
  std::string settingsPath;
  std::string logPath;
  bool verbose = false;
  std::string autoplay;  // what the autopilot plays; empty: nobody
  std::optional<int> mode;
  std::optional<int> level;
  std::optional<double> seconds;
  bool intoFailZone = false;
  std::string bench;  // what to measure; empty: nothing
  std::optional<int> quality;  // an engine::GraphicsQuality value
  // The endless world the endless autopilot drives (0 by default).
  std::optional<int> world;
  std::optional<double> soak;  // --soak SECONDS
  std::string record;           // --record FILE
  std::string replay;           // --replay FILE
  bool help = false;
};

// Returns nothing and fills `error` on a bad command line.
std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The mission level an autopilot plays: --mode (1, 2, 3 or 5) and --level
// (1 to the level count), 1 and 1 when not given. False, with the line
// "game: --autoplay <what> needs ..." on stderr, when either is out of range.
bool MissionLevelChoice(const GameOptions& options, const char* what, int& mode, int& level);
std::string UsageText();
