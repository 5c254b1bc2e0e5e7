/*
 * Checks an axis-aligned box: how its corners follow from a centre and a size, how an empty box
 * grows around points, and how two boxes relate. The relation cases share one fixed cell and
 * compare Contains, Intersect and GetClipStatus on the same pair, so the three answers have to
 * agree: contained is Inside, merely touching or overlapping is Overlapping, and neither is
 * Outside. The cases are written by their corners, because the edge rules depend on which faces
 * coincide.
 */
#include "math/boundsg.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "math/mathg.h"
#include "math_test_support.h"

namespace {

// Sets the corners directly, since the two-vector constructor takes a centre and a size instead.
// Nothing here sorts the corners, so min has to be the smaller one on each axis.
BoundsG Box(Vector3G min, Vector3G max) {
  BoundsG b;
  b.min = min;
  b.max = max;
  return b;
}

TEST(BoundsG, CenterSizeExtents) {
  const BoundsG b(Vector3G(1, 2, 3), Vector3G(4, 6, 8));
  // Half of the size (4, 6, 8) is (2, 3, 4); taken from the centre (1, 2, 3) it gives min, and
  // added to it gives max.
  EXPECT_EQ(b.min, Vector3G(-1, -1, -1));
  EXPECT_EQ(b.max, Vector3G(3, 5, 7));
  EXPECT_EQ(b.center(), Vector3G(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3G(4, 6, 8));
  EXPECT_EQ(b.extents(), Vector3G(2, 3, 4));
}

TEST(BoundsG, ResetIsTheEmptyBoxReadyToGrow) {
  BoundsG b(Vector3G(1, 1, 1), Vector3G(1, 1, 1));
  b.Reset();
  const float big = 3.4028235e38f;
  // Ties the written-out literal to the real float limit, so the checks below compare against the
  // value they mean to.
  ASSERT_EQ(big, std::numeric_limits<float>::max());
  EXPECT_EQ(b.min, Vector3G(big, big, big));
  EXPECT_EQ(b.max, Vector3G(-big, -big, -big));
  // With min above max, the first point replaces both corners: min and max become (1, -2, 3). The
  // second then lowers x and z of min and raises y of max. Starting from a zero box instead would
  // wrongly take in the origin.
  for (const Vector3G& p : {Vector3G(1, -2, 3), Vector3G(-1, 5, 0)}) {
    b.min = Vector3G::Min(b.min, p);
    b.max = Vector3G::Max(b.max, p);
  }
  EXPECT_EQ(b.min, Vector3G(-1, -2, 0));
  EXPECT_EQ(b.max, Vector3G(1, 5, 3));
}

TEST(BoundsG, ContainsIntersectAndClipStatus) {
  const BoundsG cell = Box({0, 0, 0}, {10, 10, 10});
  struct Case {
    std::string name;
    BoundsG other;
    bool contains, intersects;
    MathG::ClipStatus status;
  };
  const std::vector<Case> cases = {
      {"well inside", Box({1, 1, 1}, {9, 9, 9}), true, true, MathG::ClipStatus::Inside},
      {"shares the max corner", Box({5, 5, 5}, {10, 10, 10}), true, true, MathG::ClipStatus::Inside},
      // The minimum side is strict: sharing min is not inside.
      {"shares the min corner", Box({0, 0, 0}, {5, 5, 5}), false, true, MathG::ClipStatus::Overlapping},
      {"touches min in one axis", Box({1, 0, 1}, {5, 5, 5}), false, true, MathG::ClipStatus::Overlapping},
      {"itself", cell, false, true, MathG::ClipStatus::Overlapping},
      {"sticks out", Box({5, 5, 5}, {15, 6, 6}), false, true, MathG::ClipStatus::Overlapping},
      {"encloses the cell", Box({-1, -1, -1}, {11, 11, 11}), false, true, MathG::ClipStatus::Overlapping},
      {"touches the max face", Box({10, 2, 2}, {12, 4, 4}), false, true, MathG::ClipStatus::Overlapping},
      {"touches the min face", Box({-2, 2, 2}, {0, 4, 4}), false, true, MathG::ClipStatus::Overlapping},
      {"apart in x", Box({10.5f, 2, 2}, {12, 4, 4}), false, false, MathG::ClipStatus::Outside},
      {"apart in z below", Box({2, 2, -3}, {4, 4, -0.1f}), false, false, MathG::ClipStatus::Outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cell.Contains(c.other), c.contains);
    EXPECT_EQ(cell.Intersect(c.other), c.intersects);
    // Intersect has to give the same answer both ways round. Contains is not symmetric: the box
    // that encloses the cell does contain it, though the cell does not contain that box.
    EXPECT_EQ(c.other.Intersect(cell), c.intersects);
    EXPECT_EQ(MathG::GetClipStatus(cell, c.other), c.status);
  }
}

}  // namespace
