// The endless scene as a player meets it: the map, the garage and the
// booster page lead by taps to a race; the race runs through checkpoints to
// the save-me panel; pause stands the run still; save-me prices rise with
// use; leaving credits the run's coins once; worlds open by rank or coins;
// cars are bought and chosen; boosters are bought and reach the run; fuel is
// bought; the daily bonus pays once a day.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/constant.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/map_page.h"
#include "endless_ui/garage_car_power_data.h"
#include "endless_ui/popups_man.h"
#include "endless_ui/save_me_page.h"
#include "endless_ui/splash_loader.h"
#include "endless_ui/top_bar.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_world_item.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/finite_state_machine.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/time_manager.h"
#include "player/player_dynamics.h"
#include "progress/booster.h"
#include "progress/booster_manager.h"
#include "progress/fuel_man.h"
#include "progress/level_mission.h"
#include "progress/mission_man.h"
#include "progress/player_data_persistant.h"
#include "run/game_play.h"
#include "test_support/endless_scene_fixture.h"
#include "test_support/shipped_scene.h"

namespace {

using S = GamePlay::GameplayStates;

class EndlessSceneTest : public EndlessSceneFixture {
protected:
  engine::Engine& MakeEngine(uint64_t seed = 5) {
    engine::Engine& e = EndlessSceneFixture::MakeEngine(seed);
    // No daily bonus in the way unless a test asks for it.
    e.settings().SetInt(UIDailyBonusPage::kDayKey, static_cast<int>(UIDailyBonusPage::Today()));
    return e;
  }
  void LoadScene() {
    if (!engine_) MakeEngine();
    EndlessSceneFixture::LoadScene();
    if (HasFatalFailure()) return;
    Seconds(0.2);
  }
  // A tap on a button that is on screen; false when it is not there.
  bool Tap(engine::Button* b) {
    if (b == nullptr || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
    b->Press();
    Frame();
    return true;
  }
  engine::Button* Child(engine::GameObject* o, const char* path) {
    engine::GameObject* c = o != nullptr ? o->Find(path) : nullptr;
    return c != nullptr ? c->GetComponent<engine::Button>() : nullptr;
  }
  UIWorldItem* World(int i) { return ui->mapPage->WorldItems()[static_cast<size_t>(i)].get(); }
  // Map -> garage -> booster page -> go, by taps.
  void TapIntoRun(int world = 0) {
    ASSERT_TRUE(Tap(World(world)->playBuyBtn.get())) << "world " << world << " on the map";
    ASSERT_TRUE(Tap(ui->garagePage->playBtn.get())) << "play in the garage";
    ASSERT_TRUE(Tap(ui->getBoosterPage->PlayButton.get())) << "go on the booster page";
    ASSERT_TRUE(Until([&] { return ui->InGamePageActive(); }, 2.0));
  }
  void Race() { ASSERT_TRUE(Until([&] { return run->Gameplaystarted(); }, 6.0)); }
  bool MasterPaused() { return TimeManager::Instance()->MasterSource()->IsPaused(); }
  SaveMePage* SaveMe() { return page->saveMePanel->GetComponent<SaveMePage>(); }
  void EndTheTime() {
    run->SetGameplayTime(0.0f);
    ASSERT_TRUE(Until([&] { return page->SaveMePanelShown(); }, 30.0));
  }
};

TEST_F(EndlessSceneTest, TheMapTheGarageAndTheBoosterPageLeadToARaceThatEndsOnTheSaveMePanel) {
  MakeEngine();
  engine::LogCapture log(false);
  LoadScene();
  // The scene opens on the map with the top bar; world 0 is prepared.
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);
  EXPECT_TRUE(Shown(ui->mapPage.get()));
  EXPECT_TRUE(Shown(ui->topBar.get()));
  EXPECT_FALSE(Shown(ui->garagePage.get()));
  EXPECT_FALSE(ui->BackButton());
  EXPECT_NE(engine_->Find("THISISWORLD0"), nullptr);
  ASSERT_EQ(ui->mapPage->WorldItems().size(), 3u);
  EXPECT_TRUE(World(0)->ShowsUnlocked());
  EXPECT_FALSE(World(1)->ShowsUnlocked());
  EXPECT_EQ(World(1)->infoText->text(), "Unlocks At Level 4, Buy Now for 2500 Coins");
  ui->OnClickBackBtn();
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map) << "back on the map does nothing";

