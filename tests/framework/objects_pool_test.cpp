// Typed object pools (filling, naming, growth, giving back, world changes),
// the GameSetup configuration asset and the world and lane part of GameCore.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/resources.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "framework_fixture.h"

namespace {

using Type = ObjectsPool::ObjectType;

// Counts what the pool sends to the objects it hands out.
class SpawnProbe : public engine::Component {
  ENGINE_COMPONENT(SpawnProbe)
public:
  void Spawn(EffectSpawnParameters p) {
    ++spawns;
    // Only the latest offset is kept, while the counter shows how often the message came.
    offset = p.spawnOffset;
  }
  void SpawnInPoint(Vector3G p) { point = p; }
  void OnResetVehicle() { ++resets; }
  int spawns = 0;
  int resets = 0;
  Vector3G offset, point;
};
ENGINE_DEFINE_COMPONENT(SpawnProbe)
void SpawnProbe::Declare(engine::ComponentDecl<SpawnProbe>& d) {
  // The pool reaches the probe by message, not by direct call, so a handler left out here would
  // keep its counter at 0 and its vector unset.
  d.Handle<&SpawnProbe::Spawn>(msg::Spawn);
  d.Handle<&SpawnProbe::SpawnInPoint>(msg::SpawnInPoint);
  d.Handle<&SpawnProbe::OnResetVehicle>(msg::OnResetVehicle);
}

class PoolTest : public FrameworkFixture {
protected:
  // All files are written in the constructor, which runs before SetUp, so DataDir() names a
  // finished directory by the time the fixture starts.
  PoolTest() {
    // The process id keeps parallel test processes apart and the counter keeps tests within one
    // process apart.
    dir_ = std::filesystem::temp_directory_path() / ("pool_test_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(counter_++));
    std::filesystem::create_directories(dir_ / "templates");
    std::filesystem::create_directories(dir_ / "resources");
    std::ofstream(dir_ / "build.json") << R"({"format": "build", "version": 1, "scenes": []})";
    // Each template puts a SpawnProbe on the top object and adds a child "part", so a test can see
    // both the messages sent and whether activation reaches descendants.
    for (const char* name : {"coin", "car_a", "car_b", "smoke", "police"}) {
      std::ofstream(dir_ / "templates" / (std::string(name) + ".json"))
          << R"({"format": "template", "version": 1, "object": {"name": ")" << name
          << R"(", "components": [{"type": "SpawnProbe"}], "children": [{"name": "part"}]}})";
    }
  }
  ~PoolTest() override {
    // The error_code overload reports a failed removal through ec instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string DataDir() const override { return dir_.string(); }
  void SetUp() override {
    FrameworkFixture::SetUp();
    // The templates name their component by the string "SpawnProbe", so the type is registered
    // before a test fills a pool.
    engine::ComponentRegistry::Register<SpawnProbe>();
    // The resource cache and the GameSetup instance outlive a single test. They are reset here and
    // again in TearDown so that an asset written by one test is not seen by the next.
    engine::ClearResourceCache();
    GameSetup::SetInstance(nullptr);
    pools = engine().CreateObject("Pools")->AddComponent<ObjectsPool>();
  }
  void TearDown() override {
    GameSetup::SetInstance(nullptr);
    engine::ClearResourceCache();
    FrameworkFixture::TearDown();
  }
  // Builds one pool entry: quantity counts objects per template, not per entry.
  static ObjectsPool::PoolData Entry(Type type, std::vector<std::string> templates, int quantity) {
    ObjectsPool::PoolData d;
    d.objType = type;
    for (auto& t : templates) d.obj_Templates.emplace_back(t);
    d.quantity = quantity;
    return d;
  }

  std::filesystem::path dir_;
  static inline int counter_ = 0;
  ObjectsPool* pools = nullptr;
};

