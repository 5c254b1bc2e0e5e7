// Pictures of the endless scene (offscreen): the daily bonus over the map,
// the map, the garage with its turning preview, the booster page, a run
// just after the start signal, in nitro with the mission panel, the pause
// panel, the save-me panel when the time is up, and the fuel shop.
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
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "progress/booster_manager.h"
#include "run/endless_autoplay.h"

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
  UIManager* ui = engine.FindObjectOfType<UIManager>();
  if (run == nullptr || ui == nullptr) return 1;
  InGameUIPage* hud = ui->inGamePage.get();
  auto press = [&](engine::Button* b) {
    if (b != nullptr) b->Press();
    frames(20);
  };
  frames(30);
  if (ui->dailyBonusPage && ui->dailyBonusPage->gameObject()->activeInHierarchy()) {
    shot("endless_daily_bonus.png");
    press(ui->dailyBonusPage->collectBtn.get());
  }
  shot("endless_map.png");
  ui->ShowRankPage(true);
  frames(10);
  shot("endless_ranks.png");
  if (engine::GameObject* friends = ui->rankPage->Find("FriendsPanel")) {
    friends->SetActive(true);
    frames(5);
    shot("endless_friends.png");
    friends->SetActive(false);
  }
  ui->ShowRankPage(false);
  ui->ShowPage(UIPages::Garage);
  frames(40);
  shot("endless_garage.png");
  // Every car of the garage, each on the stand in turn.
  for (int car = 1; car < ui->garagePage->CarCount(); ++car) {
    ui->garagePage->MoveLeftRightGarage(true);
    frames(40);
    shot("endless_garage_car_" + std::to_string(car + 1) + ".png");
  }
  ui->garagePage->MoveLeftRightGarage(true);
  press(ui->garagePage->playBtn.get());
  shot("endless_boosters.png");
  press(ui->getBoosterPage->PlayButton.get());
  frames(60);
  shot("endless_ready.png");
  for (int i = 0; i < 600 && !run->Gameplaystarted(); ++i) frames(1);
  frames(60);
  shot("endless_start.png");
  // A nitro charge fired from the display's button.
  frames(300);
  run->SetNitroCounter(1);
  press(hud->nitroBtn.get());
  frames(70);
  shot("endless_nitro.png");
  const bool inNitro = run->IsNitroActive();
  press(hud->pauseButton.get());
  shot("endless_pause.png");
  if (engine::GameObject* resume = hud->pausePanel->Find("Buttons/Resume")) press(resume->GetComponent<engine::Button>());
  // The time runs out: the save-me panel.
  run->SetGameplayTime(0.0f);
  for (int i = 0; i < 60 * 60 && !hud->SaveMePanelShown(); ++i) frames(1);
  frames(10);
  shot("endless_save_me.png");
  const bool saveMe = hud->SaveMePanelShown();
  ui->ShowPurchaseScreen(1, true);
  frames(10);
  shot("endless_fuel_shop.png");
  return inNitro && saveMe ? 0 : 1;
}