  // The page table and the back button.
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  EXPECT_EQ(ui->CurrentPage(), UIPages::Garage);
  EXPECT_TRUE(Shown(ui->garagePage.get()));
  EXPECT_FALSE(Shown(ui->mapPage.get()));
  EXPECT_TRUE(ui->BackButton());
  ASSERT_TRUE(Tap(ui->backBtn.get()));
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  EXPECT_EQ(ui->CurrentPage(), UIPages::BuyBooster);
  EXPECT_FALSE(Shown(ui->garagePage.get()));
  EXPECT_TRUE(Shown(ui->getBoosterPage.get()));
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 10) << "no fuel is spent before the tap on go";
  ASSERT_TRUE(Tap(ui->backBtn.get()));
  EXPECT_EQ(ui->CurrentPage(), UIPages::Garage);
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  ASSERT_TRUE(Tap(ui->getBoosterPage->PlayButton.get()));
  ASSERT_TRUE(Until([&] { return ui->InGamePageActive(); }, 2.0));
  EXPECT_EQ(ui->CurrentPage(), UIPages::InGame);
  EXPECT_FALSE(Shown(ui->topBar.get()));
  EXPECT_FALSE(ui->BackButton());
  ui->OnClickBackBtn();
  EXPECT_EQ(ui->CurrentPage(), UIPages::InGame) << "back in the run does nothing";

  EXPECT_EQ(FuelMan::Instance()->Fuel(), 9) << "a run costs one unit of fuel";
  EXPECT_EQ(run->GameState(), S::Racing);
  EXPECT_EQ(page->readyText->text(), "READY");
  EXPECT_EQ(engine_->settings().GetInt("SelectedCarNo", -1), 0);
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Car()->carId, CarId::Car_1);
  Race();
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  EXPECT_TRUE(page->pauseButton->IsInteractable());
  // The mission panel shows world 0's mission.
  EXPECT_TRUE(page->missionObjectParent->activeInHierarchy());
  EXPECT_EQ(page->missionTitle->text(), "Objective");

  // Racing: the first checkpoint gate stands 1500 m on and extends the countdown.
  ASSERT_TRUE(Until([&] { return run->CheckpointCounter() == 2; }, 40.0));
  EXPECT_GT(run->GameplayTime(), 20.0f);
  EXPECT_EQ(run->CheckpointCounter(), 2);
  Seconds(0.3);
  EXPECT_EQ(page->ShownCounter().size(), 6u);
  // The gate stands 1500 m from where the spawner started, which is a little
  // behind where the distance count starts after the ready-go.
  EXPECT_GT(std::stoi(page->ShownCounter()), 950);

  // The countdown wins in the end: the save-me panel, with the run stopped.
  ASSERT_TRUE(Until([&] { return page->SaveMePanelShown(); }, 120.0));
  EXPECT_TRUE(MasterPaused());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

