/*
 * Pins down the constants, rate limiter and rectangle tests of MathG, together with the unit
 * factors in Utils and the memory layout of the value types. The layout checks are static_asserts,
 * so a broken one stops the build before a test can run. The limiter and rectangle tests walk
 * local tables, and a new case is just a new row.
 */
#include "math/mathg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "math/angle_axisg.h"
#include "math/matrix4x4g.h"
#include "math/planeg.h"
#include "math/utils.h"

namespace {

// The engine hands these straight to rendering and physics buffers.
static_assert(std::is_trivially_copyable_v<Vector3G> && sizeof(Vector3G) == 12);
// Four floats with no padding; an added member or a virtual function would break the assertion.
static_assert(std::is_trivially_copyable_v<QuaternionG> && sizeof(QuaternionG) == 16);
static_assert(std::is_trivially_copyable_v<Matrix4x4G> && sizeof(Matrix4x4G) == 64);
// These types are only required to be copyable as raw bytes; their sizes are left open.
static_assert(std::is_trivially_copyable_v<PlaneG> && std::is_trivially_copyable_v<BoundsG>);
static_assert(std::is_trivially_copyable_v<AngleAxisG> && std::is_trivially_copyable_v<RectG>);

TEST(MathG, Constants) {
  EXPECT_FLOAT_EQ(MathG::ToDegrees, 57.29578f);
  EXPECT_FLOAT_EQ(MathG::ToRadians, 0.01745329f);
  EXPECT_NEAR(MathG::ToDegrees * MathG::ToRadians, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(MathG::Epsilon, 1e-5f);
  EXPECT_FLOAT_EQ(MathG::SqrEpsilon, 1e-10f);
  // The numbers are pinned as well as the names, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(MathG::ClipStatus::Inside), 0);
  EXPECT_EQ(static_cast<int>(MathG::ClipStatus::Overlapping), 1);
  EXPECT_EQ(static_cast<int>(MathG::ClipStatus::Outside), 2);
  // The factors form reciprocal pairs: 3.6 * 0.2777778 and 0.6666667 * 1.5 both come to 1, so
  // changing one means changing its partner.
  EXPECT_FLOAT_EQ(Utils::ToKmh, 3.6f);
  EXPECT_FLOAT_EQ(Utils::ToMetersPerSecs, 0.2777778f);
  EXPECT_FLOAT_EQ(Utils::ToCarMeters, 0.6666667f);
  EXPECT_FLOAT_EQ(Utils::ToRealMeters, 1.5f);
  EXPECT_TRUE(Utils::forcedDataPath.empty());
}

TEST(MathG, RateLimit) {
  struct Case {
    float prev, value, pos, neg, expected;
  };
  // The result is value held within [prev - neg, prev + pos], with neg given as a positive size.
  // From 5 with neg 3 the floor is 2, so 1.9 comes back as 2. A limit of 0 blocks that direction:
  // -4 stays -4 however low the target is.
  const std::vector<Case> cases = {
      {0, 10, 2, 3, 2},    {0, -10, 2, 3, -3},  {0, 1, 2, 3, 1},     {0, -2.5f, 2, 3, -2.5f},
      {5, 7, 2, 3, 7},     {5, 2, 2, 3, 2},     {5, 1.9f, 2, 3, 2},  {-4, 100, 0.5f, 0, -3.5f},
      {-4, -100, 0.5f, 0, -4},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathG::RateLimit(c.prev, c.value, c.pos, c.neg), c.expected)
        << c.prev << " -> " << c.value << " (+" << c.pos << " / -" << c.neg << ")";
  }
}

TEST(MathG, RectClipTests) {
  const RectG screen{0, 0, 100, 50};
  struct Case {
    std::string name;
    RectG other;
    bool contains, intersects;
    MathG::ClipStatus status;
  };
  // Rectangles are x, y, width, height, so {80, 30, 20, 20} ends exactly at (100, 50) and still
  // counts as inside.
  const std::vector<Case> cases = {
      {"inside", {10, 10, 20, 20}, true, true, MathG::ClipStatus::Inside},
      {"itself (edges count)", screen, true, true, MathG::ClipStatus::Inside},
      {"flush with the far corner", {80, 30, 20, 20}, true, true, MathG::ClipStatus::Inside},
      {"past the right edge", {90, 10, 20, 10}, false, true, MathG::ClipStatus::Overlapping},
      {"past the left edge", {-5, 10, 20, 10}, false, true, MathG::ClipStatus::Overlapping},
      {"below the bottom", {10, -5, 10, 10}, false, true, MathG::ClipStatus::Overlapping},
      {"above the top", {10, 45, 10, 10}, false, true, MathG::ClipStatus::Overlapping},
      {"covers it", {-10, -10, 200, 200}, false, true, MathG::ClipStatus::Overlapping},
      {"touches the right edge", {100, 10, 5, 5}, false, true, MathG::ClipStatus::Overlapping},
      {"touches the top edge", {10, 50, 5, 5}, false, true, MathG::ClipStatus::Overlapping},
      {"right of it", {100.5f, 10, 5, 5}, false, false, MathG::ClipStatus::Outside},
      {"left of it", {-6, 10, 5, 5}, false, false, MathG::ClipStatus::Outside},
      {"under it", {10, -6, 5, 5}, false, false, MathG::ClipStatus::Outside},
      {"over it", {10, 50.5f, 5, 5}, false, false, MathG::ClipStatus::Outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MathG::RectContains(screen, c.other), c.contains);
    EXPECT_EQ(MathG::RectIntersect(screen, c.other), c.intersects);
    // Intersection must not depend on argument order. Containment does: the rectangle that covers
    // the screen is not contained in it, so its status is Overlapping.
    EXPECT_EQ(MathG::RectIntersect(c.other, screen), c.intersects);
    EXPECT_EQ(MathG::GetClipStatus(screen, c.other), c.status);
  }
}

}  // namespace
