#pragma once
// An engine with the services the menu runs on (input without SDL, tweens,
// silent audio, the null renderer or a real one, widgets) on a manual
// clock, its settings in a file of the test's own, and the game's scene
// list over a data folder of copies: the real first and menu scenes, a
// one-object stand-in for the level scene and no endless scene (still to
// come), so a test can tell "the level opened" from "the menu stayed".
// Buttons are tapped by synthetic touches at their centres.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/register_audio_components.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/input/input_service.h"
#include "career/models/register_model_components.h"
#include "career/register_career_components.h"
#include "engine/helicopter/register_helicopter_components.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "engine/vehicle/register_vehicle_components.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "common/constant.h"
#include "menu/register_menu_components.h"
#include "test_support/shipped_scene.h"

namespace menu_test {

constexpr int kSplash = 0;
constexpr int kMenu = 1;
constexpr int kLevel = 2;

inline std::string GameData(const std::string& relative) { return std::string(GAME_DATA_DIR) + "/" + relative; }

}  // namespace menu_test

class MenuFixture : public ::testing::Test {
protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::string(TEST_BINARY_DIR) + "/menu_data/" + info->test_suite_name() + "." + info->name();
    fs::remove_all(root_);
    fs::create_directories(root_ + "/data/scenes");
    fs::create_directories(root_ + "/data/templates");
    // The showroom's trucks and the helicopter over the menu come from the
    // game's templates.
    for (const char* f : {"build.json", "scenes/splash.json", "scenes/main_menu.json", "templates/Truck_Fire.json",
                          "templates/Heli_Rescue.json"}) {
      fs::copy_file(menu_test::GameData(f), root_ + "/data/" + f);
    }
    std::ofstream(root_ + "/data/scenes/level.json")
        << R"({"format": "scene", "version": 1, "objects": [{"name": "LevelStandIn"}]})";
    settingsPath_ = root_ + "/settings.db";

    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    RegisterModelComponents();
    engine::RegisterHelicopterComponents();
    RegisterCareerComponents();  // the menu's timers (EnableObjectAfterDelay)
    RegisterMenuComponents();
    constant::ResetPlayThrough();
    OpenEngine();
  }

  void TearDown() override {
    CloseEngine();
    std::filesystem::remove_all(root_);
  }

  // A real renderer on an offscreen window instead of the null one (for
  // screenshots); false where no GL context can be made.
  virtual bool WantsWindow() const { return false; }

  // A new engine over the same settings file, as when the game is started
  // again.
  void Restart() {
    CloseEngine();
    constant::ResetPlayThrough();
    OpenEngine();
  }

  engine::Engine& engine() { return *engine_; }
  engine::UiSystem& ui() { return *ui_; }
  engine::InputService& input() { return *input_; }
  engine::RenderService* renderer() { return render_; }
  bool drawing() const { return render_ != nullptr && render_->drawing(); }
  const std::string& settingsPath() const { return settingsPath_; }
  const std::string& dataDir() const { return dataDir_; }

  void Frame(double dt = 1.0 / 60.0) {
    clock_.Advance(dt);
    engine_->Tick();
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  bool LoadMenu() { return LoadScene(menu_test::kMenu); }
  ::testing::AssertionResult LoadScene(int index) {
    ::testing::AssertionResult ok = LoadShippedScene(*engine_, index);
    Frame();
    return ok;
  }
  // A scene of the test's own, replacing what is loaded.
  engine::Scene* LoadJsonScene(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "test_scene.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    if (!doc) return nullptr;
    engine::Scene* scene = engine_->scenes().LoadFromJson(*doc, "test_scene.json", engine::LoadMode::Single);
    Frame();
    return scene;
  }
  int ActiveBuildIndex() const {
    const engine::Scene* s = engine_->scenes().activeScene();
    return s != nullptr ? s->buildIndex() : -1;
  }

  // By path from a root, also when it (or its parent) is hidden.
  engine::GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    engine::GameObject* found = nullptr;
    engine_->ForEachObject(
        [&](engine::GameObject* o) {
          if (o->parent() == nullptr && o->name() == rootName) {
            found = slash == std::string::npos ? o : o->Find(path.substr(slash + 1));
            return false;
          }
          return true;
        },
        true);
    return found;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o != nullptr && o->activeInHierarchy();
  }

  // A finger down and up on the widget's centre, one frame each.
  void Tap(const std::string& path) {
    engine::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
    ui_->LayoutNow();
    const engine::Vector2 p = ui_->ScreenPointOf(o);
    ASSERT_GE(p.x, 0.0f) << path << " is not laid out";
    ASSERT_EQ(ui_->RaycastTopmost(p) != nullptr, true) << path;
    input_->InjectTouch(++finger_, p, engine::TouchPhase::Began);
    Frame();
    input_->InjectTouch(finger_, p, engine::TouchPhase::Ended);
    Frame();
  }

  int SavedInt(const std::string& key) { return engine_->settings().GetInt(key, 0); }
  bool HasKey(const std::string& key) { return engine_->settings().HasKey(key); }

private:
  void OpenEngine() {
    dataDir_ = root_ + "/data";
    engine::EngineConfig config;
    config.clock = &clock_;
    config.seeded = true;
    config.seed = 99;
    config.dataDir = dataDir_;
    config.settingsPath = settingsPath_;
    engine_ = std::make_unique<engine::Engine>(config);

    engine::InputServiceConfig in;
    in.useSdl = false;
    auto inputService = std::make_unique<engine::InputService>(in);
    input_ = inputService.get();
    engine_->AddService(std::move(inputService));
    engine::TweenService::Install(*engine_);
    engine_->AddService(std::make_unique<engine::PhysicsWorld>());  // the showroom trucks stand on their floor
    engine_->AddService(engine::AudioService::CreateSilent());
    render_ = nullptr;
    if (WantsWindow()) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      engine::WindowConfig wc;
      wc.width = 1280;
      wc.height = 720;
      wc.hidden = true;
      std::string error;
      if (auto window = engine::Window::Create(wc, &error)) {
        input_->SetScreenSize(1280, 720);
        auto service = std::make_unique<engine::RenderService>(std::move(window));
        render_ = service.get();
        engine_->AddService(std::move(service));
      }
    }
    if (render_ == nullptr) engine_->AddService(std::make_unique<engine::NullRenderService>());
    auto uiService = std::make_unique<engine::UiSystem>(engine_.get());
    ui_ = uiService.get();
    ui_->SetScreenSize(1280, 720);
    engine_->AddService(std::move(uiService));
  }

  void CloseEngine() {
    engine_.reset();
    ui_ = nullptr;
    input_ = nullptr;
    render_ = nullptr;
  }

  std::string root_;
  std::string dataDir_;
  std::string settingsPath_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::UiSystem* ui_ = nullptr;
  engine::InputService* input_ = nullptr;
  engine::RenderService* render_ = nullptr;
  int finger_ = 0;
};
