// Text forms of all math types, and reading vectors back from text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math/angle_axisg.h"
#include "math/boundsg.h"
#include "math/planeg.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"
#include "math_test_support.h"

namespace {

// Each expected string is the shortest form that still identifies the float, so 0.3333333f keeps
// seven digits and -0.0f keeps its sign. BoundsG is built from centre and size: size (2, 4, 6) is
// halved to (1, 2, 3) around the origin. AngleAxisG takes the angle first but prints it last.
TEST(TextForms, SeparatorsAndShortestNumbers) {
  struct Case {
    std::string actual, expected;
  };
  const std::vector<Case> cases = {
      {Vector3G(1, 2.5f, 0).ToString(), "(1, 2.5, 0)"},
      {Vector3G(-0.1f, 1e-5f, 123456).ToString(), "(-0.1, 1e-05, 123456)"},
      {Vector3G(1e20f, -0.0f, 0.3333333f).ToString(), "(1e+20, -0, 0.3333333)"},
      {QuaternionG(0, 0.5f, -1, 0.25f).ToString(), "(0, 0.5, -1, 0.25)"},
      {QuaternionG::identity.ToString(), "(0, 0, 0, 1)"},
      {PlaneG(Vector3G(0, 1, 0), -2.5f).ToString(), "( 0, 1, 0, -2.5)"},
      {BoundsG(Vector3G(0, 0, 0), Vector3G(2, 4, 6)).ToString(), "min: (-1, -2, -3), max: (1, 2, 3)"},
      {AngleAxisG(90, 0, 1, 0).ToString(), "(0, 1, 0, 90)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TextForms, NumbersReadBackExactly) {
  const Vector3G v(0.1f, -123.456f, 3.4028235e38f);
  std::string text = v.ToString();
  // Parse expects bare numbers: with the parentheses left on, the first and last entries would be
  // unreadable and become 0.
  text = text.substr(1, text.size() - 2);  // drop the parentheses
  EXPECT_EQ(Vector3G::Parse(text), v);
}

// Parse splits at commas, drops blank entries, keeps the first three left and fills the rest with
// 0. So ",,1.5,,-2," leaves 1.5 and -2, and z becomes 0.
TEST(Vector3GParse, EntriesAndGaps) {
  struct Case {
    const char* text;
    Vector3G expected;
  };
  const std::vector<Case> cases = {
      {"1,2,3", {1, 2, 3}},
      {"1,,2", {1, 2, 0}},  // the empty entry is dropped, not read as 0
      {",,1.5,,-2,", {1.5f, -2, 0}},
      {"", {0, 0, 0}},
      {"7", {7, 0, 0}},
      {"1,2,3,4", {1, 2, 3}},
      {" 1 , 2 ,\t3 ", {1, 2, 3}},
      {"1, ,2", {1, 2, 0}},  // a blank entry counts as empty
      {"+4,-5e-1,6E2", {4, -0.5f, 600}},
      {".5,5.,-.25", {0.5f, 5, -0.25f}},
      // unreadable entries take their slot and read as 0
      {"abc,2,3", {0, 2, 3}},
      {"1.5.5,2x,3", {0, 0, 3}},
      {"(1,2,3)", {0, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Vector3G::Parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Vector3GParse, OutOfRangeSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  const Vector3G v = Vector3G::Parse("1e39,-1e39,1e-50");
  EXPECT_EQ(v.x, inf);
  EXPECT_EQ(v.y, -inf);
  EXPECT_EQ(v.z, 0.0f);
  // These exponents are beyond even a double, so the range handling cannot rely on parsing wide
  // and narrowing afterwards.
  const Vector3G w = Vector3G::Parse("1e400,-1e-400,2");
  EXPECT_EQ(w.x, inf);
  EXPECT_EQ(w.y, 0.0f);
  // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus survived the
  // underflow.
  EXPECT_TRUE(std::signbit(w.y));
  EXPECT_EQ(w.z, 2.0f);
}

}  // namespace
