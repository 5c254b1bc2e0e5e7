/*
 * Chooses how a launch runs and turns its outcome into an exit status. RunGame wraps the whole
 * launch in an error tally and sends it to a replay, a soak or a single run; RunGameOnce then
 * picks the bench, an autopilot, the headless loop or the window. Both headless loops and the
 * endless window step a manual clock by hand, while the normal window runs without one. Where no
 * window can be had, play falls back to the headless loop. Status 2 stands for a request that
 * cannot be met as given, 1 for a run that failed.
 */
#include "app/game_app.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bench_mode.h"
#include "app/career_autoplay.h"
#include "app/career_playthrough.h"
#include "app/demo/engine_demo.h"
#include "app/demo/engine_demo_autopilot.h"
#include "app/demo/foundation_demo.h"
#include "app/engine_setup.h"
#include "app/error_tally.h"
#include "app/input_replay.h"
#include "app/newcomer_autoplay.h"
#include "app/soak.h"
#include "app/user_files.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/input_recording.h"
#include "engine/settings/settings_store.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "framework/game_setup.h"
#include "framework/time_manager.h"
#include "run/endless_autoplay.h"

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
// The window opens on the first scene: the splash with its loading bar,
// which leads to the menu.
constexpr const char* kFirstScene = "Splash";
// With no display, the headless demo drives the engine demo's car.
constexpr const char* kHeadlessDemoScene = "EngineDemo";

// Only looks at environment variables and opens nothing, so creating the window can still fail
// later; both window runs handle that themselves. A set SDL driver counts as a display, which lets
// the offscreen driver through.
bool DisplayAvailable() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != '\0') return true;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return true;
  }
  return false;
}

engine::EngineConfig BaseConfig(const GameOptions& o) {
  engine::EngineConfig config;
  config.dataDir = o.dataDir;
  // An empty path here means the player's own store. Runs that must leave that store alone
  // overwrite settingsPath after this call.
  config.settingsPath = o.settingsPath.empty() ? DefaultSettingsPath() : o.settingsPath;
  if (o.seed) {
    config.seeded = true;
    config.seed = *o.seed;
  }
  return config;
}

bool LoadStartScene(engine::Engine& engine, const std::string& name) {
  // Scenes are loaded by index, and a negative index means the name is unknown. That case gets its
  // own message, as it is usually a mistyped name.
  const int index = engine.scenes().BuildIndexOf(name);
  if (index < 0) {
    std::fprintf(stderr, "game: there is no scene '%s'\n", name.c_str());
    return false;
  }
  return engine.scenes().LoadNow(index);
}

// ---- headless ----

int RunFoundationDemo(const GameOptions& options) {
  engine::ManualClock clock;
  engine::EngineConfig config = BaseConfig(options);
  config.clock = &clock;
  config.headless = true;
  // This demo is always seeded, with 1 unless the options say otherwise, so the random car
  // arrivals repeat from run to run. It also installs no services, unlike the other headless
  // scenes.
  config.seeded = true;
  config.seed = options.seed.value_or(1);
  engine::Engine engine(config);
  RegisterGameComponents();
  // The journal outlives an engine, so lines from an earlier run in this process would otherwise
  // be printed again.
  DemoJournal::Clear();
  if (!LoadStartScene(engine, "FoundationDemo")) return 1;
  const int frames = options.frames.value_or(360);
  std::printf("Foundation demo: %d frames at 60 frames per second of simulated time (seed %llu)\n", frames,
              static_cast<unsigned long long>(config.seed));
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    // The clock moves before the tick, so each tick sees one sixtieth of a second pass. The
    // default 360 frames make 6 s of simulated time; the director's pause is taken out of the
    // master clock's share of it.
    clock.Advance(kHeadlessFrame);
    engine.Tick();
  }
  for (const std::string& line : DemoJournal::Lines()) std::printf("%s\n", line.c_str());
  const auto* light = engine.FindObjectOfType<DemoTrafficLight>();
  const auto* cars = engine.FindObjectOfType<DemoCars>();
  const auto* listener = engine.FindObjectOfType<DemoPauseListener>();
  std::printf(
      "{\"demo\":\"foundation\",\"frames\":%d,\"realSeconds\":%.3f,\"masterClockSeconds\":%.3f,"
      "\"lightChanges\":%d,\"carsPassed\":%d,\"carsWaiting\":%d,\"pauses\":%d,\"resumes\":%d}\n",
      frames, engine::Time::realtimeSinceStartup(), TimeManager::Instance()->MasterSource()->TotalTime(),
      light ? light->changes() : 0, cars ? cars->passed() : 0, cars ? cars->waiting() : 0,
      listener ? listener->pauses : 0, listener ? listener->resumes : 0);
  return 0;
}

