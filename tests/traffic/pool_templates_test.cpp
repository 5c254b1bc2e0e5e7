// The shipped pool templates: every kind the endless run pools loads with
// no complaint and carries the behaviour its kind needs - traffic and police
// drive, bonuses can be collected, effects give themselves back, checkpoint
// gates report the car, barriers stop it.

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "framework/game_setup.h"
#include "framework/objects_pool.h"
#include "road/mile_stone.h"
#include "road/mile_stone_actuate.h"
#include "test_support/engine_fixture.h"
#include "traffic/bonus_activity.h"
#include "traffic/effect_activity.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/police_activity.h"
#include "traffic/road_block_activity.h"
#include "traffic/seek_player_activity.h"

namespace {

using T = ObjectsPool::ObjectType;

// Loads the endless run's pools from their template and walks through every object in them,
// checking each against the rules for its kind. The fixture gives each test a fresh engine with
// the game's components registered, a physics world and no GameSetup instance, all before a
// template is instantiated. Three helpers sort kinds into effects and bonuses and look for trigger
// colliders. The single test fills the pools first and checks the log, then loops over the kinds,
// and ends with the player's cars.
class PoolTemplatesTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterGameComponents();
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    // Templates cached by an earlier test in the same process would not be loaded again, and
    // complaints raised while loading them would never reach this test's log.
    engine::ClearResourceCache();
    GameSetup::SetInstance(nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // The instance is static and outlives the fixture, so it is cleared last to keep a stale
    // pointer from the next test.
    GameSetup::SetInstance(nullptr);
  }
};

// Kinds not listed give false, so a newly added effect ends up in the loop's failing branch until
// it is named here.
bool IsEffect(T kind) {
  switch (kind) {
    case T::PickupNitro: case T::PickupCoins: case T::PickupMagnet: case T::PickupShield: case T::CarExplosion:
    case T::Explosion: case T::Smoke: case T::Sparks: case T::FrontCollision: case T::SideCollision:
    case T::RoadBlockHitFx: case T::pickupGallon:
      return true;
    default:
      return false;
  }
}

bool IsBonus(T kind) {
  // Rests on the order of the enum: values 0 to 4 must all be bonuses. A kind inserted among them
  // shifts the rest and changes what this returns.
  return static_cast<int>(kind) < 5 || kind == T::BonusGallon || kind == T::BonusFly || kind == T::BonusTruck;
}

// One trigger among the object's colliders is enough. Bonuses and gates may therefore carry solid
// colliders too, while a barrier fails on a single trigger.
bool HasTrigger(engine::GameObject* o) {
  std::vector<engine::Collider*> colliders;
  o->GetComponentsInChildren(colliders, true);
  for (engine::Collider* c : colliders) {
    if (c->isTrigger()) return true;
  }
  return false;
}