TEST_F(EndlessSceneTest, TheChaseCameraHoldsBehindTheGarageAndGlidesBackIntoItsFollowView) {
  LoadScene();
  engine::GameObject* camera = engine_->FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  auto* fsm = camera->GetComponent<FiniteStateMachine>();
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsm->State(), 0) << "following over the map";
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  EXPECT_EQ(fsm->State(), 1) << "holding still behind the garage's preview";
  const Vector3G held = camera->transform().position();
  Seconds(0.5);
  EXPECT_NEAR((camera->transform().position() - held).magnitude(), 0.0f, 1e-4f);
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  EXPECT_EQ(fsm->State(), 2) << "the blend into the follow view";
  ASSERT_TRUE(Tap(ui->getBoosterPage->PlayButton.get()));
  // The blend runs on the run's clock, over its 1.2 s, moving the camera
  // smoothly in behind the car.
  // (The run puts its car on the road as it starts: a frame where the car
  // itself jumps says nothing of the camera.)
  engine::GameObject* carObject = Car()->gameObject();
  Vector3G lastCar = carObject->transform().position();
  Vector3G lastOffset = camera->transform().position() - lastCar;
  const Vector3G heldOffset = lastOffset;
  float biggestStep = 0.0f;
  for (int frames = 0; frames < 60 * 10 && fsm->State() != 0; ++frames) {
    Frame();
    engine::GameObject* now = Car()->gameObject();
    const Vector3G car = now->transform().position();
    const Vector3G offset = camera->transform().position() - car;
    if (now == carObject && (car - lastCar).magnitude() < 3.0f) {
      biggestStep = std::max(biggestStep, (offset - lastOffset).magnitude());
    }
    carObject = now;
    lastCar = car;
    lastOffset = offset;
  }
  EXPECT_EQ(fsm->State(), 0) << "handed over to the follow state";
  // The held view stands well back of the follow view; the camera covers
  // the way in many small steps, not one jump.
  const float way = (lastOffset - heldOffset).magnitude();
  EXPECT_GT(way, 5.0f);
  EXPECT_LT(biggestStep, 0.25f * way) << "no jump on the way";
  Seconds(0.5);
  EXPECT_EQ(fsm->State(), 0);
}

// The loader in the endless scene carries on the main menu's bar, which
// stops at half: it starts there, never goes back, ends full and goes.
TEST_F(EndlessSceneTest, TheLoaderCarriesOnFromHalfToFullAndLeavesTheMap) {
  MakeEngine();
  ASSERT_TRUE(LoadShippedScene(*engine_, engine_->scenes().BuildIndexOf("1-Main")));
  std::vector<std::string> shown;
  float last = 0.0f;
  bool gone = false;
  for (int i = 0; i < 120 && !gone; ++i) {
    Frame();
    SplashLoader* splash = engine_->FindObjectOfType<SplashLoader>();
    gone = splash == nullptr;
    if (gone) break;
    EXPECT_GE(splash->Progress(), last) << "frame " << i;
    last = splash->Progress();
    const std::string& text = splash->percText->text();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_TRUE(gone) << "the loader is still up after 2 s";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "50%");
  EXPECT_EQ(shown.back(), "100%");
  ui = engine_->FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(Shown(ui->mapPage.get()));
}

// The stage break stops the race for five seconds, counting them down in
// what it says (there is no advertisement), then the race goes on.
TEST_F(EndlessSceneTest, TheStageBreakCountsFiveSecondsDownAndTheRaceGoesOn) {
  LoadScene();
  TapIntoRun();
  Race();
  page->stageBreakRefreshes = 1;  // at the display's next refresh
  ASSERT_TRUE(Until([&] { return page->StageBreakShown(); }, 2.0));
  page->stageBreakRefreshes = 0;
  EXPECT_EQ(run->GameState(), GamePlay::GameplayStates::Paused);
  std::vector<std::string> shown{page->adTimerText->text()};
  ASSERT_TRUE(Until(
      [&] {
        if (page->adTimerText->text() != shown.back()) shown.push_back(page->adTimerText->text());
        return !page->StageBreakShown();
      },
      7.0));
  const std::vector<std::string> countdown{"Race resumes in 5 Seconds...", "Race resumes in 4 Seconds...",
                                           "Race resumes in 3 Seconds...", "Race resumes in 2 Seconds...",
                                           "Race resumes in 1 Second..."};
  EXPECT_EQ(shown, countdown);
  EXPECT_EQ(run->GameState(), GamePlay::GameplayStates::Racing);
}

