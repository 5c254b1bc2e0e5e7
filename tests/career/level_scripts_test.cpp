// The written level scripts read cleanly and name only places the city has;
// a broken or missing script is refused with a line naming it.

#include <gtest/gtest.h>

#include <filesystem>

#include "career/city/city_layout.h"
#include "career/level_script.h"
#include "engine/base/log.h"

namespace {

// Checks the level scripts shipped in the game data and the levels made up in code against the
// same city layout. Both kinds must start at a known place, name known places in their steps and
// end in a finish. Broken and absent scripts are tried in a separate folder, since the first test
// requires every file in the real one to load.
const std::string kData = GAME_DATA_DIR;

std::shared_ptr<const CityLayout> City() {
  std::string error;
  // EXPECT is used because ASSERT cannot return from a function with a result; callers assert on
  // the pointer before using it.
  auto city = CityLayout::Shared(kData + "/city/city.json", error);
  EXPECT_TRUE(city) << error;
  return city;
}

bool Known(const CityLayout& city, const std::string& place) {
  // A place may be a landmark or a road node, and either is enough.
  return city.Landmark(place) != nullptr || city.Node(place) != nullptr;
}

TEST(LevelScriptsTest, WrittenScriptsLoadAndNameKnownPlaces) {
  auto city = City();
  ASSERT_TRUE(city);
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kData + "/levels")) {
    const std::string name = entry.path().filename().string();
    int mode = 0, level = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "m%d_l%d.json", &mode, &level), 2) << name;
    engine::LogCapture cap;
    std::optional<LevelScript> s = LevelScript::Load(kData, mode, level);
    ASSERT_TRUE(s.has_value()) << name;
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0) << name;
    EXPECT_EQ(s->mode, mode) << name;
    EXPECT_EQ(s->level, level) << name;
    EXPECT_TRUE(Known(*city, s->start.at)) << name << ": " << s->start.at;
    ASSERT_FALSE(s->steps.empty()) << name;
    // The last step ends the level: a finish, a winning bay or cut-scene, or
    // the last fire's full bar.
    const LevelStep& last = s->steps.back();
    EXPECT_TRUE(last.kind == "finish" || last.kind == "fire" || ((last.kind == "parking" || last.kind == "cutscene") && last.win))
        << name << " ends with a " << last.kind;
    for (const LevelStep& step : s->steps) EXPECT_TRUE(Known(*city, step.at)) << name << ": " << step.at;
    ++scripts;
  }
  EXPECT_EQ(scripts, 60);
}

TEST(LevelScriptsTest, BrokenScriptIsRefusedWithFileAndField) {
  const std::string dir = std::string(TEST_BINARY_DIR) + "/broken_levels";
  std::filesystem::create_directories(dir + "/levels");
  {
    FILE* f = std::fopen((dir + "/levels/m1_l07.json").c_str(), "w");
    std::fputs(R"({"format":"level","version":1,"mode":1,"level":7,"steps":[{"kind":"finish","height":"high"}]})", f);
    std::fclose(f);
  }
  engine::LogCapture cap;
  EXPECT_FALSE(LevelScript::Load(dir, 1, 7).has_value());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "m1_l07.json: field 'steps[0].height'"));
  // No file: no level, and the line says which file was missing.
  cap.Clear();
  EXPECT_FALSE(LevelScript::Load(dir, 1, 8).has_value());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "m1_l08.json: cannot open the file"));

  // Syntax errors, garbage, zero bytes, no steps, numbers out of range: each
  // used to let another level be played in its place, or none at all.
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TEST_SOURCE_DIR) + "/corpus/level")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::filesystem::copy_file(entry.path(), dir + "/levels/m1_l07.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine::LogCapture broken;
    EXPECT_FALSE(LevelScript::Load(dir, 1, 7).has_value());
    EXPECT_TRUE(broken.Contains(engine::LogLevel::Error, dir + "/levels/m1_l07.json"));
    ++inputs;
  }
  EXPECT_GE(inputs, 6);
}

}  // namespace