// The endless autopilot's part of the command line; false (and a line on
// stderr) for a world the game does not have. Needs the game's setup loaded.
bool ReadEndlessOptions(const GameOptions& options, EndlessAutoplayOptions& out) {
  out.seconds = options.seconds.value_or(120.0);
  out.world = options.world.value_or(-1);
  // The count comes from the loaded setup, which is why an engine must exist before this is
  // called. With three worlds the highest accepted number is 2.
  const int worlds = static_cast<int>(GameSetup::Instance()->worldInfo.size());
  if (options.world && out.world >= worlds) {
    std::fprintf(stderr, "game: --world %d: there are %d endless worlds (0 to %d)\n", out.world, worlds, worlds - 1);
    return false;
  }
  return true;
}

// Any scene headless, on a simulated clock: the engine demo with its
// autopilot at the wheel by default.
int RunHeadless(const GameOptions& options) {
  const std::string sceneName = options.scene.empty() ? kHeadlessDemoScene : options.scene;
  if (sceneName == "FoundationDemo") return RunFoundationDemo(options);
  engine::ManualClock clock;
  engine::EngineConfig config = BaseConfig(options);
  config.clock = &clock;
  config.headless = true;
  // Takes the path just as the options give it, even when empty, in place of the default store
  // that BaseConfig filled in.
  if (options.autoplay == "endless") config.settingsPath = options.settingsPath;  // the player's progress stays as it is
  engine::Engine engine(config);
  RegisterGameComponents();
  // A default setup has no window, silent audio and no SDL input, so nothing here needs a display
  // or a sound device.
  InstallServices(engine, ServiceSetup{});
  if (options.autoplay == "endless") {
    EndlessAutoplayOptions endless;
    if (!ReadEndlessOptions(options, endless)) return 2;
    return RunEndlessAutoplay(engine, clock, endless);
  }
  if (!LoadStartScene(engine, sceneName)) return 1;
  const bool engineDemo = sceneName == "EngineDemo";
  EngineDemoAutopilot autopilot;
  const int frames = options.frames.value_or(600);
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    // The autopilot acts before the tick, so its input is there for the frame about to run.
    if (engineDemo) autopilot.Drive(engine);
    clock.Advance(kHeadlessFrame);
    engine.Tick();
  }
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "game: --screenshot needs a window (SDL_VIDEODRIVER=offscreen works without a display)\n");
    return 2;
  }
  if (engineDemo) {
    const auto* zone = engine.FindObjectOfType<DemoZone>();
    const auto* car = engine.FindObjectOfType<DemoCar>();
    // The car's speed is in metres per second; the factor 3.6 turns 10 m/s into 36 km/h.
    std::printf("{\"demo\":\"engine\",\"frames\":%d,\"seconds\":%.2f,\"metresDriven\":%.1f,\"zoneEntries\":%d,"
                "\"speedKmh\":%.1f}\n",
                frames, engine::Time::time(), autopilot.distance(), zone ? zone->entries : 0,
                car ? car->speed() * 3.6f : 0.0f);
  } else {
    std::printf("{\"scene\":\"%s\",\"frames\":%d,\"seconds\":%.2f,\"objects\":%zu}\n", sceneName.c_str(), frames,
                engine::Time::time(), engine.ObjectCount());
  }
  engine.NotifyAppQuit();
  return 0;
}

// ---- with a window ----

