#include "run/endless_autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/map_page.h"
#include "endless_ui/popups_man.h"
#include "endless_ui/save_me_page.h"
#include "endless_ui/splash_loader.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_world_item.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/booster.h"
#include "progress/booster_manager.h"
#include "progress/fuel_man.h"
#include "progress/level_mission.h"
#include "progress/mission_man.h"
#include "player/player_effects.h"
#include "road/track_controller.h"
#include "road/track_obstacles_manager.h"
#include "run/game_play.h"
#include "traffic/bonus_activity.h"
#include "traffic/enemies_manager.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/police_activity.h"
#include "traffic/road_block_activity.h"
#include "traffic/road_lanes.h"
#include "traffic/run_object.h"
#include "traffic/spawn_manager.h"

namespace {

constexpr const char* kScene = "1-Main";
// A thumb needs a moment between two presses on the pages.
constexpr double kBetweenPresses = 0.4;
// How long the autopilot looks at a panel before it answers it.
constexpr double kLookAtPanel = 1.0;

const char* StateName(GamePlay::GameplayStates s) {
  for (const auto& [value, name] : engine::EnumNames<GamePlay::GameplayStates>::values) {
    if (value == s) return name;
  }
  return "?";
}

// Searched by tag on every call, because the car object can change between runs.
PlayerDynamics* Car(engine::Engine& engine) {
  engine::GameObject* o = engine.FindWithTag("Player");
  return o != nullptr ? o->GetComponent<PlayerDynamics>() : nullptr;
}

bool OnScreen(const engine::Button* b) { return b != nullptr && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// Presses `b` when it is on screen and can be pressed.
bool Tap(engine::Button* b) {
  if (!OnScreen(b)) return false;
  b->Press();
  return true;
}

engine::Button* ButtonOf(engine::GameObject* o) { return o != nullptr ? o->GetComponent<engine::Button>() : nullptr; }

// The start boosters worth their price for the current world's mission
// (none once it is done, so the coins go to the next world): wrecks want a
// nitro at the start and a shield, coins the magnet, a mission that pays
// experience the double experience.
std::vector<BoosterType> BoostersFor(MissionMan* missions) {
  const LevelMission* m = missions != nullptr ? missions->CurrentMission() : nullptr;
  if (m == nullptr || m->Done()) return {};
  switch (m->type) {
    case MissionType::DestroyTraffic:
    case MissionType::DestroyCarsWithNitro:
    case MissionType::DestroyCarsWithNitroWrongLane:
    case MissionType::DestroyPolice: return {BoosterType::Nitro, BoosterType::Shield};
    case MissionType::CollectCoins:
    case MissionType::CollectSpecialCoins: return {BoosterType::StartMagnet};
    default: break;
  }
  if (m->rewardType == SingleRunMissionsRewardType::Exp) return {BoosterType::DoubleExp};
  return {};
}

// The pages' side of the autopilot: one press at a time, as a thumb would.
class PageThumb {
public:
  // `world` >= 0: every run is driven in that world (opened for the
  // session if it is locked); else the open worlds take turns.
  PageThumb(EndlessAutoplaySummary& s, int world) : s_(s), forcedWorld_(world) {}

  // Returns true when it pressed something this frame.
  bool Step(engine::Engine& engine, double now, int runIndex);
  bool inRun = false;

private:
  bool Ready(double now) const { return now - lastPress_ >= kBetweenPresses; }
  bool Pressed(double now) {
    lastPress_ = now;
    return true;
  }

  EndlessAutoplaySummary& s_;
  double lastPress_ = -10.0;
  double panelSince_ = -1.0;
  double pauseAt_ = -1.0;
  int pausedRun_ = -1;
  int savedRun_ = -1;
  int boughtForRun_ = -1;
  int lastWorldPlayed_ = -1;
  int forcedWorld_ = -1;
};

bool PageThumb::Step(engine::Engine& engine, double now, int runIndex) {
  UIManager* ui = engine.FindObjectOfType<UIManager>();
  if (ui == nullptr || !Ready(now)) return false;
  // Nothing can be pressed under the loader's overlay.
  if (engine.FindObjectOfType<SplashLoader>() != nullptr) return false;
  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  inRun = ui->InGamePageActive();

  if (UIDailyBonusPage* bonus = ui->dailyBonusPage.get(); bonus != nullptr && bonus->gameObject()->activeInHierarchy()) {
    return Tap(bonus->collectBtn.get()) && Pressed(now);
  }
  if (PopupsMan* popups = ui->popupsMan.get(); popups != nullptr && popups->gameObject()->activeInHierarchy()) {
    if (popups->PanelShown(PopupsMan::kFuelPanel)) {
      // The cheapest bundle when the wallet affords it, else back out.
      for (int i = static_cast<int>(popups->Bundles().size()) - 1; i >= 0; --i) {
        FuelBundleItem* item = popups->Bundles()[static_cast<size_t>(i)].get();
        if (item != nullptr && store->CanAfford(static_cast<float>(popups->fuelPrice[static_cast<size_t>(i)]))) {
          if (Tap(item->buyButton.get())) break;
        }
      }
    }
    // Out through the panel's own button, as a player leaves it: a press is
    // an input the recording keeps, closing the panel from here would not be.
    if (engine::GameObject* close = popups->gameObject()->Find("Close")) {
      if (Tap(ButtonOf(close))) return Pressed(now);
    }
    popups->ClosePanels();
    return Pressed(now);
  }

  if (inRun) {
    InGameUIPage* page = ui->inGamePage.get();
    GamePlay* run = engine.FindObjectOfType<GamePlay>();
    if (page == nullptr || run == nullptr || page->StageBreakShown()) return false;
    if (page->SaveMePanelShown()) {
      if (panelSince_ < 0.0) panelSince_ = now;
      if (now - panelSince_ < kLookAtPanel) return false;
      panelSince_ = -1.0;
      SaveMePage* saveMe = page->saveMePanel->GetComponent<SaveMePage>();
      // One continue per run while fuel for a few more runs is left, or
      // while one is left when the mission on the panel is half done (ten
      // more seconds may finish it); then the run is over.
      FuelMan* fuel = FuelMan::Instance();
      MissionMan* missions = MissionMan::Instance();
      const LevelMission* m = missions != nullptr ? missions->CurrentMission() : nullptr;
      const bool nearlyDone = m != nullptr && !m->Done() && m->Counter() * 2.0f >= static_cast<float>(m->checkCounter);
      const bool spare = fuel == nullptr || fuel->Fuel() > (nearlyDone ? 1 : 3);
      if (saveMe != nullptr && savedRun_ != runIndex && spare && saveMe->CanSaveMe() &&
          Tap(saveMe->saveMeBtn.get())) {
        savedRun_ = runIndex;
        ++s_.saveMes;
        return Pressed(now);
      }
      ++s_.runsEnded;
      PlayerDynamics* car = Car(engine);
      s_.lastDistance = car != nullptr ? std::floor(car->Distance()) : 0.0;
      s_.distance += s_.lastDistance;
      s_.coins += run->CoinsCollected();
      // The first count is the start of the run, not a checkpoint.
      s_.lastCheckpoints = std::max(0, run->CheckpointCounter() - 1);
      s_.checkpoints += s_.lastCheckpoints;
      s_.result = "timeUp";
      if (engine::GameObject* restart = page->saveMePanel->Find("Buttons/Restart")) {
        if (Tap(ButtonOf(restart))) return Pressed(now);
      }
      return false;
    }
    if (page->PausePanelShown()) {
      if (panelSince_ < 0.0) panelSince_ = now;
      if (now - panelSince_ < kLookAtPanel) return false;
      panelSince_ = -1.0;
      if (engine::GameObject* resume = page->pausePanel->Find("Buttons/Resume")) {
        if (Tap(ButtonOf(resume))) return Pressed(now);
      }
      return false;
    }
    // A pause in the middle of every other run.
    if (run->Gameplaystarted() && pausedRun_ != runIndex && runIndex % 2 == 1) {
      if (pauseAt_ < 0.0) pauseAt_ = now + 20.0;
      if (now >= pauseAt_ && Tap(page->pauseButton.get())) {
        pausedRun_ = runIndex;
        pauseAt_ = -1.0;
        ++s_.pauses;
        return Pressed(now);
      }
    }
    return false;
  }

  if (BoosterManager* boosters = ui->getBoosterPage.get(); boosters != nullptr && boosters->gameObject()->activeInHierarchy()) {
    // The boosters that help with the mission on the "Run Objective" card,
    // one press at a time, while the wallet affords them.
    if (boughtForRun_ != runIndex) {
      const auto& prices = GameSetup::Instance()->boostersPrices;
      const auto& items = boosters->Boosters();
      for (BoosterType type : BoostersFor(MissionMan::Instance())) {
        const auto i = static_cast<size_t>(type);
        if (i >= items.size() || i >= prices.size()) continue;
        Booster* b = items[i].get();
        if (b != nullptr && !b->equipped && store->CanAfford(static_cast<float>(prices[i])) &&
            Tap(b->infoBuyBtn.get())) {
          return Pressed(now);
        }
      }
      boughtForRun_ = runIndex;
    }
    return Tap(boosters->PlayButton.get()) && Pressed(now);
  }
  if (UIGaragePage* garage = ui->garagePage.get(); garage != nullptr && garage->gameObject()->activeInHierarchy()) {
    if (garage->CurrentCarOwned()) return Tap(garage->playBtn.get()) && Pressed(now);
    if (engine::GameObject* next = garage->gameObject()->Find("Next")) return Tap(ButtonOf(next)) && Pressed(now);
    return false;
  }
  if (MapPage* map = ui->mapPage.get(); map != nullptr && map->gameObject()->activeInHierarchy()) {
    const auto& items = map->WorldItems();
    const auto& worlds = GameSetup::Instance()->worldInfo;
    if (forcedWorld_ >= 0 && forcedWorld_ < static_cast<int>(items.size())) {
      if (store->IsWorldLocked(forcedWorld_)) store->UnlockWorld(forcedWorld_);
      UIWorldItem* item = items[static_cast<size_t>(forcedWorld_)].get();
      return item != nullptr && Tap(item->playBuyBtn.get()) && Pressed(now);
    }
    // Buy the next world as soon as the wallet allows.
    for (size_t i = 1; i < items.size() && i < worlds.size(); ++i) {
      UIWorldItem* item = items[i].get();
      if (item == nullptr || !store->IsWorldLocked(static_cast<int>(i))) continue;
      if (store->CanAfford(static_cast<float>(worlds[i].coinsNeededToUnlock))) {
        return Tap(item->playBuyBtn.get()) && Pressed(now);
      }
      break;
    }
    // Take turns between the open worlds.
    std::vector<int> open;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!store->IsWorldLocked(static_cast<int>(i))) open.push_back(static_cast<int>(i));
    }
    if (open.empty()) return false;
    int world = open.front();
    for (size_t k = 0; k < open.size(); ++k) {
      if (open[k] == lastWorldPlayed_) world = open[(k + 1) % open.size()];
    }
    if (UIWorldItem* item = items[static_cast<size_t>(world)].get(); item != nullptr && Tap(item->playBuyBtn.get())) {
      lastWorldPlayed_ = world;
      return Pressed(now);
    }
  }
  return false;
}

}  // namespace

