/*
 * Runs the endless race: the level load, the ready-go, the countdown, nitro, magnet, bonuses and
 * the swapping of the player's car. A load ends either in a default car waiting off-game or in a
 * LevelLoaded call to the display; after that StartReadyGoSequence leads through ReadySequence to
 * RaceStarted, and from there OnUpdate counts the time down. Timers share one convention, a
 * negative value means off, and OnUpdate is what lowers them. The pair gameplaystarted and
 * wasgameplaystarted tells a normal countdown from one that merely keeps running for an extension
 * after time is up. Other objects are told of changes by messages to the car, the level root and
 * the world, and most collaborators may be absent.
 */
#include "run/game_play.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/render/particle_system.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "framework/reckon_time_effect.h"
#include "framework/time_manager.h"
#include "road/endless_track.h"
#include "road/level_root.h"
#include "progress/fuel_man.h"
#include "road/track_follower.h"
#include "run/game_run_link.h"
#include "run/game_traffic_link.h"
#include "run/player_car.h"
#include "run/run_display.h"
#include "progress/sounds_man.h"
#include "traffic/spawn_manager.h"

ENGINE_DEFINE_COMPONENT(GamePlay)

void GamePlay::Declare(engine::ComponentDecl<GamePlay>& d) {
  d.Field("checkpointTimeList", &GamePlay::checkpointTimeList);
  d.Field("checkpointInitTime", &GamePlay::checkpointInitTime);
  d.Field("checkpointDecreaseTime", &GamePlay::checkpointDecreaseTime);
  d.Field("checkpointMinTime", &GamePlay::checkpointMinTime);
  d.Field("collisionProtectionTime", &GamePlay::collisionProtectionTime);
  d.Field("car1", &GamePlay::car1);
  d.Field("coinsExponent", &GamePlay::coinsExponent);
  d.Field("coinsBase", &GamePlay::coinsBase);
  d.Field("coinsStep", &GamePlay::coinsStep);
  d.Field("backwashFx", &GamePlay::backwashFx);
  d.Field("roadBarrier", &GamePlay::roadBarrier);
  d.Field("defaultTrafficSet", &GamePlay::defaultTrafficSet);
  d.Field("nitroDur", &GamePlay::nitroDur);
  // These bindings are the way in for calls made by message. ReadySequence sends RaceStarted to
  // this same object with an optional receiver, so without its binding the countdown would not
  // start and nothing would report it.
  d.Handle<&GamePlay::RaceStarted>(msg::RaceStarted);
  d.Handle<&GamePlay::OnInitGameplayTime>(msg::OnInitGameplayTime);
  d.Handle<&GamePlay::OnUpdateGameplayTime>(msg::OnUpdateGameplayTime);
  d.Handle<&GamePlay::OnGameover>(msg::OnGameover);
  d.Handle<&GamePlay::OnNitroEnd>(msg::OnNitroEnd);
  d.Handle<&GamePlay::OnBonusCollected>(msg::OnBonusCollected);
  d.Handle<&GamePlay::OnEquipBooster>(msg::OnEquipBooster);
  d.Handle<&GamePlay::ActivateNitro>(msg::ActivateNitro);
  d.Handle<&GamePlay::EndExtendGameplay>(msg::EndExtendGameplay);
  d.Handle<&GamePlay::ReactivatePlayer>(msg::ReactivatePlayer);
  d.Handle<&GamePlay::BackToDefaultCar>(msg::BackToDefaultCar);
}

