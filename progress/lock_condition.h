#pragma once
// What restricts a mission: the worlds it belongs to, the car it needs, the
// combo mission it waits for (LockCondition); and the goals it takes at
// certain ranks (MissionLevelLock).

#include <optional>
#include <vector>

#include "engine/core/component_decl.h"
#include "framework/car_id.h"
#include "framework/message_args.h"

class LockCondition {
public:
  std::vector<int> lockByWorld;  // empty: any world
  CarId lockByVehicle = CarId::None;
  MissionType lockByMission = MissionType::None;

  // True when `world` is one of its worlds and that world is still locked.
  bool IsLocked(int world) const;
  bool MatchWorld(int world) const;
  bool MatchVehicle(CarId car) const;
  // Lanes 3 and 4 of the traffic run against the player.
  static bool MatchWrongLane(int lane) { return lane == 3 || lane == 4; }
  // False while a combo mission at or below the one it waits for is not done.
  bool CheckForReachComboAvailable() const;

  static void Declare(engine::FieldSet<LockCondition, LockCondition>& f);
};

class MissionLevelLock {
public:
  std::vector<int> levelBounds{1, 1};  // lowest and highest rank, inclusive
  std::vector<int> data{0, 0, 0};      // start goal, step, cap

  // `data` when `rank` lies within the bounds.
  const std::vector<int>* GetLockData(int rank) const;

  static void Declare(engine::FieldSet<MissionLevelLock, MissionLevelLock>& f);
};

// An absent record is written as null (or left out) in data files.
template <class T>
struct engine::FieldCodec<std::optional<T>> {
  static void Load(std::optional<T>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    out.emplace();
    FieldCodec<T>::Load(*out, j, ctx);
  }
  static void Save(const std::optional<T>& in, Json& out, SaveContext& ctx) {
    if (!in) {
      out = nullptr;
      return;
    }
    FieldCodec<T>::Save(*in, out, ctx);
  }
};
