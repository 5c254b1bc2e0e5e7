/*
 * Moves the endless mode's progress between memory and the engine's settings store. Load must come
 * first: it remembers which store the values came from, and both saves refuse a different one.
 * SaveCars only sets the car and world keys, while Save sets the wallet and rank values and then
 * writes the store out, so a full save calls them in that order. Spending, experience and world
 * unlocks change memory only and wait for such a save.
 */
#include "progress/player_data_persistant.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "framework/game_setup.h"
#include "framework/progress_link.h"

namespace {

// The store of the engine that runs now; null outside a frame's engine.
engine::SettingsStore* Store() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (e == nullptr) {
    engine::Log::Warning("PlayerDataPersistant: no engine, so no settings store; nothing is read or written");
    return nullptr;
  }
  return &e->settings();
}

}  // namespace

PlayerDataPersistant::PlayerData::PlayerData(CarId carId, int acceleration, int maxSpeed, int resistance,
                                             int nitroSpeed, bool owned, int cost)
    : carId(carId),
      acceleration(acceleration),
      maxSpeed(maxSpeed),
      resistance(resistance),
      nitroSpeed(nitroSpeed),
      owned(owned),
      cost(cost) {}

// Builds a default table row. In the first row, {4, 7, 4, 5, 0}, acceleration is 4, maximum speed
// 7, resistance 4, nitro speed 5 and the cost 0.
PlayerDataPersistant::PlayerData::PlayerData(int acceleration, int maxSpeed, int resistance, int nitroSpeed, int cost)
    : PlayerData(CarId::None, acceleration, maxSpeed, resistance, nitroSpeed, false, cost) {}

int PlayerDataPersistant::PlayerData::GetStatAmountByIndex(int index) const {
  switch (index) {
    case 1: return maxSpeed;
    case 2: return resistance;
    case 3: return nitroSpeed;
    default: return acceleration;
  }
}

// Takes no coins; payment is a separate BuyItem call. SaveCars reads the process-wide list, so
// ownership is stored only if this record is the list's own, as returned by GetPlayerData.
void PlayerDataPersistant::PlayerData::BuyCar() {
  owned = true;
  PlayerDataPersistant* store = Instance();
  store->SaveCars();
  store->Save();
}

const std::array<PlayerDataPersistant::PlayerData, 9>& PlayerDataPersistant::DefaultCars() {
  static const std::array<PlayerData, 9> table{{
      {4, 7, 4, 5, 0},
      {5, 8, 5, 7, 45000},
      {8, 5, 5, 7, 75000},
      {9, 6, 6, 8, 97000},
      {6, 3, 3, 4, 150000},
      {8, 5, 5, 7, 210000},
      {5, 8, 5, 7, 250000},
      {6, 9, 6, 8, 310000},
      {7, 10, 7, 10, 500000},
  }};
  return table;
}

const std::array<const char*, 9>& PlayerDataPersistant::CarNames() {
  static const std::array<const char*, 9> names{"Taurion",    "Scorpio",   "City Hiya",   "Boga Poga",  "Masa Tara",
                                                "Shira poya", "Lica Para", "Famcy Shira", "Pipo pikapo"};
  return names;
}

std::unique_ptr<PlayerDataPersistant>& PlayerDataPersistant::Slot() {
  static std::unique_ptr<PlayerDataPersistant> instance;
  return instance;
}

PlayerDataPersistant* PlayerDataPersistant::Instance() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<PlayerDataPersistant>();
    // The run framework saves on application pause and reloads on resume.
    ProgressLink::Set(
        [] {
          // Goes through Slot() rather than Instance(), so a callback does not create a store.
          // This relies on the slot being filled for as long as the callbacks are set.
          PlayerDataPersistant* store = Slot().get();
          store->SaveCars();
          store->Save();
        },
        [] { Slot()->Load(); });
  }
  return slot.get();
}

void PlayerDataPersistant::DestroyInstance() {
  // The callbacks dereference the slot, so they are removed before it is emptied. Pointers
  // obtained from Instance() dangle after this.
  ProgressLink::Clear();
  Slot().reset();
}

// ---- load and save ----

void PlayerDataPersistant::Load() {
  engine::SettingsStore* s = Store();
  if (s == nullptr) return;
  // Set before anything is read, because the Save at the end of this method checks it.
  loadedFrom_ = s;
  altBackwashActive = s->GetInt(kAltBackwashKey, 0) == 1;
  // The value in memory is the fallback for a missing key, and a stored rank below the starting
  // level is raised to it.
  playerRank = std::max(s->GetInt(kRankKey, playerRank), startPlayerLevel);
  playerXP = s->GetInt(kExperienceKey, playerXP);

  for (int n = kFirstCar; n <= kLastCar; ++n) {
    const CarId id = static_cast<CarId>(n);
    const PlayerData& def = DefaultCars()[static_cast<size_t>(n - 1)];
    const int acc = s->GetInt(CarKey(id, "_acc"), def.acceleration);
    const int mspeed = s->GetInt(CarKey(id, "_mspeed"), def.maxSpeed);
    const int res = s->GetInt(CarKey(id, "_res"), def.resistance);
    const int tspeed = s->GetInt(CarKey(id, "_tspeed"), def.nitroSpeed);
    const bool owned = s->GetInt(CarKey(id, "_owned"), 0) == 1;
    // A reload after a resume keeps what is in memory.
    playerDataList.try_emplace(id, id, acc, mspeed, res, tspeed, owned, def.cost);
  }

  GameSetup* setup = GameSetup::Instance();
  // Without a GameSetup the table is empty, and IsWorldLocked then answers true for every index.
  const int worlds = setup != nullptr ? setup->WorldCount() : 0;
  worldLockStatus.assign(static_cast<size_t>(worlds), true);
  for (int i = 0; i < worlds; ++i) {
    const GameSetup::WorldInfo& w = setup->worldInfo[static_cast<size_t>(i)];
    // Applies only while the world has no stored lock: one that needs neither coins nor experience
    // starts open.
    const int lockedByDefault = (w.coinsNeededToUnlock > 0 || w.xpNeededToUnlock > 0) ? 1 : 0;
    worldLockStatus[static_cast<size_t>(i)] = s->GetInt(WorldLockKey(i), lockedByDefault) != 0;
  }

  coins = s->GetInt(kCoinsKey, 1000);
  // Keeps the larger value, so a reload cannot lower a best distance already in memory.
  bestMeters = std::max(bestMeters, s->GetInt(kBestMetersKey, 0));
  // Depends on the rank read above, so it must follow it.
  SetNextLevelExperienceThreshold();
  Save();
}