namespace {

constexpr float kSecondsBeforeGo = 3.0f;
constexpr float kSecondsAfterGo = 0.5f;
// The countdown stands still for this long after the refill at the start or at a checkpoint; a
// save-me skips the pause.
constexpr float kFreezeAfterRefill = 1.5f;
constexpr float kEndingTimeBelow = 5.0f;
constexpr float kWarningBelow = 2.0f;
constexpr float kMagnetFromBonus = 8.0f;
constexpr float kMagnetFromBooster = 13.0f;
constexpr float kSwapSpeed = 60.0f;  // m/s along +z for a car swapped in mid-run

// The police, the spawner, the missions and the car's effects hear these;
// a run without them still plays, so they need no receiver.
constexpr engine::Receivers kSideShow = engine::Receivers::Optional;

// Vectors shorter than 0.00001 count as zero. ChangePlayerCar reads a zero position as "take the
// old car's place", so the origin can't be asked for as a real position.
bool IsZero(const Vector3G& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

}  // namespace

// ---- creation, first frame and per frame ----

void GamePlay::OnCreate() {
  // Override takes ownership of each link; the raw pointers are kept only so that OnDestroy can
  // recognise them, and must be read before the move empties the unique_ptr.
  auto link = std::make_unique<GameRunLink>(this);
  link_ = link.get();
  RunLink::Override(std::move(link));
  auto traffic = std::make_unique<GameTrafficLink>(this);
  trafficLink_ = traffic.get();
  TrafficLink::Override(std::move(traffic));
  auto stages = std::make_unique<GameStageLink>(this);
  stageLink_ = stages.get();
  StageLink::Override(std::move(stages));
}

void GamePlay::OnDestroy() {
  // Removes a link only if it is still the one installed here, so a link that another object has
  // put in place since is left alone.
  if (link_ != nullptr && &RunLink::Current() == link_) RunLink::Override(nullptr);
  if (trafficLink_ != nullptr && &TrafficLink::Current() == trafficLink_) TrafficLink::Override(nullptr);
  if (stageLink_ != nullptr && &StageLink::Current() == stageLink_) StageLink::Override(nullptr);
  link_ = nullptr;
  trafficLink_ = nullptr;
  stageLink_ = nullptr;
}

void GamePlay::OnFirstFrame() {
  // The scene's first-frame work of GameCore that needs the endless scene:
  // the progress, and the road-object index (GameCore cannot see the road).
  PlayerDataPersistant::Instance()->Load();
  if (LevelRoot* root = LevelRoot::Existing()) root->Initialize();

  engine::Engine& e = gameObject()->engine();
  if (engine::GameObject* car = e.FindWithTag("Player")) player = car->GetComponent<PlayerDynamics>();
  // Has to run before the warning sound is set up below, because Sounds() only returns what this
  // lookup found.
  FindCollaborators();
  gameObject()->GetOrAddComponent<ReckonTimeEffect>();
  initboosters.fill(false);
  auto* warning = gameObject()->AddComponent<engine::AudioSource>();
  warning->SetVolume(1.0f);
  warning->SetPlayOnAwake(false);
  // The warning loops until StopWarningSound or the off-game state stops it, so each path that
  // ends a nitro car early has to stop it too.
  warning->SetLoop(true);
  if (SoundsMan* s = Sounds()) warning->SetClip(s->falshCar);
  blinkCarserializedObjecturce = warning;
}

// Repeated after a level load, when the scene's objects may have changed. The sounds may sit
// anywhere, but the spawner is looked for on this object only.
void GamePlay::FindCollaborators() {
  engine::Engine& e = gameObject()->engine();
  sounds_ = e.FindObjectOfType<SoundsMan>();
  spawnManager_ = gameObject()->GetComponent<SpawnManager>();
}

void GamePlay::OnUpdate() {
  TimeManager* tm = TimeManager::Instance();
  // All timers below run on the master time source rather than on real time; without a time
  // manager dt is 0 and they stand still.
  const float dt = tm != nullptr ? tm->MasterSource()->DeltaTime() : 0.0f;

  // 1. The countdown.
  if (gameplaystarted && !PlayerIsDead()) {
    // The freeze is tested here but lowered at the end of the block, so the frame that takes it
    // below zero still costs no time. With a freeze of 1.5 and steps of 0.5, four frames pass free
    // and the fifth is the first to count.
    if (freezeGameplayTimeTimer < 0.0f) gameplayTime -= dt;
    if (gameplayTime < 0.0f) gameplayTime = 0.0f;
    // The flag limits the sound to once per refill; the methods that set a new time clear it
    // again.
    if (gameplayTime < kEndingTimeBelow && !endingTimePlayed) {
      endingTimePlayed = true;
      if (SoundsMan* s = Sounds()) s->PlayEndingTimeSound();
    }
    const bool inNitro = IsNitroActive() || PlayerCar::NitroActive(player.get());
    // Time running out during a nitro waits for the nitro to finish. The test of
    // wasgameplaystarted keeps an extension, which starts with the time already used up, from
    // ending the run a second time. Clearing gameplaystarted makes OnTimeEnded go out once, not on
    // each later frame.
    if (gameplayTime <= 0.0f && wasgameplaystarted && !inNitro) {
      gameplaystarted = false;
      if (engine::GameObject* root = LevelRootObject()) engine::BroadcastMessage(root, msg::OnTimeEnded);
      if (RunDisplay* h = Hud(); h != nullptr && h->ManagerObject() != nullptr) {
        engine::BroadcastMessage(h->ManagerObject(), msg::OnTimeEnded);
      }
    }
    if (freezeGameplayTimeTimer >= 0.0f) freezeGameplayTimeTimer -= dt;
  }

  // 2. The warning before the nitro runs out.
  if (carNitroTimer >= 0.0f) {
    carNitroTimer -= dt;
    // With a nitro of 6 seconds the warning begins once 4 have passed. The isPlaying test keeps
    // the looping sound from being started anew each frame.
    if (carNitroTimer < kWarningBelow) {
      blinkCarTimer -= dt;
      if (engine::AudioSource* w = blinkCarserializedObjecturce.get(); w != nullptr && !w->isPlaying()) {
        w->SetVolume(1.0f);
        if (SoundsMan* s = Sounds()) s->PlaySource(w);
      }
      if (blinkCarTimer < 0.0f) blinkCarTimer = 0.1f;
    }
    if (carNitroTimer < 0.0f) {
      carNitroTimer = -1.0f;
      StopWarningSound();
    }
  }

  // 3. Nitro.
  if (nitroRatio >= 0.0f) {
    if (RunDisplay* h = Hud()) h->OnNitroBarUpdate(nitroRatio);
    nitroRatio -= dt / nitroDur;
    if (nitroRatio < 0.5f) {
      if (SpawnManager* s = Spawner()) s->SetNitroTrafficMultiplier(1.0f);
    }
    if (engine::GameObject* car = PlayerObject()) {
      engine::SendMessage(car, msg::OnNitroUpdate, nitroRatio, engine::Receivers::Optional);
    }
    if (nitroRatio <= 0.0f) {
      // The negative value closes this block, so the end messages go out once, and lets
      // ActivateNitroBooster accept the next charge.
      nitroRatio = -1.0f;
      // Counterpart of SaveDistancesForSpecialCar, which ActivateNitroBooster sends; both carry
      // the player's position on the road at that moment.
      engine::SendMessage(gameObject(), msg::RestoreDistancesForSpecialCar, PlayerRoadPosition(), kSideShow);
      engine::GameObject* car = PlayerObject();
      if (car != nullptr) engine::SendMessage(car, msg::OnNitroActive, false, engine::Receivers::Optional);
      if (RunDisplay* h = Hud()) h->OnNitroActive(false);
      if (car != nullptr) engine::SendMessage(car, msg::ActivateBlink, true, kSideShow);
    }
  }

  // 4. Magnet.
  if (magnetBonusTimer >= 0.0f) {
    magnetBonusTimer -= dt;
    if (magnetBonusTimer < 0.0f) {
      if (engine::GameObject* car = PlayerObject()) {
        engine::SendMessage(car, msg::ActivateMagnetFx, false, engine::Receivers::Optional);
      }
      isMagnetActive = false;
      magnetBonusTimer = -1.0f;
    }
  }
}

// ---- run states ----

void GamePlay::ChangeState(GameplayStates state) {
  // Asking for the current state has no effect, so the entry steps can't be repeated that way. The
  // old state stays in gameState until the switch is done, and the cases rely on it to see where
  // the run comes from.
  if (state == gameState) return;
  // Leaving a pause by whatever state restarts the clock first; otherwise a restart or a quit from
  // the pause page would go on with a stopped clock.
  if (gameState == GameplayStates::Paused) ResumeGameplay();
  engine::GameObject* root = LevelRootObject();
  switch (state) {
    case GameplayStates::Start:
      // OnGameover goes out before OnStartGame so that listeners end the previous run before they
      // begin the new one. The car is made active in between, in time for the start messages.
      BroadcastToRootAndWorld(msg::OnGameover);
      if (engine::GameObject* car = PlayerObject()) car->SetActive(true);
      BroadcastToRootAndWorld(msg::OnStartGame);
      if (root != nullptr) {
        engine::BroadcastMessage(root, msg::ShiftPlayerForward);
        engine::BroadcastMessage(root, msg::OnStartPlayerRun);
      }
      break;
    case GameplayStates::Paused:
      // Only mutes the warning. The clock is not stopped here, although leaving this state resumes
      // it.
      SetWarningVolume(0.0f);
      break;
    case GameplayStates::Racing:
      // RestartEnemiesManager belongs to the start of a race; coming back from a pause must not
      // send it.
      if (gameState == GameplayStates::ReadyToRace && root != nullptr) {
        engine::BroadcastMessage(root, msg::RestartEnemiesManager, true, kSideShow);
      }
      if (RunDisplay* h = Hud()) h->ResetScoreMultiplier();
      if (SpawnManager* s = Spawner()) s->SetNitroTrafficMultiplier(1.0f);
      break;
    case GameplayStates::GameOver:
      // The broadcast is limited to a run that was being raced, so going to GameOver from another
      // state sends nothing.
      if (gameState == GameplayStates::Racing) BroadcastToRootAndWorld(msg::OnGameover);
      break;
    case GameplayStates::ReadyToRace:
      break;
    case GameplayStates::Offgame:
      // Stops the nitro warning for good: with the timer negative OnUpdate can't start the sound
      // again after the Stop below.
      carNitroTimer = -1.0f;
      if (SoundsMan* s = Sounds()) s->ResetIngameMusic();
      if (engine::AudioSource* w = blinkCarserializedObjecturce.get(); w != nullptr && w->isPlaying()) w->Stop();
      if (SoundsMan* s = Sounds()) s->PlayOffGameMusic();
      BroadcastToRootAndWorld(msg::OnGameover);
      if (engine::GameObject* car = PlayerObject()) car->SetActive(false);
      break;
  }
  gameState = state;
}

void GamePlay::ResumeGameplay() {
  TimeManager* tm = TimeManager::Instance();
  // Without a paused clock nothing changes, not even the volume, so the call is harmless when the
  // clock was already resumed elsewhere.
  if (tm == nullptr || !tm->MasterSource()->IsPaused()) return;
  SetWarningVolume(1.0f);
  tm->MasterSource()->Resume();
}

// ---- loading ----

void GamePlay::LoadNewLevel(bool preload) {
  // One load at a time: the routine works with envLoadedId and EnvironmentSceneGo, which a second
  // request would change under it.
  if (loadingLevel) {
    engine::Log::Warning("GamePlay: a level is still loading; the new load request is ignored");
    return;
  }
  GameCore* core = GameCore::Instance();
  const int oldId = envLoadedId;
  envLoadedId = core->CurrentWorld();
  // A restart in the same world reuses what is loaded and goes straight to the level-loaded step,
  // within this call. A preload always takes the full path, even for the same world.
  if (oldId == envLoadedId && !preload) {
    if (RunDisplay* h = Hud()) h->LevelLoaded();
    return;
  }
  if (EnvironmentSceneGo) {
    engine::Engine& e = gameObject()->engine();
    // The order matters: the pooled objects and the track's pieces are cleared first, since the
    // track is reached through the old world object that is destroyed after them.
    ObjectsPool::Instance()->DestroyPoolElements();
    if (engine::GameObject* old = e.Find(core->PreviousWorldName())) {
      if (EndlessTrack* track = old->GetComponent<EndlessTrack>()) track->DestroyAllFromScene();
    }
    e.Destroy(EnvironmentSceneGo.get());
    EnvironmentSceneGo.reset();
  }
  // Set before the routine starts, so a caller that polls IsLoadingLevel right after this call
  // already waits.
  loadingLevel = true;
  StartRoutine(EnvironmentLoading(preload));
}

engine::Routine GamePlay::EnvironmentLoading(bool preload) {
  engine::Engine& e = gameObject()->engine();
  GameCore* core = GameCore::Instance();
  // On a preload the caller has created the world already, as EndlessRunStarter::Prepare does;
  // only a later change of world creates it here.
  if (!preload) {
    co_await engine::WaitFor(e.scenes().UnloadUnusedAssets());
    core->CreateWorld(envLoadedId);
  }
  co_await engine::WaitForEndOfFrame{};
  // Cleared before the world is looked up, so the failure exit below does not leave later loads
  // refused and pollers waiting. No await follows, so the rest of the setup runs in the same go.
  loadingLevel = false;
  const std::string worldName = GameCore::GAME_WORLD_PREFIX + std::to_string(envLoadedId);
  EnvironmentSceneGo = e.Find(worldName);
  if (!EnvironmentSceneGo) {
    // Nothing to race on: no pools and no level-loaded step.
    engine::Log::Error("GamePlay: the world object '" + worldName + "' does not exist; the level is not loaded");
    co_return;
  }
  const GameSetup::WorldInfo& world = core->CurrentWorldInfo();
  FindCollaborators();
  if (SoundsMan* s = Sounds()) s->SetInGameMusic(world.inGameMusic);
  std::vector<ObjectsPool::PoolData> entries;
  // A world without traffic templates of its own falls back to the default set, so the pool is
  // given a traffic entry either way. The barrier is added only for worlds with road blocks.
  entries.push_back(world.trafficTemplates.obj_Templates.empty() ? defaultTrafficSet : world.trafficTemplates);
  if (world.includeRoadBlock) entries.push_back(roadBarrier);
  ObjectsPool::Instance()->AddNewItems(entries);
  // A preload stops at a default car waiting off-game and does not report LevelLoaded; the race
  // itself comes with a later load request.
  if (preload) {
    InitializeGameplay();
  } else if (RunDisplay* h = Hud()) {
    h->LevelLoaded();
  }
}

void GamePlay::InitializeGameplay() {
  CreatePlayerCar();
  // Assigned directly instead of through ChangeState, whose off-game step would play music,
  // broadcast OnGameover and hide the car just made.
  gameState = GameplayStates::Offgame;
  SetNitroCounter(0);
  checkpointCounter = 0;
  nitroRatio = -1.0f;
  cameraManager = gameObject()->engine().FindWithTag("MainCamera");
  FindCollaborators();
}

// ---- the start of a run ----

void GamePlay::StartReadyGoSequence() {
  // The car is held back from here until ReadySequence sends RestoreMaxSpeed after the ready-go.
  PlayerCar::LimitMaxSpeed(player.get());
  // A restart during the ready-go drops the old routine; left alive, it would send a second
  // RaceStarted and reset the countdown in mid-race.
  if (readyRoutine) StopRoutine(readyRoutine);
  readyRoutine = StartRoutine(ReadySequence());
  // The boosters bought for this run reach it as the ready-go starts.
  if (RunDisplay* h = Hud()) h->ActivateEquippedBoosters();
}

engine::Routine GamePlay::ReadySequence() {
  readyPhase = ReadyPhase::Ready;
  co_await engine::WaitForSeconds(kSecondsBeforeGo);
  readyPhase = ReadyPhase::Go;
  if (SoundsMan* s = Sounds()) s->PlaySFX(SoundsMan::SFXType::Go);
  co_await engine::WaitForSeconds(kSecondsAfterGo);
  readyPhase = ReadyPhase::None;
  if (SoundsMan* s = Sounds(); s != nullptr && !s->IsInGameMusicPlaying()) s->PlayInGameMusic();
  // The car hears the start before this object does, so it has started by the time RaceStarted
  // below may send it nitro or magnet messages.
  if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::RaceStarted, engine::Receivers::Optional);
  engine::SendMessage(gameObject(), msg::RaceStarted, engine::Receivers::Optional);
  if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::RestoreMaxSpeed);
  if (RunDisplay* h = Hud()) h->SetProgressBarVisibility(true);
  // Tries again for a spawner that was not there at the earlier lookups.
  if (!spawnManager_) spawnManager_ = gameObject()->GetComponent<SpawnManager>();
  if (SpawnManager* s = Spawner()) s->SpawnTrafficRandomly(0.0f, 1, 200);
}

