// Routes: lengths and points along open and closed polylines, waypoints
// from children, objects or a point list, the Catmull-Rom curve, and the
// awkward inputs (nothing, one point, repeated points).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/path/path.h"
#include "engine/path/register_path_components.h"
#include "path/path_fixture.h"

namespace {

using PathTest = PathFixture;

TEST_F(PathTest, OpenPolylineLengthAndPointsAlongIt) {
  engine::Path* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
  EXPECT_FLOAT_EQ(path->Length(), 15.0f);
  struct Case {
    float distance;
    Vector3G position, tangent;
  };
  const Case cases[] = {
      {0.0f, {0, 0, 0}, {1, 0, 0}},   {5.0f, {5, 0, 0}, {1, 0, 0}},   {12.0f, {10, 0, 2}, {0, 0, 1}},
      {15.0f, {10, 0, 5}, {0, 0, 1}}, {-3.0f, {0, 0, 0}, {1, 0, 0}},  {99.0f, {10, 0, 5}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const engine::PathSample s = path->Evaluate(c.distance);
    ExpectNear(s.position, c.position);
    ExpectNear(s.tangent, c.tangent);
  }
}

TEST_F(PathTest, ClosedLoopIncludesTheClosingLegAndWraps) {
  engine::Path* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, /*closed=*/true);
  EXPECT_FLOAT_EQ(path->Length(), 40.0f);
  ExpectNear(path->Evaluate(35.0f).position, {0, 0, 5});
  ExpectNear(path->Evaluate(35.0f).tangent, {0, 0, -1});  // the closing leg runs back to the start
  ExpectNear(path->Evaluate(45.0f).position, path->Evaluate(5.0f).position);
  ExpectNear(path->Evaluate(-5.0f).position, path->Evaluate(35.0f).position);
  ExpectNear(path->Evaluate(40.0f).position, {0, 0, 0});

  // A loop written with the first point repeated at the end is the same loop.
  engine::Path* repeated = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}}, true);
  EXPECT_FLOAT_EQ(repeated->Length(), 40.0f);
  // Two points closed: there and back.
  EXPECT_FLOAT_EQ(MakePath({{0, 0, 0}, {0, 0, 4}}, true)->Length(), 8.0f);
}

TEST_F(PathTest, WaypointsComeFromObjectsThenChildrenThenPointsAndFollowThePathObject) {
  // Children, in child order, local to the path object which is moved and turned.
  engine::GameObject* root = engine().CreateObject("Route");
  root->transform().SetPosition({100, 0, 0});
  root->transform().SetEulerAngles({0, 90, 0});  // local +z is world +x
  for (float z : {0.0f, 4.0f, 10.0f}) {
    engine().CreateObject("P", root)->transform().SetLocalPosition({0, 0, z});
  }
  auto* path = root->AddComponent<engine::Path>();
  path->points = {{0, 0, 0}, {0, 0, 99}};  // ignored: children win
  EXPECT_FLOAT_EQ(path->Length(), 10.0f);
  ExpectNear(path->Evaluate(4.0f).position, {104, 0, 0});
  ExpectNear(path->Evaluate(4.0f).tangent, {1, 0, 0});
  // Moving the whole path carries the route without a refresh.
  root->transform().SetPosition({0, 0, 0});
  ExpectNear(path->Evaluate(4.0f).position, {4, 0, 0});

  // Explicit waypoint objects win over children; a destroyed one is skipped.
  engine::GameObject* a = engine().CreateObject("A");
  engine::GameObject* b = engine().CreateObject("B");
  engine::GameObject* c = engine().CreateObject("C");
  a->transform().SetPosition({0, 0, 0});
  b->transform().SetPosition({0, 0, 50});
  c->transform().SetPosition({3, 0, 0});
  path->waypoints = {a, b, c};
  engine().Destroy(b);
  path->Refresh();
  EXPECT_EQ(path->waypointCount(), 2);
  EXPECT_FLOAT_EQ(path->Length(), 3.0f);
  ExpectNear(path->WaypointPosition(1), {3, 0, 0});
}

// A smooth loop through eight points on a circle: the curve stays within 1%
// of the circle, its length is the circumference rather than the octagon's,
// and its tangent runs round the circle.
TEST_F(PathTest, SmoothLoopIsARoundCurveThroughTheWaypoints) {
  const float r = 20.0f;
  std::vector<Vector3G> ring;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
    ring.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  engine::Path* polyline = MakePath(ring, true);
  engine::Path* curve = MakePath(ring, true);
  curve->smooth = true;
  curve->samplesPerSegment = 16;
  curve->Refresh();
  const float circumference = 2.0f * 3.14159265f * r;
  EXPECT_LT(polyline->Length(), circumference * 0.98f);
  EXPECT_NEAR(curve->Length(), circumference, circumference * 0.005f);
  for (int k = 0; k < 100; ++k) {
    const float d = curve->Length() * static_cast<float>(k) / 100.0f;
    const engine::PathSample s = curve->Evaluate(d);
    const Vector3G flat(s.position.x, 0, s.position.z);
    EXPECT_NEAR(flat.magnitude(), r, r * 0.01f) << "at " << d;
    EXPECT_NEAR(Vector3G::Dot(s.tangent, flat.normalized()), 0.0f, 0.05f) << "at " << d;
    EXPECT_NEAR(s.tangent.magnitude(), 1.0f, 1e-4f);
  }
  for (const Vector3G& p : ring) {
    EXPECT_NEAR(Vector3G::Distance(curve->Evaluate(curve->ClosestDistance(p)).position, p), 0.0f, 0.01f);
  }
  // An open smooth path still starts and ends on its end points.
  engine::Path* open = MakePath({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}});
  open->smooth = true;
  open->Refresh();
  ExpectNear(open->Evaluate(0).position, {0, 0, 0});
  ExpectNear(open->Evaluate(open->Length()).position, {10, 0, 0});
}

TEST_F(PathTest, EmptySinglePointAndRepeatedPointsGiveFiniteAnswers) {
  engine::LogCapture log;
  engine::GameObject* holder = engine().CreateObject("Empty");
  holder->transform().SetPosition({1, 2, 3});
  auto* empty = holder->AddComponent<engine::Path>();
  EXPECT_EQ(empty->Length(), 0.0f);
  ExpectNear(empty->Evaluate(5).position, {1, 2, 3});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no waypoints"));

  engine::Path* one = MakePath({{4, 0, 4}});
  EXPECT_EQ(one->Length(), 0.0f);
  ExpectNear(one->Evaluate(3).position, {4, 0, 4});

  engine::Path* repeated = MakePath({{0, 0, 0}, {0, 0, 0}, {6, 0, 0}, {6, 0, 0}});
  repeated->smooth = true;
  repeated->Refresh();
  EXPECT_FLOAT_EQ(repeated->Length(), 6.0f);
  for (float d : {0.0f, 3.0f, 6.0f}) {
    const engine::PathSample s = repeated->Evaluate(d);
    EXPECT_TRUE(std::isfinite(s.tangent.x) && std::isfinite(s.position.x));
    ExpectNear(s.tangent, {1, 0, 0});
  }
  ExpectNear(repeated->Evaluate(NAN).position, {0, 0, 0});
}

}  // namespace