// ---- the autopilot ----

int EndlessAutopilot::NextInt(int lo, int hi) {
  // A small generator of its own, so the autopilot's choices depend on its
  // seed only.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // NextInt(1, 9) takes the remainder by 9, 0 to 8, and adds 1, so both ends can come up.
  return lo + static_cast<int>(state_ % static_cast<uint64_t>(hi - lo + 1));
}

namespace {

// What lies ahead in one of the car's 11 lanes.
struct LaneView {
  float blockedAt = 1e9f;  // metres ahead of the nearest car or barrier in the lane
  float standingAt = 1e9f; // metres ahead of the nearest road-works barrier or road-block car
  float preyAt = 1e9f;     // metres ahead of the nearest car a nitro or a shield would smash
  int prey = 0;            // such cars in reach
  int coins = 0;           // coins and pickups in reach
  int specialCoins = 0;    // the big coins among them
  int smashers = 0;        // nitro and shield pick-ups among them
};

// Metres ahead within which a car in the lane makes the autopilot move.
constexpr float kLookAhead = 75.0f;
// The same for what stands still on the road (road-works barriers, the
// police's road-block cars): the car closes in on it at its full speed, not
// at the difference to a car driving ahead, so it is seen further off.
constexpr float kStandingLookAhead = 130.0f;
constexpr float kCoinReach = 140.0f;
// Metres ahead within which a car is worth steering at in a nitro.
constexpr float kRamReach = 160.0f;
// A nitro kept for wrecks is fired once a car is this near ahead, m, or
// after this many frames (8 s) of waiting.
constexpr float kNitroWhenPreyWithin = 90.0f;
constexpr int kHoldNitroFrames = 8 * 60;
// About how long one sideways step of the 11 takes, s.
constexpr float kSecondsPerLaneStep = 0.09f;
// Half the width within which something counts as in a lane, m: at least
// this, or wider for what is wider or stands across the road.
constexpr float kLaneHalfWidth = 2.1f;
// Room kept sideways between the player's car and what it passes, m.
constexpr float kSideRoom = 0.3f;
// Below this speed (m/s) for this many frames the car is stuck against
// something and steers out, whatever else it had in mind; to the other side
// when that has not freed it after a while.
constexpr float kStuckSpeed = 1.5f;
constexpr int kStuckFrames = 30;
constexpr int kEscapeFrames = 120;
// Metres of road ahead a lane needs to get going again in it.
constexpr float kRoomToStart = 8.0f;

// What the mission on the in-run panel asks of the driving.
enum class Aim { Survive, Ram, Coins, SpecialCoins, LeftLanes, CentralLanes, RightLanes };

// The mission the panel shows, read as a player reads it; once it is done
// the autopilot just drives well.
Aim MissionAim() {
  MissionMan* missions = MissionMan::Instance();
  const LevelMission* m = missions != nullptr ? missions->CurrentMission() : nullptr;
  if (m == nullptr || m->Done()) return Aim::Survive;
  switch (m->type) {
    case MissionType::DestroyTraffic:
    case MissionType::DestroyCarsWithNitro:
    case MissionType::DestroyCarsWithNitroWrongLane:
    case MissionType::DestroyPolice: return Aim::Ram;
    case MissionType::CollectCoins: return Aim::Coins;
    case MissionType::CollectSpecialCoins: return Aim::SpecialCoins;
    case MissionType::LeftLaneMeters: return Aim::LeftLanes;
    case MissionType::CentralLaneMeters: return Aim::CentralLanes;
    case MissionType::RightLaneMeters: return Aim::RightLanes;
    default: return Aim::Survive;
  }
}

// A car that can be smashed: traffic or police, not a pickup, not yet hit.
bool Prey(engine::GameObject* o) {
  const OpponentDynamics* car = o->GetComponent<OpponentDynamics>();
  return car != nullptr && !car->IsExploded() && !car->IsBonus() && o->GetComponent<BonusActivity>() == nullptr;
}

// What stands still in a lane for the player to drive round: a road-works
// barrier (solid) or a police car parked across the road.
bool Standing(engine::GameObject* o) {
  if (o->GetComponent<RoadBlockActivity>() != nullptr) return true;
  const PoliceActivity* police = o->GetComponent<PoliceActivity>();
  return police != nullptr && police->behaviour == ObjectsPool::ObjectType::PoliceInterceptor;
}

// Half the sideways width of an object's box on the road, m (0 without a
// solid box): a barrier set at an angle or a car parked across reaches
// further than its own width.
float SidewaysHalfWidth(const engine::GameObject* o) {
  const engine::BoxCollider* box = o->GetComponentInChildren<engine::BoxCollider>();
  if (box == nullptr || box->isTrigger()) return 0.0f;
  const engine::Transform& t = box->gameObject()->transform();
  return 0.5f * (std::fabs(t.right().x) * box->size().x + std::fabs(t.forward().x) * box->size().z);
}

// The road bends sideways, so the lanes are found across the road where
// each car is, not where the player is (walking the road from the
// player's own token, which is never far behind).
void LookAhead(PlayerDynamics* car, SpawnManager* spawner, std::array<LaneView, PlayerDynamics::kLaneCount>& view) {
  view.fill(LaneView{});
  const Vector3G p = car->transform().position();
  const float ownHalfWidth = SidewaysHalfWidth(car->gameObject());
  std::array<float, PlayerDynamics::kLaneCount> xs{};
  for (const engine::Ref<engine::GameObject>& ref : spawner->ActiveOpponents()) {
    engine::GameObject* o = ref.get();
    if (o == nullptr || !o->activeInHierarchy()) continue;
    const Vector3G q = o->transform().position();
    const float ahead = q.z - p.z;
    const BonusActivity* bonus = o->GetComponent<BonusActivity>();
    const bool prey = bonus == nullptr && Prey(o);
    const bool standing = bonus == nullptr && Standing(o);
    const float reach = bonus != nullptr ? kCoinReach
                                         : std::max(prey ? kRamReach : kLookAhead, standing ? kStandingLookAhead : 0.0f);
    if (ahead < -4.0f || ahead > reach) continue;
    const OpponentDynamics* traffic = o->GetComponent<OpponentDynamics>();
    if (traffic != nullptr && traffic->IsExploded()) continue;
    if (bonus == nullptr && traffic == nullptr && o->GetComponent<engine::Rigidbody>() == nullptr) continue;  // a gate
    engine::Ref<Mark> hint;
    const float centre = RoadLanes::RoadX(0.0f, q.z, hint, car);
    const float half = RoadLanes::RoadX(1.0f, q.z, hint, car) - centre;
    for (int i = 0; i < PlayerDynamics::kLaneCount; ++i) {
      xs[static_cast<size_t>(i)] = centre + PlayerDynamics::LaneCoefficient(i) * half;
    }
    const float halfWidth =
        bonus != nullptr ? kLaneHalfWidth : std::max(kLaneHalfWidth, SidewaysHalfWidth(o) + ownHalfWidth + kSideRoom);
    for (int i = 0; i < PlayerDynamics::kLaneCount; ++i) {
      if (std::fabs(q.x - xs[static_cast<size_t>(i)]) > halfWidth) continue;
      LaneView& lane = view[static_cast<size_t>(i)];
      if (bonus != nullptr) {
        ++lane.coins;
        if (bonus->bonusType == ObjectsPool::ObjectType::BonusCoinSpecial) ++lane.specialCoins;
        if (bonus->bonusType == ObjectsPool::ObjectType::BonusNitro ||
            bonus->bonusType == ObjectsPool::ObjectType::BonusShield) {
          ++lane.smashers;
        }
        continue;
      }
      if (prey && ahead > 2.0f) {
        ++lane.prey;
        lane.preyAt = std::min(lane.preyAt, ahead);
      }
      if (ahead <= kLookAhead || standing) lane.blockedAt = std::min(lane.blockedAt, std::max(0.0f, ahead));
      if (standing) lane.standingAt = std::min(lane.standingAt, std::max(0.0f, ahead));
    }
  }
}

// The lane group of the 11 positions the aim prefers (-1: none).
int LaneGroupWanted(Aim aim) {
  switch (aim) {
    case Aim::LeftLanes: return 0;
    case Aim::CentralLanes: return 1;
    case Aim::RightLanes: return 2;
    default: return -1;
  }
}

// The lane to steer out to when the car is stuck in front of something:
// the nearest with room ahead, on the side tried first when both are as
// near; a standing car slides along what it touches, so the lanes between
// do not need to be clear.
int EscapeLane(const std::array<LaneView, PlayerDynamics::kLaneCount>& view, int lane, bool leftFirst) {
  for (int d = 1; d < PlayerDynamics::kLaneCount; ++d) {
    for (int side : {leftFirst ? -1 : 1, leftFirst ? 1 : -1}) {
      const int i = lane + side * d;
      if (i < 1 || i > PlayerDynamics::kLaneCount - 2) continue;
      if (view[static_cast<size_t>(i)].blockedAt >= kRoomToStart) return i;
    }
  }
  // Nothing has room: across the road, away from the nearer edge.
  return lane <= PlayerDynamics::kMiddleLane ? PlayerDynamics::kLaneCount - 2 : 1;
}

}  // namespace