void GamePlay::RaceStarted() {
  // Resets first, boosters second: ActivateNitro sets nitroRatio to 1, which the reset to -1 would
  // undo if it came later.
  gameplaystarted = true;
  SetNitroCounter(0);
  checkpointCounter = 0;
  nitroRatio = -1.0f;
  freezeGameplayTimeTimer = kFreezeAfterRefill;
  // Raises the checkpoint counter from 0 to 1. Entry 0 of the time list is the opening time, so
  // the first checkpoint reached reads entry 1.
  OnResetGameplayTime();
  initGameplayTime = gameplayTime;
  // Calls ActivateNitro directly, not ActivateNitroBooster, since the booster does not use up a
  // collected charge and the counter was just set to 0.
  if (startWithNitro) ActivateNitro();
  if (startWithMagnet) {
    magnetBonusTimer = kMagnetFromBooster;
    isMagnetActive = true;
    if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::ActivateMagnetFx, true, kSideShow);
  }
  // The boosters hold for one run; without clearing them a restart would get them again.
  startWithNitro = false;
  startWithMagnet = false;
}

// ---- the countdown ----

void GamePlay::OnInitGameplayTime() {
  saveMeCounter = 0;
  coinsForSession = 0;
  scoreForSession = 0;
  // A distance of exactly 0 marks a new run. When the car has already driven, the checkpoint count
  // and the nitro car's timer are kept.
  const bool freshRun = PlayerDistance() == 0.0f;
  if (freshRun) {
    carNitroTimer = -1.0f;
    checkpointCounter = 0;
    if (RunDisplay* h = Hud()) h->OnRestartRace();
  }
  // Puts the multipliers back to 1, so a DoubleCoins or DoubleExp booster has to be equipped after
  // this message to have an effect.
  moneyMultiplier = 1;
  expMultiplier = 1;
  boosterMoreCheckpointTimeSeconds = 1;
  endingTimePlayed = false;
  freezeGameplayTimeTimer = kFreezeAfterRefill;
  checkpointShowTime = gameplayTime = checkpointTimeList.empty() ? 0.0f : checkpointTimeList[0];
  if (freshRun) checkpointCounter += 1;
  isMagnetActive = false;
  StopWarningSound();
}

