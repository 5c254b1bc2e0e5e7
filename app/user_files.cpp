/*
 * Works out where the settings and the log live and opens the log at start-up. The log follows the
 * settings file unless it has a path of its own, so both fall back on the same environment
 * variables.
 */
#include "app/user_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

std::string DefaultSettingsPath() {
  // A variable that is set but empty counts as not set.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/road-rescue/settings.db";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/road-rescue/settings.db";
  }
  // With neither variable, the file goes in the working directory.
  return "road-rescue-settings.db";
}

std::string LogFilePath(const GameOptions& options) {
  if (!options.logPath.empty()) return options.logPath;
  const std::filesystem::path settings(options.settingsPath.empty() ? DefaultSettingsPath() : options.settingsPath);
  // A bare settings file name has an empty parent, which gives plain game.log.
  return (settings.parent_path() / "game.log").string();
}

void SetUpGameLog(const GameOptions& options) {
  const std::string path = LogFilePath(options);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A failure here is not reported by itself; opening the file below decides.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (!engine::Log::OpenFile(path)) {
    engine::Log::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    std::fprintf(stderr, "game: cannot write the log file %s; warnings and errors go here\n", path.c_str());
    return;
  }
  engine::Log::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
  std::fprintf(stderr, "game: log in %s%s\n", path.c_str(), options.verbose ? "" : " (errors also here; --verbose for all)");
}
