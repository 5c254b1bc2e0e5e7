/*
 * Decides what appears on the road ahead of the player, places it from the object pools and takes
 * it away again. OnFixedStep drives the listed cars and bonuses, then UpdateSchedule collects the
 * kinds whose distance is due, picks at most one ordinary kind by priority and spawns it;
 * checkpoints go their own way. OnUpdate runs the lane cool-downs and checks a few objects per
 * pass for removal. The lists opponents and opponentTypes run in parallel and must change
 * together. Messages for road works, police and run start or end enter through the handlers
 * declared first.
 */
#include "traffic/spawn_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/method_extensions.h"
#include "framework/time_manager.h"
#include "player/player_dynamics.h"
#include "road/level_object.h"
#include "road/track_obstacles_manager.h"
#include "traffic/bonus_activity.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/police_activity.h"
#include "traffic/road_lanes.h"
#include "traffic/traffic_link.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(SpawnManager)

void SpawnManager::Declare(engine::ComponentDecl<SpawnManager>& d) {
  d.Field("checkpointDistance", &SpawnManager::checkpointDistance);
  d.Field("objectDistanceForRemoving", &SpawnManager::objectDistanceForRemoving);
  d.Field("objectsToSpawn", &SpawnManager::objectsToSpawn);
  d.Field("initVal", &SpawnManager::initVal);
  d.Field("incrementVal", &SpawnManager::incrementVal);
  d.Field("limitVal", &SpawnManager::limitVal);
  d.Field("nitroVal", &SpawnManager::nitroVal);
  d.Field("coinVal", &SpawnManager::coinVal);
  d.Field("magnetVal", &SpawnManager::magnetVal);
  d.Field("shieldVal", &SpawnManager::shieldVal);
  d.Field("carsEvaluatedPerFrame", &SpawnManager::carsEvaluatedPerFrame);
  d.Handle<&SpawnManager::SpawnSingleObstacle>(msg::SpawnSingleObstacle);
  d.Handle<&SpawnManager::ActivateBlockRoad>(msg::ActivateBlockRoad);
  d.Handle<&SpawnManager::AvoidLaneForRoadWork>(msg::AvoidLaneForRoadWork);
  d.Handle<&SpawnManager::ActivatePolice>(msg::ActivatePolice);
  d.Handle<&SpawnManager::RaceStarted>(msg::RaceStarted);
  d.Handle<&SpawnManager::OnStartGame>(msg::OnStartGame);
  d.Handle<&SpawnManager::OnGameover>(msg::OnGameover);
  d.Handle<&SpawnManager::PlayerIsResurrected>(msg::PlayerIsResurrected);
  d.Handle<&SpawnManager::OnChangeVehicleSpawnData>(msg::OnChangeVehicleSpawnData);
  d.Handle<&SpawnManager::SaveDistancesForSpecialCar>(msg::SaveDistancesForSpecialCar);
  d.Handle<&SpawnManager::RestoreDistancesForSpecialCar>(msg::RestoreDistancesForSpecialCar);
  d.Handle<&SpawnManager::OnPauseChangeLaneUpdate>(msg::OnPauseChangeLaneUpdate);
  d.Handle<&SpawnManager::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

namespace {

using T = ObjectsPool::ObjectType;
// Metres the player must cover after one scheduled spawn before the next is allowed.
constexpr float kMinTravelBetweenSpawns = 15.0f;
constexpr float kLastSpawnStillAhead = 195.0f;
// Seconds a lane stays closed to ChooseFreeLane after a line of coins or a single obstacle was put
// there.
constexpr float kLaneCoolDown = 2.0f;
constexpr float kBlockRoadCoolDown = 6.0f;
constexpr float kBlownOff = 10.0f;
constexpr float kTrafficBehind = 8.0f;
constexpr float kTrafficFarAhead = 250.0f;
// Shorter than a usual frame, so at 60 frames a second the clean-up runs on each one.
constexpr float kCleanUpPeriod = 0.01f;
// Compared for exact equality, so arithmetic must never be done on a distance that still holds it.
constexpr float kNotScheduled = -1.0f;
// Room for every object a run keeps on the road at once, so the lists
// never grow while racing.
constexpr size_t kListRoom = 256;

}  // namespace

// ---- creation ----

void SpawnManager::OnCreate() {
  // Below zero means free; zero or more is the cool-down left in seconds.
  freeLanes.fill(-1.0f);
  opponents.reserve(kListRoom);
  opponentTypes.reserve(kListRoom);
  wantToSpawn.reserve(16);
}

void SpawnManager::OnFirstFrame() {
  trackObstaclesManager = gameObject()->GetComponent<TrackObstaclesManager>();
  UpdateTrafficDataByPlayerLevel();
}

TrackObstaclesManager* SpawnManager::RoadWorks() {
  if (!trackObstaclesManager) trackObstaclesManager = gameObject()->GetComponent<TrackObstaclesManager>();
  return trackObstaclesManager.get();
}

PlayerDynamics* SpawnManager::Player() {
  // A car swap can leave the old car alive without its tag, so the tag is checked as well as the
  // reference.
  if (!player || !player->gameObject()->CompareTag("Player")) OnChangePlayerCar();
  return player.get();
}

float SpawnManager::PlayerZ() {
  PlayerDynamics* p = Player();
  if (p == nullptr) return 0.0f;
  engine::Rigidbody* body = p->PlayerRigidbody();
  // The physics body's position is preferred to the transform's; without a player the distance
  // reads 0.
  return body != nullptr ? body->position().z : p->transform().position().z;
}

bool SpawnManager::PlayerNitro() {
  PlayerDynamics* p = Player();
  return TrafficLink::Current().IsNitroActive() || (p != nullptr && p->NitroActive());
}

void SpawnManager::OnChangePlayerCar() {
  engine::GameObject* o = gameObject()->engine().FindWithTag("Player");
  player = o != nullptr ? o->GetComponent<PlayerDynamics>() : nullptr;
}

float SpawnManager::FreeLaneTime(int lane) const {
  // An index out of range gives -1, the same answer as a free lane.
  if (lane < 0 || lane >= kMaxLanes) return -1.0f;
  return freeLanes[static_cast<size_t>(lane)];
}

// ---- spacing ----

float SpawnManager::GetBoosterData(ObjectType objType, int index) const {
  const size_t i = static_cast<size_t>(std::clamp(index, 0, 3));
  switch (objType) {
    case T::BonusNitro: return nitroVal[i];
    case T::BonusShield: return shieldVal[i];
    case T::BonusMagnet: return magnetVal[i];
    // Every kind without a table of its own, coins included, uses the coin table.
    default: return coinVal[i];
  }
}

// The four values run start minimum, start maximum, end minimum, end maximum; the spacing tables
// and OnChangeVehicleSpawnData rely on the same order.
void SpawnManager::SetSpacing(SpawnableObjectClass& kind, const std::array<float, 4>& v) {
  kind.startMinSpawnDistance = v[0];
  kind.startMaxSpawnDistance = v[1];
  kind.endMinSpawnDistance = v[2];
  kind.endMaxSpawnDistance = v[3];
}

void SpawnManager::UpdateTrafficDataByPlayerLevel() {
  for (size_t i = 0; i < objectsToSpawn.size(); ++i) {
    SpawnableObjectClass& kind = objectsToSpawn[i];
    if (kind.type == T::Checkpoint) {
      // Equal minimum and maximum put the gates at a fixed distance from each other.
      const float d = static_cast<float>(checkpointDistance);
      SetSpacing(kind, {d, d, d, d});
    } else if (IsABonus(kind.type)) {
      SetSpacing(kind, {GetBoosterData(kind.type, 0), GetBoosterData(kind.type, 1), GetBoosterData(kind.type, 2),
                        GetBoosterData(kind.type, 3)});
    } else if (kind.type == T::TrafficVehicle) {
      SetSpacing(kind, initVal);
      // TrafficKind finds the traffic entry by this index; if several entries are traffic, the
      // last one is kept.
      vehicleTrafficIndex = static_cast<int>(i);
      // The starting spacing is kept because checkpoints widen the live one; RaceStarted and
      // OnStartGame put it back.
      backupTrafficValues = initVal;
    }
  }
}

SpawnableObjectClass* SpawnManager::TrafficKind() {
  if (vehicleTrafficIndex < 0 || vehicleTrafficIndex >= static_cast<int>(objectsToSpawn.size())) return nullptr;
  return &objectsToSpawn[static_cast<size_t>(vehicleTrafficIndex)];
}

void SpawnManager::OnChangeVehicleSpawnData() {
  // Each checkpoint spreads the traffic one step further, up to the limit:
  // the car is faster by then, so the same spacing comes round sooner.
  SpawnableObjectClass* kind = TrafficKind();
  if (kind == nullptr) return;
  float* values[4] = {&kind->startMinSpawnDistance, &kind->startMaxSpawnDistance, &kind->endMinSpawnDistance,
                      &kind->endMaxSpawnDistance};
  for (size_t i = 0; i < 4; ++i) {
    // Taking the smaller and larger value lets the limit lie on either side of the start. From 40
    // with step 8 and limit 60 the spacing goes 48, 56, 60 and stays there.
    const float lo = std::min(initVal[i], limitVal[i]);
    const float hi = std::max(initVal[i], limitVal[i]);
    *values[i] = std::clamp(*values[i] + incrementVal[i], lo, hi);
  }
}

void SpawnManager::SaveDistancesForSpecialCar(float playerCurrentDistance) { initialPlayerDistance = playerCurrentDistance; }

void SpawnManager::RestoreDistancesForSpecialCar(float playerCurrentDistance) {
  for (SpawnableObjectClass& kind : objectsToSpawn) {
    if (kind.avoidSpecialEvents && kind.newObjectDistance != kNotScheduled) {
      // Moves the due distance on by the stretch driven in between: saved at 500 and restored at
      // 900, an object due at 650 is now due at 1050. Unscheduled kinds are left out, as the shift
      // would destroy their marker.
      kind.newObjectDistance += playerCurrentDistance - initialPlayerDistance;
    }
  }
}

// ---- run start and end ----

void SpawnManager::RaceStarted() {
  UpdateTrafficDataByPlayerLevel();
  lastOpponentSpawn.reset();
  // With the 15 m gap this holds back scheduled spawns, checkpoints excepted, until the player is
  // past z = 95.
  lastPositionSpawn = 80.0f;
  if (SpawnableObjectClass* kind = TrafficKind()) {
    SetSpacing(*kind, backupTrafficValues);
    // The next schedule pass then only gives traffic a new due distance and places nothing for it
    // yet.
    kind->newObjectDistance = kNotScheduled;
  }
}

void SpawnManager::TagPooledObjects() {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools == nullptr) return;
  // Walks the enum by number, so it covers the kinds up to BonusTruck; a kind declared after it
  // would not be tagged here.
  for (int t = 0; t <= static_cast<int>(ObjectType::BonusTruck); ++t) {
    const Pool* pool = pools->PoolOf(static_cast<ObjectType>(t));
    if (pool == nullptr) continue;
    for (const Pool::PoolObject& entry : pool->pool) {
      if (engine::GameObject* object = entry.pooledObject.get()) {
        object->GetOrAddComponent<SpawnableObjectType>()->type = static_cast<ObjectType>(t);
      }
    }
  }
}

