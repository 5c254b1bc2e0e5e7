// A fixed, hand-laid track: two branch nodes closing a loop, laid out and
// evaluated by track position.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "road/fixed_track.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mark.h"
#include "road/mark_manager.h"
#include "road_fixture.h"

namespace {

// Tokens are placed one by one here, without block templates, as on a track laid out by hand.
class FixedTrackTest : public RoadFixture {
protected:
  // The parameter lr is the length of a straight or the radius of a curve. The angle matters only
  // for curves, so straights leave it at 0.
  Mark* Token(engine::GameObject* parent, const char* name, const road_test::Pose& at, bool curve, float lr,
              float angle = 0) {
    engine::GameObject* o = engine().CreateObject(name, parent);
    o->transform().SetPositionAndRotation(Vector3G(static_cast<float>(at.x), 0, static_cast<float>(at.z)),
                                          QuaternionG::Euler(0, static_cast<float>(at.heading), 0));
    Mark* m = o->AddComponent<Mark>();
    m->type = curve ? Mark::MarkType::Curve : Mark::MarkType::Rect;
    m->lengthOrRadius = lr;
    m->arcAngle = angle;
    m->curveDir = -1;  // turning right
    m->width = 10;
    o->AddComponent<LevelObject>()->category = "tokens";
    return m;
  }
};

// The road is one closed ring of six tokens, cut into two nodes of three. Neither node is a loop
// by itself, so wrapping has to work through the links between them.
TEST_F(FixedTrackTest, ALoopOfTwoBranchesIsLaidOutAndWrapsOnce) {
  engine::GameObject* level = engine().CreateObject("Level");
  auto* index = level->AddComponent<LevelRoot>();
  index->worldBoundsMin = {-500, -10, -500};
  index->worldBoundsMax = {500, 10, 500};
  // An oval: a straight, a half turn in two quarters, a straight back, and
  // the other half turn, joined end to start.
  road_test::TokenPlan plan[6];
  // The plan only computes poses: each token starts where the one before it ends, and the poses
  // are used to place the marks afterwards.
  plan[0] = {"S1", false, 100, 0, 1, {}, {}};
  plan[1] = {"C1", true, 40, 90, -1, plan[0].End(), {}};
  plan[2] = {"C2", true, 40, 90, -1, plan[1].End(), {}};
  plan[3] = {"S2", false, 100, 0, 1, plan[2].End(), {}};
  plan[4] = {"C3", true, 40, 90, -1, plan[3].End(), {}};
  plan[5] = {"C4", true, 40, 90, -1, plan[4].End(), {}};
  const road_test::Pose back = plan[5].End();
  // Stops here if the oval does not close, since the checks on length and wrapping would mean
  // nothing.
  ASSERT_NEAR(back.x, 0, 1e-6);
  ASSERT_NEAR(back.z, 0, 1e-6);
  Mark* m[6];
  for (int i = 0; i < 6; ++i) {
    m[i] = Token(level, plan[i].name.c_str(), plan[i].start, plan[i].curve, static_cast<float>(plan[i].lengthOrRadius),
                 static_cast<float>(plan[i].arcAngle));
  }
  // The remainder joins the last token to the first, which closes the ring in both directions.
  for (int i = 0; i < 6; ++i) {
    m[i]->nextLinks = {m[(i + 1) % 6]};
    m[(i + 1) % 6]->prevLinks = {m[i]};
  }
  index->Initialize();
  engine().CreateObject("Marks")->AddComponent<MarkManager>();

  engine::GameObject* trackObject = engine().CreateObject("Track");
  // The track stays inactive while the nodes get their tokens, so that they first become active
  // with both ends set.
  trackObject->SetActive(false);
  auto* track = trackObject->AddComponent<Track>();
  engine::GameObject* start = engine().CreateObject("Start");
  // This point lies on the first straight, 5 m along, which makes node A the root.
  start->transform().SetPosition({0, 0, 5});
  track->startTransforms = {start};
  engine::GameObject* a = engine().CreateObject("A", trackObject);
  auto* nodeA = a->AddComponent<BranchNode>();
  nodeA->startToken = m[0];
  nodeA->endToken = m[2];
  engine::GameObject* b = engine().CreateObject("B", trackObject);
  auto* nodeB = b->AddComponent<BranchNode>();
  nodeB->startToken = m[3];
  nodeB->endToken = m[5];
  trackObject->SetActive(true);

  EXPECT_EQ(nodeA->branch.Count(), 3);
  EXPECT_FALSE(nodeA->noThrough);
  EXPECT_FALSE(nodeA->loop);  // its own ends do not meet; the two nodes together loop
  engine::LogCapture log;
  track->Build();
  ASSERT_EQ(track->Roots().size(), 1u);
  EXPECT_EQ(track->Roots()[0], nodeA);
  ASSERT_EQ(nodeA->nextLinks.size(), 1u);
  EXPECT_EQ(nodeA->nextLinks[0], nodeB);
  EXPECT_EQ(nodeB->nextLinks[0], nodeA);
  // Half a lap is a straight of 100 plus half a circle of radius 40, about 225.66, so node B
  // starts there and a full lap is about 451.33.
  const float half = 100 + 3.14159265f * 40;
  EXPECT_NEAR(nodeB->branch.startLength, half, 0.01f);
  EXPECT_NEAR(track->trackLength, 2 * half, 0.02f);
  EXPECT_TRUE(log.Contains("startOffsets[0] = 0"));
  EXPECT_TRUE(log.Contains("Track length: "));

  Vector3G p, t;
  EXPECT_EQ(track->EvaluateAt(&nodeA->branch, 50, 0, -1, p, t), m[0]);
  EXPECT_NEAR(p.z, 50, 1e-3f);
  EXPECT_EQ(track->EvaluateAt(&nodeA->branch, half + 50, 0, -1, p, t), m[3]);  // found on the next node
  // The second straight runs two radii, 80 m, beside the first.
  EXPECT_NEAR(p.x, 80, 1e-3f);
  Vector3G q;
  // Position 501.33 is beyond one lap. Taking 451.33 off leaves 50, the same point on the first
  // straight as before.
  EXPECT_EQ(track->EvaluateAt(&nodeA->branch, 2 * half + 50, 0, -1, q, t), m[0]);  // wrapped once
  EXPECT_NEAR(Vector3G::Distance(q, {0, 0, 50}), 0, 1e-2f);
  // A mask of 0 matches no token, while the -1 used above has all bits set and lets every token
  // through.
  EXPECT_EQ(track->EvaluateAt(&nodeA->branch, half + 50, 0, 0, p, t), nullptr);  // masked out
}

}  // namespace
