/*
 * Switches the endless scene's pages and stands between the run and the interface. ShowPage shows
 * and hides the pages and keeps currPage, from which the back button works out its step. As the
 * registered RunDisplay it gets the run's calls and passes them to the in-run page, the DataForUI
 * on its own object or the booster page, skipping a target that isn't there. Ways out of a run
 * (quit, main menu, scene reload) go through LeaveRun, which credits the run's coins, mission
 * rewards and best distance once; LevelLoaded arms it again for the next run.
 */
#include "endless_ui/ui_manager.h"

#include "endless_ui/data_for_ui.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/map_page.h"
#include "endless_ui/popups_man.h"
#include "endless_ui/top_bar.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_operations.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "common/constant.h"
#include "player/player_dynamics.h"
#include "progress/booster_manager.h"
#include "progress/fuel_man.h"
#include "progress/mission_man.h"
#include "road/level_root.h"
#include "run/game_play.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(UIManager)

void UIManager::Declare(engine::ComponentDecl<UIManager>& d) {
  d.Field("backBtn", &UIManager::backBtn);
  d.Field("topBar", &UIManager::topBar);
  d.Field("mapPage", &UIManager::mapPage);
  d.Field("garagePage", &UIManager::garagePage);
  d.Field("inGamePage", &UIManager::inGamePage);
  d.Field("getBoosterPage", &UIManager::getBoosterPage);
  d.Field("popupsMan", &UIManager::popupsMan);
  d.Field("dailyBonusPage", &UIManager::dailyBonusPage);
  d.Field("rankPage", &UIManager::rankPage);
  d.Handle<&UIManager::OnCheckpointEnded>(msg::OnCheckpointEnded);
  d.Handle<&UIManager::OnChangePlayerCar>(msg::OnChangePlayerCar);
  d.Handle<&UIManager::OnTimeOutEnded>(msg::OnTimeOutEnded);
  engine::DeclareOperation(d, "OnClickBackBtn", &UIManager::OnClickBackBtn);
  engine::DeclareOperation(d, "OnClickTopBarButton", &UIManager::OnClickTopBarButton);
  engine::DeclareOperation(d, "ShowRankPage", &UIManager::ShowRankPage);
  engine::DeclareOperation(d, "OnClickHome", &UIManager::OnClickHome);
}

namespace {

SoundsMan* Sounds(engine::Engine& e) { return e.FindObjectOfType<SoundsMan>(); }

}  // namespace

// Makes this object the display of the run; OnDestroy withdraws it with the same pointer.
void UIManager::OnCreate() { RunDisplay::Set(this); }

void UIManager::OnDestroy() { RunDisplay::Clear(this); }

void UIManager::OnFirstFrame() {
  gameObject()->transform().SetLocalPosition(Vector3G());
  gameObject()->transform().SetLocalRotation(QuaternionG::identity);
  if (engine::Button* b = backBtn.get()) b->onClick.AddListener([this] { OnClickBackBtn(); });
  // The map goes first because the bonus page hides nothing: it lies over whatever is shown
  // already.
  ShowPage(UIPages::Map);
  if (UIDailyBonusPage* bonus = dailyBonusPage.get(); bonus != nullptr && bonus->BonusDue()) {
    ShowPage(UIPages::DailyBonus);
  }
}

GamePlay* UIManager::Run() {
  // Looked up on first use and kept; once the reference no longer resolves, the next call searches
  // again.
  if (!run_) run_ = gameObject()->engine().FindObjectOfType<GamePlay>();
  return run_.get();
}

DataForUI* UIManager::SharedData() { return gameObject()->GetComponent<DataForUI>(); }

// ---- pages ----