TEST_F(PoolTest, FilledPoolsHoldQuantityTimesTemplatesNamedByCounter) {
  // Two templates with a quantity of 3 give 2 * 3 = 6 objects.
  pools->AddNewItems({Entry(Type::TrafficVehicle, {"car_a", "car_b"}, 3)});
  Pool* pool = pools->PoolOf(Type::TrafficVehicle);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->Count(), 6);
  // A name is the kind, a counter running over the whole pool, then the template's index.
  // TrafficVehicle_3_1 is the fourth object overall and the first made from car_b, so the counter
  // does not restart per template.
  const char* names[] = {"TrafficVehicle_0_0", "TrafficVehicle_1_0", "TrafficVehicle_2_0",
                         "TrafficVehicle_3_1", "TrafficVehicle_4_1", "TrafficVehicle_5_1"};
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* o = pool->pool[static_cast<size_t>(i)].Object();
    EXPECT_EQ(o->name(), names[i]);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(o->Find("part")->activeSelf());  // deactivated with its descendants
    EXPECT_TRUE(pool->pool[static_cast<size_t>(i)].isFree);
  }
  EXPECT_EQ(pools->AdditionalObjects().size(), 6u);
}

TEST_F(PoolTest, ADryPoolGrowsByOneAndSaysSo) {
  // Setting poolList directly makes this a base entry; FillPools then builds the objects from it.
  pools->poolList = {Entry(Type::BonusCoin, {"coin"}, 3)};
  pools->FillPools();
  // A set drops duplicates, so a size of 3 after three requests proves that no object was handed
  // out twice.
  std::set<engine::GameObject*> taken;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* o = pools->RequestObject(Type::BonusCoin);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_TRUE(o->Find("part")->activeSelf());
    taken.insert(o);
  }
  EXPECT_EQ(taken.size(), 3u);
  engine::LogCapture log;
  // All three objects are taken, so this call has to grow the pool. Unlike RequestObject,
  // GetUnusedObject leaves activation to the caller, which is why the result is still inactive
  // below.
  engine::GameObject* grown = pools->GetUnusedObject(Type::BonusCoin);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  EXPECT_TRUE(log.Contains("Pool limit exceeded for BonusCoin Increasing size of pool now!"));
  // The counter goes on from the three existing objects (0 to 2), and the only template has index
  // 0.
  EXPECT_EQ(grown->name(), "BonusCoin_3_0");
  EXPECT_FALSE(grown->activeSelf());
  Pool* pool = pools->PoolOf(Type::BonusCoin);
  EXPECT_EQ(pool->Count(), 4);
  // The new object is marked as taken when it is handed out, so the count rises to 4 while the
  // number of free ones stays 0.
  EXPECT_FALSE(pool->IsFree(grown));
  EXPECT_EQ(pool->FreeCount(), 0);
}

TEST_F(PoolTest, TheOneFreeObjectIsFoundFromAnyStart) {
  pools->poolList = {Entry(Type::BonusCoin, {"coin"}, 10)};
  pools->FillPools();
  Pool* pool = pools->PoolOf(Type::BonusCoin);
  // Forty rounds over ten slots make each slot the lone free one four times. A search that starts
  // somewhere in the middle must therefore wrap around to find it.
  for (int round = 0; round < 40; ++round) {
    for (auto& e : pool->pool) e.isFree = false;
    auto& lone = pool->pool[static_cast<size_t>(round % 10)];
    lone.isFree = true;
    EXPECT_EQ(pool->GetFreeObject(), lone.Object());
    // The call before has marked the lone object as taken. GetFreeObject then gives null and does
    // not grow the pool, which is what sets it apart from GetUnusedObject.
    EXPECT_EQ(pool->GetFreeObject(), nullptr);
  }
}

TEST_F(PoolTest, GivingBackDetachesDeactivatesAndFrees) {
  pools->poolList = {Entry(Type::TrafficVehicle, {"car_a"}, 1), Entry(Type::BonusCoin, {"coin"}, 1)};
  pools->FillPools();
  engine::GameObject* holder = engine().CreateObject("holder");
  engine::GameObject* car = pools->RequestObject(Type::TrafficVehicle);
  // The car is hung under another object, as in play, so that giving it back has a parent to
  // detach it from.
  car->SetParent(holder);
  pools->NotifyDestroyingParent(car, Type::TrafficVehicle);
  EXPECT_EQ(car->parent(), nullptr);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(pools->PoolOf(Type::TrafficVehicle)->IsFree(car));
  EXPECT_EQ(car->GetComponent<SpawnProbe>()->resets, 1);  // traffic hears "OnResetVehicle"
  // A kind without a pool: an error, and the object is left alone.
  engine::GameObject* stray = engine().CreateObject("stray");
  engine::LogCapture log;
  // The fixture lists no Police entry in this test, so there is no pool to take the object. It
  // stays active instead of being switched off and lost.
  pools->NotifyDestroyingParent(stray, Type::Police);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR - NO OBJECTS FOUND IN POOL Of Name>>> stray"));
  EXPECT_TRUE(stray->activeSelf());
}