// A restart reloads the scene and with it the run controller; the nitro
// boosts fired still add up over the process (the autopilot's count).
TEST_F(EndlessSceneTest, NitroBoostsAddUpOverRestarts) {
  const int before = GamePlay::NitroUsedInProcess();
  LoadScene();
  TapIntoRun();
  Race();
  run->SetNitroCounter(1);
  ASSERT_TRUE(Tap(page->nitroBtn.get()));
  EXPECT_EQ(run->NitroUsed(), 1);
  ASSERT_TRUE(Tap(page->pauseButton.get()));
  Seconds(0.1);
  ASSERT_TRUE(Tap(Child(page->pausePanel.get(), "Buttons/Restart")));
  Seconds(0.5);
  run = engine_->FindObjectOfType<GamePlay>();
  ui = engine_->FindObjectOfType<UIManager>();
  ASSERT_NE(run, nullptr);
  page = ui->inGamePage.get();
  TapIntoRun();
  Race();
  EXPECT_EQ(run->NitroUsed(), 0) << "a new controller";
  run->SetNitroCounter(1);
  ASSERT_TRUE(Tap(page->nitroBtn.get()));
  EXPECT_EQ(GamePlay::NitroUsedInProcess() - before, 2);
}

TEST_F(EndlessSceneTest, KeysSteerTheCarTheRunSwappedIn) {
  LoadScene();
  TapIntoRun();
  Race();
  Seconds(0.5);
  const int lane = Car()->CurrentLane();
  engine::InputActions::Hold("Steer", 1.0f);  // D or the right arrow held
  Seconds(0.4);
  engine::InputActions::Release("Steer");
  Seconds(0.5);
  EXPECT_GT(Car()->CurrentLane(), lane) << "the keys must still steer after the run starts its car";
}

TEST_F(EndlessSceneTest, PauseStopsTheMasterClockAndTheRunUntilResumed) {
  LoadScene();
  TapIntoRun();
  Race();
  Seconds(2.0);
  ASSERT_TRUE(Tap(page->pauseButton.get()));
  Frame();  // the panel opens at the end of the frame
  EXPECT_TRUE(page->PausePanelShown());
  EXPECT_TRUE(MasterPaused());
  EXPECT_EQ(run->GameState(), S::Paused);
  const float time = run->GameplayTime();
  const float z = Car()->transform().position().z;
  const std::string counter = page->ShownCounter();
  Seconds(2.0);
  EXPECT_FLOAT_EQ(run->GameplayTime(), time);
  EXPECT_FLOAT_EQ(Car()->transform().position().z, z);
  EXPECT_EQ(page->ShownCounter(), counter);

  ASSERT_TRUE(Tap(Child(page->pausePanel.get(), "Buttons/Resume")));
  EXPECT_FALSE(page->PausePanelShown());
  EXPECT_FALSE(MasterPaused());
  EXPECT_EQ(run->GameState(), S::Racing);
  Seconds(1.0);
  EXPECT_LT(run->GameplayTime(), time);
  EXPECT_GT(Car()->transform().position().z, z);

  // Escape opens it too, and the game going to the background.
  engine_->GetService<engine::InputService>()->InjectKey(engine::KeyCode::Escape, true);
  Frame();
  engine_->GetService<engine::InputService>()->InjectKey(engine::KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(page->PausePanelShown());
  ASSERT_TRUE(Tap(Child(page->pausePanel.get(), "Buttons/Resume")));
  engine_->NotifyAppPause(true);
  EXPECT_TRUE(page->PausePanelShown());
  EXPECT_TRUE(MasterPaused());
}

TEST_F(EndlessSceneTest, SaveMePricesRiseWithUseAndQuittingCreditsTheRunOnce) {
  LoadScene();
  TapIntoRun();
  Race();
  BonusData coin;
  coin.type = static_cast<int>(ObjectsPool::ObjectType::BonusCoin);
  coin.coinsToGain = 7;
  run->OnBonusCollected(coin);
  const int fuel = FuelMan::Instance()->Fuel();
  // GameSetup's prices are 1, 2, 3 fuel units.
  for (int price = 1; price <= 3; ++price) {
    EndTheTime();
    EXPECT_EQ(SaveMe()->saveMeText->text(), std::to_string(price));
    ASSERT_TRUE(Tap(SaveMe()->saveMeBtn.get())) << "continue " << price;
    EXPECT_FALSE(page->SaveMePanelShown());
    EXPECT_FALSE(MasterPaused());
    EXPECT_TRUE(run->Gameplaystarted());
    EXPECT_GT(run->GameplayTime(), 9.0f);
  }
  EXPECT_EQ(FuelMan::Instance()->Fuel(), fuel - 6) << "each continue charged its price";
  EndTheTime();
  EXPECT_EQ(SaveMe()->saveMeText->text(), "3") << "the last price stays on the button";
  EXPECT_FALSE(SaveMe()->saveMeBtn->IsInteractable()) << "the prices are used up";

  const int before = constant::getSavedInt(constant::coins);
  ui->LeaveRun();
  ui->LeaveRun();
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + 7) << "the run's coins once";
  ASSERT_TRUE(Tap(Child(page->saveMePanel.get(), "Buttons/Quit")));
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + 7);
  Frame();
  ASSERT_NE(engine_->scenes().activeScene(), nullptr);
  EXPECT_EQ(engine_->scenes().BuildIndexOf(engine_->scenes().activeScene()->name()),
            engine_->scenes().BuildIndexOf("MainMenu"));
}

