// An engine put back as it was made: what one session left behind (objects
// kept across scenes, routines, cached templates, settings, time, random
// draws, a quit request) must not reach the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/settings/settings_store.h"
#include "test_support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

class Ticker : public engine::Component {
  ENGINE_COMPONENT(Ticker)
public:
  engine::Routine Count() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
  int ticks = 0;
};
ENGINE_DEFINE_COMPONENT(Ticker)
void Ticker::Declare(engine::ComponentDecl<Ticker>&) {}

class EngineResetTest : public EngineFixture {
protected:
  std::string DataDir() const override { return dir_.string(); }
  void SetUp() override {
    engine::ComponentRegistry::Register<Ticker>();
    fs::create_directories(dir_ / "templates");
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "engine" / "data" / "build.json", dir_ / "build.json");
    WriteTemplate("first");
    EngineFixture::SetUp();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    fs::remove_all(dir_);
  }
  void WriteTemplate(const std::string& childName) {
    std::ofstream(dir_ / "templates" / "Thing.json")
        << R"({"format": "template", "version": 1, "object": {"name": "Thing", "children": [{"name": ")" << childName
        << R"("}]}})";
  }
  fs::path dir_ = fs::temp_directory_path() / ("engine-reset-" + std::to_string(::getpid()));
};

TEST_F(EngineResetTest, NothingOfTheLastSessionReachesTheNext) {
  const float firstDraw = engine::Random::Global().Value();
  engine::Random::SeedAll(1234);  // as the fixture seeded it

  // A session: a kept object with a routine, a scene object, a cached
  // template, a setting, a slowed clock, draws, a quit request.
  engine::GameObject* kept = engine().CreateObject("Kept");
  Ticker* ticker = kept->AddComponent<Ticker>();
  ticker->StartRoutine(ticker->Count());
  engine().DontDestroyOnLoad(kept);
  engine().CreateObject("Plain");
  ASSERT_NE(engine().Instantiate(engine::TemplateRef("Thing")), nullptr);
  engine().settings().SetInt("Coins", 7);
  engine::Time::SetTimeScale(0.25f);
  Steps(3, 0.1);
  EXPECT_GT(ticker->ticks, 0);
  (void)engine::Random::Global().Value();
  engine().RequestQuit();

  WriteTemplate("second");
  engine().Reset();

  EXPECT_EQ(engine().ObjectCount(), 0u);
  EXPECT_EQ(engine().Find("Kept"), nullptr);
  EXPECT_TRUE(engine().scenes().loaded().empty());
  EXPECT_TRUE(engine().scenes().persistentScene()->roots().empty());
  EXPECT_FALSE(engine().quitRequested());
  EXPECT_EQ(engine().settings().GetInt("Coins", -1), -1);
  EXPECT_EQ(engine::Time::frameCount(), 0u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::time(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Random::Global().Value(), firstDraw);
  // The template file is read again.
  engine::GameObject* thing = engine().Instantiate(engine::TemplateRef("Thing"));
  ASSERT_NE(thing, nullptr);
  EXPECT_NE(thing->Find("second"), nullptr);

  // And the engine runs on: frames, objects, routines.
  engine::GameObject* again = engine().CreateObject("Again");
  Ticker* fresh = again->AddComponent<Ticker>();
  fresh->StartRoutine(fresh->Count());
  Steps(2, 0.1);
  EXPECT_GT(fresh->ticks, 0);
  EXPECT_FLOAT_EQ(engine::Time::time(), 0.2f);
}

}  // namespace