TEST_F(PoolTest, KindsWithoutObjectsGiveNoneAndCallersCope) {
  // Two ways to end up with nothing: a template with a quantity of 0, and a quantity of 3 with no
  // template to multiply it by.
  pools->poolList = {Entry(Type::Smoke, {"smoke"}, 0), Entry(Type::Sparks, {}, 3)};
  pools->FillPools();
  // HasPoolEntry answers for the list and PoolOf for the built pool, so an entry can exist while
  // its pool is null. Callers have to check the pool or the object.
  EXPECT_TRUE(pools->HasPoolEntry(Type::Smoke));
  EXPECT_EQ(pools->PoolOf(Type::Smoke), nullptr);
  EXPECT_EQ(pools->GetUnusedObject(Type::Smoke), nullptr);
  EXPECT_EQ(pools->RequestObject(Type::Sparks), nullptr);
  EXPECT_EQ(pools->RequestObject(Type::Police), nullptr);  // no entry at all
  // Object count and log are captured before the effect requests, to show that a missing pool
  // neither creates an object nor logs a line.
  const size_t objects = engine().ObjectCount();
  engine::LogCapture log;
  pools->RequestEffect(nullptr, Vector3G::zero, Type::Smoke, false);
  pools->RequestEffectInPoint(Vector3G::one, Vector3G::zero, Type::Sparks);
  EXPECT_EQ(engine().ObjectCount(), objects);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PoolTest, EffectsAreRaisedAndStartedAndGoBackByKind) {
  // All three kinds share the template "smoke" yet get separate pools, so the checks below depend
  // on the kind and not on the template.
  pools->poolList = {Entry(Type::Smoke, {"smoke"}, 1), Entry(Type::Explosion, {"smoke"}, 1),
                     Entry(Type::Sparks, {"smoke"}, 1)};
  pools->FillPools();
  pools->RequestEffect(nullptr, Vector3G(1, 2, 3), Type::Smoke, false);
  engine::GameObject* smoke = pools->PoolOf(Type::Smoke)->pool[0].Object();
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_EQ(smoke->GetComponent<SpawnProbe>()->spawns, 1);
  EXPECT_FLOAT_EQ(smoke->GetComponent<SpawnProbe>()->offset.y, 3);  // smoke rises by 1
  pools->RequestEffect(nullptr, Vector3G(1, 2, 3), Type::Explosion, false);
  engine::GameObject* boom = pools->PoolOf(Type::Explosion)->pool[0].Object();
  // An explosion is raised by half a unit, from 2 to 2.5, where smoke went from 2 to 3.
  EXPECT_FLOAT_EQ(boom->GetComponent<SpawnProbe>()->offset.y, 2.5f);
  pools->RequestEffectInPoint(Vector3G(7, 0, 7), Vector3G::zero, Type::Sparks);
  engine::GameObject* sparks = pools->PoolOf(Type::Sparks)->pool[0].Object();
  EXPECT_FLOAT_EQ(sparks->GetComponent<SpawnProbe>()->point.x, 7);
  // Only the object is passed, without its kind, so the pool it belongs to has to be worked out
  // from the object.
  pools->EffectFinshed(boom);
  EXPECT_TRUE(pools->PoolOf(Type::Explosion)->IsFree(boom));
  EXPECT_FALSE(boom->activeSelf());
  // With no parent given, the smoke and the sparks that are still out go back to their pools. The
  // explosion was already returned above.
  pools->NotifyDestroyingExplosion(nullptr);
  EXPECT_TRUE(pools->PoolOf(Type::Smoke)->IsFree(smoke));
  EXPECT_TRUE(pools->PoolOf(Type::Sparks)->IsFree(sparks));
}

