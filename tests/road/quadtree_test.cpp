// The road-object index: its cells, the counters per category and layer
// bit, box and frustum queries, objects that move, change and are
// destroyed.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/settings/settings_store.h"
#include "road/level_cell.h"
#include "engine/core/frustum.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road_fixture.h"

namespace {

BoundsG Box(Vector3G min, Vector3G max) {
  BoundsG b;
  b.min = min;
  b.max = max;
  return b;
}

class QuadtreeTest : public RoadFixture {
protected:
  void SetUp() override {
    RoadFixture::SetUp();
    rootObject = engine().CreateObject("Level");
    root = rootObject->AddComponent<LevelRoot>();
    root->worldBoundsMin = {-1000, -10, -1000};
    root->worldBoundsMax = {1000, 10, 1000};
  }
  // A registered object with a box, filed by Initialize or by its bounds.
  LevelObject* Place(const char* name, const BoundsG& box, const std::string& category = "", int mask = 0) {
    engine::GameObject* o = engine().CreateObject(name, rootObject);
    o->transform().SetPosition(box.center());
    LevelObject* lo = o->AddComponent<LevelObject>();
    lo->category = category;
    lo->layersMask = mask;
    if (root->RootCell() != nullptr) {
      lo->Initialize();
      lo->SetBounds(box);
    }
    return lo;
  }
  static bool Has(const std::vector<LevelObject*>& v, const LevelObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
  }

  engine::GameObject* rootObject = nullptr;
  LevelRoot* root = nullptr;
};

TEST_F(QuadtreeTest, FiveLevelsWithLeavesOf125Metres) {
  root->Initialize();
  LevelCell* cell = root->RootCell();
  ASSERT_NE(cell, nullptr);
  int depth = 0;
  while (!cell->Children().empty()) {
    ASSERT_EQ(cell->Children().size(), 4u);
    cell = cell->Children().front();
    ++depth;
  }
  EXPECT_EQ(depth, 4);
  EXPECT_FLOAT_EQ(cell->Bounds().size().x, 125);
  EXPECT_FLOAT_EQ(cell->Bounds().size().z, 125);
  EXPECT_FLOAT_EQ(cell->Bounds().min.y, -10);
  EXPECT_FLOAT_EQ(cell->Bounds().max.y, 10);
  // Children in the order (min x, min z), (max x, min z), (max x, max z), (min x, max z).
  const auto& kids = root->RootCell()->Children();
  EXPECT_LT(kids[0]->Bounds().center().x, 0);
  EXPECT_LT(kids[0]->Bounds().center().z, 0);
  EXPECT_GT(kids[1]->Bounds().center().x, 0);
  EXPECT_LT(kids[1]->Bounds().center().z, 0);
  EXPECT_GT(kids[2]->Bounds().center().z, 0);
  EXPECT_LT(kids[3]->Bounds().center().x, 0);
  EXPECT_GT(kids[3]->Bounds().center().z, 0);
}

TEST_F(QuadtreeTest, ObjectsLiveInTheSmallestCellHoldingThem) {
  root->Initialize();
  LevelObject* straddling = Place("cross", Box({-1, -1, 10}, {1, 1, 20}));
  LevelObject* inLeaf = Place("leaf", Box({10, -1, 10}, {20, 1, 20}));
  LevelObject* outside = Place("far", Box({5000, -1, 0}, {5001, 1, 1}));
  EXPECT_EQ(straddling->Cell(), root->RootCell());
  EXPECT_TRUE(inLeaf->Cell()->Children().empty());
  EXPECT_EQ(outside->Cell(), root->RootCell());
  // A box on the minimum corner of a leaf is not inside it (strict minimum).
  LevelObject* onCorner = Place("corner", Box({0, -1, 0}, {1, 1, 1}));
  EXPECT_EQ(onCorner->Cell(), root->RootCell());
}

TEST_F(QuadtreeTest, CountersCoverEveryAncestor) {
  root->Initialize();
  LevelObject* a = Place("a", Box({10, -1, 10}, {20, 1, 20}), "tokens", 0b101);
  Place("b", Box({-500, -1, -500}, {-490, 1, -490}), "tokens", 0b100);
  LevelCell* leaf = a->Cell();
  EXPECT_EQ(leaf->GetNumObjectsOfCategory("tokens"), 1);
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("tokens"), 2);
  EXPECT_EQ(root->RootCell()->GetNumObjectsWithMask(0b100), 2);
  EXPECT_EQ(root->RootCell()->GetNumObjectsWithMask(0b101), 3);  // several matching bits count several times
  EXPECT_EQ(leaf->Parent()->GetNumObjectsWithMask(0b001), 1);
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("bonus"), 0);
}