void GamePlay::OnResetGameplayTime() {
  endingTimePlayed = false;
  freezeGameplayTimeTimer = kFreezeAfterRefill;
  // Both flags together mean a normal countdown, one that may end the run when it reaches zero.
  gameplaystarted = wasgameplaystarted = true;
  checkpointCounter += 1;
  gameplayTime = checkpointShowTime = initGameplayTime = checkpointTimeList.empty() ? 0.0f : checkpointTimeList[0];
}

void GamePlay::OnUpdateGameplayTime(bool justStarted) {
  if (justStarted) return;
  resumeEndTimeserializedObjectund = false;
  const int c = checkpointCounter;
  const int n = static_cast<int>(checkpointTimeList.size());
  // The fraction of the remaining time is dropped and the booster seconds, 1 by default, are
  // added. With 7.9 seconds left and a list entry of 30 the new time is 1 + 30 + 7 = 38.
  const int remaining = static_cast<int>(std::trunc(gameplayTime));
  int countdown = 0;
  if (c < n) {
    countdown = boosterMoreCheckpointTimeSeconds + static_cast<int>(std::trunc(checkpointTimeList[static_cast<size_t>(c)])) +
                remaining;
  } else {
    // Past the end of the list the gain shrinks with each checkpoint down to a minimum. With an
    // initial 20, a decrease of 2, a minimum of 10 and 5 entries, counter 5 gives 20, counter 7
    // gives 16, and counter 12 would give 6 and is raised to 10.
    const int derived = static_cast<int>(std::trunc(checkpointInitTime - checkpointDecreaseTime * static_cast<float>(c - n)));
    countdown = boosterMoreCheckpointTimeSeconds + remaining +
                std::max(static_cast<int>(std::trunc(checkpointMinTime)), derived);
  }
  gameplayTime = static_cast<float>(countdown);
  endingTimePlayed = false;
  freezeGameplayTimeTimer = kFreezeAfterRefill;
  checkpointShowTime = initGameplayTime = gameplayTime;
  gameplaystarted = wasgameplaystarted = true;
  // Raised after use, so the next checkpoint reads the following entry.
  checkpointCounter += 1;
}