void SpawnManager::OnStartGame() {
  TagPooledObjects();
  lastOpponentSpawn.reset();
  lastPositionSpawn = 80.0f;
  started = true;
  // Comes before the spacing is restored below, so the restored traffic values are the ones that
  // last.
  for (SpawnableObjectClass& kind : objectsToSpawn) kind.Reset();
  freeLanes.fill(-1.0f);
  nextCheckpointPosition = -1.0f;
  if (SpawnableObjectClass* kind = TrafficKind()) SetSpacing(*kind, backupTrafficValues);
}

void SpawnManager::OnGameover() {
  // UpdateSchedule skips every kind while this is false, so nothing new is scheduled after the
  // road is emptied.
  started = false;
  DestroyAllObjects();
}

void SpawnManager::DestroyAllObjects() {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools != nullptr) pools->NotifyDestroyingExplosion(nullptr);
  // Runs from the back because RemoveObject erases the entry, and that shifts only entries already
  // visited.
  for (size_t i = opponents.size(); i-- > 0;) RemoveObject(i);
}

void SpawnManager::PlayerIsResurrected() {
  // Delays the next ordinary spawn by a further 80 m, which gives the player a clear stretch after
  // coming back.
  lastPositionSpawn += 80.0f;
  if (ObjectsPool* pools = ObjectsPool::Instance()) pools->NotifyDestroyingExplosion(nullptr);
  for (size_t i = opponents.size(); i-- > 0;) {
    const ObjectType type = opponentTypes[i];
    // Gates, bonuses of the tabled kinds and barriers stay on the road; traffic, police and the
    // rest are taken away.
    if (type == T::Checkpoint || IsABonus(type) || type == T::RoadBlocker) continue;
    RemoveObject(i);
  }
}

