// Road tokens: coordinates on straight and curved tokens (both turn
// directions, turned and moved frames), token bounds, track branches and
// the token search over links.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "math/mathg.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mark.h"
#include "road/mark_manager.h"
#include "road/track_branch.h"
#include "road_fixture.h"

namespace {

void ExpectNear(const Vector3G& a, const Vector3G& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TokenTest : public RoadFixture {
protected:
  // UpdateMatrices comes last because the coordinate conversions read cached matrices, not the
  // live transform.
  Mark* MakeRect(float length, float width, const Vector3G& pos = {}, float heading = 0) {
    engine::GameObject* o = engine().CreateObject("rect");
    o->transform().SetPositionAndRotation(pos, QuaternionG::Euler(0, heading, 0));
    Mark* m = o->AddComponent<Mark>();
    m->type = Mark::MarkType::Rect;
    m->lengthOrRadius = length;
    m->width = width;
    m->UpdateMatrices();
    return m;
  }
  // The position is the start of the centre line, not the centre of the arc; a positive dir bends
  // the token to the left of its heading.
  Mark* MakeCurve(float radius, float width, float angle, float dir, const Vector3G& pos = {}, float heading = 0) {
    engine::GameObject* o = engine().CreateObject("curve");
    o->transform().SetPositionAndRotation(pos, QuaternionG::Euler(0, heading, 0));
    Mark* m = o->AddComponent<Mark>();
    m->type = Mark::MarkType::Curve;
    m->lengthOrRadius = radius;
    m->width = width;
    m->arcAngle = angle;
    m->curveDir = dir;
    m->UpdateMatrices();
    return m;
  }
};

TEST_F(TokenTest, StraightTokenConvertsBothWays) {
  Mark* m = MakeRect(20, 10);
  Vector3G p, t;
  // Longitudinal 0.5 of 20 m is z = 10, and trasversal 1 is the right edge, half of the 10 m
  // width, so x = 5.
  m->TokenToWorld(0.5f, 1.0f, p, t);
  ExpectNear(p, {5, 0, 10});
  ExpectNear(t, {0, 0, 1});
  float l = 0, tr = 0;
  m->WorldToToken(p, l, tr);
  EXPECT_NEAR(l, 0.5f, 1e-5f);
  EXPECT_NEAR(tr, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m->Length(), 20.0f);
}

TEST_F(TokenTest, CurveEndsWhereItsTurnSays) {
  struct Case {
    float dir;
    Vector3G end;
    Vector3G endTangent;
  };
  for (const Case& c : {Case{1, {-50, 0, 50}, {-1, 0, 0}}, Case{-1, {50, 0, 50}, {1, 0, 0}}}) {
    SCOPED_TRACE(c.dir);
    Mark* m = MakeCurve(50, 10, 90, c.dir);
    Vector3G p, t;
    m->TokenToWorld(0, 0, p, t);
    ExpectNear(p, {0, 0, 0});
    ExpectNear(t, {0, 0, 1});
    m->TokenToWorld(1, 0, p, t);
    ExpectNear(p, c.end);
    ExpectNear(t, c.endTangent);
    // The length is measured on the centre line: 50 m times a quarter turn, pi / 2, is 78.54 m.
    // The centre lies one radius to the side the token turns to.
    EXPECT_NEAR(m->Length(), 78.54f, 0.01f);
    ExpectNear(m->Center(), {-50 * c.dir, 0, 0});
  }
}

TEST_F(TokenTest, CurveSideOfTheCentreIsTheInnerEdge) {
  // 45 m from the centre of a 50 m arc of width 10 is its inner edge: the
  // left one when it turns left, the right one when it turns right.
  for (float dir : {1.0f, -1.0f}) {
    SCOPED_TRACE(dir);
    Mark* m = MakeCurve(50, 10, 90, dir);
    const Vector3G centre = m->Center();
    const float a = 30 * MathG::ToRadians;  // 30 degrees into the turn
    // The centre is at x = -50 * dir, so this steps back towards the token. For a left turn the
    // point is about (-11.0, 0, 22.5).
    const Vector3G point = centre + Vector3G(dir * 45 * std::cos(a), 0, 45 * std::sin(a));
    float l = 0, t = 0;
    m->WorldToToken(point, l, t);
    EXPECT_NEAR(t, -dir, 1e-4f);
    // Longitudinal is the share of the arc's angle, so 30 of 90 degrees gives a third whatever the
    // distance from the centre.
    EXPECT_NEAR(l, 30.0f / 90.0f, 1e-4f);
  }
}

TEST_F(TokenTest, RoundTripsOnTurnedAndMovedTokens) {
  // World to token and back lands on the same point, on the token and
  // beyond its ends and edges (coordinates are not clamped).
  struct Frame {
    Vector3G pos;
    float heading;
  };
  const Frame frames[] = {{{0, 0, 0}, 0}, {{120, 0, -40}, 37}, {{-15, 2, 900}, -140}};
  const float ls[] = {-0.2f, 0, 0.35f, 1, 1.1f};
  // At 1.3 half widths the offset is 11.4 m, far less than the smallest radius of 80 m, so no
  // sample reaches an arc's centre, where the angle would be undefined.
  const float ts[] = {-1.3f, -1, 0, 0.6f, 1};
  for (const Frame& f : frames) {
    std::vector<Mark*> marks = {MakeRect(35, 17.5f, f.pos, f.heading), MakeCurve(120, 17.5f, 40, 1, f.pos, f.heading),
                                MakeCurve(80, 17.5f, 75, -1, f.pos, f.heading)};
    for (Mark* m : marks) {
      for (float l : ls) {
        for (float t : ts) {
          Vector3G p, tan;
          m->TokenToWorld(l, t, p, tan);
          float l2 = 0, t2 = 0;
          m->WorldToToken(p, l2, t2);
          EXPECT_NEAR(l2, l, 2e-4f) << m->gameObject()->name() << " at " << f.heading;
          EXPECT_NEAR(t2, t, 2e-4f) << m->gameObject()->name() << " at " << f.heading;
        }
      }
    }
  }
}

TEST_F(TokenTest, MovedTokenNeedsOnMove) {
  Mark* m = MakeRect(10, 10);
  m->transform().SetPosition({100, 0, 0});
  Vector3G p, t;
  m->TokenToWorld(0, 0, p, t);
  ExpectNear(p, {0, 0, 0});  // the cached matrices still say where it was
  // Moving the transform does not refresh the cached matrices, so whoever moves a token has to
  // call this before converting coordinates.
  m->OnMove();
  m->TokenToWorld(0, 0, p, t);
  ExpectNear(p, {100, 0, 0});
}

TEST_F(TokenTest, SettingLengthKeepsTheRadius) {
  Mark* c = MakeCurve(50, 10, 90, 1);
  // An arc of 50 * pi metres at radius 50 spans pi radians, so the angle goes from 90 to 180
  // degrees while the radius stays. On a straight token the same call writes lengthOrRadius.
  c->SetLength(50 * 3.14159265f);
  EXPECT_FLOAT_EQ(c->lengthOrRadius, 50);
  EXPECT_NEAR(c->arcAngle, 180, 0.01f);
  Mark* r = MakeRect(10, 10);
  r->SetLength(33);
  EXPECT_FLOAT_EQ(r->lengthOrRadius, 33);
}

TEST_F(TokenTest, CurveBoundsHoldTheBulge) {
  // Arcs in every direction and position of their quarter turns: the box
  // holds every point of both edges, and it is flat at height 0.
  for (float heading : {0.0f, 30.0f, 89.0f, 135.0f, 200.0f, 300.0f}) {
    for (float dir : {1.0f, -1.0f}) {
      // An arc of 150 degrees always passes at least one axis direction, so it can bulge beyond
      // its end points, and a box made from the corners alone would be too small.
      Mark* m = MakeCurve(60, 17.5f, 150, dir, {10, 0, 20}, heading);
      const BoundsG b = m->ComputeBounds();
      EXPECT_EQ(b.min.y, 0);
      EXPECT_EQ(b.max.y, 0);
      // Keeps the smallest gap between a sample and either x side of the box. Samples are 0.5
      // degrees apart, so the outer edge at 68.75 m misses its extreme by less than 1 mm, well
      // under the 0.01 limit.
      float slack = 1e30f;
      for (int i = 0; i <= 300; ++i) {
        for (float t : {-1.0f, 1.0f}) {
          Vector3G p, tan;
          m->TokenToWorld(i / 300.0f, t, p, tan);
          EXPECT_GE(p.x, b.min.x - 1e-3f);
          EXPECT_LE(p.x, b.max.x + 1e-3f);
          EXPECT_GE(p.z, b.min.z - 1e-3f);
          EXPECT_LE(p.z, b.max.z + 1e-3f);
          slack = std::min({slack, p.x - b.min.x, b.max.x - p.x});
        }
      }
      EXPECT_LT(slack, 0.01f) << "the box is not tight at heading " << heading;
    }
  }
}

TEST_F(TokenTest, MeshHasTwoVerticesPerStepFacingUp) {
  Mark* m = MakeCurve(50, 10, 90, 1);
  std::shared_ptr<engine::Mesh> mesh;
  m->CreateMesh(8, mesh, false);
  ASSERT_TRUE(mesh);
  // 8 steps have 9 cross-sections of 2 vertices, which makes 18, and 8 quads of 6 indices, which
  // makes 48.
  EXPECT_EQ(mesh->positions.size(), 18u);
  EXPECT_EQ(mesh->indices.size(), 48u);
  for (const Vector3G& n : mesh->normals) EXPECT_GT(n.y, 0.99f);
  // With true the new strip is appended to the mesh passed in: 4 steps add 5 * 2 = 10 vertices, so
  // 18 becomes 28.
  m->CreateMesh(4, mesh, true);
  EXPECT_EQ(mesh->positions.size(), 28u);
  EXPECT_EQ(mesh->indices[48], 18u);  // appended indices follow the old vertices
}

TEST_F(TokenTest, BoxCollidersReplaceEarlierOnes) {
  Mark* m = MakeRect(40, 10);
  m->CreateBoxColliders(4, 0.1f, 1.0f, 0.5f);
  // Each segment makes three children, a ground and two walls, so 4 segments give 12 and the
  // second call with 2 gives 6.
  EXPECT_EQ(m->gameObject()->childCount(), 12);
  m->CreateBoxColliders(2, 0.1f, 1.0f, 0.5f);
  int live = 0;
  for (engine::GameObject* c : m->gameObject()->children()) live += c->GetComponent<engine::Collider>() ? 1 : 0;
  EXPECT_EQ(live, 6);
  engine::GameObject* ground = m->gameObject()->Find("Ground");
  ASSERT_NE(ground, nullptr);
  // The centre lies half of the 0.5 argument below the road, which puts the top of a box that
  // thick at height 0.
  EXPECT_NEAR(ground->transform().position().y, -0.25f, 1e-4f);
}

class BranchTest : public TokenTest {
protected:
  void SetUp() override {
    TokenTest::SetUp();
    // The three tokens join end to end: a runs to (0, 0, 10), b turns left to (-50, 0, 60), and c
    // goes on at heading -90 to (-70, 0, 60). With the start at 100 the branch covers track
    // positions 100 to about 208.54.
    a = MakeRect(10, 10);
    b = MakeCurve(50, 10, 90, 1, {0, 0, 10});
    c = MakeRect(20, 10, {-50, 0, 60}, -90);
    branch.startLength = 100;
    branch.AddToken(a);
    branch.AddToken(b);
    branch.AddToken(c);
  }
  Mark *a = nullptr, *b = nullptr, *c = nullptr;
  TrackBranch branch;
};

TEST_F(BranchTest, TokensJoinInOrder) {
  EXPECT_EQ(branch.Count(), 3);
  // Tokens hold the branch's address, so a branch must stay where it is while they refer to it.
  EXPECT_EQ(a->trackBranch, &branch);
  EXPECT_EQ(c->TrackBranchIndex(), 2);
  EXPECT_TRUE(b->IsTrackToken());
  EXPECT_NEAR(branch.Length(), 10 + 78.54f + 20, 0.01f);
  EXPECT_NEAR(branch.GetTrackPosition(b, 0.5f), 100 + 10 + 39.27f, 0.01f);
}

TEST_F(BranchTest, EvaluateAtBoundariesAndBeyond) {
  Vector3G p, t;
  // Exactly on the boundary of a and b: the end of a.
  EXPECT_EQ(branch.EvaluateAt(110, 0, p, t), a);
  ExpectNear(p, {0, 0, 10});
  EXPECT_EQ(branch.EvaluateAt(100 + 10 + 78.54f * 0.5f, 0, p, t), b);
  EXPECT_EQ(branch.EvaluateAt(50, 0, p, t), a);  // before the start: its first point
  ExpectNear(p, {0, 0, 0});
  EXPECT_EQ(branch.EvaluateAt(1e6f, 1, p, t), c);  // past the end: its last point
  // At heading -90 the right side faces +z, so trasversal 1 moves the end point from z = 60 to 65.
  ExpectNear(p, {-70, 0, 65});
}

TEST_F(BranchTest, ScaledBranchesStretchTrackPositions) {
  branch.SetLengthScale(2);
  // The scale stretches the tokens but not the start: 100 + 10 * 2 = 120. The other way round,
  // position 115 is (115 - 100) / 2 = 7.5 m into a.
  EXPECT_NEAR(branch.GetTrackPosition(a, 1), 120, 1e-4f);
  Vector3G p, t;
  EXPECT_EQ(branch.EvaluateAt(115, 0, p, t), a);
  ExpectNear(p, {0, 0, 7.5f});
}

TEST_F(BranchTest, ForgottenTokensKeepTheOthersIndices) {
  // The slots of a and b now read as null, yet the count and c's index stay, so indices stored in
  // tokens remain valid.
  branch.ForgetTokensBefore(2);
  EXPECT_EQ(branch[0], nullptr);
  EXPECT_EQ(branch[2], c);
  EXPECT_EQ(branch.Count(), 3);
  Vector3G p, t;
  EXPECT_EQ(branch.EvaluateAt(0, 0, p, t), c);
  // The lengths of forgotten tokens still count, so track positions do not jump when the front is
  // dropped.
  EXPECT_NEAR(branch.GetTrackPosition(c, 0), 100 + 10 + 78.54f, 0.01f);
  // Adding more after forgetting keeps counting on.
  Mark* d = MakeRect(5, 10);
  branch.AddToken(d);
  EXPECT_EQ(d->TrackBranchIndex(), 3);
}

TEST_F(BranchTest, StorageStaysBoundedWhenTheFrontIsForgotten) {
  TrackBranch longRoad;
  std::vector<Mark*> marks;
  // Eight marks are enough to reuse in turn, because at most five are held at a time: four kept
  // and the one just added. A mark has therefore been forgotten before it is added again.
  for (int i = 0; i < 8; ++i) marks.push_back(MakeRect(10, 10));
  for (int i = 0; i < 2000; ++i) {
    longRoad.AddToken(marks[static_cast<size_t>(i % 8)]);
    longRoad.ForgetTokensBefore(longRoad.Count() - 4);
  }
  EXPECT_EQ(longRoad.Count(), 2000);
  Vector3G p, t;
  EXPECT_EQ(longRoad.EvaluateAt(longRoad.Length() - 1, 0, p, t), marks[1999 % 8]);
}

class SearchTest : public TokenTest {
protected:
  // Builds a chain along z: A covers 0 to 30, B 30 to 60 and C 60 to 90. Tokens, categories and
  // links are in place before Initialize, which files the objects that already exist.
  void SetUp() override {
    TokenTest::SetUp();
    root = engine().CreateObject("Level");
    level = root->AddComponent<LevelRoot>();
    level->worldBoundsMin = {-1000, -10, -1000};
    level->worldBoundsMax = {1000, 10, 1000};
    a = Token("A", 0);
    b = Token("B", 30);
    c = Token("C", 60);
    a->nextLinks = {b};
    b->prevLinks = {a};
    b->nextLinks = {c};
    c->prevLinks = {b};
    level->Initialize();
    manager = engine().CreateObject("Marks")->AddComponent<MarkManager>();
  }
  Mark* Token(const char* name, float z) {
    // Tokens are children of the level object, so destroying it takes them along; the manager sits
    // on an object of its own and survives.
    engine::GameObject* o = engine().CreateObject(name, root);
    o->transform().SetPosition({0, 0, z});
    Mark* m = o->AddComponent<Mark>();
    m->lengthOrRadius = 30;
    m->width = 10;
    o->AddComponent<LevelObject>()->category = "tokens";
    return m;
  }
  engine::GameObject* root = nullptr;
  LevelRoot* level = nullptr;
  MarkManager* manager = nullptr;
  Mark *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SearchTest, WalksTheLinksInOrderToTheHit) {
  MarkManager::TokenHit hit;
  ASSERT_TRUE(manager->GetToken({2, 0, 75}, a, hit));
  EXPECT_EQ(hit.token, c);
  // C starts at 60 and is 30 m long, so z = 75 is half way; x = 2 of a 5 m half width gives 0.4.
  EXPECT_NEAR(hit.longitudinal, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.trasversal, 0.4f, 1e-5f);
  ExpectNear(hit.position, {2, 0, 75});
  EXPECT_EQ(manager->LastVisitOrder(), (std::vector<int>{a->uniqueId, b->uniqueId, c->uniqueId}));
  EXPECT_EQ(manager->Tokens().size(), 3u);
}

TEST_F(SearchTest, IndexFindsTheStartAndMissesReportNothing) {
  MarkManager::TokenHit hit;
  ASSERT_TRUE(manager->GetToken({0, 0, 45}, hit));  // no start: the index finds B
  EXPECT_EQ(hit.token, b);
  EXPECT_EQ(manager->LastVisitOrder().front(), b->uniqueId);
  // x = 50 is far outside the 5 m half width, so the walk fails, and it also clears the token left
  // in hit by the search before.
  EXPECT_FALSE(manager->GetToken({50, 0, 45}, a, hit));
  EXPECT_EQ(hit.token, nullptr);
  EXPECT_EQ(manager->LastVisitOrder().size(), 3u);  // every reachable token was tried
  // The shared edge of two tokens is on both, nearest first.
  const auto hits = manager->GetTokens({0, 0, 30}, a);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].token, a);
  EXPECT_EQ(hits[1].token, b);
}

