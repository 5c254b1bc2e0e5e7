// The level check: the shipped set passes it, and each kind of slip a level
// writer can make is caught and named, on a small script or on a copy of
// the shipped set with one file changed.

#include "career/level_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "career/city/city_layout.h"
#include "engine/base/log.h"

namespace {

namespace fs = std::filesystem;
// Runs the level checker on the shipped data, on single scripts written to the build folder and on
// altered copies of the shipped levels, then searches the problem lines it returns. CheckScript
// judges one loaded script against the city, while CheckSet goes through a whole data folder and
// also returns the scripts by mode. The city is read from the shipped data in each case, even when
// the levels come from a copy. Changes are made in the build folder, so the shipped levels stay as
// they are.
const std::string kData = GAME_DATA_DIR;

// Gives null after a recorded failure if the city cannot be loaded. A fatal gtest assertion works
// only in functions returning void, so tests that keep the pointer assert it themselves.
std::shared_ptr<const CityLayout> City() {
  std::string error;
  auto city = CityLayout::Shared(kData + "/city/city.json", error);
  EXPECT_TRUE(city) << error;
  return city;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Looks for a part of a line, so a test fixes the telling words of a problem and not its whole
// text.
bool Mentions(const std::vector<std::string>& problems, const std::string& needle) {
  for (const std::string& p : problems) {
    if (p.find(needle) != std::string::npos) return true;
  }
  return false;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the checker opens it. An existing file is replaced.
  std::ofstream(path) << text;
}

// A folder with its own copy of the shipped levels, to break one file of.
class LevelSetCopy : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder carries the name of the running test, so no two tests of this fixture change the
    // same copy.
    dir_ = fs::path(TEST_BINARY_DIR) / ("level_set_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run left behind: the plain copy below throws on files that already
    // exist, and a stray file would be reported as a problem.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(kData + "/levels", dir_ / "levels");
  }
  // Only the levels are copied, so the city is passed in from the shipped data.
  LevelCheckReport Check() { return level_check::CheckSet(dir_.string(), *City()); }
  fs::path dir_;
};

TEST(LevelCheckTest, ShippedSetHasEveryLevelAndNoProblem) {
  auto city = City();
  ASSERT_TRUE(city);
  const LevelCheckReport report = level_check::CheckSet(kData, *city);
  EXPECT_TRUE(report.ok()) << Joined(report.problems);
  for (int mode : level_check::kModes) {
    ASSERT_EQ(report.scripts.at(mode).size(), 20u) << "mode " << mode;
    // Later levels are longer: the last level's route needs more time than the first's.
    const auto& levels = report.scripts.at(mode);
    // Compares the last script with the first, so the list has to be in level order. If level 1
    // needs 100 s, level 20 must need more than 150 s.
    EXPECT_GT(level_check::RouteSeconds(levels.back(), *city), 1.5f * level_check::RouteSeconds(levels.front(), *city))
        << "mode " << mode;
  }
}

// One script on its own: each slip, and the words the check uses for it.
TEST(LevelCheckTest, EachSlipInAScriptIsNamed) {
  auto city = City();
  ASSERT_TRUE(city);
  // The sound opening shared by most cases. It has two objective texts, and messages count from 0,
  // so message 1 is the last valid one and message 2 is already past the end.
  const std::string good = R"("start": {"role": "CarControls", "at": "depot", "pose": "yard"},
      "objectives": ["Go", "Park"])";
  struct Case {
    const char* what;
    std::string body;
    // A part of the expected problem line, or null for a script that must pass without any.
    const char* problem;
  };
  const Case cases[] = {
      {"a sound level", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "parking_w", "pose": "parking", "message": 1}])", nullptr},
      {"unknown place", good + R"(, "steps": [{"kind": "checkpoint", "at": "n999"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "place the city does not have: 'n999'"},
      {"pose a node lacks", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8", "pose": "parking"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "asks for the pose 'parking'"},
      {"landing without a pad", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "landing"}])", "pose 'landing'"},
      {"unknown kind", good + R"(, "steps": [{"kind": "teleport", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "of a kind the level builder does not know"},
      {"ring for a truck", good + R"(, "steps": [{"kind": "ring", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "cannot be reached by truck"},
      {"step after the win", good + R"(, "steps": [{"kind": "finish", "at": "market", "pose": "parking"}, {"kind": "checkpoint", "at": "n8"}])", "comes after the step that wins"},
      {"no win", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "checkpoint", "at": "n15"}])", "no step wins"},
      {"message past the texts", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8", "message": 2}, {"kind": "finish", "at": "market", "pose": "parking"}])", "shows objective 2, but there are only 2"},
      {"one kind", good + R"(, "steps": [{"kind": "finish", "at": "market", "pose": "parking"}])", "only one task kind"},
      {"too little time", R"("time": 20, )" + good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "school", "pose": "parking"}])", "its time (20 s) is shorter"},
      {"turning back", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "checkpoint", "at": "n15"}, {"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "back the way the truck came"},
      {"fail zone beside the way", good + R"(, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "parking_w", "pose": "parking"}, {"kind": "fail", "at": "n36"}])", nullptr},
      {"fail zone across the way", good + R"(, "steps": [{"kind": "fail", "at": "n8"}, {"kind": "checkpoint", "at": "n15"}, {"kind": "finish", "at": "parking_w", "pose": "parking"}])", "lies on the road the truck takes"},
      {"walk too far", good + R"(, "steps": [{"kind": "switch", "at": "depot", "pose": "stop", "to": "Thirdperson"}, {"kind": "finish", "at": "school", "pose": "door"}])", "too far to walk"},
      {"no objectives", R"("start": {"role": "CarControls", "at": "depot"}, "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "no objective text"},
      {"helicopter fire without DROP", R"("start": {"role": "helicontrols", "at": "helipad", "pose": "landing"}, "objectives": ["Fly"], "steps": [{"kind": "fire", "at": "hospital", "pose": "stop"}, {"kind": "parking", "at": "helipad", "pose": "landing", "win": true}])", "no switch before it shows DROP"},
      {"wrong start role", R"("start": {"role": "helicontrols", "at": "helipad", "pose": "landing"}, "objectives": ["Fly"], "steps": [{"kind": "checkpoint", "at": "n8"}, {"kind": "finish", "at": "market", "pose": "parking"}])", "not how this mode starts"},
  };
  const fs::path dir = fs::path(TEST_BINARY_DIR) / "level_check_cases";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file. Its name has to match mode 1, level 1, which is what
    // Load is asked for below.
    Write(dir / "levels/m1_l01.json",
          std::string(R"({"format": "level", "version": 1, "mode": 1, "level": 1, "name": "Case", )") + c.body + "}");
    const std::optional<LevelScript> s = LevelScript::Load(dir.string(), 1, 1);
    // The slips are in the content, not in the format, so each script must still load. Otherwise
    // the loader and not the check would be turning it down.
    ASSERT_TRUE(s.has_value());
    const std::vector<std::string> problems = level_check::CheckScript(*s, *City());
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
      EXPECT_TRUE(Mentions(problems, c.problem)) << "wanted '" << c.problem << "' in:\n" << Joined(problems);
      // A problem also has to name the file it comes from, so that a writer can find it among
      // sixty.
      EXPECT_TRUE(Mentions(problems, "m1_l01.json: ")) << Joined(problems);
    }
  }
}

