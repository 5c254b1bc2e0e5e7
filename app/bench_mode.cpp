/*
 * Runs one of three measurements, picked by the name in the options, and returns the process exit
 * code. The endless and start runs open their window first, so a missing display ends them before
 * an engine exists; then they build the engine, register the components and install the services,
 * in that order. The career run is handed to the career autopilot together with a bench. The two
 * runs coded here print one JSON line at the end and return 0 only when they got what they were to
 * measure.
 */
#include "app/bench_mode.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/career_autoplay.h"
#include "app/engine_setup.h"
#include "app/frame_bench.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "run/endless_autoplay.h"
#include "run/game_play.h"

namespace {

// Used when no frame count is given. At the career bench's 1/60 s steps, 900 frames are 15 s of
// game time.
constexpr int kDefaultFrames = 900;
constexpr const char* kMenuScene = "mainMenu";

// Null after the reason has been printed; both callers turn that into exit code 1.
std::unique_ptr<engine::Window> OpenWindow(const GameOptions& options) {
  engine::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Create(config, &error);
  if (!window) {
    std::fprintf(stderr, "game: --bench needs a window (a display, or SDL_VIDEODRIVER=offscreen): %s\n",
                 error.c_str());
  }
  return window;
}

// The part both window runs share. The clock is left for the caller: the endless run puts a manual
// one in, the start run keeps the default and switches the seeding off again.
engine::EngineConfig Config(const GameOptions& options) {
  engine::EngineConfig config;
  config.dataDir = options.dataDir;
  config.settingsPath = options.settingsPath;  // empty: in memory, the player's own store stays as it is
  config.seeded = true;
  config.seed = options.seed.value_or(1);
  return config;
}

int BenchEndless(const GameOptions& options) {
  std::unique_ptr<engine::Window> window = OpenWindow(options);
  if (!window) return 1;
  // Declared before the engine because the config carries its address; it must outlive the engine.
  engine::ManualClock clock;
  engine::EngineConfig config = Config(options);
  config.clock = &clock;
  engine::Engine engine(config);
  RegisterGameComponents();
  ServiceSetup setup;
  setup.window = std::move(window);
  InstallServices(engine, std::move(setup));
  ApplyGraphicsQuality(engine, options.quality, true);

  FrameBench bench("endless", options.frames.value_or(kDefaultFrames));
  bench.Attach(engine);
  engine::Ref<GamePlay> run;
  EndlessAutoplayOptions play;
  play.seconds = 3600.0;  // the bench's frame count ends it
  // One step of the autopilot's loop. Frames go through the bench from the beginning, but
  // measuring starts only once the race reports that it is running, so loading is left out of the
  // figures. Returning false when the bench has its frames ends the run.
  play.step = [&](engine::Engine& e, engine::ManualClock& c, double dt) {
    if (!run) run = e.FindObjectOfType<GamePlay>();
    if (!bench.started() && run && run->Gameplaystarted()) bench.StartMeasuring();
    bench.Frame([&] {
      c.Advance(dt);
      e.Tick();
    });
    return !bench.done();
  };
  const EndlessAutoplaySummary s = PlayEndless(engine, clock, play);
  engine.NotifyAppQuit();
  char fields[160];
  // The fragment ends in a comma because the bench's own members follow it in the same JSON
  // object.
  std::snprintf(fields, sizeof fields, "\"seed\":%llu,\"distance\":%.0f,\"errors\":%d,",
                static_cast<unsigned long long>(config.seed), s.distance, s.errors);
  std::printf("%s\n", bench.Json(fields).c_str());
  return s.loaded && bench.done() ? 0 : 1;
}

int BenchStart(const GameOptions& options) {
  std::unique_ptr<engine::Window> window = OpenWindow(options);
  if (!window) return 1;
  engine::EngineConfig config = Config(options);
  config.seeded = false;
  engine::Engine engine(config);
  RegisterGameComponents();
  ServiceSetup setup;
  setup.window = std::move(window);
  setup.silent = false;
  setup.readSdlInput = true;
  InstallServices(engine, std::move(setup));
  ApplyGraphicsQuality(engine, options.quality, true);
  // Without the wait, the time read after Tick could come before the GPU has finished the frame.
  if (auto* render = engine.GetService<engine::RenderService>()) render->SetWaitForGpu(true);
  const int first = engine.scenes().BuildIndexOf("Splash");
  if (first < 0 || !engine.scenes().LoadNow(first)) return 1;
  // Negative means no frame has been drawn yet; the first Tick replaces it, once.
  double splashDrawnAt = -1.0;
  // Ten seconds at most: a menu that never comes is a failure.
  for (int frame = 0; !engine.quitRequested() && SecondsSinceProcessStart() < 10.0; ++frame) {
    // Scene changes take effect at the end of a frame, so the menu is drawn
    // in the first frame that begins with it active.
    const engine::Scene* active = engine.scenes().activeScene();
    const bool menu = active != nullptr && active->name() == kMenuScene;
    engine.Tick();
    if (splashDrawnAt < 0) splashDrawnAt = SecondsSinceProcessStart();
    if (menu) {
      const double seconds = SecondsSinceProcessStart();  // the frame was waited for
      engine.NotifyAppQuit();
      // The frame index starts at 0, so a menu drawn at index 41 is reported as 42 frames.
      std::printf("{\"bench\":\"start\",\"seconds\":%.3f,\"firstFrameSeconds\":%.3f,\"frames\":%d,"
                  "\"peakMemoryMb\":%.1f}\n",
                  seconds, splashDrawnAt, frame + 1, PeakMemoryMb());
      return 0;
    }
  }
  std::fprintf(stderr, "game: --bench start: the menu was not drawn\n");
  return 1;
}

}  // namespace

int RunBench(const GameOptions& options) {
  if (options.bench == "career") {
    FrameBench bench("career", options.frames.value_or(kDefaultFrames));
    return RunCareerAutoplay(options, &bench);
  }
  if (options.bench == "endless") return BenchEndless(options);
  if (options.bench == "start") return BenchStart(options);
  std::fprintf(stderr, "game: --bench measures 'career', 'endless' or 'start', not '%s'\n", options.bench.c_str());
  return 2;
}