void EndlessAutopilot::Drive(engine::Engine& engine) {
  PlayerDynamics* car = Car(engine);
  if (!run_) run_ = engine.FindObjectOfType<GamePlay>();
  if (!hud_) hud_ = engine.FindObjectOfType<InGameUIPage>();
  GamePlay* run = run_.get();
  InGameUIPage* hud = hud_.get();
  if (hud == nullptr || !hud->gameObject()->activeInHierarchy()) {
    held_ = 0.0f;
    return;
  }
  float steer = 0.0f;
  if (!spawner_) spawner_ = engine.FindObjectOfType<SpawnManager>();
  const Aim aim = MissionAim();
  std::array<LaneView, PlayerDynamics::kLaneCount> view;
  bool looked = false;
  if (car != nullptr && !car->PlayerIsDead()) {
    if (--framesToDecide_ <= 0) {
      target_ = NextInt(1, 9);
      framesToDecide_ = NextInt(120, 480);
    }
    const int lane = car->CurrentLane();
    const bool smashing = (run != nullptr && run->IsNitroActive()) || car->ShieldOn();
    const int group = LaneGroupWanted(aim);
    const float speed = std::max(0.0f, car->Speed());
    if (SpawnManager* spawner = spawner_.get()) {
      // Keep out of the way of what is ahead and go for the coins: the
      // nearest lane that is clear, the one with most coins among those
      // as near, the wandering target when nothing calls. In a nitro or
      // behind a shield the cars ahead are what to aim at.
      LookAhead(car, spawner, view);
      looked = true;
      auto clear = [&](int i) {
        const LaneView& v = view[static_cast<size_t>(i)];
        return smashing || (v.blockedAt > kLookAhead && v.standingAt > kStandingLookAhead);
      };
      // A lane can be reached when every lane on the way is clear long
      // enough: for the metres the car drives while it moves across (none
      // when it stands still) and a car's length to spare.
      auto passable = [&](int i) {
        if (smashing) return true;
        const float spare = std::min(12.0f, 4.5f + 0.25f * speed);
        const float perStep = std::min(6.0f, speed * kSecondsPerLaneStep);
        for (int k = std::min(lane, i); k <= std::max(lane, i); ++k) {
          if (k != lane &&
              view[static_cast<size_t>(k)].blockedAt < spare + perStep * static_cast<float>(std::abs(k - lane))) {
            return false;
          }
        }
        return true;
      };
      auto reachable = [&](int i) { return passable(i) && clear(i); };
      const int coinWeight = aim == Aim::Coins ? 80 : 40;
      int best = -1;
      int bestScore = -1000000;
      for (int i = 1; i < PlayerDynamics::kLaneCount - 1; ++i) {
        if (!reachable(i)) continue;
        const LaneView& v = view[static_cast<size_t>(i)];
        int score = v.coins * coinWeight - std::abs(i - lane) * 10 - std::abs(i - target_);
        if (aim == Aim::SpecialCoins) score += v.specialCoins * 200;
        if (aim == Aim::Ram) score += v.smashers * 200;
        if (group >= 0 && MissionMan::LaneGroup(i) == group) score += 300;
        // A car further sideways than the steps the car can make before it
        // gets there is out of reach.
        const float sideways = static_cast<float>(std::abs(i - lane)) * std::max(8.0f, speed * kSecondsPerLaneStep);
        if (smashing && v.prey > 0 && v.preyAt > sideways) {
          // The nearest car first (it is reached before the nitro ends),
          // more cars in the lane better; a sideways step costs less here
          // than when dodging, as the steps are quick.
          score += 500 + v.prey * 150 - static_cast<int>(v.preyAt) * 3 + std::abs(i - lane) * 6;
        }
        if (score > bestScore) {
          bestScore = score;
          best = i;
        }
      }
      if (best < 0) {
        // No lane is clear: the one with most room ahead that can be
        // reached (a barrier counts as nearer than a car as far off, as the
        // car closes in on it faster), the nearer of two alike.
        float bestRoom = -1.0f;
        for (int i = 1; i < PlayerDynamics::kLaneCount - 1; ++i) {
          if (!passable(i)) continue;
          const LaneView& v = view[static_cast<size_t>(i)];
          const float room = std::min(v.blockedAt, v.standingAt * (kLookAhead / kStandingLookAhead)) -
                             2.0f * static_cast<float>(std::abs(i - lane));
          if (room > bestRoom) {
            bestRoom = room;
            best = i;
          }
        }
      }
      if (best >= 0) target_ = best;
      // Stopped against something: out to the nearest side with room to
      // drive on, never sitting still in front of it (a car whose time is
      // up stops on purpose).
      const bool racing = run != nullptr && run->GameState() == GamePlay::GameplayStates::Racing;
      stuckFrames_ = racing && !car->PlayerIsStopping() && speed < kStuckSpeed ? stuckFrames_ + 1 : 0;
      if (stuckFrames_ <= kStuckFrames) {
        escapeLane_ = -1;
      } else {
        const bool tryAgain = (stuckFrames_ - kStuckFrames) % kEscapeFrames == 0;
        if (escapeLane_ >= 0 && tryAgain) escapeLeft_ = !escapeLeft_;  // that side did not free it
        if (escapeLane_ < 0 || tryAgain) escapeLane_ = EscapeLane(view, lane, escapeLeft_);
        target_ = escapeLane_;
      }
    }
    steer = lane < target_ ? 1.0f : lane > target_ ? -1.0f : 0.0f;
  }
  if (steer != held_) {
    // A thumb on the display's steering areas, as on a phone.
    if (held_ < 0.0f) hud->OnLeftPointer(false);
    if (held_ > 0.0f) hud->OnRightPointer(false);
    if (steer < 0.0f) hud->OnLeftPointer(true);
    if (steer > 0.0f) hud->OnRightPointer(true);
    held_ = steer;
  }
  if (run == nullptr || !run->Gameplaystarted() || run->IsNitroActive() || run->NitroCounter() <= 0) {
    nitroHeldFrames_ = 0;
    return;
  }
  // A nitro is worth most with cars just ahead to smash: a mission that asks
  // for wrecks keeps the charge until some are near the car's lane (or
  // for a while at most), any other fires it at once.
  ++nitroHeldFrames_;
  bool preyNear = !looked;
  if (looked && car != nullptr) {
    const int lane = car->CurrentLane();
    for (int i = std::max(0, lane - 2); i <= std::min(PlayerDynamics::kLaneCount - 1, lane + 2); ++i) {
      if (view[static_cast<size_t>(i)].preyAt < kNitroWhenPreyWithin) preyNear = true;
    }
  }
  if (aim != Aim::Ram || preyNear || nitroHeldFrames_ > kHoldNitroFrames) Tap(hud->nitroBtn.get());
}

