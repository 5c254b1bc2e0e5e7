// The broken data files that once crashed, hung or wiped progress, played
// through the game itself: each run ends with a clear error naming the file
// (or a safe fallback) and a non-zero exit, within its time, and none of the
// player's progress in the store is lost.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/base/log.h"
#include "engine/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

// One broken file and the run that meets it. The last field has a default, so a case that spends
// no coins leaves it out.
struct Hostile {
  const char* name;
  const char* file;   // under data/
  // Turns the shipped file into the broken one.
  std::function<std::string(const std::string& shipped)> breakIt;
  std::vector<std::string> command;
  const char* said;   // part of an error line
  // The endless autopilot buys a booster with the run's wallet before it
  // plays: that wallet may go down by its own spending.
  bool spendsEndlessCoins = false;
};

// Changes the first match only. Text that isn't found fails the test, so a shipped file that has
// since changed can't quietly leave a case with nothing broken.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::string Corpus(const std::string& name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/corpus/level/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// These two must stand above the case table: globals in one file are initialised in order, and the
// table copies them.
const std::vector<std::string> kCareer = {"--headless", "--autoplay", "career", "--mode", "1", "--level", "1"};
const std::vector<std::string> kEndless = {"--headless", "--autoplay", "endless", "--seconds", "15"};

// Each edit aims at one check. For example, -2147483649 is one below the smallest 32-bit integer
// and would wrap to 2147483647 if it were narrowed unchecked, so the error has to show the number
// as written; 1e400 lies beyond the largest double, about 1.8e308.
const Hostile kCases[] = {
    {"RunControllerDisabled", "scenes/endless_main.json",
     [](const std::string& s) { return Replace(s, R"({"type": "GamePlay", )", R"({"type": "GamePlay", "enabled": false, )"); },
     kEndless, "the progress was never loaded"},
    {"CityKindNotText", "city/city.json",
     [](const std::string& s) { return Replace(s, R"("kind": "parking")", R"("kind": 3)"); }, kCareer,
     "\"kind\" must be text"},
    {"NumberBeyondDouble", "scenes/level.json",
     [](const std::string& s) { return Replace(s, R"("version": 1)", R"("version": 1, "x": 1e400)"); }, kCareer,
     "a number is out of range"},
    {"PoolQuantityHuge", "templates/endless_pools.json",
     [](const std::string& s) { return Replace(s, R"("quantity": 16)", R"("quantity": 1000000)"); }, kEndless,
     "is 1000000, outside 0 to 2000", true},
    {"PoolQuantityWraps", "templates/endless_pools.json",
     [](const std::string& s) { return Replace(s, R"("quantity": 16)", R"("quantity": -2147483649)"); }, kEndless,
     "found -2147483649", true},
    {"DemoGapZero", "scenes/foundation_demo.json",
     [](const std::string& s) { return Replace(s, R"("minGap": 0.3, "maxGap": 1.2)", R"("minGap": 0, "maxGap": -1)"); },
     {"--headless", "--scene", "FoundationDemo"}, "is 0, outside 0.05 to 600"},
    {"LevelSyntaxError", "levels/m1_l01.json", [](const std::string&) { return Corpus("syntax_error.json"); }, kCareer,
     "m1_l01.json"},
    {"LevelGarbage", "levels/m1_l01.json", [](const std::string&) { return Corpus("garbage.json"); }, kCareer,
     "m1_l01.json"},
    {"LevelZeroBytes", "levels/m1_l01.json", [](const std::string&) { return std::string(); }, kCareer,
     "m1_l01.json"},
    {"LevelNoSteps", "levels/m1_l01.json", [](const std::string&) { return Corpus("no_steps.json"); }, kCareer,
     "a level needs at least one step"},
};

// Known progress of both sides of the game.
const std::map<std::string, int> kCanary = {
    {"Coins", 4321}, {"coins", 7654}, {"best_meters", 9876}, {"pl", 5}, {"pep", 1234}, {"unlocklevel21", 1},
};

class HostileDataTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileDataTest, EndsWithAClearErrorAndLosesNothing) {
  const Hostile& c = GetParam();
  // The process id and the case name keep cases that run at the same time out of each other's
  // folders.
  const fs::path dir = fs::temp_directory_path() / ("hostile_" + std::to_string(::getpid()) + "_" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The game gets a full copy of the data, so breaking a file never touches the shipped one.
  fs::copy(GAME_DATA_DIR, dir / "data", fs::copy_options::recursive);
  {
    std::ifstream in(dir / "data" / c.file, std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(in)), {});
    // Opening with trunc empties the file, so its contents must already be in `shipped`. The
    // block's end closes the stream and writes everything out before the game reads it.
    std::ofstream out(dir / "data" / c.file, std::ios::binary | std::ios::trunc);
    out << c.breakIt(shipped);
  }
  const std::string store = (dir / "settings.db").string();
  {
    // Scoped so that this store is closed before the game opens the same file.
    engine::SettingsStore s(store);
    for (const auto& [key, value] : kCanary) s.SetInt(key, value);
  }

  std::vector<std::string> args = c.command;
  // Points the run at the broken copy and at the store filled above, in place of the defaults.
  for (const std::string& a : {std::string("--data"), (dir / "data").string(), std::string("--settings"), store}) {
    args.push_back(a);
  }
  std::string error;
  std::optional<GameOptions> options = ParseOptions(args, error);
  ASSERT_TRUE(options) << error;
  // Has to exist before the run starts, to catch the errors logged during it.
  engine::LogCapture log;
  const int status = RunGame(*options);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.said)) << c.said;

  // Opened anew after the run, so the values checked are those that reached the file.
  engine::SettingsStore after(store);
  for (const auto& [key, value] : kCanary) {
    // Skips only the endless wallet; "Coins" with a capital is another key and is still checked.
    if (key == "coins" && c.spendsEndlessCoins) continue;
    // Progress may grow during a run but not shrink. A lost key reads as -1, below every value
    // stored, so it fails too.
    EXPECT_GE(after.GetInt(key, -1), value) << key;
  }
  // With an error code, a failed clean-up doesn't throw and so can't fail the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, HostileDataTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