// The endless autopilot in a window, on the same simulated clock as headless
// (so it plays the same run), drawn as fast as the machine can;
// --frames N --screenshot FILE photographs frame N and stops there.
int RunEndlessInWindow(const GameOptions& options) {
  engine::WindowConfig windowConfig;
  windowConfig.width = options.width;
  windowConfig.height = options.height;
  std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig);
  // The options go on unchanged, so the headless run plays the same endless autopilot.
  if (!window) return RunHeadless(options);
  engine::ManualClock clock;
  engine::EngineConfig config = BaseConfig(options);
  config.clock = &clock;
  config.settingsPath = options.settingsPath;  // the player's progress stays as it is
  engine::Engine engine(config);
  RegisterGameComponents();
  ServiceSetup setup;
  // Only the window is set. Audio stays silent and SDL's events are not read, so the keyboard and
  // mouse cannot disturb the autopilot's run.
  setup.window = std::move(window);
  InstallServices(engine, std::move(setup));
  // The player's quality setting is not followed, so pictures from different machines share one
  // resolution unless --quality is given.
  ApplyGraphicsQuality(engine, options.quality, false);
  auto* render = engine.GetService<engine::RenderService>();
  EndlessAutoplayOptions play;
  if (!ReadEndlessOptions(options, play)) return 2;
  int frames = 0;
  // The autopilot calls this in place of its own stepping, and a false result ends the run. The
  // lambda refers to local variables of this function, which is fine because RunEndlessAutoplay is
  // finished before they go.
  play.step = [&](engine::Engine& e, engine::ManualClock& c, double dt) {
    const bool last = options.frames && frames + 1 >= *options.frames;
    // The picture has to be asked for before the tick that draws the frame. With --frames 100 the
    // request is made when 99 frames are done.
    if (last && !options.screenshot.empty() && render != nullptr) render->RequestScreenshot(options.screenshot);
    c.Advance(dt);
    e.Tick();
    ++frames;
    return !last;
  };
  return RunEndlessAutoplay(engine, clock, play);
}

