#pragma once
// PlayerDataPersistant: the endless mode's long-lived progress - its own
// wallet "coins" (the career wallet "Coins" is another key), rank and
// experience, the car list with each car's upgrade levels and ownership, the
// lock state of every world, the alternative-draft option and the best
// distance driven. A plain process-wide object, made on first use; it reads
// and writes the current engine's settings store.
//
// Who talks to it: the run controller loads it at the first frame of the
// endless scene; GameCore reloads it on resume and saves it on pause through
// ProgressLink; the player car reads its car's levels
// and records the distance of a finished run; the garage, map, booster and
// fuel pages spend coins and unlock things (their callers save).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/car_id.h"

namespace engine {
class SettingsStore;
}

class PlayerDataPersistant {
public:
  // One car's record.
  struct PlayerData {
    CarId carId = CarId::None;
    int acceleration = 0;
    int maxSpeed = 0;
    int resistance = 0;
    int nitroSpeed = 0;
    bool owned = false;
    int cost = 0;  // from the default table, never persisted

    PlayerData() = default;
    PlayerData(CarId carId, int acceleration, int maxSpeed, int resistance, int nitroSpeed, bool owned, int cost);
    // An unowned record of no particular car (the default table's rows).
    PlayerData(int acceleration, int maxSpeed, int resistance, int nitroSpeed, int cost);

    // 1 max speed, 2 resistance, 3 nitro speed, anything else acceleration.
    int GetStatAmountByIndex(int index) const;
    // Owned, then the cars and the store are saved at once.
    void BuyCar();
  };

  static constexpr int kFirstCar = 1;
  static constexpr int kLastCar = 9;
  // The garage's default data of car ids 1..9 (entry id - 1).
  static const std::array<PlayerData, 9>& DefaultCars();
  static const std::array<const char*, 9>& CarNames();

  // Persisted keys.
  static constexpr const char* kAltBackwashKey = "alt_backwash";
  static constexpr const char* kRankKey = "pl";
  static constexpr const char* kExperienceKey = "pep";
  static constexpr const char* kCoinsKey = "coins";
  static constexpr const char* kBestMetersKey = "best_meters";
  static std::string CarKey(CarId id, const char* suffix) { return CarIdName(id) + suffix; }
  static std::string WorldLockKey(int world) { return "lot_" + std::to_string(world) + "_locked"; }

  // The process's store, made with the initial values and no cars on first
  // use.
  static PlayerDataPersistant* Instance();
  // Forgets the store, so the next Instance() starts afresh (tests; a new
  // profile).
  static void DestroyInstance();

  void Load();
  // Wallet, rank, experience, the option and the best distance; then the
  // settings store is written to disk. Both saves write nothing (and log an
  // error) unless the progress was loaded from that store first.
  void Save();
  // Per-car keys and world locks, left for the next Save to flush.
  void SaveCars();

  // ---- rank and experience ----
  int Rank() const { return playerRank; }
  void SetRank(int rank) { playerRank = rank; }
  int XP() const { return playerXP; }
  void SetXP(int xp) { playerXP = xp; }
  int NextXPLevelThreshold() const { return nextLevelXpThreshold; }
  float CurrentXPPerc() const;
  int GetExperienceThresholdByLevel(int level) const;
  void SetNextLevelExperienceThreshold();
  // At most one rank per call; the surplus stays as experience.
  void UpdateExperiencePoints(int points);

  // ---- wallet ----
  int Coins() const { return coins; }
  void SetCoins(int value) { coins = value; }
  bool CanAfford(float cost) const { return cost <= static_cast<float>(coins); }
  // Spends without saving (callers save), then refreshes the top bar.
  void BuyItem(int cost);

  // ---- worlds ----
  // A world index the table does not have reads as locked.
  bool IsWorldLocked(int index) const;
  bool IsWorldLockedByEnv(int env) const { return IsWorldLocked(env); }
  void UnlockWorld(int index);
  int WorldCount() const { return static_cast<int>(worldLockStatus.size()); }

  // ---- cars ----
  const std::map<CarId, PlayerData>& CarList() const { return playerDataList; }
  // Null for an id the list does not hold (None, or before the first Load).
  PlayerData* GetPlayerData(CarId carId);

  bool AltBackwashActive() const { return altBackwashActive; }
  void SetAltBackwashActive(bool on) { altBackwashActive = on; }

  // The longest run, in shown metres. A shorter run never lowers it; a new
  // best goes to the settings store at once.
  int BestMeters() const { return bestMeters; }
  void SetBestMeters(int meters);

  // Set by the top bar when it exists; BuyItem calls it.
  std::function<void()> refreshTopBar;

private:
  bool altBackwashActive = true;
  std::map<CarId, PlayerData> playerDataList;
  int startPlayerLevel = 1;
  int playerRank = 1;
  int playerXP = 0;
  int nextLevelXpThreshold = 5000;
  int coins = 1000;
  std::vector<bool> worldLockStatus;
  int firstXPThreshold = 5000;
  int baseXPThreshold = 10000;
  int deltaXPThreshold = 2000;
  int bestMeters = 0;

  bool LoadedFrom(const engine::SettingsStore* store) const;
  // The store the values in memory came from; null before the first Load.
  const engine::SettingsStore* loadedFrom_ = nullptr;

  static std::unique_ptr<PlayerDataPersistant>& Slot();
};
