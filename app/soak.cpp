/*
 * Alternates career levels and endless runs as separate launches on one settings store until
 * enough simulated time has passed. After each launch the store is read again and compared with
 * the snapshot taken before it, so a value that was lost on the way to disk shows up as well as
 * one that was lowered. Memory after the first two launches is the baseline for the final figure.
 * The JSON line and the exit code sum up both checks and the error tally.
 */
#include "app/soak.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/career_autoplay.h"
#include "app/engine_setup.h"
#include "engine/render/window.h"
#include "app/error_tally.h"
#include "common/constant.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "run/endless_autoplay.h"

namespace {

constexpr double kEndlessLegSeconds = 120.0;
constexpr double kLevelLimitSeconds = 600.0;
// Memory counts as flat when the peak at the end is within this of the
// peak after the first career level and endless run (caches filled).
constexpr double kFlatMargin = 1.10;
constexpr double kFlatSlackMB = 32.0;

// Kilobytes of a /proc/self/status field ("VmHWM", "VmRSS").
double ProcMB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    // The colon in the prefix keeps a longer field name from matching. std::stod skips the blanks
    // and stops at the unit, and since the kernel reports kB, 2048 kB comes back as 2.0.
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0.0;
}

// The values progress is made of: none of them may ever go down.
bool IsProgressKey(const std::string& key) {
  return key == "Coins" || key == "best_meters" || key == "pl" || key.rfind(constant::unlockLevel, 0) == 0 ||
         key.rfind(constant::modeName, 0) == 0;
}

std::map<std::string, int> ReadProgress(const std::string& path) {
  std::map<std::string, int> out;
  engine::SettingsStore store(path);
  store.ForEach([&](const std::string& key, const engine::SettingsStore::Value& v) {
    // Values of another type are passed over, even under a progress key.
    if (const int* i = std::get_if<int>(&v); i != nullptr && IsProgressKey(key)) out[key] = *i;
  });
  return out;
}

// The newest open level of a mode, or 0 when the mode is still locked.
int NewestOpenLevel(const std::map<std::string, int>& progress, int mode) {
  // Gaps don't stop the search: with levels 1, 2 and 4 open the answer is 4.
  int newest = 0;
  for (int level = 1; level <= constant::totallevel; ++level) {
    auto it = progress.find(constant::Key(constant::unlockLevel, level, mode));
    if (it != progress.end() && it->second == 1) newest = level;
  }
  return newest;
}

}  // namespace

