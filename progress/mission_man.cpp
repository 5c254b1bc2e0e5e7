/*
 * Keeps one mission slot per world, counts progress during a run, and pays and replaces missions
 * that are done. Init restores the slots from the settings store and has UpdateActiveMissions fill
 * the gaps. In a run, game messages and OnUpdate raise a mission's counter, and reaching the goal
 * leads to SetDone and then NotifyMissionDone. CollectRewards later pays what was passed and calls
 * UpdateActiveMissions to refill those slots. The slots hold plain pointers to missions owned by
 * setup_, so setup_ must outlive their use.
 */
#include "progress/mission_man.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/level_mission.h"
#include "progress/mission_setup.h"
#include "run/game_play.h"
#include "run/run_display.h"

ENGINE_DEFINE_COMPONENT(MissionMan)

void MissionMan::Declare(engine::ComponentDecl<MissionMan>& d) {
  d.Handle<&MissionMan::RegisterMissionEvent>(msg::RegisterMissionEvent);
  d.Handle<&MissionMan::OnLaneChanged>(msg::OnLaneChanged);
  d.Handle<&MissionMan::OnReachCombo>(msg::OnReachCombo);
  d.Handle<&MissionMan::OnDestroyspecificCar>(msg::OnDestroyspecificCar);
  d.Handle<&MissionMan::HitBarrier>(msg::HitBarrier);
  d.Handle<&MissionMan::PlayerIsDead>(msg::PlayerIsDead);
  d.Handle<&MissionMan::PlayerIsResurrected>(msg::PlayerIsResurrected);
  d.Handle<&MissionMan::OnInitGameplayTime>(msg::OnInitGameplayTime);
  d.Handle<&MissionMan::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

namespace {

constexpr float kLargestStep = 50.0f;  // m in one frame; more is a jump, not driving

engine::SettingsStore& Store() { return engine::Engine::Current().settings(); }

// Done or passed in this run; UpdateActiveMissions also wants the reward taken before it frees the
// slot.
bool Finished(const LevelMission& m) { return m.Done() || m.JustPassed(); }

}  // namespace

void MissionMan::OnCreate() { instance_ = this; }

void MissionMan::OnDestroy() {
  // Clears the pointer only if it is still this object's, so an older manager going away does not
  // unregister a newer one.
  if (instance_ == this) instance_ = nullptr;
}

// A torn-down engine runs no hooks.
MissionMan::~MissionMan() { OnDestroy(); }

void MissionMan::OnFirstFrame() { Init(); }

GamePlay* MissionMan::Run() {
  // The result is kept; while nothing is found, the search is repeated on the next call.
  if (!run_) run_ = gameObject()->engine().FindObjectOfType<GamePlay>();
  return run_.get();
}

PlayerDynamics* MissionMan::Vehicle() {
  if (!playerKinematics) {
    if (engine::GameObject* o = gameObject()->engine().FindWithTag("Player")) {
      playerKinematics = o->GetComponent<PlayerDynamics>();
    }
  }
  return playerKinematics.get();
}

// Makes the next Vehicle() call look up the object now tagged "Player" instead of using the
// replaced car.
void MissionMan::OnChangePlayerCar() { playerKinematics.reset(); }

// Positions up to 3 give group 0, 4 to 6 give 1 and higher ones 2, which OnUpdate counts as left,
// central and right: position 5 is central.
int MissionMan::LaneGroup(int position) { return position <= 3 ? 0 : position <= 6 ? 1 : 2; }

// ---- slots ----

LevelMission* MissionMan::MissionInSlot(int slot) const {
  return slot >= 0 && slot < static_cast<int>(activeMissions.size()) ? activeMissions[static_cast<size_t>(slot)]
                                                                       : nullptr;
}

LevelMission* MissionMan::CurrentMission() const {
  if (activeMissions.empty()) {
    engine::Log::Info("Dang! Returning Null...");
    return nullptr;
  }
  return MissionInSlot(GameCore::Instance()->CurrentWorld());
}

bool MissionMan::CheckForMissionClassDuplicates(const LevelMission& mission) const {
  // Compares with the category list that UpdateActiveMissions gathers at its start, not with the
  // slots themselves.
  return std::find(activeMissionsType.begin(), activeMissionsType.end(), mission.category) != activeMissionsType.end();
}

void MissionMan::Init() {
  missionPassedInGame.clear();
  setup_ = MissionSetup::Load();
  reachComboList_.clear();
  for (const auto& m : setup_->reachComboList) reachComboList_.push_back(m.get());
  numActiveMissions = static_cast<int>(GameSetup::Instance()->worldInfo.size());
  activeMissions.assign(static_cast<size_t>(numActiveMissions), nullptr);
  Utils::Shuffle(setup_->missions);

  engine::SettingsStore& s = Store();
  std::vector<std::string> saved(static_cast<size_t>(numActiveMissions));
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    saved[static_cast<size_t>(slot)] = s.GetString(activeMissionSaveID + std::string("_") + std::to_string(slot), "");
  }
  // Puts a mission into the still empty slot whose saved id it has. The regular missions are tried
  // before the first-time ones, so they win if an id is in both lists. A saved id that matches
  // nothing leaves its slot null, to be filled below.
  auto place = [&](const std::shared_ptr<LevelMission>& m) {
    for (int slot = 0; slot < numActiveMissions; ++slot) {
      if (saved[static_cast<size_t>(slot)] == m->id && !activeMissions[static_cast<size_t>(slot)]) {
        activeMissions[static_cast<size_t>(slot)] = m.get();
        m->SetActive(slot);
      }
    }
  };
  for (const auto& m : setup_->missions) place(m);
  for (const auto& m : setup_->firstTimeMissions) place(m);

  int position = 0;
  for (LevelMission* m : activeMissions) {
    if (m == nullptr) continue;
    if (m->JustPassed()) missionPassedInGame.push_back(position);
    ++position;
  }
  forceSpecificWorldFlag.clear();
  // The count is kept as well as the entries, because SaveWorldQueue needs it to know which old
  // keys to delete.
  storedQueueCount = s.GetInt(forceSpecificWorldCounterID + std::string("_count"), 0);
  for (int i = 0; i < storedQueueCount; ++i) {
    forceSpecificWorldFlag.push_back(s.GetInt(forceSpecificWorldCounterID + std::string("_") + std::to_string(i), 0));
  }
  if (std::find(activeMissions.begin(), activeMissions.end(), nullptr) != activeMissions.end()) {
    // A first start has never filled a slot: world 0 begins with a
    // first-time mission.
    bool everFilled = false;
    for (const std::string& id : saved) everFilled = everFilled || !id.empty();
    UpdateActiveMissions(!everFilled);
  }
}