bool GamePlay::CheckpointCheck() const {
  SpawnManager* s = Spawner();
  if (s == nullptr) return true;
  // True while the next checkpoint is more than 120 metres ahead: with the car at 1000, a
  // checkpoint at 1150 passes and one at 1100 does not. Without a spawner there is no checkpoint
  // to be near, hence true above.
  return s->NextCheckpointPosition() - PlayerRoadPosition() > 120.0f;
}

// ---- leaving, continuing, ending ----

void GamePlay::ResetEnvironment() {
  // Ends the run for the listeners and hides the car but leaves gameState alone; a caller that
  // wants another state sets it through ChangeState.
  BroadcastToRootAndWorld(msg::OnGameover);
  if (engine::GameObject* car = PlayerObject()) car->SetActive(false);
}

void GamePlay::ReactivatePlayer() {
  if (engine::GameObject* car = PlayerObject()) car->SetActive(true);
}

void GamePlay::OnSaveMeHelpingHandPressed(float extraTime) {
  endingTimePlayed = false;
  // Switches the freeze off, so the granted time starts to run at once. One second is added to
  // make up for it: 10 extra seconds set the countdown to 11.
  freezeGameplayTimeTimer = -1.0f;
  restartWithSaveMe = true;
  // Restarts the countdown block in OnUpdate, which stopped when the time ran out.
  gameplaystarted = true;
  gameplayTime = extraTime + 1.0f;
  if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::OnStartRunning);
  if (engine::GameObject* root = LevelRootObject()) engine::BroadcastMessage(root, msg::PlayerIsResurrected);
  PlayerCar::SetKeepSpeedTimer(player.get(), 2.0f);
}

