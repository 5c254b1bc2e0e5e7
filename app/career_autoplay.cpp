#include "app/career_autoplay.h"
#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/engine_setup.h"
#include "app/frame_bench.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "career/career_autopilot.h"
#include "career/game_playscript.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input_actions.h"
#include "common/constant.h"
#include "menu/level_selection.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Loading the level scene takes a few frames; this is far more.
constexpr double kLevelLoadSeconds = 30.0;
}


bool EnterLevelFromMenu(engine::Engine& engine, int mode, int level, const std::function<void()>& frame) {
  // The menu first: it seeds the career keys; then its level button's hand-over.
  if (!engine.scenes().LoadNow(engine.scenes().BuildIndexOf("mainMenu"))) return false;
  for (int i = 0; i < 5; ++i) frame();
  constant::currentMode = mode;
  constant::additiveSceneDayNightIndex = mode == 5 ? constant::kNightScene : constant::kDayScene;
  if (LevelSelection* levels = engine.FindObjectOfType<LevelSelection>(true)) {
    levels->levelbtnclicked(level);
  } else {
    constant::currentLevel = level;
    engine.scenes().LoadSceneAsync(2);
  }
  return true;
}

int RunCareerAutoplay(const GameOptions& options, FrameBench* bench, std::string* json) {
  int mode = 1, level = 1;
  if (!MissionLevelChoice(options, "career", mode, level)) return 2;
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.headless = true;
  config.dataDir = options.dataDir;
  config.settingsPath = options.settingsPath;
  config.seeded = true;
  // Each level draws its own reward unless a seed is given, so a table of
  // runs shows what each win paid rather than one draw eighty times.
  config.seed = options.seed.value_or(static_cast<uint64_t>(1000 + mode * 100 + level));
  ServiceSetup setup;
  if (!options.headless || bench != nullptr) {
    // With a window (SDL's offscreen driver will do) the run can be watched
    // and photographed: --frames N --screenshot FILE stops at frame N.
    engine::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    setup.window = engine::Window::Create(windowConfig);
    config.headless = !setup.window;
    if (bench != nullptr && !setup.window) {
      std::fprintf(stderr, "game: --bench needs a window (a display, or SDL_VIDEODRIVER=offscreen)\n");
      return 1;
    }
  }
  engine::Engine engine(config);
  RegisterGameComponents();
  InstallServices(engine, std::move(setup));
  ApplyGraphicsQuality(engine, options.quality, bench != nullptr);
  auto* render = engine.GetService<engine::RenderService>();
  if (bench != nullptr) bench->Attach(engine);
  auto step = [&] {
    clock.Advance(kFrame);
    engine.Tick();
  };
  auto frame = [&] {
    if (bench != nullptr) {
      bench->Frame(step);
    } else {
      step();
    }
  };

  if (!EnterLevelFromMenu(engine, mode, level, frame)) return 1;
  const int coinsBefore = constant::getSavedInt(constant::coins);

  CareerAutopilot pilot;
  pilot.intoFailZone = options.intoFailZone;
  const double limit = options.seconds.value_or(900.0);
  int frames = 0;
  double played = 0.0;
  bool inLevel = false;
  std::string stopped;  // why the run ended without a result
  auto stopAt = [&](int n) { return options.frames && n >= *options.frames; };
  // The bench measures the level as it is played; a level won early stays on
  // its result panel over the city until the frames are counted.
  auto playing = [&] {
    if (bench != nullptr) return !bench->done() && !engine.quitRequested();
    return pilot.result() == CareerAutopilot::Result::Playing && played < limit && !engine.quitRequested() &&
           !stopAt(frames);
  };
  while (playing()) {
    if (bench != nullptr && !bench->started() && GamePlayscript::instance() != nullptr) bench->StartMeasuring();
    pilot.Drive(engine);
    if (stopAt(frames + 1) && !options.screenshot.empty() && render != nullptr) {
      render->RequestScreenshot(options.screenshot);
    }
    frame();
    ++frames;
    const bool levelRunning = GamePlayscript::instance() != nullptr;
    if (levelRunning) played += engine::Time::deltaTime();  // game time in the level
    // The time limit counts the level's time, which never starts when the
    // level scene cannot load, and stops when a broken level sends the
    // player back to the menu: both end the run.
    if (!levelRunning && inLevel) {
      stopped = "the level ended without a result (back in the menu)";
      break;
    }
    inLevel = inLevel || levelRunning;
    if (!inLevel && frames * kFrame > kLevelLoadSeconds) {
      stopped = "the level scene did not start within " + std::to_string(static_cast<int>(kLevelLoadSeconds)) + " s";
      break;
    }
  }
  // A few frames on the result panel, and its picture when asked for.
  if (bench == nullptr && pilot.result() != CareerAutopilot::Result::Playing) {
    for (int i = 0; i < 30; ++i) {
      if (i == 29 && !options.screenshot.empty() && render != nullptr) render->RequestScreenshot(options.screenshot);
      frame();
    }
  }
  pilot.Release();
  const char* result = pilot.result() == CareerAutopilot::Result::Won ? "won" : "failed";
  const int coins = constant::getSavedInt(constant::coins) - coinsBefore;
  engine.NotifyAppQuit();
  if (bench != nullptr) {
    char fields[128];
    std::snprintf(fields, sizeof fields, "\"mode\":%d,\"level\":%d,\"result\":\"%s\",", mode, level,
                  pilot.result() == CareerAutopilot::Result::Playing ? "playing" : result);
    std::printf("%s\n", bench->Json(fields).c_str());
    return 0;
  }
  std::string kinds;
  for (const std::string& k : pilot.kinds()) kinds += (kinds.empty() ? "\"" : ",\"") + k + "\"";
  const std::string status = stopped.empty() ? pilot.status() : stopped;
  char line[1024];
  std::snprintf(line, sizeof line,
                "{\"mode\":%d,\"level\":%d,\"result\":\"%s\",\"seconds\":%.2f,\"coins\":%d,\"frames\":%d,\"status\":\"%s\","
                "\"kinds\":[%s]}",
                mode, level, result, played, coins, frames, status.c_str(), kinds.c_str());
  if (json != nullptr) {
    *json = line;
  } else {
    std::printf("%s\n", line);
  }
  return pilot.result() == CareerAutopilot::Result::Won ? 0 : 1;
}
