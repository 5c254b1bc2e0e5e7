// The movers (constant turning and moving in a chosen space, stopping,
// turning back at a "chairlift" trigger) and the animated doubles of hit
// obstacles.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/template_ref.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "test_support/engine_fixture.h"
#include "traffic/auto_move_and_rotate.h"
#include "engine/render/register_render_components.h"
#include "framework/game_core.h"
#include "framework/register_components.h"
#include "road/register_road_components.h"
#include "traffic/register_traffic_components.h"
#include "traffic/run_object.h"

namespace {

// Runs the movers on bare objects with a manual clock and compares where they end up with rate
// times time. Component types are registered in SetUp, before a test adds them to objects. Trigger
// and hit handlers are called directly, so no physics contact has to be staged. The last test uses
// the same fixture for the manager that lends animated doubles to hit obstacles.
class MoversTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    RegisterTrafficComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
  }
};

TEST_F(MoversTest, MoveAndTurnAtTheirRatesInTheMoveVectorsSpace) {
  engine::GameObject* o = engine().CreateObject("Spinner");
  o->transform().SetRotation(QuaternionG::Euler(0, 90, 0));  // facing +x
  auto* m = o->AddComponent<AutoMoveAndRotate>();
  m->moveUnitsPerSecond.value = Vector3G(0, 0, 2);  // forward in its own space: +x
  m->rotateDegreesPerSecond.value = Vector3G(0, 0, 0);
  // Given in world space, so the object's 90 degree turn does not affect it: it adds 1 m/s
  // straight up.
  m->moveFromUnitsPerSecond = {Vector3G(0, 1, 0), engine::Space::World};
  // 50 steps of 0.02 s make one second, so the distances expected below equal the rates: 2 m along
  // x and 1 m along y.
  Steps(50, 0.02);
  EXPECT_NEAR(o->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(o->transform().position().y, 1.0f, 1e-3f);
  EXPECT_NEAR(o->transform().position().z, 0.0f, 1e-3f);

  engine::GameObject* coin = engine().CreateObject("Coin");
  auto* spin = coin->AddComponent<AutoMoveAndRotatescripts>();
  spin->rotateDegreesPerSecond.value = Vector3G(0, 90, 0);
  Steps(50, 0.02);  // a quarter turn
  const Vector3G f = coin->transform().forward();
  // The absolute value accepts a quarter turn to either side.
  EXPECT_NEAR(std::fabs(f.x), 1.0f, 1e-3f);
  spin->isStop = true;
  Steps(50, 0.02);
  // Another second of turning would have brought x from 1 or -1 back to about 0, so an unchanged x
  // shows that the flag took effect.
  EXPECT_NEAR(coin->transform().forward().x, f.x, 1e-5f) << "stopped";
}

TEST_F(MoversTest, AChairliftTriggerSendsTheMoverBack) {
  engine::GameObject* o = engine().CreateObject("Chair");
  auto* m = o->AddComponent<TriggerAutoMoveAndRotate>();
  m->moveUnitsPerSecond.value = Vector3G(0, 0, 1);
  engine::GameObject* post = engine().CreateObject("Post");
  auto* other = post->AddComponent<engine::BoxCollider>();
  m->OnTriggerEnter(other);
  EXPECT_TRUE(m->ispositive) << "only the chairlift's posts turn it";
  post->SetTag("chairlift");
  m->OnTriggerEnter(other);
  EXPECT_FALSE(m->ispositive);
  Steps(50, 0.02);
  // The mover has not been stepped before the trigger, so one second at 1 m/s, now reversed, takes
  // it from 0 to -1.
  EXPECT_NEAR(o->transform().position().z, -1.0f, 1e-3f);
}

}  // namespace


namespace {

TEST_F(MoversTest, AHitObstacleShowsADoubleUntilItsBlockLeavesAndAUsedUpCacheShowsNone) {
  engine::LogCapture log;
  engine::GameObject* world = engine().CreateObject(GameCore::Instance()->TrackObjectName());
  auto* manager = world->AddComponent<RunObjectManager>();
  RunObjectManager::AnimatedObstacle entry;
  entry.type = RunObject::ObjectType::Trash;
  entry.templ = engine::TemplateRef("pool_road_blocker");
  // Room for a single double, so the second obstacle hit finds the cache empty while the first
  // still holds it.
  entry.cacheSize = 1;
  manager->animatedObstacles.push_back(entry);
  engine::GameObject* a = engine().CreateObject("BinA");
  engine::GameObject* b = engine().CreateObject("BinB");
  auto* ra = a->AddComponent<RunObject>();
  auto* rb = b->AddComponent<RunObject>();
  a->transform().SetPosition(Vector3G(1, 0, 50));
  // The cache is counted only after a step, with the entry already in the manager's list.
  Steps(1, 0.02);
  ASSERT_EQ(manager->FreeCount(RunObject::ObjectType::Trash), 1);
  ra->ObstacleHit();
  // Stops the test here on failure, because the next lines dereference the double.
  ASSERT_TRUE(ra->animationStarted);
  EXPECT_TRUE(ra->animatedInstance->activeInHierarchy());
  EXPECT_NEAR(ra->animatedInstance->transform().position().z, 50.0f, 1e-4f);
  rb->ObstacleHit();
  EXPECT_FALSE(rb->animationStarted) << "the cache is used up: no double";
  // Kept from before the block leaves, so the check on the double does not depend on what the
  // obstacle still refers to afterwards.
  engine::GameObject* copy = ra->animatedInstance.get();
  ra->OnPopFromTrack();
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(manager->FreeCount(RunObject::ObjectType::Trash), 1);
  // An empty cache is an ordinary case and must not be logged as an error. The message shows the
  // first captured line, guarded because there may be none.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

}  // namespace