void SpawnManager::ForceSpawn() { lastPositionSpawn = PlayerZ(); }

void SpawnManager::RemoveObject(size_t index) {
  if (index >= opponents.size()) return;
  engine::GameObject* object = opponents[index].get();
  // Copied before the erase, since the pool needs the type after the entry is gone.
  const ObjectType type = opponentTypes[index];
  opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(index));
  opponentTypes.erase(opponentTypes.begin() + static_cast<std::ptrdiff_t>(index));
  if (object == nullptr) return;  // gone with its world
  if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->NotifyDestroyingExplosion(object);
    pools->NotifyDestroyingParent(object, type);
  }
}

void SpawnManager::Forget(engine::GameObject* object) {
  for (size_t i = opponents.size(); i-- > 0;) {
    // The search goes on after a match, so an object listed twice loses both entries.
    if (opponents[i].get() != object) continue;
    opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(i));
    opponentTypes.erase(opponentTypes.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SpawnManager::GiveBack(engine::GameObject* object, ObjectType type) {
  if (object == nullptr) return;
  // The entry must go before the object returns to its pool; a stale one would let the clean-up
  // remove the object during its next use.
  Forget(object);
  if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->NotifyDestroyingExplosion(object);
    pools->NotifyDestroyingParent(object, type);
  }
}

// ---- lanes ----

bool SpawnManager::LaneIsFree(int index) const {
  // Tests only whether the lane is usable at all; cool-downs are the business of ChooseFreeLane.
  if (index < 0 || index >= RoadLanes::LaneCount()) return false;
  // RoadWorks may fill its cached reference, so it is not const; nothing else is changed through
  // this pointer.
  auto* self = const_cast<SpawnManager*>(this);
  if (TrackObstaclesManager* works = self->RoadWorks(); works != nullptr && works->RoadWorksLane() == index) return false;
  GameCore* core = GameCore::Instance();
  if (core != nullptr) {
    const GameSetup::WorldInfo& world = core->CurrentWorldInfo();
    // Blocked lanes count only in worlds with the custom direction, and only for the first five
    // lanes. The size test lets a shorter list stand for open lanes.
    if (world.trafficDirection == TrafficDirection::AvoidLaneCustom && index < 5 &&
        index < static_cast<int>(world.lanesToBlock.size()) && world.lanesToBlock[static_cast<size_t>(index)]) {
      return false;
    }
  }
  return true;
}

int SpawnManager::ChooseFreeLane(bool isPolice) {
  // Limited to kMaxLanes as well, because the cool-down array has no slot beyond that.
  const int n = std::min(RoadLanes::LaneCount(), kMaxLanes);
  if (n <= 0) return -1;
  PlayerDynamics* p = isPolice ? Player() : nullptr;
  // Without a player, or for ordinary traffic, -1 matches no lane and so excludes none.
  const int playerLane = p != nullptr ? p->CurrLaneTraffic() : -1;
  // One random draw, then every lane in turn from there: the search ends,
  // and says so when no lane qualifies.
  const int start = engine::Random::Global().Range(0, n);
  for (int k = 0; k < n; ++k) {
    // With four lanes and a start of 2 the order is 2, 3, 0, 1.
    const int lane = (start + k) % n;
    if (freeLanes[static_cast<size_t>(lane)] >= 0.0f) continue;
    if (!LaneIsFree(lane)) continue;
    if (isPolice && lane == playerLane) continue;
    return lane;
  }
  return -1;
}

// ---- placing ----

OpponentDynamics* SpawnManager::SpawnObject(SpawnableObjectClass& currObj, int quantity, float distanceBetween,
                                            int forceLane, const Vector3G& positionOffset) {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools == nullptr) return nullptr;
  const bool checkpoint = currObj.type == T::Checkpoint;
  int lane = forceLane;
  if (lane < 0 && !checkpoint) lane = ChooseFreeLane(false);
  // A checkpoint carries on with lane -1, as a gate belongs to the whole road; below, the lane is
  // used only for cars and bonuses.
  if (lane < 0 && !checkpoint) return nullptr;  // no free lane: nothing this time
  const float z = PlayerZ();
  TrafficLink& link = TrafficLink::Current();
  bool special = false;
  OpponentDynamics* result = nullptr;
  PlayerDynamics* p = Player();
  engine::Ref<Mark> hint;
  for (int i = 0; i < quantity; ++i) {
    ObjectType type = currObj.type;
    if (currObj.type == T::BonusCoin) {
      // Once set, the flag holds for the rest of the line. Against the traffic direction all coins
      // become special ones; otherwise only the last may, at roughly even odds.
      if (link.IsInWrongDirection(lane)) special = true;
      if (i == quantity - 1 && engine::Random::Global().Range(0, 100) > 50) special = true;
      if (special) type = T::BonusCoinSpecial;
    }
    engine::GameObject* object = pools->GetUnusedObject(type);
    if (object == nullptr) continue;  // the kind has no pool
    // The offset adds to the usual place ahead: with a 5 m distance the third object of a line
    // lies 10 m beyond the first.
    Vector3G position(positionOffset.x, positionOffset.y,
                      z + kSpawnAhead + static_cast<float>(i) * distanceBetween + positionOffset.z);
    if (IsABonus(type)) position.z += kBonusExtraAhead;
    // Coefficient 0 is the middle of the road, which may be shifted sideways at that z. Other
    // kinds are given their lane further down.
    if (checkpoint) position.x += RoadLanes::RoadX(0.0f, position.z, hint, p);
    MethodExtensions::SetActiveRecursivelyL(object, true);
    object->transform().SetPositionAndRotation(position, QuaternionG::identity);
    // PlayerZ and ShouldRemove read positions from bodies, so the body must move along with the
    // transform.
    if (auto* body = object->GetComponent<engine::Rigidbody>()) body->SetPosition(position);
    lastObjectSpawned = object;
    lastObjectSpawnedInitPos = z;
    // Written again on each spawn because the coin line may have switched to the special type.
    object->GetOrAddComponent<SpawnableObjectType>()->type = type;

    OpponentDynamics* car = object->GetComponent<OpponentDynamics>();
    if (!checkpoint && car != nullptr) {
      // Set before OnReset goes out, so that its handler already works with the new lane.
      car->SetCurrentLane(lane);
      engine::SendMessage(object, msg::OnReset);
      result = car;
      if (type == T::TrafficVehicle) Count(&Stats::trafficSpawned);
    }
    // Fuel cans and the carriers are bonuses too, though not of the
    // spacing tables' five kinds: they get their lane the same way.
    if (IsABonus(type) || object->GetComponent<BonusActivity>() != nullptr) {
      // Keeps cars from being spawned into the lane while the line of coins is fresh.
      if (type == T::BonusCoin || type == T::BonusCoinSpecial) freeLanes[static_cast<size_t>(lane)] = kLaneCoolDown;
      engine::SendMessage(object, msg::ResetBonus, lane);
      Count(&Stats::bonusesSpawned);
    }
    if (LevelObject* filed = object->GetComponent<LevelObject>()) filed->Initialize();
    if (checkpoint) Count(&Stats::checkpointsPlaced);
    opponents.emplace_back(object);
    // The type actually placed is stored, not the kind's own, so the object goes back to the pool
    // it came from.
    opponentTypes.push_back(type);
  }
  // The last car placed, or null when the objects had no OpponentDynamics, as with a gate.
  return result;
}