void GamePlay::OnGameover() {
  // Collected charges do not survive the end of a run, and clearing gameplaystarted keeps OnUpdate
  // from reporting OnTimeEnded afterwards.
  SetNitroCounter(0);
  gameplaystarted = false;
  nitroRatio = -1.0f;
  if (SoundsMan* s = Sounds()) s->StopEndingTimeSound();
}

// ---- cars ----

void GamePlay::CreatePlayerCar() { InstantiateCar(car1, Vector3G()); }

// The choice is remembered, so that OnChangeCarEvent can bring this car back after a special one.
void GamePlay::CreatePlayerCarByRef(const engine::TemplateRef& car) {
  carSelectedRef = car;
  InstantiateCar(car, Vector3G());
}

void GamePlay::OnChangeCarEvent(const Vector3G& position) {
  if (resumeEndTimeserializedObjectund) {
    if (SoundsMan* s = Sounds()) s->StopEndingTimeSound();
  }
  // Cleared before the swap, because ChangePlayerCar would otherwise turn the magnet effect on for
  // the new car.
  isMagnetActive = false;
  resumeEndTimeserializedObjectund = false;
  // A run that never chose a car falls back to the default one.
  InstantiateCar(carSelectedRef ? carSelectedRef : car1, position);
}

void GamePlay::InstantiateCar(const engine::TemplateRef& templ, const Vector3G& position) {
  engine::Engine& e = gameObject()->engine();
  engine::GameObject* car = e.Instantiate(templ, LevelRootObject());
  // On failure the current car keeps its tag and stays in play, since nothing has been swapped
  // yet.
  if (car == nullptr) {
    engine::Log::Error("GamePlay: the car template '" + templ.name() + "' cannot be made; the car stays as it is");
    return;
  }
  // A template may carry the "Player" tag itself; with it the search in ChangePlayerCar could
  // return the new car in place of the old one.
  car->SetTag("Untagged");
  ChangePlayerCar(car, position);
}

// Hands the role of player from the old car to the new one. The old car's state is read first,
// then tag, place, speed and lane move over, the old car is destroyed, and last the track, the
// display and the running effects are pointed at the new car.
void GamePlay::ChangePlayerCar(engine::GameObject* newCar, const Vector3G& position) {
  if (newCar == nullptr) return;
  engine::Engine& e = gameObject()->engine();
  engine::GameObject* oldCar = e.FindWithTag("Player");
  // Naming the current car again must not hide and destroy it, so it is treated as having no
  // predecessor.
  if (oldCar == newCar) oldCar = nullptr;
  const PlayerCar::State old = PlayerCar::Read(oldCar);

  if (oldCar != nullptr) {
    // The old car gives up the tag before the new one takes it, so a lookup by tag finds a single
    // player.
    oldCar->SetActive(false);
    oldCar->SetTag("Untagged");
  }
  newCar->SetTag("Player");
  newCar->SetName("Player");
  newCar->SetActive(true);
  player = newCar->GetComponent<PlayerDynamics>();

  Vector3G initialVelocity;
  // With no position given the new car takes the old one's place and starts at the fixed swap
  // speed, but only for a living, moving player on the in-run page. With a position it goes there
  // and keeps the old velocity.
  if (IsZero(position)) {
    if (oldCar != nullptr) PlayerCar::Place(newCar, old.position);
    if (!old.dead && !old.stopping && InGamePageActive()) initialVelocity = Vector3G(0, 0, kSwapSpeed);
  } else {
    PlayerCar::Place(newCar, position);
    initialVelocity = old.velocity;
  }
  // Without an old car to read from, the new car uses its own current speed and the middle lane.
  PlayerCar::Reset(player.get(), old.valid ? old.maxSpeed : PlayerCar::CurrentSpeed(player.get()), initialVelocity,
                   old.startDistance, old.valid ? old.lane : PlayerCar::kMiddleLane);
  if (oldCar != nullptr) e.Destroy(oldCar);

  if (engine::GameObject* world = e.Find(GameCore::Instance()->TrackObjectName())) {
    if (EndlessTrack* track = world->GetComponent<EndlessTrack>()) {
      TrackFollower* follower = newCar->GetComponent<TrackFollower>();
      // The track has to let go of the old car's follower, which went with the car destroyed
      // above. The new one starts running only on the in-run page, so a car made during the
      // preload stays put.
      track->controller = follower;
      if (follower != nullptr && InGamePageActive()) follower->StartRunning(track->FirstBranch());
    }
  }

  if (engine::GameObject* root = LevelRootObject()) engine::BroadcastMessage(root, msg::OnChangePlayerCar);
  if (RunDisplay* h = Hud()) h->OnChangePlayerCar();

  // In a running race the new car takes over shield, magnet and nitro. Otherwise it takes over
  // being dead or coming to a stop, so a swap after the end does not bring the player back to
  // life.
  if (gameplaystarted) {
    engine::SendMessage(newCar, msg::OnChangePlayerEffect, kSideShow);
    engine::SendMessage(newCar, msg::OnShieldActive, old.shield);
    if (isMagnetActive) engine::SendMessage(newCar, msg::ActivateMagnetFx, true, kSideShow);
    if (old.nitro) PlayerCar::SetStateInNitro(player.get(), true);
  } else {
    if (old.dead) PlayerCar::SetDead(player.get(), true);
    if (old.stopping) {
      PlayerCar::SetStopping(player.get(), true);
      PlayerCar::SetOldSpeed(player.get(), old.forwardSpeed);
    }
    // Time is up and the car stayed in place, as when a special car ends after the countdown: the
    // new car goes on stopping instead of driving off.
    if (gameplayTime <= 0.0f && IsZero(position) && InGamePageActive()) PlayerCar::ResumeInStoppingState(player.get());
  }
}