TEST_F(QuadtreeTest, CategoryChangesMoveCountersNotTheObject) {
  root->Initialize();
  LevelObject* a = Place("a", Box({10, -1, 10}, {20, 1, 20}), "tokens");
  LevelCell* cell = a->Cell();
  const BoundsG everything = Box({-900, -5, -900}, {900, 5, 900});
  EXPECT_TRUE(Has(root->Query(everything, "tokens"), a));
  a->SetCategory("");
  EXPECT_EQ(a->Cell(), cell);
  EXPECT_FALSE(Has(root->Query(everything, "tokens"), a));
  EXPECT_TRUE(Has(root->Query(everything), a));
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("tokens"), 0);
  a->SetLayersMask(8);
  EXPECT_EQ(root->RootCell()->GetNumObjectsWithMask(8), 1);
}

TEST_F(QuadtreeTest, MaskQueriesSkipSubtreesWithoutTheBit) {
  root->Initialize();
  LevelObject* four = Place("four", Box({10, -1, 10}, {20, 1, 20}), "", 4);
  LevelObject* one = Place("one", Box({-600, -1, -600}, {-590, 1, -590}), "", 1);
  const BoundsG everything = Box({-900, -5, -900}, {900, 5, 900});
  const auto hits = root->Query(everything, 4);
  EXPECT_TRUE(Has(hits, four));
  EXPECT_FALSE(Has(hits, one));
  // The root, then only the quarter, sixteenth, ... holding the object: the
  // three empty siblings at each level are pruned on their counters.
  EXPECT_EQ(LevelCell::visitedCells, 1 + 4 + 4 + 4 + 4);
  root->Query(everything, 16);
  EXPECT_EQ(LevelCell::visitedCells, 1);
}

TEST_F(QuadtreeTest, PointQueryFindsBoxesTouchingIt) {
  root->Initialize();
  LevelObject* a = Place("a", Box({10, 0, 10}, {20, 0, 20}), "tokens");
  LevelObject* b = Place("b", Box({20, 0, 10}, {30, 0, 20}), "tokens");
  const auto edge = root->Query(Box({20, 0, 15}, {20, 0, 15}), "tokens");
  EXPECT_TRUE(Has(edge, a));
  EXPECT_TRUE(Has(edge, b));
  const auto off = root->Query(Box({20, 1, 15}, {20, 1, 15}), "tokens");
  EXPECT_TRUE(off.empty());  // flat token boxes only meet points at height 0
}

TEST_F(QuadtreeTest, QueriesBeforeTheTreeAreEmpty) {
  LevelObject* a = Place("a", Box({10, -1, 10}, {20, 1, 20}), "tokens");
  EXPECT_EQ(a->Cell(), nullptr);
  EXPECT_TRUE(root->Query(Box({-5, -5, -5}, {5, 5, 5})).empty());
  EXPECT_TRUE(root->Query(std::string_view("tokens")).empty());
  EXPECT_TRUE(root->Query(-1).empty());
  // Initialize registers what is already there, inactive objects too.
  a->gameObject()->SetActive(false);
  root->Initialize();
  EXPECT_NE(a->Cell(), nullptr);
  EXPECT_EQ(root->Query(std::string_view("tokens")).size(), 1u);
}

TEST_F(QuadtreeTest, WholeCellsInsideTheBoxAreTakenWithoutBoxTests) {
  root->Initialize();
  // Every object of a quarter that the box holds whole is returned, even
  // the ones whose own box only touches the query's.
  LevelObject* a = Place("a", Box({-990, -1, -990}, {-980, 1, -980}));
  LevelObject* b = Place("b", Box({-10, -1, -10}, {-5, 1, -5}));
  const auto hits = root->Query(Box({-1001, -11, -1001}, {0.5f, 11, 0.5f}));
  EXPECT_TRUE(Has(hits, a));
  EXPECT_TRUE(Has(hits, b));
  EXPECT_FALSE(Has(root->Query(Box({100, -1, 100}, {200, 1, 200})), a));
}

