// The shipped road content: the GameSetup asset, every world's ambients and
// block templates and the world template, driven for a while (the pool
// templates are checked with the traffic, whose behaviours they carry).

#include <gtest/gtest.h>

#include <set>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "framework/objects_pool.h"
#include "framework/register_components.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/endless_track.h"
#include "road/mark.h"
#include "road/register_road_components.h"
#include "road/testing/road_test_driver.h"
#include "traffic/register_traffic_components.h"
#include "test_support/engine_fixture.h"

namespace {

// Checks the shipped content in three passes that go deeper each time: the figures in the setup
// asset, then each block template instantiated alone and inspected, then each world created and
// driven. The setup instance and the resource cache outlive a single test, so the fixture resets
// them. Components are registered before a test instantiates a template that carries them.
class ContentTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    RegisterTrafficComponents();  // the blocks' rubbish and movers, the world's doubles
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    engine::ClearResourceCache();
    // Each test dereferences Instance() straight away, so after this reset Instance() has to
    // supply a setup by itself.
    GameSetup::SetInstance(nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    GameSetup::SetInstance(nullptr);
  }
};

TEST_F(ContentTest, GameSetupHasTheWorldsTheGameNeeds) {
  GameSetup* setup = GameSetup::Instance();
  // Fatal, because worldInfo[0] is read further down.
  ASSERT_GE(setup->worldInfo.size(), 3u);
  std::set<TrafficDirection> directions;
  std::set<int> lanes;
  for (const auto& w : setup->worldInfo) {
    SCOPED_TRACE(w.worldName);
    directions.insert(w.trafficDirection);
    lanes.insert(w.laneCount);
    EXPECT_EQ(static_cast<int>(w.lanesToBlock.size()), w.laneCount);
    ASSERT_GE(w.trackInfo.trackDataList.size(), 2u);
    for (const auto& ambient : w.trackInfo.trackDataList) {
      EXPECT_GE(ambient.blocks.size(), 4u);
      // Every ambient id a stage can ask for reduces to an ambient the world has.
      EXPECT_LT(static_cast<int>(ambient.trackStartID) % 4, static_cast<int>(w.trackInfo.trackDataList.size()));
    }
    for (const auto& stage : w.trackInfo.stageConfiguration) {
      for (TrackID id : stage.ambientIdList) {
        EXPECT_LT(static_cast<int>(id) % 4, static_cast<int>(w.trackInfo.trackDataList.size()));
      }
    }
    EXPECT_EQ(w.trafficTemplates.objType, ObjectsPool::ObjectType::TrafficVehicle);
    // The quantity counts once per template: two templates with a quantity of 3 just reach the 6
    // required.
    EXPECT_GE(w.trafficTemplates.quantity * static_cast<int>(w.trafficTemplates.obj_Templates.size()), 6);
  }
  // The sets were filled over all worlds, so it is enough that one world has each direction and
  // lane count.
  EXPECT_TRUE(directions.count(TrafficDirection::OneWay));
  EXPECT_TRUE(directions.count(TrafficDirection::TwoWay));
  EXPECT_TRUE(lanes.count(4));
  EXPECT_TRUE(lanes.count(5));
  EXPECT_EQ(setup->worldInfo[0].xpNeededToUnlock, 0);  // the first world is open from the start
  EXPECT_EQ(setup->worldInfo[0].coinsNeededToUnlock, 0);
  EXPECT_GE(setup->GameCars.size(), 1u);
  EXPECT_EQ(setup->boostersPrices.size(), 5u);
  EXPECT_EQ(setup->saveMeFuelPrices.size(), 3u);
  EXPECT_EQ(setup->dailyRewardPrices.size(), 5u);
}