void GamePlay::BackToDefaultCar() {
  StopWarningSound();
  if (SoundsMan* s = Sounds()) s->PlayGeneralGameSound(SoundsMan::GeneralGameSounds::BackFromBoost);
  // The zero position keeps the car where it is. Despite the method's name the car chosen for the
  // run comes back; car1 is used only if none was chosen.
  OnChangeCarEvent(Vector3G());
  engine::GameObject* car = PlayerObject();
  if (car == nullptr) return;
  // With the time used up the car is only set down at height 0. While time is left it gets
  // collision protection, as it may appear in the middle of traffic.
  if (gameplayTime <= 0.0f) {
    Vector3G p = car->transform().position();
    p.y = 0.0f;
    PlayerCar::Place(car, p);
  } else {
    engine::SendMessage(car, msg::OnCollisionProtectionActivation, true);
  }
}

// ---- nitro ----

void GamePlay::SetNitroCounter(int count) {
  // Negative counts become 0, and the display is told here, so changes to the counter should go
  // through this method.
  nitroCounter = count < 0 ? 0 : count;
  if (RunDisplay* h = Hud()) h->SetNitroCount(nitroCounter);
}

void GamePlay::ActivateNitroBooster() {
  // A press during a running nitro or without a charge is ignored, so no charge is lost to it.
  if (nitroRatio >= 0.0f || nitroCounter <= 0) return;
  SetNitroCounter(nitroCounter - 1);
  if (SoundsMan* s = Sounds()) s->PlaySFX(SoundsMan::SFXType::Nitro);
  // Sent before the nitro begins, so the distances kept are those from before the boost; OnUpdate
  // sends the matching restore at the end.
  engine::SendMessage(gameObject(), msg::SaveDistancesForSpecialCar, PlayerRoadPosition(), kSideShow);
  ActivateNitro();
}

void GamePlay::ActivateNitro() {
  ++nitroUsed_;
  ++nitroUsedInProcess_;
  carNitroTimer = nitroDur;
  // A nitro started while the countdown is stopped turns into an extension: OnUpdate runs again,
  // but with wasgameplaystarted false it won't report the end of time a second time.
  if (!gameplaystarted) {
    gameplaystarted = true;
    wasgameplaystarted = false;
  }
  nitroRatio = 1.0f;
  if (RunDisplay* h = Hud()) h->OnNitroActive(true);
  if (engine::GameObject* car = PlayerObject()) {
    engine::SendMessage(car, msg::OnNitroActive, true, engine::Receivers::Optional);
  }
  if (cameraManager) engine::SendMessage(cameraManager.get(), msg::StartShakeCamera, ShakeData(nitroDur, 0.4f, 0.5f));
  // Traffic comes thick and fast in the first half of a nitro.
  if (SpawnManager* s = Spawner()) s->SetNitroTrafficMultiplier(0.002f);
}

void GamePlay::ExtendGameplay() {
  // Does nothing during a normal countdown, whose flags must stay as they are for the run to end
  // in time. EndExtendGameplay relies on the cleared flag to stop only what was extended.
  if (gameplaystarted) return;
  gameplaystarted = true;
  wasgameplaystarted = false;
}

void GamePlay::EndExtendGameplay() {
  if (!wasgameplaystarted) gameplaystarted = false;
}

// Closes OnUpdate's nitro block at once, so the end messages of that block are not sent on this
// path.
void GamePlay::OnNitroEnd() { nitroRatio = -1.0f; }

// ---- bonuses, boosters, run parameters ----

void GamePlay::OnBonusCollected(const BonusData& data) {
  // A dead player collects nothing, so bonuses touched by the wreck change neither coins nor fuel.
  if (PlayerIsDead()) return;
  engine::GameObject* root = LevelRootObject();
  auto mission = [&](MissionType type) {
    if (root != nullptr) engine::BroadcastMessage(root, msg::RegisterMissionEvent, type, kSideShow);
  };
  SoundsMan* sounds = Sounds();
  auto bonusSound = [&] {
    if (sounds != nullptr) sounds->PlayBonusCollected(static_cast<ObjectsPool::ObjectType>(data.type));
  };
  switch (static_cast<ObjectsPool::ObjectType>(data.type)) {
    case ObjectsPool::ObjectType::BonusCoin:
    case ObjectsPool::ObjectType::BonusCoinSpecial:
      // With DoubleCoins a coin worth 5 adds 10. The display gets the run's new total, not the
      // gain.
      coinsForSession += moneyMultiplier * data.coinsToGain;
      if (RunDisplay* h = Hud()) h->OnCoinsChanged(coinsForSession);
      mission(static_cast<ObjectsPool::ObjectType>(data.type) == ObjectsPool::ObjectType::BonusCoin
                  ? MissionType::CollectCoins
                  : MissionType::CollectSpecialCoins);
      bonusSound();
      break;
    case ObjectsPool::ObjectType::BonusMagnet:
      mission(MissionType::CollectMagnet);
      // The time is set, not added: a second magnet taken with 3 seconds left gives 8, not 11.
      magnetBonusTimer = kMagnetFromBonus;
      isMagnetActive = true;
      if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::ActivateMagnetFx, true, kSideShow);
      bonusSound();
      break;
    case ObjectsPool::ObjectType::BonusShield:
      mission(MissionType::CollectShield);
      bonusSound();
      if (engine::GameObject* car = PlayerObject()) engine::SendMessage(car, msg::OnShieldActive, true);
      break;
    case ObjectsPool::ObjectType::BonusNitro:
      mission(MissionType::CollectNitro);
      bonusSound();
      SetNitroCounter(nitroCounter <= 0 ? 1 : nitroCounter + 1);
      break;
    case ObjectsPool::ObjectType::BonusGallon:
      bonusSound();
      // Goes straight to the fuel store and helps a later start; the current run has already paid
      // its unit.
      if (FuelMan* fuel = FuelMan::Instance()) fuel->SetFuel(fuel->Fuel() + 1);
      break;
    default:
      break;
  }
}