void SpawnManager::SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween) {
  SpawnableObjectClass* kind = TrafficKind();
  if (kind == nullptr) return;
  for (int i = 0; i < quantity; ++i) {
    // Each car draws its own lane, and one that finds none free is left out. Start 50 and distance
    // 20 give 50, 70 and 90 m beyond the usual place.
    SpawnObject(*kind, 1, 0.0f, -1, Vector3G(0.0f, 0.0f, startDistance + static_cast<float>(distanceBetween * i)));
  }
}

void SpawnManager::SpawnSingleObstacle(SpawnObstacleData data) {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools == nullptr) return;
  const int n = RoadLanes::LaneCount();
  if (n <= 0) return;
  // An out-of-range lane is moved to the nearest edge lane rather than refused.
  const int lane = std::clamp(data.selectedLane, 0, n - 1);
  const ObjectType type = static_cast<ObjectType>(data.obstaclesType);
  engine::GameObject* object = pools->GetUnusedObject(type);
  if (object == nullptr) return;
  MethodExtensions::SetActiveRecursivelyL(object, true);
  const float z = PlayerZ() + kSpawnAhead + data.zOffset;
  engine::Ref<Mark> hint;
  const Vector3G position(RoadLanes::LaneX(lane, z, hint, Player()), 0.0f, z);
  float yaw = 180.0f;
  // Barriers are set slightly askew, between 150 and 210 degrees; other kinds face straight back
  // along the road.
  if (type == T::RoadBlocker) yaw += engine::Random::Global().Range(-30.0f, 30.0f);
  const QuaternionG rotation = QuaternionG::Euler(0.0f, yaw, 0.0f);
  object->transform().SetPositionAndRotation(position, rotation);
  if (auto* body = object->GetComponent<engine::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
  freeLanes[static_cast<size_t>(lane)] = kLaneCoolDown;
  object->GetOrAddComponent<SpawnableObjectType>()->type = type;
  if (type == T::BonusCoinSpecial) {
    engine::SendMessage(object, msg::ResetBonus, lane);
    // Follows ResetBonus, so that a reset of the bonus cannot come after the flag is set.
    if (BonusActivity* bonus = object->GetComponent<BonusActivity>()) bonus->SetIsInRoadWorks(true);
  }
  opponents.emplace_back(object);
  opponentTypes.push_back(type);
}