// Refills slots that are empty or whose mission is finished and paid, then stores the result. With
// firstTime set, slot 0 draws from the first-time missions without the filters used for the
// others.
void MissionMan::UpdateActiveMissions(bool firstTime) {
  activeMissionsType.clear();
  for (LevelMission* m : activeMissions) {
    if (m != nullptr) activeMissionsType.push_back(m->category);
  }
  Utils::Shuffle(setup_->missions);
  for (int s = 0; s < numActiveMissions; ++s) {
    LevelMission* m = activeMissions[static_cast<size_t>(s)];
    // Passing the goal is not enough to lose the slot: an unpaid mission stays until
    // CollectRewards has marked its reward as taken.
    if (m != nullptr && !(Finished(*m) && m->RewardTaken())) continue;
    std::vector<LevelMission*> candidates;
    if (s == 0 && firstTime) {
      for (const auto& f : setup_->firstTimeMissions) candidates.push_back(f.get());
    } else {
      for (const auto& p : setup_->missions) {
        LevelMission* c = p.get();
        // The outgoing mission and its whole category are left out, so the world gets a different
        // kind of goal next.
        if (m != nullptr && (c->category == m->category || c->id == m->id)) continue;
        if (c->Done()) {
          engine::Log::Info("Already done " + c->id);
          continue;
        }
        // The slot number is also the world number, so this rejects missions tied to this world
        // while the world is locked.
        if (c->IsLocked(s)) {
          engine::Log::Info("Locked " + c->id);
          continue;
        }
        if (CheckForMissionClassDuplicates(*c)) continue;
        // A mission already holding another slot stays there.
        if (std::find(activeMissions.begin(), activeMissions.end(), c) != activeMissions.end()) continue;
        candidates.push_back(c);
      }
    }
    // The finished mission is reset even when no candidate was found; the slot then stays null,
    // and CurrentMission can return null for that world.
    if (m != nullptr) m->resetMission();
    activeMissions[static_cast<size_t>(s)] = nullptr;
    if (!candidates.empty()) {
      // Each slot refilled from a non-empty candidate list uses up one queued world, whether or
      // not a candidate matched it. With 3 at the front, a candidate limited to world 2 is passed
      // over, while one limited to 3 or without a lock is taken.
      if (!forceSpecificWorldFlag.empty()) {
        const int world = forceSpecificWorldFlag.front();
        for (LevelMission* c : candidates) {
          if (!c->lockedBy || c->lockedBy->MatchWorld(world)) {
            engine::Log::Warning("Active mission is being assigned ! " + c->id + " for world " + std::to_string(world));
            activeMissions[static_cast<size_t>(s)] = c;
            break;
          }
        }
        forceSpecificWorldFlag.pop_front();
      }
      // Reached with no queued world or no match for it: any candidate will do, picked at random.
      if (activeMissions[static_cast<size_t>(s)] == nullptr) {
        Utils::Shuffle(candidates);
        activeMissions[static_cast<size_t>(s)] = candidates.front();
      }
      activeMissions[static_cast<size_t>(s)]->SetActive(s);
    }
    // Without this, CollectRewards would skip the mission when it is next completed.
    if (LevelMission* chosen = activeMissions[static_cast<size_t>(s)]) chosen->SetRewardTaken(false);
  }
  SaveWorldQueue();
  engine::SettingsStore& store = Store();
  for (int s = 0; s < numActiveMissions; ++s) {
    if (LevelMission* m = activeMissions[static_cast<size_t>(s)]) {
      store.SetString(activeMissionSaveID + std::string("_") + std::to_string(s), m->id);
    }
  }
  store.Save();
  if (RunDisplay* d = RunDisplay::Current()) d->UpdateMissionPanel();
}