TEST_F(EndlessSceneTest, RestartWithoutFuelGoesBackToTheMapAndTheFuelShopOffersMore) {
  MakeEngine();
  engine_->settings().SetInt("FUELKEY", 1);
  LoadScene();
  TapIntoRun();
  Race();
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 0);
  EndTheTime();
  EXPECT_FALSE(SaveMe()->saveMeBtn->IsInteractable()) << "no fuel to pay a continue";
  ASSERT_TRUE(Tap(Child(page->saveMePanel.get(), "Buttons/Restart")));
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);
  EXPECT_EQ(run->GameState(), S::Offgame);
  EXPECT_FALSE(ui->InGamePageActive());

  // No run starts without fuel: the garage opens the fuel shop instead.
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  EXPECT_TRUE(ui->popupsMan->PanelShown(PopupsMan::kFuelPanel));
  EXPECT_FALSE(ui->getBoosterPage->StartGameNow());
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 0) << "never below 0";

  // Bundles: too dear changes nothing; an affordable one adds its units.
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  store->SetCoins(2600);
  ui->popupsMan->FuelPurchaseClick(0);  // 120 units for 11000
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 0);
  EXPECT_EQ(store->Coins(), 2600);
  ASSERT_TRUE(Tap(ui->popupsMan->Bundles()[3]->buyButton.get()));  // 9 units for 2500
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 9);
  EXPECT_EQ(store->Coins(), 100);
  EXPECT_EQ(ui->topBar->coinsText->text(), "100");
  EXPECT_EQ(engine_->settings().GetInt("coins", -1), 100) << "the coins are stored with the fuel";
  ASSERT_TRUE(Tap(Child(ui->popupsMan->gameObject(), "Close")));
  EXPECT_FALSE(Shown(ui->popupsMan.get()));

  // The next run on the same world reuses the world and its road.
  engine::Ref<engine::GameObject> world = run->EnvironmentSceneGo;
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  ASSERT_TRUE(Tap(ui->getBoosterPage->PlayButton.get()));
  ASSERT_TRUE(Until([&] { return ui->InGamePageActive(); }, 2.0));
  EXPECT_TRUE(world) << "the same world";
  Race();
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  EXPECT_FALSE(Car()->PlayerIsDead());
}

