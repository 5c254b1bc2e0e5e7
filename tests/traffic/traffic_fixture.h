#pragma once
// Traffic tests: the endless road fixture's engine with physics; its
// one-world setup (5 lanes, one way unless a test says otherwise) and
// master clock; pools of the shipped traffic, bonus, gate and effect
// templates; its level root holding the run-controller object with the
// spawner and the road-works manager; its straight road along +z; and a
// stand-in player car - the template car's body and components with its
// dynamics switched off, so a test puts it where it wants it. The run's
// answers (nitro, magnet, lanes against the traffic) come from stand-in
// links the tests set. Frames are 20 ms: one physics step each.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "road/mark.h"
#include "road/stage_link.h"
#include "road/track_obstacles_manager.h"
#include "run/register_run_components.h"
#include "test_support/endless_road_fixture.h"
#include "test_support/player_car.h"
#include "traffic/bonus_activity.h"
#include "traffic/effect_activity.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/spawn_manager.h"
#include "traffic/traffic_link.h"

// The run as the tests want it.
struct TestTrafficLink : TrafficLink {
  bool nitro = false;
  bool magnet = false;
  // Lane numbers that count as against the traffic; empty at first, so no lane does.
  std::set<int> wrongLanes;
  // Sums the coin amounts, not the number of calls: 5 and then 10 make 15.
  int coinsShown = 0;
  int explosions = 0;
  bool IsInWrongDirection(int lane) const override { return wrongLanes.count(lane) != 0; }
  bool IsNitroActive() const override { return nitro; }
  bool MagnetActive() const override { return magnet; }
  void OnCoinsForCollision(const Vector3G&, int coins) override { coinsShown += coins; }
  void PlayExplosionSound(const Vector3G&) override { ++explosions; }
};

struct TestStageLink : StageLink {
  bool player = true;
  // Independent of z: PutPlayer changes z only, so a test that needs a travelled distance sets it
  // here itself.
  float distance = 0.0f;
  float z = 0.0f;
  bool running = true;
  int checkpoints = 0;
  bool HasPlayer() const override { return player; }
  float PlayerDistance() const override { return distance; }
  float PlayerZ() const override { return z; }
  // This answer and IsOffgame are fixed, so a test that wants the run stopped clears running, and
  // one that wants no car clears player.
  bool InGamePageActive() const override { return true; }
  bool RunGoingOn() const override { return running; }
  bool IsOffgame() const override { return false; }
  void OnCheckpointEnter() override { ++checkpoints; }
};

// Writes down what reaches the level root.
class TrafficProbe : public engine::Component {
  ENGINE_COMPONENT(TrafficProbe)
public:
  // The lists keep order of arrival and repeats, and nothing here empties them, so an index or a
  // size covers all that came since the probe was added.
  std::vector<BonusData> bonuses;
  std::vector<MissionType> missions;
  std::vector<OpponentId> destroyed;
  std::vector<TrackID> ambients;
  std::vector<SpawnObstacleData> obstacles;
  std::vector<int> avoided;
  void OnBonusCollected(BonusData d) { bonuses.push_back(d); }
  void RegisterMissionEvent(MissionType t) { missions.push_back(t); }
  void OnDestroyspecificCar(OpponentId id) { destroyed.push_back(id); }
  void ChangeAmbient(TrackID id) { ambients.push_back(id); }
  void SpawnSingleObstacle(SpawnObstacleData d) { obstacles.push_back(d); }
  void AvoidLaneForRoadWork(int lane) { avoided.push_back(lane); }
  // Counts repeats: a mission event sent three times gives 3.
  int Missions(MissionType t) const {
    int n = 0;
    for (MissionType m : missions) n += m == t ? 1 : 0;
    return n;
  }
};

// Marked inline because this header may be included by several test sources, and a plain
// definition in each would clash at link time.
inline ENGINE_DEFINE_COMPONENT(TrafficProbe)
inline void TrafficProbe::Declare(engine::ComponentDecl<TrafficProbe>& d) {
  // Each line ties a message to the method that records it. A new recording method needs its own
  // line here, or its list stays empty when the message is sent.
  d.Handle<&TrafficProbe::OnBonusCollected>(msg::OnBonusCollected);
  d.Handle<&TrafficProbe::RegisterMissionEvent>(msg::RegisterMissionEvent);
  d.Handle<&TrafficProbe::OnDestroyspecificCar>(msg::OnDestroyspecificCar);
  d.Handle<&TrafficProbe::ChangeAmbient>(msg::ChangeAmbient);
  d.Handle<&TrafficProbe::SpawnSingleObstacle>(msg::SpawnSingleObstacle);
  d.Handle<&TrafficProbe::AvoidLaneForRoadWork>(msg::AvoidLaneForRoadWork);
}

class TrafficFixture : public EndlessRoadFixture {
protected:
  using T = ObjectsPool::ObjectType;