TEST_F(ContentTest, EveryBlockTemplateIsARoadBlockThatStartsEasy) {
  GameSetup* setup = GameSetup::Instance();
  engine::LogCapture log;
  for (const auto& w : setup->worldInfo) {
    for (const auto& ambient : w.trackInfo.trackDataList) {
      // A copy, so that the start and end blocks can be appended without changing the shared
      // setup.
      std::vector<engine::TemplateRef> all = ambient.blocks;
      all.push_back(ambient.startBlock);
      all.push_back(ambient.endBlock);
      // Counted per ambient; a fork in its start or end block counts too.
      bool hasFork = false;
      for (const auto& templ : all) {
        // An ambient may leave a template reference empty; that is no failure.
        if (templ.empty()) continue;
        SCOPED_TRACE(templ.name());
        engine::GameObject* o = engine().Instantiate(templ);
        ASSERT_NE(o, nullptr);
        EndlessBlock* b = o->GetComponent<EndlessBlock>();
        ASSERT_NE(b, nullptr);
        ASSERT_GE(b->links.size(), 2u);
        EXPECT_EQ(b->links[0]->transform().position(), Vector3G::zero);
        bool easy = false;
        // Relax layers don't count: a block passes only with a normal layer whose diffMin is 0, so
        // it can be used from the lowest difficulty.
        for (const auto& l : b->layers) easy = easy || (!l.IsRelax() && l.diffMin == 0);
        EXPECT_TRUE(easy);
        std::vector<Mark*> tokens;
        o->GetComponentsInChildren<Mark>(tokens, true);
        for (Mark* m : tokens) EXPECT_FLOAT_EQ(m->width, 17.5f);
        if (b->IsFork()) {
          hasFork = true;
          // Exit k continues with next link k of the forking token.
          Mark* fork = nullptr;
          // If several tokens fork, the last one found is compared with the exits.
          for (Mark* m : tokens) fork = m->nextLinks.size() > 1 ? m : fork;
          ASSERT_NE(fork, nullptr);
          // Fatal, because the loop below indexes nextLinks by exit number.
          ASSERT_EQ(static_cast<int>(fork->nextLinks.size()), b->ExitCount());
          for (int k = 0; k < b->ExitCount(); ++k) EXPECT_EQ(b->Exit(k)->firstBranchToken, fork->nextLinks[static_cast<size_t>(k)]);
        }
        for (int k = 0; k < b->ExitCount(); ++k) {
          EXPECT_EQ(b->Exit(k)->transform().rotation(), QuaternionG::identity);
        }
        engine().Destroy(o);
      }
      if (!ambient.blocks.empty()) {
        EXPECT_TRUE(hasFork) << "every ambient forks somewhere";
      }
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(ContentTest, EveryWorldDrivesWithoutComplaint) {
  GameSetup* setup = GameSetup::Instance();
  GameCore* core = GameCore::Instance();
  core->gameWorldTemplate = engine::TemplateRef("endless_world");
  engine::GameObject* car = engine().CreateObject("Player");
  car->SetTag("Player");
  auto* driver = car->AddComponent<RoadTestDriver>();
  // The test moves the car itself through Advance, so the distance covered does not hang on the
  // frame time.
  driver->driveEachFrame = false;
  for (int w = 0; w < static_cast<int>(setup->worldInfo.size()); ++w) {
    SCOPED_TRACE(w);
    // Lives for one pass of the loop, so a complaint is charged to the world that caused it.
    engine::LogCapture log;
    core->SetCurrentWorld(w);
    engine::GameObject* world = core->CreateWorld(w);
    ASSERT_NE(world, nullptr);
    EndlessTrack* track = world->GetComponent<EndlessTrack>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->worldBlockList.size(), setup->worldInfo[static_cast<size_t>(w)].trackInfo.trackDataList.size());
    engine::SendMessage(world, msg::OnStartGame);
    ASSERT_TRUE(driver->IsRunning());
    // 150 steps of 20 make the 3000 expected below.
    for (int i = 0; i < 150; ++i) {
      driver->Advance(20);
      Step(1.0 / 60.0);
      // Sent once, after 61 steps (1220 along the track), leaving 89 steps on the changed road.
      // For world 2 the id is 9, and 9 % 4 = 1 picks its second ambient.
      if (i == 60) engine::SendMessage(world, msg::ChangeAmbient, static_cast<TrackID>(4 * w + 1));
    }
    EXPECT_NEAR(driver->TrackPos(), 3000, 0.5f);
    EXPECT_EQ(driver->StuckFrames(), 0);
    EXPECT_GT(driver->BranchChanges(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    // The run is ended and its blocks cleared while the track still exists; the track goes with
    // the world object.
    engine::SendMessage(world, msg::OnGameover);
    track->DestroyAllFromScene();
    engine().Destroy(world);
    // One more frame lets the destruction finish before the next world is created with the same
    // car.
    Step(1.0 / 60.0);
  }
}

}  // namespace