void UIManager::ShowPage(UIPages page) {
  currPage = page;
  auto show = [](const auto& ref, bool shown) { endless_ui::SetShown(ref, shown); };
  switch (page) {
    case UIPages::Map:
      SetBackButton(false);
      show(garagePage, false);
      show(inGamePage, false);
      show(popupsMan, false);
      show(getBoosterPage, false);
      show(mapPage, true);
      if (MapPage* map = mapPage.get()) map->CheckForWorldUnlocked();
      show(topBar, true);
      break;
    case UIPages::Garage:
      SetBackButton(true);
      show(inGamePage, false);
      show(mapPage, false);
      show(getBoosterPage, false);
      show(garagePage, true);
      show(topBar, true);
      break;
    case UIPages::BuyBooster:
      SetBackButton(true);
      // Reached from the garage, so only that page is hidden; the top bar stays as it was.
      show(garagePage, false);
      show(getBoosterPage, true);
      break;
    case UIPages::InGame:
      // The back button has nothing to go back to in a run.
      SetBackButton(false);
      show(garagePage, false);
      show(topBar, false);
      show(mapPage, false);
      show(getBoosterPage, false);
      show(rankPage, false);
      show(inGamePage, true);
      break;
    case UIPages::DailyBonus:
      // An overlay: no page is hidden and the back button is left alone.
      show(dailyBonusPage, true);
      break;
    case UIPages::TopBar:
      break;
  }
}

bool UIManager::BackButton() const { return endless_ui::Shown(backBtn ? backBtn->gameObject() : nullptr); }

void UIManager::SetBackButton(bool shown) { endless_ui::SetShown(backBtn, shown); }

void UIManager::OnClickBackBtn() {
  // The steps are booster page to garage to map; on other pages the click does nothing.
  if (currPage == UIPages::Garage) {
    ShowPage(UIPages::Map);
  } else if (currPage == UIPages::BuyBooster) {
    ShowPage(UIPages::Garage);
  }
}

void UIManager::ShowPurchaseScreen(int panel, bool showTopBar) {
  // The garage asks for panel 0 when coins are short and panel 1 when the fuel is out.
  endless_ui::SetShown(topBar, showTopBar);
  if (PopupsMan* popups = popupsMan.get()) popups->SetPanelActive(panel);
}

void UIManager::ShowRankPage(bool shown) { endless_ui::SetShown(rankPage, shown); }

void UIManager::OnClickHome() {
  if (SoundsMan* s = Sounds(gameObject()->engine())) s->PlaySFX(SoundsMan::SFXType::Click);
  LoadMainMenu();
}

void UIManager::OnUpdate() {
  // Escape (a phone's back key) steps back through what is open over the
  // pages; in a run the in-run page takes it for its pause.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::Input::GetKeyDown(engine::KeyCode::Backspace)) {
    return;
  }
  if (InGamePageActive()) return;
  // Tested from the topmost layer down, so one press acts on one layer. Only with none of them
  // open does the key act on the page itself, and from the map it leaves for the main menu.
  if (PopupsMan* p = popupsMan.get(); p != nullptr && p->gameObject()->activeInHierarchy()) {
    p->ClosePanels();
  } else if (UIDailyBonusPage* d = dailyBonusPage.get(); d != nullptr && d->gameObject()->activeInHierarchy()) {
    // The key counts as a click on collect: it pays the prize and closes the page.
    d->DailyItemClicked();
  } else if (engine::GameObject* friends = rankPage ? rankPage->Find("FriendsPanel") : nullptr;
             endless_ui::Shown(friends)) {
    friends->SetActive(false);  // the friends over the rank rewards close first
  } else if (endless_ui::Shown(rankPage.get())) {
    ShowRankPage(false);
  } else if (currPage == UIPages::Map) {
    OnClickHome();
  } else {
    OnClickBackBtn();
  }
}

// ---- the run ----

void UIManager::RestartFromGame() {
  FuelMan* fuel = FuelMan::Instance();
  // Without fuel a restart turns into a quit to the map, with the run's takings credited.
  if (fuel != nullptr && fuel->Fuel() <= 0) {
    StopGoingRewardIfNecessary();
    QuitFromGame();
    return;
  }
  StopGoingRewardIfNecessary();
  if (SoundsMan* s = Sounds(gameObject()->engine())) s->PlaySFX(SoundsMan::SFXType::Click);
}

void UIManager::QuitFromGame() {
  // Credits the run first, while its coins and distance still stand; the environment is reset
  // last, with the map already up.
  LeaveRun();
  GamePlay* run = Run();
  if (run != nullptr) run->ChangeState(GamePlay::GameplayStates::Offgame);
  StopGoingRewardIfNecessary();
  ShowPage(UIPages::Map);
  if (run != nullptr) run->ResetEnvironment();
}

void UIManager::GoToRewardSequence() {
  // A sequence still waiting is dropped first, so two calls in quick succession send the camera
  // event once, 1.2 seconds after the second.
  StopGoingRewardIfNecessary();
  rewardRoutine = StartRoutine(DelaySequence());
}

