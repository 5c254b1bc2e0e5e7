/*
 * Plays one career level with a NewcomerAutopilot on a manual clock and prints the outcome as one
 * JSON line. The engine is created first, then components are registered, services installed and
 * the level entered through the menu. After that the loop lets the pilot act, ticks the engine and
 * measures progress along the route, until the attempt ends or a limit is reached. Time moves a
 * sixtieth of a second per frame, so the figures count game time, not the machine's speed.
 */
#include "app/newcomer_autoplay.h"
#include "app/options.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/career_autoplay.h"
#include "app/engine_setup.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/newcomer_autopilot.h"
#include "career/route_step.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFirstCheckpointLimit = 60.0;

// The steps of the level's route (fail zones left out) that are reached,
// and whether the first of them is.
struct RouteProgress {
  int reached = 0;
  bool first = false;
};

RouteProgress Progress() {
  RouteProgress out;
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level == nullptr) return out;
  std::vector<RouteStep*> steps;
  level->gameObject()->GetComponentsInChildren<RouteStep>(steps, true);
  int firstIndex = -1;
  for (RouteStep* s : steps) {
    if (s->hazard) continue;
    // The steps come in no assumed order and need not start at 0, so the lowest index is found
    // before reached steps are judged: with 4, 2 and 7, step 2 is the first.
    if (firstIndex < 0 || s->index < firstIndex) firstIndex = s->index;
  }
  for (RouteStep* s : steps) {
    if (s->hazard || !s->reached()) continue;
    ++out.reached;
    if (s->index == firstIndex) out.first = true;
  }
  return out;
}

}  // namespace

int RunNewcomerAutoplay(const GameOptions& options) {
  int mode = 1, level = 1;
  if (!MissionLevelChoice(options, "newcomer", mode, level)) return 2;
  // The engine's config points at this clock, so it is declared before the engine and thus
  // destroyed after it.
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.headless = true;
  config.dataDir = options.dataDir;
  config.settingsPath = options.settingsPath;  // none: a fresh install, as a newcomer has
  config.seeded = true;
  config.seed = options.seed.value_or(1);
  ServiceSetup setup;
  if (!options.headless) {
    engine::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    setup.window = engine::Window::Create(windowConfig);
    // When no window can be created the run goes on headless instead of failing.
    config.headless = !setup.window;
  }
  engine::Engine engine(config);
  RegisterGameComponents();
  InstallServices(engine, std::move(setup));
  ApplyGraphicsQuality(engine, options.quality, false);
  auto* render = engine.GetService<engine::RenderService>();
  auto frame = [&] {
    clock.Advance(kFrame);
    engine.Tick();
  };

  if (!EnterLevelFromMenu(engine, mode, level, frame)) return 1;

  NewcomerAutopilot pilot;
  const double limit = options.seconds.value_or(kFirstCheckpointLimit);
  double played = 0.0;
  double firstAt = -1.0;
  int frames = 0;
  RouteProgress progress;
  auto stopAt = [&](int n) { return options.frames && n >= *options.frames; };
  for (;;) {
    GamePlayscript* gp = GamePlayscript::instance();
    if (gp != nullptr && gp->once) break;
    if (played >= limit || engine.quitRequested() || stopAt(frames)) break;
    pilot.Drive(engine);
    // The request has to come before the tick that draws the picture. With --frames 100 it is made
    // when frames is 99, ahead of the last tick.
    if (stopAt(frames + 1) && !options.screenshot.empty() && render != nullptr) {
      render->RequestScreenshot(options.screenshot);
    }
    frame();
    ++frames;
    // Ticks without a GamePlayscript add nothing to played, though they do count in frames.
    if (GamePlayscript::instance() != nullptr) played += engine::Time::deltaTime();
    progress = Progress();
    if (progress.first && firstAt < 0.0) firstAt = played;
  }
  pilot.Release();
  GamePlayscript* gp = GamePlayscript::instance();
  const char* result = "playing";
  if (gp != nullptr && gp->once) {
    result = gp->levelCompletePanel && gp->levelCompletePanel->activeInHierarchy() ? "won" : "failed";
  }
  engine.NotifyAppQuit();
  // Stays the bare JSON word null unless a time replaces it, which is why the format below puts no
  // quotes around it.
  char first[32] = "null";
  if (firstAt >= 0.0) std::snprintf(first, sizeof first, "%.2f", firstAt);
  std::printf("{\"autoplay\":\"newcomer\",\"mode\":%d,\"level\":%d,\"firstCheckpointSeconds\":%s,\"stepsReached\":%d,"
              "\"result\":\"%s\",\"seconds\":%.2f,\"frames\":%d,\"status\":\"%s\"}\n",
              mode, level, first, progress.reached, result, played, frames, pilot.status().c_str());
  // A longer --seconds does not widen this test: a first checkpoint at 75 seconds is printed but
  // still gives exit code 1.
  return firstAt >= 0.0 && firstAt <= kFirstCheckpointLimit ? 0 : 1;
}
