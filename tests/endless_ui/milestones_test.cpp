// The milestone tracker on the road-object index: moving objects are told
// when they cross into or out of a milestone's radius, between two frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "framework/messages.h"
#include "progress/mile_stone_manager.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mile_stone.h"
#include "test_support/engine_fixture.h"

namespace {

// Writes down the milestone messages that reach its object.
class MilestoneProbe : public engine::Component {
  ENGINE_COMPONENT(MilestoneProbe)
public:
  std::vector<std::string> heard;
  void OnCheckpointEnter(MileStone* m) { heard.push_back("enter " + m->gameObject()->name()); }
  void OnCheckpointExit(MileStone* m) { heard.push_back("exit " + m->gameObject()->name()); }
};

ENGINE_DEFINE_COMPONENT(MilestoneProbe)
void MilestoneProbe::Declare(engine::ComponentDecl<MilestoneProbe>& d) {
  d.Handle<&MilestoneProbe::OnCheckpointEnter>(msg::OnCheckpointEnter);
  d.Handle<&MilestoneProbe::OnCheckpointExit>(msg::OnCheckpointExit);
}

class MilestonesTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ComponentRegistry::Register<MilestoneProbe>();
    root = engine().CreateObject("Root");
    LevelRoot* index = root->AddComponent<LevelRoot>();
    index->worldBoundsMin = Vector3G(-200, -200, -200);
    index->worldBoundsMax = Vector3G(200, 200, 200);
    manager = engine().CreateObject("Milestones", root);
    milestone = AddMilestone("Gate", MileStone::Type::Spherical, Vector3G(0, 0, 50), Vector3G::up);
    car = engine().CreateObject("Car", root);
    car->AddComponent<MovingLevelObject>()->layersMask = 1;
    probe = car->AddComponent<MilestoneProbe>();
    tracker = manager->AddComponent<MileStoneManager>();
    index->Initialize();
  }
  MileStone* AddMilestone(const char* name, MileStone::Type type, const Vector3G& at, const Vector3G& up) {
    engine::GameObject* o = engine().CreateObject(name, manager);
    o->transform().SetPosition(at);
    o->AddComponent<LevelObject>()->category = "milestones";
    MileStone* m = o->AddComponent<MileStone>();
    m->type = type;
    m->radius = 10.0f;
    m->upVector = up;
    return m;
  }
  // Puts the car at `p` and runs a frame (the car's entry follows it).
  void MoveTo(const Vector3G& p) {
    car->transform().SetPosition(p);
    engine().RunFrames(1);
    engine().RunFrames(1);
  }
  engine::GameObject* root = nullptr;
  engine::GameObject* manager = nullptr;
  engine::GameObject* car = nullptr;
  MileStone* milestone = nullptr;
  MileStoneManager* tracker = nullptr;
  MilestoneProbe* probe = nullptr;
};

TEST_F(MilestonesTest, EnteringAtTheRadiusCountsAndStayingOnItDoesNot) {
  ASSERT_EQ(tracker->Checkpoints().size(), 1u);
  MoveTo(Vector3G(0, 0, 30));
  EXPECT_TRUE(probe->heard.empty()) << "outside, and still outside";
  MoveTo(Vector3G(0, 0, 40));  // exactly on the radius
  ASSERT_EQ(probe->heard.size(), 1u);
  EXPECT_EQ(probe->heard[0], "enter Gate");
  MoveTo(Vector3G(0, 0, 40));
  EXPECT_EQ(probe->heard.size(), 1u) << "staying on the radius neither enters nor exits";
  MoveTo(Vector3G(0, 0, 61));
  ASSERT_EQ(probe->heard.size(), 2u);
  EXPECT_EQ(probe->heard[1], "exit Gate");
}

TEST_F(MilestonesTest, ACrossingWithinOneFrameIsNotSeenAndAnOffMilestoneWatchesNothing) {
  MoveTo(Vector3G(0, 0, 30));
  MoveTo(Vector3G(0, 0, 70));  // through the whole sphere between two frames
  EXPECT_TRUE(probe->heard.empty());
  milestone->SetEnabled(false);
  MoveTo(Vector3G(0, 0, 50));
  EXPECT_TRUE(probe->heard.empty()) << "a disabled milestone is skipped";
}

TEST_F(MilestonesTest, ACylinderCountsOnlyTheDistanceFromItsAxis) {
  // A cylinder about the x axis is a slab across the road: any lane counts.
  MileStone* slab = AddMilestone("Slab", MileStone::Type::Cylindrical, Vector3G(0, 0, 120), Vector3G(1, 0, 0));
  slab->radius = 6.0f;
  slab->gameObject()->GetComponent<LevelObject>()->Initialize();
  // The tracker gathered its milestones at creation: a new one needs a new tracker.
  engine().Destroy(tracker);
  engine().RunFrames(1);
  tracker = manager->AddComponent<MileStoneManager>();
  EXPECT_FLOAT_EQ(MileStoneManager::Distance(*slab, Vector3G(5, 0, 3)), 3.0f);
  MileStone up;
  up.type = MileStone::Type::Cylindrical;
  up.upVector = Vector3G::up;
  EXPECT_FLOAT_EQ(MileStoneManager::Distance(up, Vector3G(0, 500, 0)), 0.0f) << "far above, on the axis";
  MoveTo(Vector3G(4, 0, 100));
  MoveTo(Vector3G(4, 0, 115));
  ASSERT_EQ(probe->heard.size(), 1u);
  EXPECT_EQ(probe->heard[0], "enter Slab");
}

}  // namespace