void UIManager::StopGoingRewardIfNecessary() {
  if (rewardRoutine) StopRoutine(rewardRoutine);
  // Cleared so that a later call doesn't stop the same routine again.
  rewardRoutine = {};
}

engine::Routine UIManager::DelaySequence() {
  co_await engine::WaitForSeconds(1.2f);
  engine::Log::Info("Sequence Delayed");
  if (engine::GameObject* camera = gameObject()->engine().FindWithTag("MainCamera")) {
    engine::SendMessage(camera, msg::OnFinalCameraEvent, engine::Receivers::Optional);
  }
}

void UIManager::OnCheckpointEnded() {
  if (SoundsMan* s = Sounds(gameObject()->engine())) s->PlayCheckpointSound();
}

void UIManager::GetReferences() {
  // Searches only when one of the two is missing. A car swap needs OnChangePlayerCar, which looks
  // both up regardless, as the old references may still resolve.
  if (!player || !playerKinematics) {
    player = gameObject()->engine().FindWithTag("Player");
    playerKinematics = player ? player->GetComponent<PlayerDynamics>() : nullptr;
  }
}

void UIManager::OnChangePlayerCar() {
  player = gameObject()->engine().FindWithTag("Player");
  playerKinematics = player ? player->GetComponent<PlayerDynamics>() : nullptr;
  if (InGameUIPage* page = inGamePage.get()) page->OnChangePlayerCar();
}

// Spreads a passed checkpoint to the distance data, the run controller, the car, the missions and
// the sound, in that order. Each receiver is tested on its own, so one that is missing doesn't
// stop the rest.
void UIManager::OnCheckpointEnter() {
  GetReferences();
  if (DataForUI* data = SharedData()) data->IncMileStoneDistance();
  GamePlay* run = Run();
  if (run != nullptr) {
    engine::SendMessage(run->gameObject(), msg::OnChangeVehicleSpawnData, engine::Receivers::Optional);
    engine::SendMessage(run->gameObject(), msg::OnUpdateGameplayTime, false);
  }
  PlayerDynamics* car = playerKinematics.get();
  if (car != nullptr) engine::SendMessage(car->gameObject(), msg::OnCheckpointEnter);
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, MissionType::MilestoneReached,
                             engine::Receivers::Optional);
    // With nitro on, one checkpoint reports two events: the plain milestone above and this one.
    if (car != nullptr && car->NitroActive()) {
      engine::BroadcastMessage(root->gameObject(), msg::RegisterMissionEvent, MissionType::MilestonePassedWithNitro,
                               engine::Receivers::Optional);
    }
  }
  if (SoundsMan* s = Sounds(gameObject()->engine())) {
    s->PlayCheckpointSound();
    s->StopEndingTimeSound();
  }
}

void UIManager::LeaveRun() {
  // Quitting to the map and then going to the main menu calls this twice; without the flag, 35
  // collected coins could be credited as 70.
  if (runLeft) return;
  runLeft = true;
  GamePlay* run = Run();
  const int coins = run != nullptr ? run->CoinsCollected() : 0;
  // Added to the saved wallet: 500 saved and 35 collected give 535. Nothing is written for a run
  // without coins.
  if (coins > 0) constant::setSavedInt(constant::coins, constant::getSavedInt(constant::coins) + coins);
  if (MissionMan* missions = MissionMan::Instance()) {
    missions->CollectRewards(run != nullptr ? run->ExperienceMultiplier() : 1);
  }
  // A run left before its car stopped still counts for the best distance.
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  if (DataForUI* data = SharedData()) store->SetBestMeters(data->InterfaceDistance());
  store->Save();
}

void UIManager::LoadMainMenu() {
  // Must precede the load: LeaveRun reads from the run and from this scene's objects.
  LeaveRun();
  gameObject()->engine().scenes().LoadScene(kMenuScene);
}

void UIManager::ReloadScene() {
  LeaveRun();
  engine::Engine& e = gameObject()->engine();
  engine::Scene* active = e.scenes().activeScene();
  // A negative index can't be loaded by number, so the endless scene is opened by name.
  if (active != nullptr && active->buildIndex() >= 0) {
    e.scenes().LoadScene(active->buildIndex());
  } else {
    e.scenes().LoadScene("1-Main");
  }
}

