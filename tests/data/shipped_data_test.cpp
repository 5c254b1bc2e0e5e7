// Every file the game ships under data/ loads without a single warning or
// error line: each scene of the build list (loaded and run for a moment),
// each template (instantiated), each resource (read into its record), the
// input bindings and the city. A broken shipped file fails here with the
// log lines that name its file, object and field.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "career/city/city_config.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/resources.h"
#include "engine/core/template_ref.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_actions.h"
#include "engine/render/window.h"
#include "engine/ui/ui_fonts.h"
#include "framework/game_setup.h"
#include "common/constant.h"
#include "progress/mission_setup.h"

namespace fs = std::filesystem;

namespace {

std::string DataDir() { return GAME_DATA_DIR; }

// The files of one data folder (relative to data/), sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path dir = fs::path(DataDir()) / folder;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), DataDir()).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Stem(const std::string& relative) { return fs::path(relative).stem().string(); }

// The warning and error lines of a capture, one per line, for a failure message.
std::string Complaints(const engine::LogCapture& log) {
  std::string out;
  for (const auto& line : log.lines()) {
    if (line.level == engine::LogLevel::Info) continue;
    out += line.level == engine::LogLevel::Error ? "  error: " : "  warning: ";
    out += line.text;
    out += '\n';
  }
  return out;
}

int CountComplaints(const engine::LogCapture& log) {
  return log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
}

// An engine with every service (headless) and every component type of the
// game, on a manual clock and an in-memory store.
class ShippedData : public ::testing::Test {
protected:
  void TearDown() override {
    if (engine_) engine_->NotifyAppQuit();
    engine_.reset();
    engine::InputActions::ReleaseAllHolds();
    engine::ClearResourceCache();
    GameSetup::SetInstance(nullptr);
    constant::ResetPlayThrough();
  }
  engine::Engine& MakeEngine() {
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    config.seed = 3;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    InstallServices(*engine_, ServiceSetup{});
    engine_->settings();  // the in-memory store says so here, before the capture
    return *engine_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_.Advance(1.0 / 60.0);
      engine_->Tick();
    }
  }

  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};

// Resource types and how the game reads each; a resource of a type not in
// this table fails the test (add its reader here).
const std::map<std::string, std::function<bool(const std::string&)>>& ResourceReaders() {
  static const std::map<std::string, std::function<bool(const std::string&)>> readers = {
      {"GameSetup",
       [](const std::string& name) {
         GameSetup setup;
         return engine::ReadResource(name, "GameSetup", setup);
       }},
      {"MissionsSetup",
       [](const std::string& name) {
         MissionSetup::Data missions;
         return engine::ReadResource(name, "MissionsSetup", missions) && !missions.missions.empty();
       }},
  };
  return readers;
}

TEST_F(ShippedData, EveryScene) {
  engine::Engine& e = MakeEngine();
  const int count = static_cast<int>(e.scenes().buildList().size());
  ASSERT_GT(count, 0) << "the build list has no scenes";
  for (int i = 0; i < count; ++i) {
    TearDown();
    engine::Engine& fresh = MakeEngine();
    const std::string name = fresh.scenes().buildList()[static_cast<size_t>(i)].name;
    SCOPED_TRACE("scene " + std::to_string(i) + " '" + name + "'");
    engine::LogCapture log;
    ASSERT_TRUE(fresh.scenes().LoadNow(i)) << Complaints(log);
    // A second of play runs every creation and first-frame hook, which is
    // where a reference to a missing object or template is found.
    Frames(60);
    EXPECT_EQ(CountComplaints(log), 0) << Complaints(log);
  }
}

TEST_F(ShippedData, EveryTemplate) {
  engine::Engine& e = MakeEngine();
  const std::vector<std::string> files = FilesIn("templates");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    engine::LogCapture log;
    EXPECT_NE(e.LoadTemplate(Stem(file)), nullptr) << Complaints(log);
    engine::GameObject* made = e.Instantiate(engine::TemplateRef(Stem(file)));
    EXPECT_NE(made, nullptr) << Complaints(log);
    Frames(2);
    if (made != nullptr) e.Destroy(made);
    Frames(1);
    EXPECT_EQ(CountComplaints(log), 0) << Complaints(log);
  }
}