void SpawnManager::ActivateBlockRoad(int selectedLane) {
  const int n = RoadLanes::LaneCount();
  if (n <= 0) return;
  // Clamped before the routine starts, since the routine uses the lane as an array index straight
  // away.
  StartRoutine(BlockRoadSequence(std::clamp(selectedLane, 0, n - 1)));
}

engine::Routine SpawnManager::BlockRoadSequence(int lane) {
  // Longer than the 4 s wait below, so no new car is put into the lane before the police car
  // stands there.
  freeLanes[static_cast<size_t>(lane)] = kBlockRoadCoolDown;
  co_await engine::WaitForSeconds(4.0f);
  // Pool and player position are read only after the wait, as the player has driven on in the
  // meantime.
  ObjectsPool* pools = ObjectsPool::Instance();
  engine::GameObject* object = pools != nullptr ? pools->GetUnusedObject(T::PoliceInterceptor) : nullptr;
  if (object == nullptr) co_return;
  MethodExtensions::SetActiveRecursivelyL(object, true);
  const float z = PlayerZ() + kSpawnAhead;
  engine::Ref<Mark> hint;
  const Vector3G position(RoadLanes::LaneX(lane, z, hint, Player()), 0.0f, z);
  // Lanes 0 to 2 turn the car to 120 degrees and the others to 220, so it stands across the lane
  // on either side of the road.
  const QuaternionG rotation = QuaternionG::Euler(0.0f, lane < 3 ? 120.0f : 220.0f, 0.0f);
  object->transform().SetPositionAndRotation(position, rotation);
  if (auto* body = object->GetComponent<engine::Rigidbody>()) body->SetPosition(position);
  engine::SendMessage(object, msg::OnBallRespawn, position, engine::Receivers::Optional);
  object->GetOrAddComponent<SpawnableObjectType>()->type = T::PoliceInterceptor;
  opponents.emplace_back(object);
  opponentTypes.push_back(T::PoliceInterceptor);
  // The cool-down stops new cars only; those already driving in the lane have to be told to leave
  // it.
  AvoidLaneForRoadWork(lane);
}