void MissionMan::SaveWorldQueue() {
  engine::SettingsStore& s = Store();
  // Deletes by the old count before writing, so a shorter queue leaves no stale entries: going
  // from 3 to 2 removes _0 to _2 and writes _0 and _1. The caller must still call Save on the
  // store.
  for (int i = 0; i < storedQueueCount; ++i) s.DeleteKey(forceSpecificWorldCounterID + std::string("_") + std::to_string(i));
  storedQueueCount = static_cast<int>(forceSpecificWorldFlag.size());
  s.SetInt(forceSpecificWorldCounterID + std::string("_count"), storedQueueCount);
  for (int i = 0; i < storedQueueCount; ++i) {
    s.SetInt(forceSpecificWorldCounterID + std::string("_") + std::to_string(i),
             forceSpecificWorldFlag[static_cast<size_t>(i)]);
  }
}

void MissionMan::CollectRewards(int expMultiplier) {
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  bool paid = false;
  for (LevelMission* m : activeMissions) {
    // The RewardTaken test, with the flag set after paying, keeps a repeated call from paying the
    // same mission twice.
    if (m == nullptr || !m->Done() || !m->JustPassed() || m->RewardTaken()) continue;
    // The rank is read again for each mission, so a rank gained from one reward counts towards the
    // next.
    const SingleRunMissionsReward& reward = m->Reward(store->Rank());
    switch (reward.type) {
      case SingleRunMissionsRewardType::Coins: store->SetCoins(store->Coins() + reward.quantity); break;
      // Only experience is multiplied, and never by less than 1: 4500 with a multiplier of 2 gives
      // 9000, with 0 it stays 4500.
      case SingleRunMissionsRewardType::Exp: store->UpdateExperiencePoints(reward.quantity * std::max(1, expMultiplier)); break;
      case SingleRunMissionsRewardType::Rank: store->SetRank(store->Rank() + 1); store->SetNextLevelExperienceThreshold(); break;
      case SingleRunMissionsRewardType::None: break;
    }
    m->SetRewardTaken(true);
    paid = true;
  }
  if (!paid) return;
  store->Save();
  missionPassedInGame.clear();
  // Must come after the rewards are marked as taken, since only then do the paid missions give up
  // their slots.
  UpdateActiveMissions(false);
}

// ---- events ----

void MissionMan::OnInitGameplayTime() {
  isActive = true;
  previousMeters = 0.0f;
  GamePlay* run = Run();
  // A continued run keeps its counter and chosen mission. previousMeters is 0 by now, so if the
  // distance carries on from 1200 m, OnUpdate drops that first step as a jump and measures from
  // there.
  if (run != nullptr && run->RestartWithSaveMe()) return;
  chooseRunTimeMission = true;
  if (LevelMission* m = CurrentMission()) m->SetCounter(0.0f);
}

void MissionMan::DoMissionEvent(MissionType type, int increment) {
  if (!isActive) return;
  LevelMission* m = CurrentMission();
  if (m == nullptr || m->type != type) return;
  m->SetCounter(m->Counter() + static_cast<float>(increment));
  // The goal itself counts as reached: with a goal of 30, a counter going from 29 to 30 completes
  // it. The two flags let this happen once, though later events still raise the counter.
  if (m->Counter() >= static_cast<float>(m->checkCounter) && !m->JustPassed() && !m->Done()) {
    m->SetDone(true);
    NotifyMissionDone(m);
  }
}

