#pragma once
// GamePlay: the endless run controller. It owns the run state machine
// (GameplayStates), the environment loading sequence that reuses or rebuilds
// the world with its pools and road, the player's car (creation and
// replacement in the middle of a run), the countdown and its checkpoint
// extensions, the per-run counters (coins, score, nitro charges, save-me
// uses, the run parameters the missions read), nitro, magnet and the start
// boosters, and the 3 s ready-go start of a run.
//
// It lives on the run-controller object under the level root; messages sent
// to that object reach the spawner, the police and road-works managers that
// share it.
//
// Who talks to it: the loader and the booster page load levels and start
// runs; the in-run page starts the countdown, fires the nitro and reports
// checkpoints; the player car reads the run state and reports the end of its
// run; bonuses report pick-ups. It reaches the interface through RunDisplay.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template_ref.h"
#include "framework/car_id.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"
#include "framework/singleton.h"
#include "math/vector3g.h"

namespace engine {
class AudioSource;
class GameObject;
class MessageName;
class ParticleSystem;
template <class E>
struct EnumNames;
}  // namespace engine
class PlayerDynamics;
class RunLink;
class RunDisplay;
class StageLink;
class TrafficLink;
class SoundsMan;
class SpawnManager;

class GamePlay : public Singleton<GamePlay> {
  ENGINE_COMPONENT(GamePlay)
public:
  enum class GameplayStates : int { Start = 0, Paused = 1, Racing = 2, GameOver = 3, ReadyToRace = 4, Offgame = 5 };
  enum class RunParameters : int { Backwash = 0, MaxCombo = 1, HitsCount = 2, Booster = 3 };
  using CarId = ::CarId;
  // Number of car ids, None included.
  static constexpr int availableCarsNumber = 10;

  // ---- editor data ----
  // Element 0 is the starting countdown, element k the extension at the
  // k-th checkpoint; past the list the extension is derived from the three
  // values below it.
  std::vector<float> checkpointTimeList{25, 20, 17, 15, 14, 13, 13};
  float checkpointInitTime = 12.0f;
  float checkpointDecreaseTime = 0.0f;
  float checkpointMinTime = 12.0f;
  float collisionProtectionTime = 1.0f;  // s, read by the player car
  engine::TemplateRef car1;
  float coinsExponent = 1.6f;
  float coinsBase = 1.0f;
  float coinsStep = 1.0f;
  std::vector<engine::Ref<engine::ParticleSystem>> backwashFx;
  ObjectsPool::PoolData roadBarrier;
  ObjectsPool::PoolData defaultTrafficSet{true};
  float nitroDur = 7.0f;

  // ---- references ----
  engine::Ref<engine::AudioSource> blinkCarserializedObjecturce;  // warning loop, made at the first frame
  engine::Ref<engine::GameObject> EnvironmentSceneGo;             // "THISISWORLD" + id
  engine::Ref<engine::GameObject> cameraManager;                  // tagged "MainCamera"
  engine::Ref<engine::GameObject> BulletLauncher;
  engine::Ref<PlayerDynamics> player;

  // ---- run state ----
  GameplayStates GameState() const { return gameState; }
  void ChangeState(GameplayStates state);
  bool Gameplaystarted() const { return gameplaystarted; }
  bool WasGameplayStarted() const { return wasgameplaystarted; }
  float GameplayTime() const { return gameplayTime; }
  void SetGameplayTime(float seconds) { gameplayTime = seconds; }
  float InitGameplayTime() const { return initGameplayTime; }
  float GameplayTimeForCheckpoint() const { return checkpointShowTime; }
  float FreezeGameplayTimeTimer() const { return freezeGameplayTimeTimer; }
  int CheckpointCounter() const { return checkpointCounter; }
  // A loading sequence is running; a second LoadNewLevel meanwhile is refused.
  bool IsLoadingLevel() const { return loadingLevel; }
  int EnvLoadedId() const { return envLoadedId; }

  // ---- counters ----
  int CoinsCollected() const { return coinsForSession; }
  void SetCoinsCollected(int coins) { coinsForSession = coins; }
  int CurrentRunScore() const { return scoreForSession; }
  void SetCurrentRunScore(int score) { scoreForSession = score; }
  int NitroCounter() const { return nitroCounter < 0 ? 0 : nitroCounter; }
  // Negative counts are stored as 0; the display follows.
  void SetNitroCounter(int count);
  int MoneyMultiplier() const { return moneyMultiplier; }
  int ExperienceMultiplier() const { return expMultiplier; }
  int SaveMeCounter() const { return saveMeCounter; }
  void SetSaveMeCounter(int count) { saveMeCounter = count; }
  bool RestartWithSaveMe() const { return restartWithSaveMe; }
  int backwashRunCount() const { return backwashCounter; }
  int MaxRunCombo() const { return maxCombo; }
  int HitsRunCount() const { return hitsCounter; }
  const std::array<bool, 5>& InitBoosters() const { return initboosters; }
  // Nitro boosts fired and hits the shield took: over every run since the
  // scene started, and in the whole process (every restart reloads the
  // scene, and with it this controller).
  int NitroUsed() const { return nitroUsed_; }
  int ShieldHits() const { return shieldHits_; }
  void CountShieldHit() {
    ++shieldHits_;
    ++shieldHitsInProcess_;
  }
  static int NitroUsedInProcess() { return nitroUsedInProcess_; }
  static int ShieldHitsInProcess() { return shieldHitsInProcess_; }