int RunWindowed(const GameOptions& options) {
  engine::WindowConfig windowConfig;
  windowConfig.width = options.width;
  windowConfig.height = options.height;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig, &error);
  if (!window) {
    std::printf("Cannot open a window (%s): playing the headless demo instead.\n", error.c_str());
    return RunHeadless(options);
  }
  // No manual clock is set here, unlike in the other runs, so this one goes by the engine's own
  // time.
  engine::Engine engine(BaseConfig(options));
  RegisterGameComponents();
  ServiceSetup setup;
  setup.window = std::move(window);
  setup.silent = false;
  setup.readSdlInput = true;
  InstallServices(engine, std::move(setup));
  ApplyGraphicsQuality(engine, options.quality, true);
  if (!LoadStartScene(engine, options.scene.empty() ? kFirstScene : options.scene)) return 1;
  auto* render = engine.GetService<engine::RenderService>();
  // So that an old picture of that name is never taken for this run's.
  std::error_code removeError;
  if (!options.screenshot.empty()) std::filesystem::remove(options.screenshot, removeError);

  const uint64_t start = SDL_GetPerformanceCounter();
  const double tickSeconds = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  int frames = 0;
  while (!engine.quitRequested() && (!options.frames || frames < *options.frames)) {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    // True just before the final tick, so that the screenshot request reaches the frame that is
    // still to be drawn.
    const bool last = options.frames && frames + 1 == *options.frames;
    if (last && !options.screenshot.empty() && render != nullptr) render->RequestScreenshot(options.screenshot);
    engine.Tick();
    ++frames;
    // Hold the target rate rather than spin: a phone game has a battery.
    const int fps = engine::Time::targetFrameRate();
    // A run with a fixed number of frames skips the wait and goes as fast as it can.
    if (fps > 0 && !options.frames) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * tickSeconds;
      const double budget = 1.0 / fps;
      // The cast drops the fraction, so the wait never asks for more than the time left. At 60
      // frames per second the budget is 16.67 ms; a frame that took 5.2 ms leaves 11.47 ms and
      // sleeps for 11.
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  // Taken before the quit notice, so work done on quitting does not lower the reported rate.
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) * tickSeconds;
  // Reached without a quit request only when the frame limit ended the loop; the game is then told
  // here that it is closing.
  if (!engine.quitRequested()) engine.NotifyAppQuit();
  // Only a picture that is really there is named.
  std::error_code ec;
  const bool shot = !options.screenshot.empty() && std::filesystem::is_regular_file(options.screenshot, ec);
  std::printf("{\"frames\":%d,\"seconds\":%.2f,\"fps\":%.1f%s%s%s}\n", frames, seconds,
              seconds > 0 ? frames / seconds : 0.0, shot ? ",\"screenshot\":\"" : "",
              shot ? options.screenshot.c_str() : "", shot ? "\"" : "");
  if (!options.screenshot.empty() && !shot) {
    std::fprintf(stderr, "game: the screenshot %s was not written\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

// The order of the tests sets which option wins. The bench comes first, then the three autopilots
// with runners of their own, which are started whether or not --headless is given. Only "endless"
// gets past the check on the name, and for it --headless is tested before a display is looked for.
int RunGameOnce(const GameOptions& options) {
  if (!options.bench.empty()) return RunBench(options);
  if (options.autoplay == "career") return RunCareerAutoplay(options);
  if (options.autoplay == "playthrough") return RunCareerPlaythrough(options);
  if (options.autoplay == "newcomer") return RunNewcomerAutoplay(options);
  if (!options.autoplay.empty() && options.autoplay != "endless") {
    std::fprintf(stderr, "game: --autoplay plays 'career', 'playthrough', 'newcomer' or 'endless', not '%s'\n",
                 options.autoplay.c_str());
    return 2;
  }
  if (options.headless) return RunHeadless(options);
  if (options.autoplay == "endless") return DisplayAvailable() ? RunEndlessInWindow(options) : RunHeadless(options);
  if (!DisplayAvailable()) {
    std::printf("No display found: playing the headless demo instead (a window needs X11, Wayland or "
                "SDL_VIDEODRIVER=offscreen).\n");
    return RunHeadless(options);
  }
  return RunWindowed(options);
}

}  // namespace

// --replay FILE: the recorded launch again, headless, from the settings it
// started with, driven only by the recording.
int RunReplay(const GameOptions& options) {
  std::string error;
  std::optional<GameOptions> recorded = LoadInputReplay(options.replay, error);
  if (!recorded) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 2;
  }
  // The process id in the name keeps replays running at the same time out of each other's stores.
  const std::string store = (std::filesystem::temp_directory_path() /
                             ("game-replay-" + std::to_string(::getpid()) + ".db")).string();
  {
    // The inner block closes this store before the game opens the same file, and the values have
    // to be saved by then.
    engine::SettingsStore settings(store);
    FillReplaySettings(settings);
    settings.Save();
  }
  recorded->settingsPath = store;
  // Playback starts before the engine is built, so that the run has the recording from its
  // beginning.
  StartInputReplay();
  int status = RunGameOnce(*recorded);
  // Counted before Stop, while the recording is still active. Events left over mean that the run
  // ended earlier or took another path than the recorded one.
  const size_t unplayed = engine::InputRecording::pendingEvents();
  engine::InputRecording::Stop();
  std::error_code ec;
  // The store may leave a journal and a lock file beside it, so all three names are removed. The
  // error code is ignored because a file that is not there is no problem.
  for (const char* suffix : {"", "-journal", ".lock"}) std::filesystem::remove(store + suffix, ec);
  if (unplayed > 0) {
    std::fprintf(stderr, "game: the replay ended with %zu recorded event(s) not played: the game went another way\n",
                 unplayed);
    if (status == 0) status = 1;
  }
  return status;
}

int RunGame(const GameOptions& options) {
  // Built before anything else, so that errors logged while the engine is starting or closing down
  // are counted too.
  ErrorTally tally;
  int status = 0;
  // A replay wins over a soak, and neither of them is recorded: only the last branch starts a
  // recording.
  if (!options.replay.empty()) {
    status = RunReplay(options);
  } else if (options.soak) {
    status = RunSoak(options);
  } else {
    // The store the launch will use: its values start the recording.
    const bool ownStore = options.autoplay.empty() && !options.headless;
    if (!options.record.empty()) {
      StartInputRecording(options, options.settingsPath.empty() && ownStore ? DefaultSettingsPath() : options.settingsPath);
    }
    status = RunGameOnce(options);
    // The recording is finished even when the run failed, because the status is tested last. A
    // failed write turns only a clean status into 1, so an earlier failure keeps its own number.
    if (!options.record.empty() && !FinishInputRecording(options.record) && status == 0) status = 1;
  }
  if (status == 0 && tally.errors() > 0) {
    // The run itself went on (every data error falls back safely), but it
    // did not go as the data says: say so, and fail.
    std::fprintf(stderr, "game: %d error(s) logged; the first: %s\n", tally.errors(), tally.first().c_str());
    status = 1;
  }
  return status;
}