TEST_F(EndlessSceneTest, WorldsOpenByCoinsWithoutEnteringAndByRankWhenTheMapShows) {
  MakeEngine();
  LoadScene();
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  store->SetCoins(2499);
  ASSERT_TRUE(Tap(World(1)->playBuyBtn.get()));
  EXPECT_TRUE(store->IsWorldLocked(1)) << "one coin short";
  EXPECT_EQ(store->Coins(), 2499);
  EXPECT_TRUE(ui->popupsMan->PanelShown(PopupsMan::kCoinsPanel));
  ui->popupsMan->ClosePanels();
  store->SetCoins(2500);
  ASSERT_TRUE(Tap(World(1)->playBuyBtn.get()));
  EXPECT_FALSE(store->IsWorldLocked(1));
  EXPECT_EQ(store->Coins(), 0) << "exactly the wallet";
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map) << "buying does not enter the world";
  EXPECT_TRUE(World(1)->ShowsUnlocked());
  EXPECT_EQ(engine_->settings().GetInt("lot_1_locked", -1), 0) << "the world is stored as bought";

  // The rank of world 2 opens it the next time the map shows.
  store->SetRank(8);
  ui->ShowPage(UIPages::Map);
  EXPECT_FALSE(store->IsWorldLocked(2));
  EXPECT_TRUE(World(2)->ShowsUnlocked());
  EXPECT_EQ(store->Coins(), 0) << "no coins for a rank unlock";

  // A second tap enters the bought world and races on it.
  TapIntoRun(1);
  EXPECT_EQ(GameCore::Instance()->CurrentWorld(), 1);
  Race();
  EXPECT_NE(engine_->Find("THISISWORLD1"), nullptr);
  EXPECT_EQ(engine_->Find("THISISWORLD0"), nullptr) << "the old world goes";
}

TEST_F(EndlessSceneTest, TheGarageBuysAndChoosesCarsAndTheRunUsesTheChoice) {
  MakeEngine();
  LoadScene();
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  UIGaragePage* garage = ui->garagePage.get();
  EXPECT_TRUE(garage->CurrentCarOwned()) << "a car with price 0 is owned";
  EXPECT_EQ(garage->carTitleTxt->text(), "Taurion");
  ASSERT_EQ(garage->Bars().size(), 4u);
  EXPECT_FLOAT_EQ(garage->Bars()[0]->Progress(), 4.0f);
  garage->MoveLeftRightGarage(false);
  EXPECT_EQ(garage->CurrCarID(), garage->CarCount() - 1) << "previous from the first is the last";
  garage->MoveLeftRightGarage(true);
  ASSERT_TRUE(Tap(Child(garage->gameObject(), "Next")));
  EXPECT_EQ(garage->CurrCarID(), 1);
  EXPECT_EQ(garage->carTitleTxt->text(), "Scorpio");
  EXPECT_FALSE(Shown(garage->playBtn.get()));
  EXPECT_TRUE(Shown(garage->purchaseBtn.get()));
  EXPECT_EQ(garage->priceTxt->text(), "45000");
  const int previewsShown = [&] {
    int n = 0;
    for (const auto& p : garage->Previews()) n += p && p->activeSelf() ? 1 : 0;
    return n;
  }();
  EXPECT_EQ(previewsShown, 1);

  store->SetCoins(1000);
  ASSERT_TRUE(Tap(garage->purchaseBtn.get()));
  EXPECT_FALSE(garage->CurrentCarOwned()) << "no coins, no car";
  ui->popupsMan->ClosePanels();
  store->SetCoins(50000);
  ASSERT_TRUE(Tap(garage->purchaseBtn.get()));
  EXPECT_TRUE(garage->CurrentCarOwned());
  EXPECT_EQ(store->Coins(), 5000);
  EXPECT_EQ(engine_->settings().GetInt("Car_2_owned", 0), 1);
  ASSERT_TRUE(Tap(garage->playBtn.get()));
  EXPECT_EQ(engine_->settings().GetInt("SelectedCarNo", -1), 1);
  ASSERT_TRUE(Tap(ui->getBoosterPage->PlayButton.get()));
  ASSERT_TRUE(Until([&] { return ui->InGamePageActive(); }, 2.0));
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Car()->carId, CarId::Car_2);

  // A stored number from elsewhere is kept inside the list.
  engine_->settings().SetInt("SelectedCarNo", 40);
  EXPECT_EQ(BoosterManager::SelectedCarIndex(), static_cast<int>(GameSetup::Instance()->GameCars.size()) - 1);
  engine_->settings().SetInt("SelectedCarNo", -3);
  EXPECT_EQ(BoosterManager::SelectedCarIndex(), 0);
}

