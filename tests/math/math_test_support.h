/*
 * Gives googletest readable text for four value types and componentwise comparisons that return an
 * AssertionResult, so a failed EXPECT_TRUE shows the values involved. The PrintTo overloads sit in
 * the same namespace as the types they print, where googletest finds them by argument-dependent
 * lookup; MatNear reaches the matrix one through PrintToString. Everything is inline because
 * several test sources include the header.
 */
#pragma once
// Shared helpers for the math tests: readable failure output and tolerant
// comparisons for the value types.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "math/boundsg.h"
#include "math/matrix4x4g.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

inline void PrintTo(const Vector3G& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const QuaternionG& q, std::ostream* os) { *os << q.ToString(); }
inline void PrintTo(const BoundsG& b, std::ostream* os) { *os << b.ToString(); }
inline void PrintTo(const Matrix4x4G& m, std::ostream* os) {
  *os << "[";
  for (int r = 0; r < 4; ++r) {
    *os << (r ? " | " : "");
    for (int c = 0; c < 4; ++c) *os << (c ? ", " : "") << m.Get(r, c);
  }
  *os << "]";
}

inline ::testing::AssertionResult VecNear(const Vector3G& actual, const Vector3G& expected, float tol = 1e-5f) {
  // The bound is inclusive, so a tolerance of 0 asks for equal components. A NaN component makes
  // its comparison false and ends in the failure branch.
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual.ToString() << " is not within " << tol << " of "
                                       << expected.ToString();
}

inline ::testing::AssertionResult QuatNear(const QuaternionG& actual, const QuaternionG& expected,
                                           float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol && std::fabs(actual.w - expected.w) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual.ToString() << " is not within " << tol << " of "
                                       << expected.ToString();
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const QuaternionG& actual, const QuaternionG& expected,
                                               float tol = 1e-5f) {
  // Each QuatNear message is dropped here, so the failure below writes its own. Use QuatNear
  // directly where the sign matters.
  if (QuatNear(actual, expected, tol) || QuatNear(actual, -expected, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not the rotation " << expected.ToString();
}

inline ::testing::AssertionResult MatNear(const Matrix4x4G& actual, const Matrix4x4G& expected, float tol = 1e-5f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The negated <= makes a NaN element count as a mismatch; writing it as > tol would let NaN
      // pass. The first mismatch in row order ends the comparison.
      if (!(std::fabs(actual.Get(r, c) - expected.Get(r, c)) <= tol)) {
        return ::testing::AssertionFailure() << "m" << r << c << " = " << actual.Get(r, c) << ", expected "
                                             << expected.Get(r, c) << " (" << ::testing::PrintToString(actual)
                                             << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}