void UIManager::OnAppPause(bool paused) {
  // A phone call or the home button in the middle of a run pauses it.
  if (!paused || !InGamePageActive()) return;
  InGameUIPage* page = inGamePage.get();
  GamePlay* run = Run();
  // With the pause or continue panel up, the run is already held, so its state is left alone.
  if (page == nullptr || run == nullptr || page->PausePanelShown() || page->SaveMePanelShown()) return;
  if (!run->Gameplaystarted()) return;
  run->ChangeState(GamePlay::GameplayStates::Paused);
  endless_ui::SetShown(page->pausePanel, true);
}

// ---- what the run controller asks of the interface ----

bool UIManager::InGamePageActive() const { return endless_ui::Shown(inGamePage ? inGamePage->gameObject() : nullptr); }

// Passed on even while the page is hidden, unlike the mission calls further down.
void UIManager::OnNitroActive(bool active) {
  if (InGameUIPage* p = inGamePage.get()) p->OnNitroActive(active);
}

void UIManager::OnNitroBarUpdate(float ratio) {
  if (InGameUIPage* p = inGamePage.get()) p->OnNitroBarUpdate(ratio);
}

void UIManager::SetNitroCount(int count) {
  if (InGameUIPage* p = inGamePage.get()) p->SetNitroCount(count);
}

// The number isn't used: the page refreshes its coins itself.
void UIManager::OnCoinsChanged(int) {
  if (InGameUIPage* p = inGamePage.get()) p->RefreshCoins();
}

void UIManager::SetProgressBarVisibility(bool visible) {
  if (InGameUIPage* p = inGamePage.get()) p->SetProgressBarVisibility(visible);
}

void UIManager::OnRestartRace() {
  if (DataForUI* d = SharedData()) d->OnRestartRace();
}

void UIManager::ResetScoreMultiplier() {
  if (DataForUI* d = SharedData()) d->ResetScoreMultiplier();
}

void UIManager::IncreaseScoreMultiplier() {
  if (DataForUI* d = SharedData()) d->IncreaseScoreMultiplier();
}

void UIManager::IncreaseWrongDirectionMultiplier() {
  if (DataForUI* d = SharedData()) d->IncreaseWrongDirectionMultiplier();
}

void UIManager::ResetWrongDirectionMultiplier() {
  if (DataForUI* d = SharedData()) d->ResetWrongDirectionMultiplier();
}

void UIManager::RefreshTopBar() {
  if (TopBar* bar = topBar.get()) bar->UpdateData();
}

int UIManager::MaxComboIndex() const {
  // The one answer that needs a fallback: without DataForUI the base class's own value is given.
  const DataForUI* d = gameObject()->GetComponent<DataForUI>();
  return d != nullptr ? d->MaxComboIndex() : RunDisplay::MaxComboIndex();
}

void UIManager::LevelLoaded() {
  // A new level is a new run, so leaving it credits again.
  runLeft = false;
  if (BoosterManager* boosters = getBoosterPage.get()) {
    boosters->LevelLoaded();
  } else {
    engine::Log::Error("UIManager: the scene has no booster page; the level cannot start");
  }
}

void UIManager::ActivateEquippedBoosters() {
  if (BoosterManager* boosters = getBoosterPage.get()) boosters->ActivateEquippedBoosters();
}

void UIManager::MissionCompleted() {
  // Only while the in-run page is showing; at other times the news is dropped, not kept for later.
  if (InGameUIPage* p = inGamePage.get(); p != nullptr && InGamePageActive()) p->MissionCompleted();
}

void UIManager::UpdateMissionPanel() {
  if (InGameUIPage* p = inGamePage.get(); p != nullptr && InGamePageActive()) p->UpdateMissionPanelData();
}

void UIManager::OnCoinsForCollision(const Vector3G& position, int coins, bool effect) {
  if (InGameUIPage* p = inGamePage.get()) p->OnCoinsForCollision(position, coins, effect);
}

void UIManager::OnScoreForCollision(const Vector3G& position) {
  if (InGameUIPage* p = inGamePage.get()) p->OnScoreForCollision(position);
}

// Gives the run the object that carries this component, and with it the DataForUI that SharedData
// finds there.
engine::GameObject* UIManager::ManagerObject() const { return gameObject(); }