  // ---- nitro and magnet ----
  float NitroRatio() const { return nitroRatio; }
  bool IsNitroActive() const { return nitroRatio >= 0.0f; }
  bool MagnetActive() const { return isMagnetActive; }
  void SetMagnetActive(bool on) { isMagnetActive = on; }
  float MagnetBonusTimer() const { return magnetBonusTimer; }
  float CarNitroTimer() const { return carNitroTimer; }

  // ---- loading and runs ----
  void LoadNewLevel(bool preload);
  void InitializeGameplay();
  void StartReadyGoSequence();
  void RaceStarted();
  void OnInitGameplayTime();
  void OnResetGameplayTime();
  void OnUpdateGameplayTime(bool justStarted);
  bool CheckpointCheck() const;
  void ResetEnvironment();
  void ReactivatePlayer();
  void OnSaveMeHelpingHandPressed(float extraTime);
  void OnGameover();

  // ---- cars ----
  void CreatePlayerCar();
  void CreatePlayerCarByRef(const engine::TemplateRef& car);
  void OnChangeCarEvent(const Vector3G& position);
  void ChangePlayerCar(engine::GameObject* newCar, const Vector3G& position);
  void BackToDefaultCar();
  const engine::TemplateRef& CarSelectedRef() const { return carSelectedRef; }

  // ---- nitro, bonuses, boosters, run parameters ----
  void ActivateNitroBooster();
  void ActivateNitro();
  void ExtendGameplay();
  void EndExtendGameplay();
  void OnNitroEnd();
  void OnBonusCollected(const BonusData& data);
  void OnEquipBooster(BoosterType type);
  void ResetRunParameter();
  void UpdateRunParameter(RunParameters parameter, int value);
  // Traffic lanes 3 to 5 run against the player on two-way worlds.
  bool IsInWrongDirection(int lane) const;

  // ---- the ready-go display ----
  enum class ReadyPhase : int { None = 0, Ready = 1, Go = 2 };
  ReadyPhase ReadyGoPhase() const { return readyPhase; }

  // The player car's view of the run goes through this run controller
  // while it exists.
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  engine::Routine EnvironmentLoading(bool preload);
  engine::Routine ReadySequence();
  void ResumeGameplay();
  engine::GameObject* LevelRootObject() const;
  engine::GameObject* PlayerObject() const;
  float PlayerRoadPosition() const;
  float PlayerDistance() const;
  bool PlayerIsDead() const;
  bool InGamePageActive() const;
  RunDisplay* Hud() const;
  SoundsMan* Sounds() const;
  SpawnManager* Spawner() const;
  void BroadcastToRootAndWorld(const engine::MessageName& message);
  void SetWarningVolume(float volume);
  void StopWarningSound();
  void InstantiateCar(const engine::TemplateRef& templ, const Vector3G& position);

  GameplayStates gameState = GameplayStates::Start;
  float nitroRatio = -1.0f;
  float checkpointShowTime = 0.0f;
  float gameplayTime = 0.0f;
  float initGameplayTime = 0.0f;
  float freezeGameplayTimeTimer = -1.0f;
  bool gameplaystarted = false;
  bool wasgameplaystarted = true;
  float carNitroTimer = -1.0f;
  float blinkCarTimer = -1.0f;
  bool isMagnetActive = false;
  float magnetBonusTimer = -1.0f;
  int checkpointCounter = 0;
  bool endingTimePlayed = false;
  int coinsForSession = 0;
  int scoreForSession = 0;
  engine::TemplateRef carSelectedRef;
  int envLoadedId = -1;
  bool resumeEndTimeserializedObjectund = false;
  int boosterMoreCheckpointTimeSeconds = 0;
  int backwashCounter = 0;
  int maxCombo = 0;
  int hitsCounter = 0;
  std::array<bool, 5> initboosters{};
  bool startWithNitro = false;
  bool startWithMagnet = false;
  int moneyMultiplier = 1;
  int expMultiplier = 1;
  int saveMeCounter = 0;
  int nitroCounter = 0;
  bool restartWithSaveMe = false;

  bool loadingLevel = false;
  ReadyPhase readyPhase = ReadyPhase::None;
  engine::RoutineHandle readyRoutine;
  // The sounds and the spawner, looked up once (at the first frame and
  // when a level is prepared).
  void FindCollaborators();
  engine::Ref<SoundsMan> sounds_;
  engine::Ref<SpawnManager> spawnManager_;
  RunLink* link_ = nullptr;  // the links this controller installed
  TrafficLink* trafficLink_ = nullptr;
  StageLink* stageLink_ = nullptr;
  int nitroUsed_ = 0;
  int shieldHits_ = 0;
  static inline int nitroUsedInProcess_ = 0;
  static inline int shieldHitsInProcess_ = 0;
};

template <>
struct engine::EnumNames<GamePlay::GameplayStates> {
  static constexpr std::array<std::pair<GamePlay::GameplayStates, const char*>, 6> values{{
      {GamePlay::GameplayStates::Start, "Start"},
      {GamePlay::GameplayStates::Paused, "Paused"},
      {GamePlay::GameplayStates::Racing, "Racing"},
      {GamePlay::GameplayStates::GameOver, "GameOver"},
      {GamePlay::GameplayStates::ReadyToRace, "ReadyToRace"},
      {GamePlay::GameplayStates::Offgame, "Offgame"},
  }};
};