bool PlayerDataPersistant::LoadedFrom(const engine::SettingsStore* s) const {
  if (s == loadedFrom_) return true;
  // What is in memory are the defaults (or another store's values): writing
  // them would wipe the player's coins, rank and best distance.
  engine::Log::Error("PlayerDataPersistant: the progress was never loaded from " + s->path() +
                     "; nothing is saved over it");
  return false;
}

void PlayerDataPersistant::Save() {
  engine::SettingsStore* s = Store();
  if (s == nullptr || !LoadedFrom(s)) return;
  s->SetInt(kAltBackwashKey, altBackwashActive ? 1 : 0);
  s->SetInt(kCoinsKey, coins);
  s->SetInt(kRankKey, playerRank);
  s->SetInt(kExperienceKey, playerXP);
  s->SetInt(kBestMetersKey, bestMeters);
  s->Save();
}

void PlayerDataPersistant::SaveCars() {
  engine::SettingsStore* s = Store();
  if (s == nullptr || !LoadedFrom(s)) return;
  for (int n = kFirstCar; n <= kLastCar; ++n) {
    const CarId id = static_cast<CarId>(n);
    auto it = playerDataList.find(id);
    if (it == playerDataList.end()) continue;  // nothing loaded yet: keep what is stored
    const PlayerData& d = it->second;
    s->SetInt(CarKey(id, "_acc"), d.acceleration);
    s->SetInt(CarKey(id, "_mspeed"), d.maxSpeed);
    s->SetInt(CarKey(id, "_res"), d.resistance);
    s->SetInt(CarKey(id, "_tspeed"), d.nitroSpeed);
    s->SetInt(CarKey(id, "_owned"), d.owned ? 1 : 0);
  }
  for (size_t i = 0; i < worldLockStatus.size(); ++i) {
    s->SetInt(WorldLockKey(static_cast<int>(i)), worldLockStatus[i] ? 1 : 0);
  }
}

// ---- rank and experience ----

float PlayerDataPersistant::CurrentXPPerc() const {
  // A fraction, not a percentage: 2500 of 5000 gives 0.5. It can pass 1 while surplus experience
  // waits for the next rank.
  return nextLevelXpThreshold > 0 ? static_cast<float>(playerXP) / static_cast<float>(nextLevelXpThreshold) : 0.0f;
}

// The starting level has its own threshold, as the formula would give it 8000. With the initial
// values, level 1 needs 5000, level 2 needs 10000 and level 3 needs 12000.
int PlayerDataPersistant::GetExperienceThresholdByLevel(int level) const {
  if (level == startPlayerLevel) return firstXPThreshold;
  return baseXPThreshold + deltaXPThreshold * (level - startPlayerLevel - 1);
}

void PlayerDataPersistant::SetNextLevelExperienceThreshold() {
  nextLevelXpThreshold = GetExperienceThresholdByLevel(playerRank);
}

void PlayerDataPersistant::UpdateExperiencePoints(int points) {
  playerXP += points;
  if (playerXP < nextLevelXpThreshold) return;
  playerRank += 1;
  // Subtracts the threshold of the rank just left, so it must run before the next line replaces
  // it. At rank 1, 4800 experience plus 700 points gives rank 2 with 500 left and a threshold of
  // 10000.
  playerXP -= nextLevelXpThreshold;
  nextLevelXpThreshold = GetExperienceThresholdByLevel(playerRank);
}

// ---- wallet, worlds, cars ----

void PlayerDataPersistant::BuyItem(int cost) {
  // The balance is not checked here; CanAfford is the test to make beforehand.
  coins -= cost;
  if (refreshTopBar) refreshTopBar();
}

bool PlayerDataPersistant::IsWorldLocked(int index) const {
  if (index < 0 || index >= static_cast<int>(worldLockStatus.size())) return true;
  return worldLockStatus[static_cast<size_t>(index)];
}

void PlayerDataPersistant::UnlockWorld(int index) {
  if (index < 0 || index >= static_cast<int>(worldLockStatus.size())) return;
  worldLockStatus[static_cast<size_t>(index)] = false;
}

// The pointer refers into a map from which no method erases, so it stays valid across reloads
// until DestroyInstance.
PlayerDataPersistant::PlayerData* PlayerDataPersistant::GetPlayerData(CarId carId) {
  auto it = playerDataList.find(carId);
  return it != playerDataList.end() ? &it->second : nullptr;
}

void PlayerDataPersistant::SetBestMeters(int meters) {
  if (meters <= bestMeters) return;
  bestMeters = meters;
  // Sets the key only; writing the store out is left to the next Save.
  if (engine::SettingsStore* s = Store()) s->SetInt(kBestMetersKey, bestMeters);
}