int RunSoak(const GameOptions& options) {
  // The caller must have set soak; an empty optional must not get here.
  const double total = *options.soak;
  const uint64_t seed = options.seed.value_or(1);
  // Never the player's own progress: a store of the soak's own unless one is named.
  const std::string path = options.settingsPath.empty()
                               ? (std::filesystem::temp_directory_path() /
                                  ("game-soak-" + std::to_string(::getpid()) + ".db")).string()
                               : options.settingsPath;
  ErrorTally tally;
  double played = 0.0;
  int legs = 0, levels = 0, levelsWon = 0, runs = 0, wentBack = 0;
  double peakStart = 0.0, rssStart = 0.0;
  std::string firstSetBack;
  std::map<std::string, int> progress = ReadProgress(path);
  int modeTurn = 0;

  // Each pass adds at least one second to played, so the loop ends even if a launch reports no
  // time.
  while (played < total) {
    const bool career = legs % 2 == 0;
    if (career) {
      // The modes in turn, each at its newest open level, as a player would.
      int mode = 0, level = 0;
      // modeTurn outlives the leg, and a locked mode uses up its turn. With only mode 1 open and
      // modeTurn at 1, this tries modes 2, 3 and 1, leaving modeTurn at 4.
      for (int tries = 0; tries < 3 && level == 0; ++tries) {
        mode = 1 + (modeTurn++ % 3);
        level = NewestOpenLevel(progress, mode);
      }
      // A fresh store has no open level yet, so play begins at the first one.
      if (level == 0) {
        mode = 1;
        level = 1;
      }
      GameOptions c;
      c.headless = true;
      c.autoplay = "career";
      c.mode = mode;
      c.level = level;
      // Each launch gets its own seed, yet the whole soak can be repeated: seed 1 gives 1, 2, 3
      // and so on.
      c.seed = seed + static_cast<uint64_t>(legs);
      c.seconds = std::min(kLevelLimitSeconds, std::max(1.0, total - played));
      c.settingsPath = path;
      std::string json;
      const int status = RunCareerAutoplay(c, nullptr, &json);
      // With exceptions off, bad JSON becomes a discarded value, which is not an object and counts
      // as one second below.
      const nlohmann::json r = nlohmann::json::parse(json, nullptr, false);
      ++levels;
      if (status == 0) ++levelsWon;
      played += r.is_object() ? r.value("seconds", 0.0) + 1.0 : 1.0;
    } else {
      engine::ManualClock clock;
      engine::EngineConfig config;
      config.clock = &clock;
      config.headless = true;
      config.seeded = true;
      config.seed = seed + static_cast<uint64_t>(legs);
      config.settingsPath = path;
      // The engine lives only in this block, so it is gone before the store is read again below.
      engine::Engine engine(config);
      RegisterGameComponents();
      InstallServices(engine, ServiceSetup{});
      EndlessAutoplayOptions e;
      e.seconds = std::min(kEndlessLegSeconds, std::max(1.0, total - played));
      const EndlessAutoplaySummary s = PlayEndless(engine, clock, e);
      runs += s.runs;
      played += std::max(1.0, s.gameSeconds);
      engine.NotifyAppQuit();
    }
    ++legs;

    // Progress after the launch: nothing may have gone back.
    const std::map<std::string, int> now = ReadProgress(path);
    // Goes through the old snapshot, so a key that has vanished counts as a fall to 0, while a new
    // key has nothing to be compared with.
    for (const auto& [key, before] : progress) {
      auto it = now.find(key);
      const int after = it == now.end() ? 0 : it->second;
      if (after < before) {
        ++wentBack;
        if (firstSetBack.empty()) firstSetBack = key + " " + std::to_string(before) + " -> " + std::to_string(after);
        engine::Log::Error("soak: " + key + " went back from " + std::to_string(before) + " to " +
                           std::to_string(after));
      }
    }
    // The lower value becomes the new baseline, so one loss is counted once and not again after
    // each later launch.
    progress = now;
    // By now one launch of each kind has run.
    if (legs == 2) {
      peakStart = ProcMB("VmHWM");
      rssStart = ProcMB("VmRSS");
    }
  }
  const double peakEnd = ProcMB("VmHWM");
  const double rssEnd = ProcMB("VmRSS");
  // Too short a soak has no baseline, so the end figures stand in and the memory check passes.
  if (legs < 2) {
    peakStart = peakEnd;
    rssStart = rssEnd;
  }
  // A start peak of 200 MB allows up to 252 MB.
  const bool flat = peakEnd <= peakStart * kFlatMargin + kFlatSlackMB;
  if (!flat) engine::Log::Error("soak: peak memory grew from " + std::to_string(peakStart) + " MB to " + std::to_string(peakEnd) + " MB");
  if (options.settingsPath.empty()) {
    std::error_code ec;
    // The error code keeps a file that was never made from throwing.
    for (const char* suffix : {"", "-journal", ".lock"}) std::filesystem::remove(path + suffix, ec);
  }
  std::printf("{\"soak\":%.0f,\"seed\":%llu,\"seconds\":%.1f,\"launches\":%d,\"levels\":%d,\"levelsWon\":%d,\"runs\":%d,"
              "\"peakMemoryStartMB\":%.1f,\"peakMemoryEndMB\":%.1f,\"rssStartMB\":%.1f,\"rssEndMB\":%.1f,"
              "\"memoryFlat\":%s,\"progressWentBack\":%d,\"errors\":%d}\n",
              total, static_cast<unsigned long long>(seed), played, legs, levels, levelsWon, runs, peakStart, peakEnd,
              rssStart, rssEnd, flat ? "true" : "false", wentBack, tally.errors());
  std::fflush(stdout);
  return tally.errors() == 0 && wentBack == 0 && flat ? 0 : 1;
}