TEST_F(EndlessSceneTest, BoostersNeedTheCoinsAndTheBoughtOnesReachTheRunOnce) {
  MakeEngine();
  LoadScene();
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  ASSERT_TRUE(Tap(World(0)->playBuyBtn.get()));
  ASSERT_TRUE(Tap(ui->garagePage->playBtn.get()));
  BoosterManager* boosters = ui->getBoosterPage.get();
  ASSERT_EQ(boosters->Boosters().size(), 5u);
  Booster* nitro = boosters->Boosters()[0].get();
  Booster* magnet = boosters->Boosters()[2].get();
  EXPECT_EQ(nitro->ButtonPriceTf->text(), "250");
  store->SetCoins(100);
  ASSERT_TRUE(Tap(nitro->infoBuyBtn.get()));
  EXPECT_FALSE(nitro->equipped) << "refused without the coins";
  EXPECT_EQ(store->Coins(), 100);
  EXPECT_TRUE(ui->popupsMan->PanelShown(PopupsMan::kCoinsPanel));
  ui->popupsMan->ClosePanels();

  store->SetCoins(1000);
  ASSERT_TRUE(Tap(nitro->infoBuyBtn.get()));
  ASSERT_TRUE(Tap(magnet->infoBuyBtn.get()));
  EXPECT_TRUE(nitro->equipped);
  EXPECT_TRUE(magnet->equipped);
  EXPECT_TRUE(nitro->purchasedImg->activeSelf());
  EXPECT_EQ(store->Coins(), 550);
  EXPECT_EQ(boosters->boosterInfoTitleText->text(), "Magnet");
  ASSERT_TRUE(Tap(magnet->infoBuyBtn.get()));
  EXPECT_EQ(store->Coins(), 550) << "a second tap only explains";

  const int used = BoosterManager::BoostersInProcess();
  ASSERT_TRUE(Tap(boosters->PlayButton.get()));
  Race();
  EXPECT_EQ(BoosterManager::BoostersInProcess(), used + 2);
  EXPECT_TRUE(run->IsNitroActive()) << "the nitro booster starts the race in nitro";
  EXPECT_TRUE(run->MagnetActive());
  EXPECT_TRUE(run->InitBoosters()[0]);
  EXPECT_TRUE(run->InitBoosters()[2]);
  EXPECT_FALSE(nitro->equipped) << "used up by the run";
  EXPECT_FALSE(magnet->equipped);
}

TEST_F(EndlessSceneTest, TheDailyBonusIsOfferedOnceADayOverTheMap) {
  MakeEngine();
  engine_->settings().DeleteKey(UIDailyBonusPage::kDayKey);
  LoadScene();
  UIDailyBonusPage* bonus = ui->dailyBonusPage.get();
  EXPECT_TRUE(Shown(bonus));
  EXPECT_EQ(bonus->title->text(), "CONGRATS!YOU EARNED DAILY BONUS OF 100");
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  const int coins = store->Coins();
  ASSERT_TRUE(Tap(bonus->collectBtn.get()));
  EXPECT_FALSE(Shown(bonus));
  EXPECT_EQ(store->Coins(), coins + 100);
  EXPECT_EQ(engine_->settings().GetInt("coins", -1), coins + 100) << "stored at once";
  EXPECT_FALSE(bonus->BonusDue());
  bonus->DailyItemClicked();
  EXPECT_EQ(store->Coins(), coins + 100) << "once a day";
}

TEST_F(EndlessSceneTest, TheFirstStartGivesWorldZeroAFirstTimeMissionAndTheOthersPoolMissions) {
  LoadScene();
  MissionMan* missions = MissionMan::Instance();
  ASSERT_NE(missions, nullptr);
  ASSERT_EQ(missions->SlotCount(), 3);
  ASSERT_NE(missions->MissionInSlot(0), nullptr);
  EXPECT_NE(missions->MissionInSlot(0)->id.find("_first"), std::string::npos) << missions->MissionInSlot(0)->id;
  for (int s = 1; s < 3; ++s) {
    ASSERT_NE(missions->MissionInSlot(s), nullptr);
    EXPECT_EQ(missions->MissionInSlot(s)->id.find("_first"), std::string::npos);
    EXPECT_EQ(engine_->settings().GetString("ActiveMissionSaveID_" + std::to_string(s)),
              missions->MissionInSlot(s)->id);
  }
}

}  // namespace