void SpawnManager::AvoidLaneForRoadWork(int selectedLane) {
  for (size_t i = 0; i < opponents.size(); ++i) {
    if (opponentTypes[i] != T::TrafficVehicle) continue;
    engine::GameObject* object = opponents[i].get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    OpponentDynamics* car = object->GetComponent<OpponentDynamics>();
    // Cars in other lanes hear nothing; how to change lane is left to the car that gets the
    // message.
    if (car != nullptr && car->CurrentLane() == selectedLane) engine::SendMessage(object, msg::ChangeLaneForRoadWorks);
  }
}

void SpawnManager::ActivatePolice(EnemyData enemyData) {
  ObjectsPool* pools = ObjectsPool::Instance();
  if (pools == nullptr) return;
  const ObjectType type = static_cast<ObjectType>(enemyData.type);
  PlayerDynamics* p = Player();
  const Vector3G playerPos = p != nullptr ? p->transform().position() : Vector3G::zero;
  for (int i = 0; i < enemyData.quantity; ++i) {
    engine::GameObject* object = pools->GetUnusedObject(type);
    // Ends the whole group, since the cars still to come would ask for the same kind.
    if (object == nullptr) return;
    MethodExtensions::SetActiveRecursivelyL(object, true);
    const bool fromFront = enemyData.enterStyle == 1;
    // In a lane of its own (never the player's), on that lane's line: a car
    // from behind that started off it would cut across the player's lane.
    const int chosen = ChooseFreeLane(true);
    // If no lane qualifies the car goes to lane 0.
    const int lane = chosen < 0 ? 0 : chosen;
    // From the front the cars follow at 30 m steps beyond the spawn distance. From behind the
    // first starts 10 m back, the second 50 m and the third 90 m.
    const float z = fromFront ? playerPos.z + kSpawnAhead + 30.0f * static_cast<float>(i)
                              : playerPos.z - 10.0f - 40.0f * static_cast<float>(i);
    engine::Ref<Mark> hint;
    const Vector3G position(RoadLanes::LaneX(lane, z, hint, p), 0.0f, z);
    object->transform().SetPositionAndRotation(position, QuaternionG::identity);
    if (auto* body = object->GetComponent<engine::Rigidbody>()) body->SetPosition(position);
    if (PoliceActivity* police = object->GetComponent<PoliceActivity>()) {
      // Must be in place before the Initialize message below, which starts the car's behaviour.
      police->enterStyle = static_cast<PoliceActivity::EnterStyle>(enemyData.enterStyle);
    }
    // The index tells cars coming from behind which place in the group they hold.
    if (!fromFront) engine::SendMessage(object, msg::InitializeDistance, i, engine::Receivers::Optional);
    object->GetOrAddComponent<SpawnableObjectType>()->type = type;
    if (OpponentDynamics* car = object->GetComponent<OpponentDynamics>()) {
      car->SetCurrentLane(lane);
      engine::SendMessage(object, msg::OnReset);
    }
    engine::SendMessage(object, msg::Initialize, true, engine::Receivers::Optional);
    opponents.emplace_back(object);
    opponentTypes.push_back(type);
  }
}