TEST_F(SearchTest, BranchAndMaskFilterHits) {
  TrackBranch branch;
  // The branch's mask is matched against the one passed to the search: 2 shares a bit with 2 and C
  // is found, while 0 shares none.
  branch.mask = 2;
  branch.AddToken(c);
  std::vector<MarkManager::TokenHit> hits;
  EXPECT_EQ(manager->GetTokens({0, 0, 75}, a, nullptr, false, 0, hits), 0);  // mask 0: no branch token is a hit
  EXPECT_EQ(manager->GetTokens({0, 0, 75}, a, nullptr, false, 2, hits), 1);
  EXPECT_EQ(manager->GetTokens({0, 0, 15}, nullptr, &branch, false, -1, hits), 0);  // A is not on the branch
  MarkManager::TokenHit hit;
  EXPECT_TRUE(manager->GetToken({0, 0, 70}, nullptr, &branch, hit));  // starts from the branch's first token
  EXPECT_EQ(hit.token, c);
}

TEST_F(SearchTest, NoTokensNoWalk) {
  // Takes the index and all three tokens away, so the search has no starting point and must fail
  // without recording a visit.
  engine().Destroy(root);
  MarkManager::TokenHit hit;
  EXPECT_FALSE(manager->GetToken({0, 0, 10}, hit));
  EXPECT_TRUE(manager->LastVisitOrder().empty());
}

}  // namespace