void MissionMan::OnReachCombo(int level) {
  // Combo levels 2 to 7 become the MissionType values 17 to 22, level 4 giving 19, so this depends
  // on the order of that enum.
  if (level >= 2 && level <= 7) DoMissionEvent(static_cast<MissionType>(level + 15), 1);
}

void MissionMan::OnDestroyspecificCar(OpponentId id) {
  if (id == OpponentId::TrafficPolice) DoMissionEvent(MissionType::DestroyPolice, 1);
}

void MissionMan::OnDestroyCarsNitroWrongLane(MissionType type, int lane) {
  LevelMission* m = CurrentMission();
  // Counts only in lanes 3 and 4, and only for a mission that has a lock record.
  if (m != nullptr && m->MatchWrongLaneByEnv(lane)) DoMissionEvent(type, 1);
}

void MissionMan::HitBarrier() {
  LevelMission* m = CurrentMission();
  // The metres must be driven without a hit: with a goal of 1000, a barrier at 900 starts the
  // count again from 0.
  if (m != nullptr && m->type == MissionType::AvoidBarriers) m->SetCounter(0.0f);
}

void MissionMan::NotifyMissionDone(LevelMission* mission) {
  engine::Log::Info("Mission is DONE DANNA DONE");
  for (int s = 0; s < static_cast<int>(activeMissions.size()); ++s) {
    if (activeMissions[static_cast<size_t>(s)] != mission) continue;
    if (std::find(missionPassedInGame.begin(), missionPassedInGame.end(), s) != missionPassedInGame.end()) continue;
    // CollectRewards pays only missions with this flag, so it is set and saved here together with
    // the slot number.
    mission->SetJustPassed(true);
    missionPassedInGame.push_back(s);
    mission->save();
    break;
  }
  std::string lower = mission->id;
  // Taking the character as unsigned char matters: tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("reachcombo") != std::string::npos) reachComboActive = false;
  ++missionsCompleted;
  ++completedInProcess_;
  if (RunDisplay* d = RunDisplay::Current()) d->MissionCompleted();
}

void MissionMan::OnUpdate() {
  TimeManager* tm = TimeManager::Instance();
  if (tm != nullptr && tm->MasterSource()->IsPaused()) return;
  PlayerDynamics* car = Vehicle();
  GamePlay* run = Run();
  if (!isActive || car == nullptr) return;
  // Metres also count outside a started run while the car reports that it is stopping.
  if (!(run != nullptr && run->Gameplaystarted()) && !car->PlayerIsStopping()) return;
  const float d = car->Distance() * Utils::ToCarMeters;
  float delta = 0.0f;
  if (std::isfinite(d) && d > 0.0f) {
    delta = d - previousMeters;
    // Updated even when the step is then dropped, so one jump costs one frame: from 100 to 180 m
    // adds 0, and the next frame at 181 m adds 1. A zero, negative or non-finite distance leaves
    // the old value in place.
    previousMeters = d;
    if (delta < 0.0f || delta > kLargestStep) delta = 0.0f;
  }
  // The mission measured here is fixed on the first counted frame after a new start, while
  // DoMissionEvent asks for the current one at each event.
  if (chooseRunTimeMission) {
    missionUpdatedRunTime = CurrentMission();
    chooseRunTimeMission = false;
  }
  LevelMission* m = missionUpdatedRunTime;
  if (m == nullptr) return;
  const int group = LaneGroup(car->CurrentLane());
  switch (m->type) {
    case MissionType::CentralLaneMeters:
      if (group == 1) m->SetCounter(m->Counter() + delta);
      break;
    case MissionType::LeftLaneMeters:
      if (group == 0) m->SetCounter(m->Counter() + delta);
      break;
    case MissionType::RightLaneMeters:
      if (group == 2) m->SetCounter(m->Counter() + delta);
      break;
    case MissionType::DriveForMetersMedium:
    case MissionType::AvoidBarriers:
      m->SetCounter(m->Counter() + delta);
      break;
    // Other types gain nothing from distance, but the goal check below still applies to them.
    default:
      break;
  }
  if (m->Counter() >= static_cast<float>(m->checkCounter) && !m->JustPassed() && !m->Done()) {
    m->SetDone(true);
    // The completion is recorded too, so the reward is paid and the display
    // shows it.
    NotifyMissionDone(m);
  }
}