// ---- playing ----

bool TapIntoRun(engine::Engine& engine, engine::ManualClock& clock, int world, double maxSeconds, double frameSeconds) {
  const int frames = static_cast<int>(maxSeconds / frameSeconds);
  for (int i = 0; i < frames; ++i) {
    UIManager* ui = engine.FindObjectOfType<UIManager>();
    if (ui != nullptr && ui->InGamePageActive()) return true;
    const bool loading = engine.FindObjectOfType<SplashLoader>() != nullptr;
    if (ui != nullptr && !loading && i % 6 == 0) {
      UIDailyBonusPage* bonus = ui->dailyBonusPage.get();
      BoosterManager* boosters = ui->getBoosterPage.get();
      UIGaragePage* garage = ui->garagePage.get();
      MapPage* map = ui->mapPage.get();
      if (bonus != nullptr && bonus->gameObject()->activeInHierarchy()) {
        Tap(bonus->collectBtn.get());
      } else if (boosters != nullptr && boosters->gameObject()->activeInHierarchy()) {
        Tap(boosters->PlayButton.get());
      } else if (garage != nullptr && garage->gameObject()->activeInHierarchy()) {
        Tap(garage->playBtn.get());
      } else if (map != nullptr && map->gameObject()->activeInHierarchy() &&
                 world < static_cast<int>(map->WorldItems().size())) {
        if (UIWorldItem* item = map->WorldItems()[static_cast<size_t>(world)].get()) Tap(item->playBuyBtn.get());
      }
    }
    clock.Advance(frameSeconds);
    engine.Tick();
  }
  UIManager* ui = engine.FindObjectOfType<UIManager>();
  return ui != nullptr && ui->InGamePageActive();
}