void SpawnManager::OnPauseChangeLaneUpdate() {
  for (size_t i = opponents.size(); i-- > 0;) {
    if (opponentTypes[i] != T::TrafficVehicle) continue;
    engine::GameObject* object = opponents[i].get();
    if (object != nullptr && object->activeInHierarchy()) {
      engine::SendMessage(object, msg::OnPauseChangeLaneUpdate, engine::Receivers::Optional);
    }
  }
}

void SpawnManager::ActiveSuperDipper(int pCurrLane) {
  for (OpponentDynamics* car = __opponents.Head(); car != nullptr;) {
    // Read before the call, so the walk can go on even if the car leaves the list during it.
    OpponentDynamics* next = car->next.get();
    car->ActiveSuperDipper(pCurrLane);
    car = next;
  }
}

// ---- each physics step: drive, then the schedule ----

void SpawnManager::OnFixedStep() {
  for (OpponentDynamics* car = __opponents.Head(); car != nullptr;) {
    // The successor is saved first here too, because a car's step may take it out of the list.
    OpponentDynamics* next = car->next.get();
    car->MyFixedUpdate();
    car = next;
  }
  for (BonusActivity* bonus = __bonuses.Head(); bonus != nullptr;) {
    BonusActivity* next = bonus->next.get();
    bonus->MyFixedUpdate();
    bonus = next;
  }
  // Comes last, so the schedule sees this step's car positions, and a car spawned now is first
  // driven on the next step.
  UpdateSchedule();
}

void SpawnManager::UpdateSchedule() {
  PlayerDynamics* p = Player();
  if (p == nullptr) return;
  const float z = PlayerZ();
  const bool nitro = PlayerNitro();
  for (size_t i = 0; i < objectsToSpawn.size(); ++i) {
    SpawnableObjectClass& kind = objectsToSpawn[i];
    // Kinds that avoid special events keep their due distance during nitro; without the shift in
    // RestoreDistancesForSpecialCar they could all fall due at once.
    if (!started || (kind.avoidSpecialEvents && nitro)) continue;
    const bool scheduled = kind.newObjectDistance != kNotScheduled;
    if (scheduled && z < kind.newObjectDistance) continue;
    // Only the end minimum sets the spacing here; the other three values play no part in the
    // schedule.
    float s = kind.endMinSpawnDistance;
    if (kind.type == T::TrafficVehicle) s *= _nitroTrafficMultiplier;
    // A kind met for the first time only receives a due distance. A nitro bonus due while nitro
    // runs is passed over, yet still moves on to its next distance.
    if (scheduled && !(kind.type == T::BonusNitro && nitro)) wantToSpawn.push_back(static_cast<int>(i));
    if (kind.type == T::Checkpoint && !scheduled) {
      // A gate is placed kSpawnAhead in front of the player, so it falls due that much earlier and
      // the first one stands s metres from here.
      kind.newObjectDistance = z + s - kSpawnAhead;
    } else {
      // Added to the old due distance, not to z, so lateness does not build up: due at 100 and
      // served at 103, a spacing of 40 leads to 140.
      kind.newObjectDistance += s;
    }
    // This is the player's z at which the next gate is placed, not the z of the gate.
    if (kind.type == T::Checkpoint) nextCheckpointPosition = kind.newObjectDistance;
  }

  const OpponentDynamics* last = lastOpponentSpawn.get();
  // After a spawn at 80 the next may come at 96 but not at 95. The last car must also be less than
  // 195 m ahead, or a fast one would pull the following spawn too close behind it.
  const bool canSpawn = z - lastPositionSpawn > kMinTravelBetweenSpawns &&
                        (last == nullptr || last->transform().position().z - z < kLastSpawnStillAhead);
  int chosen = -1;
  int checkpoint = -1;
  bool alwaysChosen = false;
  // A lower number means higher priority, so the bar starts above any value expected.
  int bar = 999;
  for (int index : wantToSpawn) {
    SpawnableObjectClass& kind = objectsToSpawn[static_cast<size_t>(index)];
    if (kind.type == T::Checkpoint) {
      // Set aside from the contest: a gate is placed whatever the gap or the other kinds say.
      checkpoint = index;
      continue;
    }
    // Once a must-spawn kind is waiting, the kinds after it in the list lose their turn.
    if (spawnDelayed >= 0) continue;
    if (kind.alwaysSpawn) {
      if (canSpawn) {
        // Overrides whatever was chosen before, and of several such kinds the last one wins.
        chosen = index;
        bar = kind.priority;
        alwaysChosen = true;
      } else {
        spawnDelayed = index;
      }
      continue;
    }
    // Of priorities 3 and 1 the second is taken; on a tie the earlier entry stays.
    if (canSpawn && !alwaysChosen && kind.priority < bar) {
      chosen = index;
      bar = kind.priority;
    }
  }
  if (chosen >= 0 && spawnDelayed < 0) {
    SpawnableObjectClass& kind = objectsToSpawn[static_cast<size_t>(chosen)];
    const bool coins = kind.type == T::BonusCoin;
    // Coins come as a line of five, 5 m apart, so 20 m long; all else comes singly. The result is
    // null for kinds without OpponentDynamics, and the distance test then passes.
    lastOpponentSpawn = SpawnObject(kind, coins ? 5 : 1, coins ? 5.0f : 0.0f, -1, Vector3G::zero);
    lastPositionSpawn = z;
  }
  if (checkpoint >= 0) SpawnObject(objectsToSpawn[static_cast<size_t>(checkpoint)], 1, 0.0f, -1, Vector3G::zero);
  // Kinds that were due but not chosen are dropped here and wait for their next due distance.
  wantToSpawn.clear();
  // Only a delayed must-spawn kind is carried over, to be tried again on the next step before the
  // newly due ones.
  if (spawnDelayed >= 0) wantToSpawn.push_back(spawnDelayed);
  spawnDelayed = -1;
}