TEST_F(PoolTest, ExplosionChildrenGoBackByTheirNames) {
  pools->poolList = {Entry(Type::CarExplosion, {"smoke"}, 1), Entry(Type::Smoke, {"smoke"}, 1)};
  pools->FillPools();
  engine::GameObject* car = engine().CreateObject("car");
  engine::GameObject* fx = pools->RequestObject(Type::CarExplosion);
  engine::GameObject* trail = pools->RequestObject(Type::Smoke);
  // The objects get new names that still begin with their kind, since the return below goes by
  // name.
  fx->SetName("CarExplosionFx");
  trail->SetName("SmokeTrail");
  fx->SetParent(car);
  trail->SetParent(car);
  // "Wheel" matches no pooled kind, so it must stay on the car; it is the one child left at the
  // end.
  engine::GameObject* wheel = engine().CreateObject("Wheel", car);
  pools->NotifyDestroyingExplosion(car);
  EXPECT_TRUE(pools->PoolOf(Type::CarExplosion)->IsFree(fx));
  EXPECT_TRUE(pools->PoolOf(Type::Smoke)->IsFree(trail));
  EXPECT_EQ(wheel->parent(), car);
  EXPECT_EQ(car->childCount(), 1);
}

TEST_F(PoolTest, KindsAfterCountArePooledLikeAnyOther) {
  pools->poolList = {Entry(Type::BonusTruck, {"coin"}, 2), Entry(Type::BonusFly, {"coin"}, 1)};
  pools->FillPools();
  ASSERT_NE(pools->PoolOf(Type::BonusTruck), nullptr);
  EXPECT_EQ(pools->PoolOf(Type::BonusTruck)->Count(), 2);
  EXPECT_EQ(pools->RequestObject(Type::BonusFly)->name(), "BonusFly_0_0");
  // The name starts with Bonus, but this kind does not count as one. Code that branches on
  // IsABonus must not assume it from the name.
  EXPECT_FALSE(ObjectsPool::IsABonus(Type::BonusFly));
  EXPECT_TRUE(ObjectsPool::IsABonus(Type::BonusNitro));
}

TEST_F(PoolTest, ASecondWorldReplacesTheFirstWorldsEntries) {
  // The base list is set without calling FillPools; AddNewItems below builds the base entry
  // together with the world's own.
  pools->poolList = {Entry(Type::BonusCoin, {"coin"}, 2)};
  pools->AddNewItems({Entry(Type::TrafficVehicle, {"car_a"}, 2)});
  // This is a copy of weak handles, taken before the objects are destroyed. A handle tests false
  // once its object is gone, so it can be checked afterwards without touching a dead pointer.
  std::vector<engine::Ref<engine::GameObject>> firstWorld = pools->AdditionalObjects();
  // Only the two cars are listed; the two base coins are not counted as additional.
  ASSERT_EQ(firstWorld.size(), 2u);
  // The old world's elements go before the new entries come in.
  pools->DestroyPoolElements();
  EXPECT_FALSE(firstWorld[0]);
  pools->AddNewItems({Entry(Type::TrafficVehicle, {"car_b"}, 1), Entry(Type::Police, {"police"}, 1)});
  ASSERT_EQ(pools->poolList.size(), 3u);  // the base entry and the new world's two
  // Getting car_b at index 0 shows that the first world's TrafficVehicle entry was replaced, not
  // kept ahead of the new one.
  EXPECT_EQ(pools->ObjectTypeToTemplate(Type::TrafficVehicle, 0).name(), "car_b");
  EXPECT_EQ(pools->PoolOf(Type::BonusCoin)->Count(), 2);  // base pools are rebuilt too
  EXPECT_EQ(pools->PoolOf(Type::TrafficVehicle)->Count(), 1);
  // One car and one police object; the rebuilt coins are again left out.
  EXPECT_EQ(pools->AdditionalObjects().size(), 2u);
}

TEST_F(PoolTest, ASecondEntryOfAKindIsReportedAndIgnored) {
  // If the second entry were used, it would bring 2 * 5 = 10 objects. The count stays at the first
  // entry's 2.
  pools->poolList = {Entry(Type::BonusCoin, {"coin"}, 2), Entry(Type::BonusCoin, {"car_a", "car_b"}, 5)};
  engine::LogCapture log;
  pools->FillPools();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listed more than once"));
  EXPECT_EQ(pools->PoolOf(Type::BonusCoin)->Count(), 2);
  EXPECT_EQ(pools->ObjectTypeTemplateNumber(Type::BonusCoin), 1);
  // An index past the single template gives an empty reference, not an out-of-range access.
  EXPECT_TRUE(pools->ObjectTypeToTemplate(Type::BonusCoin, 3).empty());
}