EndlessAutoplaySummary PlayEndless(engine::Engine& engine, engine::ManualClock& clock,
                                   const EndlessAutoplayOptions& options) {
  EndlessAutoplaySummary s;
  // The store opens on first use; an in-memory one says so, once, before
  // the count starts.
  engine.settings();
  int errors = 0;
  const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++errors;
  });

  const int index = engine.scenes().BuildIndexOf(kScene);
  if (index < 0 || !engine.scenes().LoadNow(index)) {
    engine::Log::RemoveSink(sink);
    s.result = "noRun";
    s.errors = errors + 1;
    return s;
  }
  const uint64_t seed = engine.config().seed;
  EndlessAutopilot pilot(seed);
  PageThumb thumb(s, options.world);
  // Fuel comes back by the wall clock; here the wall clock is the game's
  // own, so a session plays the same however fast the machine is.
  FuelMan::SetClock([&engine] {
    return FuelMan::TimePoint(std::chrono::hours(24 * 365 * 56)) +
           std::chrono::duration_cast<FuelMan::WallClock::duration>(
               std::chrono::duration<double>(engine.time().realTime));
  });
  const int runsBefore = BoosterManager::RunsInProcess();
  const int boostersBefore = BoosterManager::BoostersInProcess();
  const int missionsBefore = MissionMan::CompletedInProcess();
  const int ambientsBefore = TrackController::AmbientChangesInProcess();
  const SpawnManager::Stats roadBefore = SpawnManager::totals;
  const EnemiesManager::Stats policeBefore = EnemiesManager::totals;
  const int worksBefore = TrackObstaclesManager::RoadWorksInProcess();
  const int nitroBefore = GamePlay::NitroUsedInProcess();
  const int shieldBefore = GamePlay::ShieldHitsInProcess();
  const int obstaclesBefore = RunObject::hitsTotal;
  const int debrisBefore = PlayerEffects::debrisThrown;
  std::set<int> worlds;
  int lastRuns = 0;

  const long frameLimit = static_cast<long>(std::ceil(options.seconds / options.frameSeconds));
  double stuckSince = 0.0;
  for (long frame = 0; frame < frameLimit && !engine.quitRequested(); ++frame) {
    pilot.Drive(engine);
    s.gameSeconds = static_cast<double>(s.frames) * options.frameSeconds;
    const int runs = BoosterManager::RunsInProcess() - runsBefore;
    if (thumb.Step(engine, s.gameSeconds, runs)) stuckSince = s.gameSeconds;
    bool last = false;
    if (options.step) {
      last = !options.step(engine, clock, options.frameSeconds);
    } else {
      clock.Advance(options.frameSeconds);
      engine.Tick();
    }
    ++s.frames;
    if (last) break;
    s.runs = BoosterManager::RunsInProcess() - runsBefore;
    if (s.runs != lastRuns) {
      lastRuns = s.runs;
      stuckSince = s.gameSeconds;
      s.world = GameCore::Instance()->CurrentWorld();
      worlds.insert(s.world);
      s.car = BoosterManager::SelectedCarIndex();
    }
    if (thumb.inRun) stuckSince = s.gameSeconds;
    // Nothing on the pages to press for a long while: out of fuel and coins.
    if (!thumb.inRun && s.gameSeconds - stuckSince > 30.0) {
      s.result = "noFuel";
      break;
    }
  }

  GamePlay* run = engine.FindObjectOfType<GamePlay>();
  s.loaded = s.runs > 0;
  if (run != nullptr) {
    PlayerDynamics* car = Car(engine);
    if (thumb.inRun && s.result != "noFuel") {
      // Still racing when the time ran out.
      s.lastDistance = car != nullptr ? std::floor(car->Distance()) : 0.0;
      s.distance += s.lastDistance;
      s.coins += run->CoinsCollected();
      s.lastCheckpoints = std::max(0, run->CheckpointCounter() - 1);
      s.checkpoints += s.lastCheckpoints;
      s.result = "timeLimit";
    }
    s.state = StateName(run->GameState());
    if (car != nullptr) {
      s.lane = car->CurrentLane();
      s.speedKmh = std::round(static_cast<double>(std::max(0.0f, car->Speed()) * Utils::ToKmh) * 10.0) / 10.0;
      s.carZ = std::round(static_cast<double>(car->transform().position().z) * 1000.0) / 1000.0;
    }
  }
  s.roadWorks = TrackObstaclesManager::RoadWorksInProcess() - worksBefore;
  s.ambientChanges = TrackController::AmbientChangesInProcess() - ambientsBefore;
  const SpawnManager::Stats& road = SpawnManager::totals;
  s.trafficSpawned = road.trafficSpawned - roadBefore.trafficSpawned;
  s.bonusesCollected = road.bonusesCollected - roadBefore.bonusesCollected;
  s.frontCollisions = road.frontCollisions - roadBefore.frontCollisions;
  s.sideCollisions = road.sideCollisions - roadBefore.sideCollisions;
  s.carsDestroyed = road.carsDestroyed - roadBefore.carsDestroyed;
  const EnemiesManager::Stats& police = EnemiesManager::totals;
  s.policeSpawned = police.policeSpawned - policeBefore.policeSpawned;
  s.policeDestroyed = police.policeDestroyed - policeBefore.policeDestroyed;
  s.roadBlocks = police.roadBlocks - policeBefore.roadBlocks;
  s.roadBlocksHit = police.roadBlocksHit - policeBefore.roadBlocksHit;
  s.nitroUsed = GamePlay::NitroUsedInProcess() - nitroBefore;
  s.shieldHits = GamePlay::ShieldHitsInProcess() - shieldBefore;
  s.obstaclesHit = RunObject::hitsTotal - obstaclesBefore;
  s.debris = PlayerEffects::debrisThrown - debrisBefore;
  if (s.result.empty()) s.result = "noRun";
  s.worlds = static_cast<int>(worlds.size());
  s.missionsDone = MissionMan::CompletedInProcess() - missionsBefore;
  s.boostersUsed = BoosterManager::BoostersInProcess() - boostersBefore;
  s.bestMeters = PlayerDataPersistant::Instance()->BestMeters();
  if (FuelMan* fuel = engine.FindObjectOfType<FuelMan>()) s.fuel = fuel->Fuel();
  FuelMan::SetClock(nullptr);
  engine::Log::RemoveSink(sink);
  s.errors = errors;
  return s;
}