// ---- each frame: lane cool-downs and clean-up ----

void SpawnManager::OnUpdate() {
  TimeManager* tm = TimeManager::Instance();
  // Without a time manager no time passes here and the cool-downs stand still.
  const float dt = tm != nullptr ? tm->MasterSource()->DeltaTime() : 0.0f;
  for (float& t : freeLanes) {
    // Stops once below zero, the value that marks a free lane.
    if (t >= 0.0f) t -= dt;
  }
  updateTimer -= dt;
  if (updateTimer > 0.0f) return;
  updateTimer = kCleanUpPeriod;
  CleanUpPass();
}

bool SpawnManager::ShouldRemove(engine::GameObject* object, ObjectType type, float z) {
  engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
  // A nitro pick-up is of no use while nitro is already running, so it goes wherever it lies.
  if (type == T::BonusNitro && PlayerNitro()) return true;
  if (const PoliceActivity* police = object->GetComponent<PoliceActivity>()) {
    // A police car leaves when its behaviour is done with it (it says so
    // once the car is well behind or far ahead), or when blown off the road;
    // a group from behind starts out behind the player.
    const bool gone = police->CanBeDestroyed() || (body != nullptr && body->position().y > kBlownOff);
    // Sent while the object is still in the lists and active, before the caller returns it to the
    // pool.
    if (gone) engine::SendMessage(object, msg::DectivatePolice, engine::Receivers::Optional);
    return gone;
  }
  if (body == nullptr) {
    // A checkpoint gate or a barrier without a body: left behind like the rest.
    return z - object->transform().position().z > static_cast<float>(objectDistanceForRemoving);
  }
  const Vector3G p = body->position();
  if (type == T::TrafficVehicle) {
    // Traffic goes 8 m behind the player, far sooner than other kinds, which frees its pool for
    // cars ahead.
    if (z - p.z > kTrafficBehind || p.y > kBlownOff) return true;
    OpponentDynamics* car = object->GetComponent<OpponentDynamics>();
    PlayerDynamics* pl = Player();
    // Cars far ahead are removed only after the player has driven 200 m, so those set out at the
    // start of a run are spared.
    return car != nullptr && pl != nullptr && car->MinDistanceFromFromPlayer() > 0.0f && pl->Distance() > 200.0f &&
           car->CurrentDistanceFromFromPlayer() >= kTrafficFarAhead;
  }
  return z - p.z > static_cast<float>(objectDistanceForRemoving) || p.y > kBlownOff;
}

void SpawnManager::CleanUpPass() {
  if (opponents.empty()) return;
  const float z = PlayerZ();
  // The budget spreads the checks over frames: with five objects and two per pass the order is 0
  // and 1, 2 and 3, then 4 and 0.
  for (int k = 0; k < carsEvaluatedPerFrame && !opponents.empty(); ++k) {
    if (carCounter >= opponents.size()) carCounter = 0;
    engine::GameObject* object = opponents[carCounter].get();
    if (object == nullptr || ShouldRemove(object, opponentTypes[carCounter], z)) {
      // The counter stays put because the erase moves the next entry into this slot; stepping on
      // would skip it.
      RemoveObject(carCounter);
    } else {
      ++carCounter;
    }
  }
}
