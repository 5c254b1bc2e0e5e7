#include "tools/fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "engine/render/window.h"
#include "career/city/city_config.h"
#include "career/city/city_layout.h"
#include "career/level_builder.h"
#include "career/level_script.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input_bindings.h"
#include "engine/settings/settings_store.h"
#include "framework/game_setup.h"
#include "common/constant.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's data folder that the targets may overwrite.
fs::path& Scratch() {
  static fs::path dir;
  return dir;
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void WriteInput(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Puts the shipped file back after a target replaced it.
void Restore(const std::string& relative) {
  std::error_code ec;
  fs::copy_file(fs::path(GAME_DATA_DIR) / relative, Scratch() / relative, fs::copy_options::overwrite_existing, ec);
}

// One headless engine for every input of the process, on a simulated clock
// over the scratch data, with the null services installed. Building the
// services for each input (the input bindings, the physics world, the
// widgets) and registering the components (which paints the career's icons)
// cost more than most inputs; the registry is filled once, in FuzzSetUp, and
// the engine is kept.
struct SharedEngine {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  SharedEngine() {
    engine::EngineConfig config;
    config.clock = &clock;
    config.headless = true;
    config.seeded = true;
    config.seed = 1;
    config.dataDir = Scratch().string();
    engine = std::make_unique<engine::Engine>(config);
    InstallServices(*engine, ServiceSetup{});
  }
};

SharedEngine& Shared() {
  static SharedEngine shared;
  return shared;
}

// The engine as one input sees it. When the input is done the engine is put
// back as it was made (Engine::Reset: every object and scene, kept ones too,
// the cached templates, the settings, the build list, the time, the random
// generators), so that nothing an input leaves reaches the next one, and
// what an input allocated is freed before it counts as done.
struct FuzzEngine {
  SharedEngine& shared = Shared();
  engine::Engine* engine = shared.engine.get();
  FuzzEngine() { engine::Engine::MakeCurrent(engine); }
  ~FuzzEngine() {
    shared.clock.Set(0.0);
    engine->Reset();
  }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      shared.clock.Advance(1.0 / 60.0);
      engine->Tick();
    }
  }
};

void Scene(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJsonText(Text(data, size), "fuzz_scene.json", error);
  if (!doc) return;
  FuzzEngine f;
  f.engine->scenes().LoadFromJson(*doc, "fuzz_scene.json", engine::LoadMode::Single);
  f.Frames(3);
}

void Template(const uint8_t* data, size_t size) {
  WriteInput(Scratch() / "templates" / "Fuzz_Template.json", data, size);
  FuzzEngine f;
  f.engine->Instantiate(engine::TemplateRef("Fuzz_Template"));
  f.Frames(2);
}

void Level(const uint8_t* data, size_t size) {
  const std::string file = LevelScript::FileName(1, 7);
  WriteInput(Scratch() / file, data, size);
  FuzzEngine f;
  // The level builder reads the script and builds it in the city, as the
  // level scene does.
  constant::currentMode = 1;
  constant::currentLevel = 7;
  engine::GameObject* o = f.engine->CreateObject("LevelBuilder");
  o->AddComponent<LevelBuilder>();
  f.Frames(1);
  Restore(file);
}

void Resource(const uint8_t* data, size_t size) {
  WriteInput(Scratch() / "resources" / "GameSetup.json", data, size);
  FuzzEngine f;
  engine::ClearResourceCache();
  GameSetup::SetInstance(nullptr);
  if (GameSetup* setup = GameSetup::Instance()) {
    for (int i = 0; i < setup->WorldCount(); ++i) (void)setup->worldInfo[static_cast<size_t>(i)].laneCount;
  }
  GameSetup::SetInstance(nullptr);
  engine::ClearResourceCache();
  Restore("resources/GameSetup.json");
}

void BuildList(const uint8_t* data, size_t size) {
  WriteInput(Scratch() / "build.json", data, size);
  {
    FuzzEngine f;
    engine::SceneManager& scenes = f.engine->scenes();
    for (const char* name : {"Splash", "mainMenu", "MainMenu", "FoundationDemo", ""}) (void)scenes.BuildIndexOf(name);
    // The lightest scene of the game, by whatever index the list gives it.
    const int demo = scenes.BuildIndexOf("FoundationDemo");
    if (demo >= 0) scenes.LoadNow(demo);
    f.Frames(1);
  }
  Restore("build.json");
}

void City(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJsonText(Text(data, size), "fuzz_city.json", error);
  if (!doc) return;
  std::optional<CityConfig> config = CityConfig::FromJson(*doc, error);
  if (!config) return;
  std::optional<CityLayout> city = CityLayout::Generate(*config, error);
  if (!city || city->landmarks().empty()) return;
  (void)city->ShortestRoute(city->landmarks().front().name, city->landmarks().back().name);
}

void Bindings(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJsonText(Text(data, size), "fuzz_bindings.json", error);
  if (!doc) return;
  (void)engine::ParseBindings(*doc, "fuzz_bindings.json");
}

void Store(const uint8_t* data, size_t size) {
  const fs::path dir = Scratch() / "store";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path file = dir / "settings.db";
  WriteInput(file, data, size);
  {
    engine::SettingsStore store(file.string());
    const int coins = store.GetInt("Coins", 0);
    (void)store.GetFloat("volume", 1.0f);
    (void)store.GetString("name", "");
    store.SetInt("Coins", coins == 2147483647 ? 0 : coins + 1);
    store.SetString("fuzz", "yes");
    store.DeleteKey("old");
    store.Save();
  }
  engine::SettingsStore again(file.string());
  (void)again.GetInt("Coins", 0);
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
  static const std::vector<FuzzTarget> targets = {
      {"scene", "scenes", Scene},
      {"template", "templates", Template},
      {"level", "levels", Level},
      {"resource", "resources", Resource},
      {"build", "build.json", BuildList},
      {"city", "city", City},
      {"bindings", "input", Bindings},
      {"store", "", Store},
  };
  return targets;
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
  for (const FuzzTarget& t : FuzzTargets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

void FuzzSetUp() {
  if (!Scratch().empty()) return;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
  });
  engine::Log::SetEchoToStderr(false);
  RegisterGameComponents();
  Scratch() = fs::temp_directory_path() / ("game-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  fs::copy(GAME_DATA_DIR, Scratch(), fs::copy_options::recursive, ec);
}