std::string EndlessAutoplaySummary::Json(uint64_t seed) const {
  char text[1280];
  std::snprintf(text, sizeof text,
                "{\"autoplay\":\"endless\",\"seed\":%llu,\"frames\":%ld,\"seconds\":%.2f,\"runs\":%d,\"runsEnded\":%d,"
                "\"distance\":%.0f,\"checkpoints\":%d,\"coins\":%d,\"result\":\"%s\",\"lastRunDistance\":%.0f,"
                "\"lastRunCheckpoints\":%d,\"bestMeters\":%d,\"fuel\":%d,\"state\":\"%s\",\"lane\":%d,"
                "\"speedKmh\":%.1f,\"carZ\":%.3f,\"world\":%d,\"worlds\":%d,\"car\":%d,\"missionsDone\":%d,"
                "\"boostersUsed\":%d,\"pauses\":%d,\"saveMes\":%d,\"trafficSpawned\":%d,\"bonusesCollected\":%d,"
                "\"collisions\":%d,\"frontCollisions\":%d,\"sideCollisions\":%d,\"carsDestroyed\":%d,"
                "\"ambientChanges\":%d,\"roadWorks\":%d,\"policeSpawned\":%d,\"policeDestroyed\":%d,"
                "\"roadBlocks\":%d,\"roadBlocksHit\":%d,\"nitroUsed\":%d,\"shieldHits\":%d,\"obstaclesHit\":%d,"
                "\"debris\":%d,\"errors\":%d}",
                static_cast<unsigned long long>(seed), frames, gameSeconds, runs, runsEnded, distance, checkpoints,
                coins, result.c_str(), lastDistance, lastCheckpoints, bestMeters, fuel, state.c_str(), lane, speedKmh,
                carZ, world, worlds, car, missionsDone, boostersUsed, pauses, saveMes, trafficSpawned, bonusesCollected,
                frontCollisions + sideCollisions, frontCollisions, sideCollisions, carsDestroyed, ambientChanges,
                roadWorks, policeSpawned, policeDestroyed, roadBlocks, roadBlocksHit, nitroUsed, shieldHits, obstaclesHit,
                debris, errors);
  return text;
}

int RunEndlessAutoplay(engine::Engine& engine, engine::ManualClock& clock, const EndlessAutoplayOptions& options) {
  const EndlessAutoplaySummary s = PlayEndless(engine, clock, options);
  std::printf("%s\n", s.Json(engine.config().seed).c_str());
  std::fflush(stdout);
  // Running out of fuel is a normal end here, provided at least one run started.
  const bool ranToEnd = s.loaded && (s.result == "timeUp" || s.result == "timeLimit" || s.result == "noFuel");
  return ranToEnd && s.errors == 0 ? 0 : 1;
}
