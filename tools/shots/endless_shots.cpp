// Pictures of an endless run from the chase camera (offscreen): just after
// the start signal, in nitro a little later, and when the run is over.
//
//   shots endless [--out FOLDER] [width] [height]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "player/player_dynamics.h"
#include "run/game_play.h"
#include "run/run_hud.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

int EndlessShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = 7;
  engine::Engine engine(config);
  RegisterGameComponents();

  std::string error;
  engine::WindowConfig windowConfig;
  windowConfig.width = width;
  windowConfig.height = height;
  windowConfig.hidden = true;
  std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig, &error);
  if (!window) {
    std::fprintf(stderr, "endless_shots: no window: %s\n", error.c_str());
    return 1;
  }
  ServiceSetup setup;
  setup.window = std::move(window);
  InstallServices(engine, std::move(setup));
  auto* render = engine.GetService<engine::RenderService>();
  if (!engine.scenes().LoadNow(engine.scenes().BuildIndexOf("1-Main"))) return 1;

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(kFrame);
      engine.Tick();
    }
  };
  auto shot = [&](const std::string& name) {
    const std::string path = out + "/" + name;
    render->RequestScreenshot(path);
    clock.Advance(kFrame);
    engine.Tick();
    std::printf("%s\n", path.c_str());
  };

  GamePlay* run = engine.FindObjectOfType<GamePlay>();
  RunHud* hud = engine.FindObjectOfType<RunHud>();
  if (run == nullptr || hud == nullptr) return 1;
  // The ready-go, then the start signal and a second of racing.
  frames(60);
  shot("endless_ready.png");
  for (int i = 0; i < 600 && !run->Gameplaystarted(); ++i) frames(1);
  frames(60);
  shot("endless_start.png");
  // A lane to the left, then a nitro charge fired from the display's button.
  frames(300);
  run->SetNitroCounter(1);
  if (engine::Button* b = hud->nitroButton.get()) b->Press();
  frames(90);
  shot("endless_nitro.png");
  const bool inNitro = run->IsNitroActive();
  // The time runs out: the car coasts to a stop and the run is over.
  run->SetGameplayTime(0.0f);
  for (int i = 0; i < 60 * 60 && !hud->RunOverShown(); ++i) frames(1);
  frames(30);
  shot("endless_over.png");
  return inNitro && hud->RunOverShown() ? 0 : 1;
}