// Reuses the temporary directory and the reset of the GameSetup instance, so each test starts
// without a loaded configuration.
class SetupTest : public PoolTest {};

TEST_F(SetupTest, AssetLoadsFromItsResourceAndDefaultsFillTheRest) {
  // The file has to be written before the first Instance() call, because the result of that call
  // is cached.
  std::ofstream(dir_ / "resources" / "GameSetup.json") << R"({"format": "resource", "version": 1,
    "type": "GameSetup", "data": {
      "GameCars": [{"car": "car_a", "garagePreview": "car_b"}],
      "boostersPrices": [10, 20, 30, 40, 50],
      "worldInfo": [{"worldName": "Hills", "laneCount": 4, "trafficDirection": "TwoWay",
                     "lanesToBlock": [true, false, false, false],
                     "trafficTemplates": {"objType": "TrafficVehicle", "obj_Templates": ["car_a"], "quantity": 6},
                     "trackInfo": {"randomSetSize": 3, "trackDataList": [{"trackStartID": "WORLD1_B", "blocks": ["b1"]}]}}]}})";
  GameSetup* setup = GameSetup::Instance();
  ASSERT_EQ(setup->worldInfo.size(), 1u);
  const GameSetup::WorldInfo& w = setup->worldInfo[0];
  EXPECT_EQ(w.worldName, "Hills");
  // The file holds the plain number 4 and LaneCount() turns it into the enum value.
  EXPECT_EQ(w.LaneCount(), LaneCount::FourLanes);
  EXPECT_EQ(w.trafficDirection, TrafficDirection::TwoWay);
  EXPECT_TRUE(w.lanesToBlock[0]);
  EXPECT_EQ(w.trafficTemplates.quantity, 6);
  EXPECT_EQ(w.trackInfo.randomSetSize, 3);
  EXPECT_EQ(w.trackInfo.trackDataList[0].trackStartID, TrackID::WORLD1_B);
  EXPECT_EQ(w.trackInfo.relaxDeltaTimeMin, 50);  // the new world's defaults where the file says nothing
  // The file gives no stages, yet one default stage is present, so later code can read the first
  // one.
  EXPECT_EQ(w.trackInfo.stageConfiguration.size(), 1u);
  EXPECT_EQ(w.xpNeededToUnlock, 5);
  EXPECT_EQ(setup->boostersPrices[4], 50);
  EXPECT_EQ(setup->GameCars[0].garagePreview.name(), "car_b");
  EXPECT_EQ(GameSetup::Instance(), setup);  // cached
}

TEST_F(SetupTest, NoAssetMeansAnEmptyConfiguration) {
  GameSetup* setup = GameSetup::Instance();
  EXPECT_TRUE(setup->worldInfo.empty());
  // The order matters: WorldCount() adds a world to an empty list, so the check for emptiness has
  // to come before it and the read of worldInfo[0] after it.
  EXPECT_EQ(setup->WorldCount(), 1);  // reading the count makes one default world
  const GameSetup::TrackData& t = setup->worldInfo[0].trackInfo;
  EXPECT_EQ(t.randomSetSize, 1);
  ASSERT_EQ(t.trackDataList.size(), 1u);
  EXPECT_EQ(t.trackDataList[0].blocks.size(), 1u);
  // The default track has one block slot, but the reference in it is empty.
  EXPECT_TRUE(t.trackDataList[0].blocks[0].empty());
  EXPECT_EQ(t.stageConfiguration[0].minDurationInMeters, 50000);
}

