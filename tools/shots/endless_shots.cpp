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

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "player/player_dynamics.h"
#include "run/game_play.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "progress/booster_manager.h"
#include "run/endless_autoplay.h"
#include "tools/shots/shot_session.h"

int EndlessShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  ShotSession session("endless shots", out, width, height);
  if (!session.Open("1-Main")) return 1;
  engine::Engine& engine = session.engine();
  auto frames = [&](int n) { session.Frames(n); };
  auto shot = [&](const std::string& name) { session.Shot(name); };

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