TEST_F(QuadtreeTest, DestroyedObjectsLeaveTheIndex) {
  root->Initialize();
  LevelObject* a = Place("a", Box({10, -1, 10}, {20, 1, 20}), "tokens", 2);
  LevelObject* b = Place("b", Box({30, -1, 30}, {40, 1, 40}), "tokens", 2);
  LevelCell* cell = a->Cell();
  engine().Destroy(a->gameObject());
  EXPECT_EQ(cell->Objects().size(), cell == b->Cell() ? 1u : 0u);
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("tokens"), 1);
  EXPECT_EQ(root->RootCell()->GetNumObjectsWithMask(2), 1);
  const auto hits = root->Query(Box({-900, -5, -900}, {900, 5, 900}), "tokens");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], b);
  // Destroyed without hooks (a scene torn down silently): never returned.
  engine().DestroySilently(b->gameObject());
  EXPECT_TRUE(root->Query(Box({-900, -5, -900}, {900, 5, 900}), "tokens").empty());
  Step(0.016);  // storage freed: the index holds nothing that points at it
  EXPECT_TRUE(root->Query(std::string_view("tokens")).empty());
}

TEST_F(QuadtreeTest, MovingObjectsFollowAndJoinLate) {
  root->Initialize();
  engine::GameObject* car = engine().CreateObject("car", rootObject);
  car->transform().SetPosition({10, 0, 10});
  auto* moving = car->AddComponent<MovingLevelObject>();
  moving->category = "cars";
  EXPECT_TRUE(root->Query(std::string_view("cars")).empty());  // not yet: it joins on its first update
  Step(0.016);
  const auto near = root->Query(Box({0, -1, 0}, {20, 1, 20}), "cars");
  ASSERT_EQ(near.size(), 1u);
  LevelCell* before = moving->Cell();
  ASSERT_NE(before, nullptr);
  car->transform().SetPosition({-700, 0, 700});
  Step(0.016);
  EXPECT_NE(moving->Cell(), before);
  EXPECT_TRUE(root->Query(Box({0, -1, 0}, {20, 1, 20}), "cars").empty());
  EXPECT_EQ(root->Query(Box({-710, -1, 690}, {-690, 1, 710}), "cars").size(), 1u);
  EXPECT_EQ(before->GetNumObjectsOfCategory("cars"), 0);
  // Not initialised: the matrices stay as they were.
  EXPECT_EQ(moving->Transform(), nullptr);
  moving->Initialize();
  Step(0.016);
  EXPECT_FLOAT_EQ(moving->PrevLocalToWorld().position().x, -700);
}

TEST_F(QuadtreeTest, FrustumQueriesFindWhatTheCameraSees) {
  root->Initialize();
  LevelObject* ahead = Place("ahead", Box({-2, -1, 50}, {2, 1, 54}), "", 1);
  LevelObject* behind = Place("behind", Box({-2, -1, -54}, {-2, 1, -50}), "", 1);
  LevelObject* aside = Place("aside", Box({400, -1, 50}, {404, 1, 54}), "", 1);
  LevelObject* far = Place("far", Box({-2, -1, 900}, {2, 1, 904}), "", 1);
  engine::GameObject* eye = engine().CreateObject("eye");
  auto* cam = eye->AddComponent<engine::Camera>();
  cam->fieldOfView = 60;
  cam->farClipPlane = 500;
  const engine::Frustum f = engine::Frustum::FromViewProjection(cam->viewProjectionMatrix());
  std::vector<LevelObject*> seen;
  root->Query(f, {}, -1, seen);
  EXPECT_TRUE(Has(seen, ahead));
  EXPECT_FALSE(Has(seen, behind));
  EXPECT_FALSE(Has(seen, aside));
  EXPECT_FALSE(Has(seen, far));
  // The frustum prunes by cell: far fewer cells than the tree holds.
  EXPECT_LT(LevelCell::visitedCells, 341 / 2);
  // Moving the camera moves what it sees.
  eye->transform().SetPositionAndRotation({-2, 0, 0}, QuaternionG::Euler(0, 180, 0));
  seen.clear();
  root->Query(engine::Frustum::FromViewProjection(cam->viewProjectionMatrix()), {}, -1, seen);
  EXPECT_TRUE(Has(seen, behind));
  EXPECT_FALSE(Has(seen, ahead));
}

TEST_F(QuadtreeTest, UtcDatesRoundTripAndBadTextIsTickZero) {
  const LevelRoot::UtcDate date{std::chrono::microseconds(1700000000123456LL)};
  LevelRoot::SetUtcDate("d", date);
  EXPECT_EQ(LevelRoot::GetUtcDate("d"), date);
  engine().settings().SetString("bad", "12x");
  EXPECT_EQ(LevelRoot::GetUtcDate("bad").time_since_epoch().count(), -LevelRoot::kTicksAtUnixEpoch / 10);
  EXPECT_EQ(LevelRoot::GetString("missing", "dflt"), "dflt");
}

}  // namespace