TEST_F(SetupTest, WorldCountAndLaneBlocksKeepTheirLimits) {
  GameSetup setup;
  setup.SetWorldCount(3);
  EXPECT_EQ(setup.WorldCount(), 3);
  // A count of 12 is refused outright and not clamped, so the list stays at 3.
  setup.SetWorldCount(12);
  EXPECT_EQ(setup.WorldCount(), 3);
  // A smaller count does not shrink the list either; RemoveAtIndex is what takes a world away.
  setup.SetWorldCount(2);
  EXPECT_EQ(setup.WorldCount(), 3);
  setup.RemoveAtIndex(0);
  EXPECT_EQ(setup.WorldCount(), 2);
  // The reference is taken after the removal, since erasing from the list would leave an earlier
  // one pointing at the wrong world.
  GameSetup::WorldInfo& w = setup.worldInfo[0];
  // Lanes 0, 1 and 2 are blocked and the fourth request is refused, so one of the four lanes stays
  // open for driving.
  for (int i = 0; i < 4; ++i) w.SetLaneBlockValues(true, i);
  EXPECT_EQ(std::count(w.lanesToBlock.begin(), w.lanesToBlock.end(), true), 3);
  EXPECT_FALSE(w.lanesToBlock[3]);
  w.SetLaneBlockValues(false, 0);
  EXPECT_FALSE(w.lanesToBlock[0]);
  // Lanes 1 and 2 were still blocked. Going to six lanes resizes the list and clears every flag.
  w.SetLaneCount(6);
  EXPECT_EQ(w.lanesToBlock.size(), 6u);
  EXPECT_EQ(std::count(w.lanesToBlock.begin(), w.lanesToBlock.end(), true), 0);
  // Going back to four leaves the list at six entries, so its size must not be used as the lane
  // count.
  w.SetLaneCount(4);
  EXPECT_EQ(w.lanesToBlock.size(), 6u);
}

TEST_F(SetupTest, LanesFollowTheCurrentWorld) {
  auto setup = std::make_shared<GameSetup>();
  setup->SetWorldCount(2);
  setup->worldInfo[1].laneCount = 4;
  // World 0 gets five lanes so that reading the wrong world would show up as a wrong size.
  setup->worldInfo[0].laneCount = 5;
  GameSetup::SetInstance(setup);
  GameCore* core = GameCore::Instance();
  core->SetCurrentWorld(1);
  ASSERT_EQ(GameCore::lanes.size(), 4u);
  // Four lanes lie 0.5 apart and centred on 0: lane i is at (i - 1.5) * 0.5, which gives -0.75,
  // -0.25, 0.25 and 0.75.
  EXPECT_FLOAT_EQ(GameCore::lanes[0], -0.75f);
  EXPECT_FLOAT_EQ(GameCore::lanes[1], -0.25f);
  EXPECT_FLOAT_EQ(GameCore::lanes[2], 0.25f);
  EXPECT_FLOAT_EQ(GameCore::lanes[3], 0.75f);
  EXPECT_FLOAT_EQ(core->CurrScaleValue(), 1.25f);
  EXPECT_EQ(core->TrackObjectName(), "THISISWORLD1");
  // The player's finer positions run from the first traffic lane to the last; eleven points span
  // -0.75 to 0.75.
  ASSERT_EQ(GameCore::playerLanes.size(), 11u);
  EXPECT_FLOAT_EQ(GameCore::playerLanes[0], -0.75f);
  EXPECT_NEAR(GameCore::playerLanes[10], 0.75f, 1e-6f);
  // A world the configuration lacks is reported and the nearest one used.
  engine::LogCapture log;
  // Only worlds 0 and 1 exist, so 7 falls back to world 1, whose four lanes are checked below.
  // World 0 would have given five.
  core->SetCurrentWorld(7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "world 7 is not configured"));
  EXPECT_EQ(GameCore::lanes.size(), 4u);
}

TEST_F(SetupTest, WorldsAreMadeFromTheOneTemplate) {
  GameCore* core = GameCore::Instance();
  // The coin template stands in for a world, as only the naming and the bookkeeping are checked.
  core->gameWorldTemplate = engine::TemplateRef("coin");
  engine::GameObject* world = core->CreateWorld(2);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->name(), "THISISWORLD2");
  // CreateWorld records the name of the world it has just made, so this already names world 2
  // without a later one existing.
  EXPECT_EQ(core->PreviousWorldName(), "THISISWORLD2");
  EXPECT_EQ(engine().Find("THISISWORLD2"), world);
}

}  // namespace