TEST_F(PoolTemplatesTest, EveryKindLoadsWithTheBehaviourItNeeds) {
  // Capturing starts before the first template is instantiated, so that messages from loading it
  // are counted.
  engine::LogCapture log;
  engine::GameObject* host = engine().Instantiate(engine::TemplateRef("endless_pools"));
  ASSERT_NE(host, nullptr);
  ObjectsPool* pools = host->GetComponent<ObjectsPool>();
  ASSERT_NE(pools, nullptr);
  GameSetup* setup = GameSetup::Instance();
  // Traffic and barriers are added to the host's own pools here, because the loop below demands a
  // filled pool for every kind.
  std::vector<ObjectsPool::PoolData> extra = {setup->worldInfo[1].trafficTemplates};
  ObjectsPool::PoolData barrier;
  barrier.objType = T::RoadBlocker;
  barrier.obj_Templates = {engine::TemplateRef("pool_road_blocker")};
  barrier.quantity = 6;
  extra.push_back(barrier);
  pools->AddNewItems(extra);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_GE(pools->PoolOf(T::BonusCoin)->Count(), 10);

  // Walking the enum's name table brings a new kind under test without touching this loop.
  for (const auto& [kind, name] : engine::EnumNames<T>::values) {
    if (kind == T::Count) continue;
    SCOPED_TRACE(name);
    Pool* pool = pools->PoolOf(kind);
    // A failed ASSERT leaves the whole test, so the kinds after it go unchecked; the next line
    // needs the pointer.
    ASSERT_NE(pool, nullptr);
    ASSERT_GT(pool->Count(), 0);
    // Every copy, so that every template of a kind is looked at.
    for (const Pool::PoolObject& entry : pool->pool) {
      engine::GameObject* o = entry.Object();
      ASSERT_NE(o, nullptr);
      SCOPED_TRACE(o->name());
      EXPECT_FALSE(o->activeSelf()) << "a free pooled object waits inactive";
      if (kind == T::TrafficVehicle || kind == T::Police || kind == T::PoliceInterceptor) {
        EXPECT_NE(o->GetComponent<OpponentDynamics>(), nullptr);
        auto* body = o->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // Without gravity nothing pulls the car down, and as a non-kinematic body it still reacts
        // to collisions.
        EXPECT_FALSE(body->useGravity());
        EXPECT_FALSE(body->isKinematic());
        EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(o->tag(), "Traffic");
        EXPECT_NE(o->Find("arrow_left"), nullptr);
        EXPECT_NE(o->Find("arrow_right"), nullptr);
        EXPECT_NE(o->Find("sphereObj"), nullptr);
        EXPECT_NE(o->Find("veh_shadow"), nullptr);
        if (kind != T::TrafficVehicle) {
          PoliceActivity* police = o->GetComponent<PoliceActivity>();
          ASSERT_NE(police, nullptr);
          EXPECT_EQ(police->behaviour, kind);
          EXPECT_NE(police->policeLights.get(), nullptr);
          auto* siren = o->GetComponent<engine::AudioSource>();
          ASSERT_NE(siren, nullptr);
          EXPECT_NE(siren->clip(), nullptr);
          // Compares two truths, so it checks both ways: a Police car must have the component, and
          // a PoliceInterceptor must not.
          EXPECT_EQ(o->GetComponent<SeekPlayerActivity>() != nullptr, kind == T::Police) << "only chasers seek";
        }
      } else if (IsBonus(kind)) {
        EXPECT_NE(o->GetComponent<BonusActivity>(), nullptr);
        EXPECT_NE(o->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(HasTrigger(o));
        EXPECT_EQ(o->tag(), "Bonus");
      } else if (IsEffect(kind)) {
        EffectActivity* effect = o->GetComponent<EffectActivity>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->effectType, kind) << "it goes back to the pool it came from";
        EXPECT_NE(o->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
      } else if (kind == T::Checkpoint) {
        EXPECT_NE(o->GetComponent<MileStoneActuate>(), nullptr);
        EXPECT_NE(o->GetComponent<MileStone>(), nullptr);
        EXPECT_TRUE(HasTrigger(o));
      } else if (kind == T::RoadBlocker) {
        EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_FALSE(HasTrigger(o)) << "a barrier is solid";
        EXPECT_NE(o->GetComponent<RoadBlockActivity>(), nullptr);
      } else {
        // Not fatal, so the loop goes on and reports this once for each copy in the pool.
        ADD_FAILURE() << "a kind without a check";
      }
    }
  }
  // Taking front() is valid because an empty pool would already have ended the test in the loop.
  EXPECT_GT(pools->PoolOf(T::BonusCoinSpecial)->pool.front().Object()->GetComponent<BonusActivity>()->coinsGiven,
            pools->PoolOf(T::BonusCoin)->pool.front().Object()->GetComponent<BonusActivity>()->coinsGiven)
      << "a special coin is worth more";
  // These cars are not pooled, so they are instantiated directly, after the log counts were
  // checked.
  for (const auto& c : setup->GameCars) {
    EXPECT_NE(engine().Instantiate(c.car), nullptr) << c.car.name();
    EXPECT_NE(engine().Instantiate(c.garagePreview), nullptr) << c.garagePreview.name();
  }
}

}  // namespace