void GamePlay::OnEquipBooster(BoosterType type) {
  // Nitro and magnet are only noted here and take effect in RaceStarted, after the ready-go, while
  // the multipliers count from now on.
  switch (type) {
    case BoosterType::Nitro: startWithNitro = true; break;
    case BoosterType::StartMagnet: startWithMagnet = true; break;
    case BoosterType::DoubleCoins: moneyMultiplier = 2; break;
    case BoosterType::DoubleExp: expMultiplier = 2; break;
    case BoosterType::Shield: break;  // the car takes it
  }
}

void GamePlay::ResetRunParameter() {
  // Called by EndlessRunStarter before each started run, so the counts below describe a single
  // run.
  backwashCounter = 0;
  maxCombo = 0;
  hitsCounter = 0;
  initboosters.fill(false);
}

void GamePlay::UpdateRunParameter(RunParameters parameter, int value) {
  // Backwash and hits add up, but the combo keeps its highest value: 4 reported after 7 leaves 7.
  switch (parameter) {
    case RunParameters::Backwash: backwashCounter += value; break;
    case RunParameters::MaxCombo: maxCombo = std::max(maxCombo, value); break;
    case RunParameters::HitsCount: hitsCounter += value; break;
    case RunParameters::Booster:
      // A booster outside the five kinds has no entry to mark.
      if (value >= 0 && value < static_cast<int>(initboosters.size())) initboosters[static_cast<size_t>(value)] = true;
      break;
  }
}

bool GamePlay::IsInWrongDirection(int lane) const {
  // Lanes up to 2 run the player's way in any world. Higher lanes are oncoming only with two-way
  // traffic, set either by the world or, where the world leaves it open, by the player's choice.
  if (lane <= 2) return false;
  GameCore* core = GameCore::Instance();
  const TrafficDirection direction = core->CurrentWorldInfo().trafficDirection;
  return direction == TrafficDirection::TwoWay ||
         (direction == TrafficDirection::AskUser && core->AskUserDir() == TrafficDirection::TwoWay);
}

// ---- helpers ----

engine::GameObject* GamePlay::LevelRootObject() const {
  LevelRoot* root = LevelRoot::Existing();
  return root != nullptr ? root->gameObject() : nullptr;
}

engine::GameObject* GamePlay::PlayerObject() const {
  // Null when there is no car, for example before the first one is made; callers test the result
  // before sending to it.
  PlayerDynamics* p = player.get();
  return p != nullptr ? PlayerCar::ObjectOf(p) : nullptr;
}

float GamePlay::PlayerRoadPosition() const {
  // The road runs along z, so this one coordinate serves as the road position; it is 0 without a
  // car.
  engine::GameObject* car = PlayerObject();
  return car != nullptr ? car->transform().position().z : 0.0f;
}

float GamePlay::PlayerDistance() const { return PlayerCar::Distance(player.get()); }

bool GamePlay::PlayerIsDead() const { return PlayerCar::Dead(player.get()); }

bool GamePlay::InGamePageActive() const {
  RunDisplay* h = Hud();
  // No display counts as not being on the in-run page, and a car swapped in then gets no starting
  // speed.
  return h != nullptr && h->InGamePageActive();
}

// Asked for anew on each use instead of being kept, so a display that appears or goes away later
// is noticed.
RunDisplay* GamePlay::Hud() const { return RunDisplay::Current(); }
SoundsMan* GamePlay::Sounds() const { return sounds_.get(); }
SpawnManager* GamePlay::Spawner() const { return spawnManager_.get(); }

void GamePlay::BroadcastToRootAndWorld(const engine::MessageName& message) {
  // The root is told first, then the world; either may be absent, as the world is before the first
  // load.
  if (engine::GameObject* root = LevelRootObject()) engine::BroadcastMessage(root, message);
  if (EnvironmentSceneGo) engine::BroadcastMessage(EnvironmentSceneGo.get(), message);
}

void GamePlay::SetWarningVolume(float volume) {
  if (engine::AudioSource* w = blinkCarserializedObjecturce.get()) w->SetVolume(volume);
}

void GamePlay::StopWarningSound() {
  if (engine::AudioSource* w = blinkCarserializedObjecturce.get()) w->Stop();
}