  void SetUp() override {
    EndlessRoadFixture::SetUp();
    // Component types are registered before the objects and pool templates that use them are made.
    RegisterRunComponentTypes(&RegisterRunComponents);
    engine::ComponentRegistry::Register<TrafficProbe>();
    AddPhysics();

    auto traffic = std::make_unique<TestTrafficLink>();
    link = traffic.get();
    TrafficLink::Override(std::move(traffic));
    auto stages = std::make_unique<TestStageLink>();
    stageLink = stages.get();
    StageLink::Override(std::move(stages));
    // A static outlives the test that set it, so it is put back here for every test.
    OpponentDynamics::isDestroy = false;

    // The setup comes back by reference, so the two settings below change the world itself and not
    // a copy. They come before the root and spawner are built.
    GameSetup::WorldInfo& w = OneWorldSetup(true);
    w.trafficDirection = TrafficDirection::OneWay;
    // One flag for each of the five lanes, none of them blocked.
    w.lanesToBlock.assign(5, false);

    root = MakeLevelRoot(true);
    probe = root->AddComponent<TrafficProbe>();
    controller = MakeController(root);
    // Spawner and road works share the controller object, so a probe added to that object hears
    // what the manager sends there.
    spawner = controller->AddComponent<SpawnManager>();
    works = controller->AddComponent<TrackObstaclesManager>();

    engine::GameObject* poolHost = engine().CreateObject("ObjectsPool");
    pools = poolHost->AddComponent<ObjectsPool>();
    // Makes a pool entry with a single template, so which object comes out for a type is fixed.
    auto entry = [](T type, const char* templ, int quantity) {
      ObjectsPool::PoolData d;
      d.objType = type;
      d.obj_Templates = {engine::TemplateRef(templ)};
      d.quantity = quantity;
      return d;
    };
    pools->poolList = {
        entry(T::BonusCoin, "pool_bonus_coin", 12),       entry(T::BonusCoinSpecial, "pool_bonus_coin_special", 8),
        entry(T::BonusMagnet, "pool_bonus_magnet", 2),    entry(T::BonusShield, "pool_bonus_shield", 2),
        entry(T::BonusNitro, "pool_bonus_nitro", 2),      entry(T::PickupCoins, "pool_pickup_coins", 3),
        entry(T::PickupMagnet, "pool_pickup_magnet", 2),  entry(T::PickupNitro, "pool_pickup_nitro", 2),
        entry(T::PickupShield, "pool_pickup_shield", 2),  entry(T::CarExplosion, "pool_fx_car_explosion", 3),
        entry(T::Explosion, "pool_fx_explosion", 3),      entry(T::Smoke, "pool_fx_smoke", 3),
        entry(T::Sparks, "pool_fx_sparks", 3),            entry(T::Checkpoint, "pool_checkpoint", 2),
        entry(T::RoadBlocker, "pool_road_blocker", 4),
    };
    // Traffic cars come in through AddNewItems instead of the list above, with one sedan template
    // for the type.
    pools->AddNewItems({entry(T::TrafficVehicle, "pool_traffic_sedan", 6)});

    road = MakeToken("Road", Vector3G::zero, 0.0f, 5000.0f);

    player = BuildTemplatePlayerCar(engine(), "Player", root);
    player->SetTag("Player");
    dynamics = player->GetComponent<PlayerDynamics>();
    dynamics->SetEnabled(false);
    playerBody = player->GetComponent<engine::Rigidbody>();
    // Needs both the player and the stage link, so it comes after they are made. The frame that
    // follows then starts with the car at rest at the origin.
    PutPlayer(0.0f, 0.0f);
    Step(kFrame);
  }

  void TearDown() override {
    EndlessRoadFixture::TearDown();
    TrafficLink::Override(nullptr);
    StageLink::Override(nullptr);
  }

  // The argument order is z, speed, then x. Moving the car without this leaves the link's z
  // behind; a test that needs only the reported z can set that field alone.
  void PutPlayer(float z, float speed, float x = 0.0f) {
    Place(player, Vector3G(x, 0.0f, z), speed);
    stageLink->z = z;
  }

  // One spacing fills all four spacing arguments, which leaves no range to draw from. The result
  // refers to the entry in the spawner's own list, so changes made through it reach the spawner.
  SpawnableObjectClass& Kind(T type, int priority, float spacing) {
    spawner->objectsToSpawn.emplace_back(type, priority, spacing, spacing, spacing, spacing);
    return spawner->objectsToSpawn.back();
  }

  // A traffic car placed by the spawner in `lane`, `ahead` metres in front
  // of the player car.
  OpponentDynamics* CarInLane(int lane, float ahead = 40.0f) {
    // The kind is a local one and is not added to objectsToSpawn, so placing a car does not make
    // the spawner bring more by itself.
    SpawnableObjectClass kind(T::TrafficVehicle, 1, 80, 80, 80, 80);
    // The position handed over lies 200 m short of the wanted place: 40 m ahead is passed as z =
    // -160. The player's position is not read, so the distance counts from z = 0, where SetUp puts
    // the car.
    OpponentDynamics* car = spawner->SpawnObject(kind, 1, 0.0f, lane, Vector3G(0.0f, 0.0f, ahead - 200.0f));
    return car;
  }

  int LiveOfType(T type) const {
    int n = 0;
    for (const auto& o : spawner->ActiveOpponents()) {
      // Empty entries and objects without a type component are passed over, not counted.
      const auto* t = o ? o->GetComponent<SpawnableObjectType>() : nullptr;
      n += t != nullptr && t->type == type ? 1 : 0;
    }
    return n;
  }

  // These pointers own nothing. SetUp fills them afresh for each test, and they are not to be used
  // once TearDown has run.
  TestTrafficLink* link = nullptr;
  TestStageLink* stageLink = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* controller = nullptr;
  engine::GameObject* player = nullptr;
  engine::Rigidbody* playerBody = nullptr;
  PlayerDynamics* dynamics = nullptr;
  // Starts as the probe on the root; a test may point it at another one, as messages sent to the
  // controller object need.
  TrafficProbe* probe = nullptr;
  SpawnManager* spawner = nullptr;
  TrackObstaclesManager* works = nullptr;
  ObjectsPool* pools = nullptr;
};
