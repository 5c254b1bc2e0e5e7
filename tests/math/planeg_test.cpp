/*
 * Checks planes stored as a normal and a distance, where a point p lies on the plane when
 * Dot(normal, p) + distance is 0. The constructors and setters keep the normal at the length they
 * are given, so distances are in true units only after Normalize or with a unit normal. Exact
 * small numbers are used wherever the arithmetic allows it.
 */
#include "math/planeg.h"

#include <gtest/gtest.h>

#include <vector>

#include "math_test_support.h"

namespace {

TEST(PlaneG, ConstructorsAndSetters) {
  const PlaneG a(Vector3G(0, 2, 0), 5.0f);
  EXPECT_EQ(a.normal, Vector3G(0, 2, 0));
  EXPECT_EQ(a.distance, 5.0f);

  const PlaneG b(Vector3G(0, 2, 0), Vector3G(7, 3, -1));
  // The distance is minus the dot product of normal and point: -(2 * 3) = -6.
  EXPECT_EQ(b.distance, -6.0f);

  // Normal = Cross(p1 - p0, p2 - p0), kept at its length (here 4).
  const PlaneG c(Vector3G(0, 1, 0), Vector3G(0, 1, 2), Vector3G(2, 1, 0));
  EXPECT_EQ(c.normal, Vector3G(0, 4, 0));
  EXPECT_EQ(c.distance, -4.0f);

  PlaneG d;
  d.SetNormalAndPoint(Vector3G(0, 2, 0), Vector3G(7, 3, -1));
  EXPECT_EQ(d.normal, b.normal);
  EXPECT_EQ(d.distance, b.distance);
  d.Set3Points(Vector3G(0, 1, 0), Vector3G(0, 1, 2), Vector3G(2, 1, 0));
  EXPECT_EQ(d.normal, c.normal);
  EXPECT_EQ(d.distance, c.distance);
}

TEST(PlaneG, PointAndVectorOperations) {
  const PlaneG ground(Vector3G::up, -1.0f);  // y = 1
  struct Case {
    Vector3G in, reflectPoint, projectPoint, reflectVector, projectVector;
    float distance;
  };
  // For y = 3 the signed distance is 3 - 1 = 2, so reflecting gives 3 - 2 * 2 = -1 and projecting
  // gives 3 - 2 = 1. Vectors ignore the plane's distance: their y of 3 becomes -3 or 0.
  const std::vector<Case> cases = {
      {{1, 3, 2}, {1, -1, 2}, {1, 1, 2}, {1, -3, 2}, {1, 0, 2}, 2},
      {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0}, 0},
      {{-4, -2, 5}, {-4, 4, 5}, {-4, 1, 5}, {-4, 2, 5}, {-4, 0, 5}, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_EQ(ground.GetDistanceToPoint(c.in), c.distance);
    EXPECT_EQ(ground.ReflectPoint(c.in), c.reflectPoint);
    EXPECT_EQ(ground.ProjectPoint(c.in), c.projectPoint);
    EXPECT_EQ(ground.ReflectVector(c.in), c.reflectVector);
    EXPECT_EQ(ground.ProjectVector(c.in), c.projectVector);
  }
  // With a normal of length 2 the signed distance is scaled by 2.
  EXPECT_EQ(PlaneG(Vector3G(0, 2, 0), -2.0f).GetDistanceToPoint({0, 3, 0}), 4.0f);
}

TEST(PlaneG, NormalizeRescalesTheDistance) {
  PlaneG p(Vector3G(0, 3, 4), -10.0f);
  // The length is 5, so normal and distance are both divided by 5. Scaling the normal alone would
  // move the plane.
  p.Normalize();
  EXPECT_TRUE(VecNear(p.normal, {0, 0.6f, 0.8f}));
  EXPECT_FLOAT_EQ(p.distance, -2.0f);
  // The same plane as before: points on it stay on it.
  EXPECT_NEAR(p.GetDistanceToPoint({0, 1.2f, 1.6f}), 0.0f, 1e-6f);

  PlaneG tiny(Vector3G(1e-6f, 0, 0), 3.0f);
  // A normal this short is left alone, and the distance with it, so a caller cannot assume unit
  // length after Normalize.
  tiny.Normalize();
  EXPECT_EQ(tiny.normal, Vector3G(1e-6f, 0, 0));
  EXPECT_EQ(tiny.distance, 3.0f);
}

}  // namespace