TEST_F(ShippedData, EveryResource) {
  MakeEngine();
  const std::vector<std::string> files = FilesIn("resources");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    engine::LogCapture log;
    std::shared_ptr<const engine::ResourceData> res = engine::LoadResource(Stem(file));
    ASSERT_NE(res, nullptr) << Complaints(log);
    auto reader = ResourceReaders().find(res->type);
    ASSERT_NE(reader, ResourceReaders().end()) << "no reader for resource type '" << res->type << "'";
    EXPECT_TRUE(reader->second(Stem(file)));
    EXPECT_EQ(CountComplaints(log), 0) << Complaints(log);
  }
}

TEST_F(ShippedData, InputBindingsAndCity) {
  engine::LogCapture log;
  EXPECT_TRUE(engine::LoadBindingsFile(DataDir() + "/input/bindings.json").has_value()) << Complaints(log);
  std::string error;
  EXPECT_TRUE(CityConfig::FromFile(DataDir() + "/city/city.json", error).has_value()) << error;
  EXPECT_EQ(CountComplaints(log), 0) << Complaints(log);
}

// Every folder of data/ is read by one of the tests above (or by the level
// checks): a new kind of file needs a loader and a row here.
// The characters of a UTF-8 string the widget font cannot draw (they would
// show as '?'); each byte of a broken sequence counts as one.
std::u32string Undrawable(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool broken = extra < 0 || i + extra >= text.size();
    for (int k = 1; !broken && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n >> 6) != 0x2) broken = true;
      c = (c << 6) | (n & 0x3F);
    }
    if (broken) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    if (!engine::UiFonts::Covers(c)) out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

void CollectUndrawable(const nlohmann::json& j, const std::string& where, std::vector<std::string>& found) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) CollectUndrawable(value, where + "/" + key, found);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectUndrawable(value, where, found);
  } else if (j.is_string()) {
    const std::u32string bad = Undrawable(j.get<std::string>());
    if (!bad.empty()) found.push_back(where + ": \"" + j.get<std::string>() + "\"");
  }
}

// Any text in the data may reach the screen (labels, objectives, subtitles,
// messages): each character of it must be one the widget font was baked with.
TEST(ShippedDataText, EveryCharacterHasAGlyph) {
  EXPECT_TRUE(Undrawable("Stage 2 \xE2\x98\x85 \xC3\xA9 \xE2\x80\xA6").empty());
  EXPECT_EQ(Undrawable("fuel \xE2\x9B\xBD"), std::u32string(1, U'\u26FD'));
  EXPECT_EQ(Undrawable("cut \xE2\x9B"), std::u32string(U"??"));
  std::vector<std::string> found;
  for (const char* folder : {"scenes", "templates", "resources", "levels"}) {
    for (const std::string& file : FilesIn(folder)) {
      std::string error;
      auto json = engine::ReadJsonFile(DataDir() + "/" + file, error);
      ASSERT_TRUE(json.has_value()) << file << ": " << error;
      CollectUndrawable(*json, file, found);
    }
  }
  for (const std::string& f : found) ADD_FAILURE() << "a character the font cannot draw: " << f;
}

TEST(ShippedDataFolders, EveryFolderIsCovered) {
  const std::set<std::string> covered = {"scenes", "templates", "resources", "input", "city", "levels"};
  for (const auto& e : fs::directory_iterator(DataDir())) {
    if (!e.is_directory()) continue;
    EXPECT_TRUE(covered.count(e.path().filename().string()))
        << "data/" << e.path().filename().string() << " is read by no shipped-data test";
  }
  // Each scene file on disk is in the build list (a scene nobody can load
  // is dead data).
  std::string error;
  auto build = engine::ReadJsonFile(DataDir() + "/build.json", error);
  ASSERT_TRUE(build.has_value()) << error;
  std::set<std::string> listed;
  for (const auto& s : (*build)["scenes"]) listed.insert(s.value("file", ""));
  for (const std::string& file : FilesIn("scenes")) {
    EXPECT_TRUE(listed.count(file)) << file << " is not in data/build.json";
  }
}

}  // namespace