TEST_F(LevelSetCopy, AMissingNumberIsAnErrorNotAMadeUpLevel) {
  fs::remove(dir_ / "levels/m2_l07.json");
  const LevelCheckReport report = Check();
  EXPECT_TRUE(Mentions(report.problems, "m2_l07.json: LevelScript: ")) << Joined(report.problems);
  EXPECT_TRUE(Mentions(report.problems, "cannot open the file")) << Joined(report.problems);
  // The gap is reported once, with no further problems following from the missing level.
  EXPECT_EQ(report.problems.size(), 1u) << Joined(report.problems);
}

TEST_F(LevelSetCopy, UnreadableStrayAndMislabelledFilesAreNamed) {
  // Breaks off inside the list of steps, so the file has the right name and label but cannot be
  // parsed.
  Write(dir_ / "levels/m3_l04.json", R"({"format": "level", "version": 1, "mode": 3, "level": 4, "steps": [)");
  // The next two names fit the pattern but lie outside the set: there is no mode 5, and levels end
  // at 20.
  Write(dir_ / "levels/m5_l01.json", "{}");
  Write(dir_ / "levels/m1_l21.json", "{}");
  // Level 2 now also lies under the name of level 3. The label inside still says level 2, and
  // route and texts appear twice, so one copy brings three different problems.
  fs::copy_file(dir_ / "levels/m1_l02.json", dir_ / "levels/m1_l03.json", fs::copy_options::overwrite_existing);
  const LevelCheckReport report = Check();
  const std::string all = Joined(report.problems);
  EXPECT_TRUE(Mentions(report.problems, "m3_l04.json: LevelScript: ")) << all;
  EXPECT_TRUE(Mentions(report.problems, "m5_l01.json: not a level of the set")) << all;
  EXPECT_TRUE(Mentions(report.problems, "m1_l21.json: not a level of the set")) << all;
  EXPECT_TRUE(Mentions(report.problems, "m1_l03.json: says it is mode 1 level 2")) << all;
  // A copied file is the same level twice.
  EXPECT_TRUE(Mentions(report.problems, "m1_l03.json: the same route as m1_l02.json")) << all;
  EXPECT_TRUE(Mentions(report.problems, "m1_l03.json: the same objective texts as m1_l02.json")) << all;
}

TEST_F(LevelSetCopy, AModeWithoutOneOfItsKindsIsNamed) {
  // Rescue without any switch: every level walks straight from the truck.
  for (int level = 1; level <= 20; ++level) {
    const fs::path path = dir_ / LevelScript::FileName(2, level);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain text search, which relies on the shipped files writing a step on a line of its own
    // with its kind first.
    const size_t at = text.find("{\"kind\": \"switch\"");
    if (at == std::string::npos) continue;  // (a fire level climbs the ladder instead)
    const size_t end = text.find('\n', at);
    // Removes the step up to and including its line break. The comma at the end of the line goes
    // with it, so the list stays valid JSON as long as another step follows.
    text.erase(at, end - at + 1);
    std::ofstream(path) << text;
  }
  const LevelCheckReport report = Check();
  // Each changed level can still be read on its own. What is missing shows only when the levels of
  // the mode are looked at together.
  EXPECT_TRUE(Mentions(report.problems, "mode 2: no level has a switch step")) << Joined(report.problems);
}

}  // namespace
