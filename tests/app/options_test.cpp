// The command line: what it accepts, and the slips it refuses with a
// message instead of running something else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

TEST(OptionsTest, RefusesValuesThatWouldRunSomethingElse) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      // "inf" and "nan" read as numbers: an endless run that plays nothing.
      {{"--seconds", "inf"}, "--seconds needs a number of seconds"},
      {{"--seconds", "nan"}, "--seconds needs"},
      {{"--seconds", "-5"}, "--seconds needs"},
      {{"--seconds", "0"}, "--seconds needs"},
      {{"--seconds", "1e300"}, "--seconds needs"},
      // An empty name (an unset shell variable) used to mean the player's own store.
      {{"--settings", ""}, "--settings needs a file name"},
      {{"--scene", ""}, "--scene needs a scene name"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--data", ""}, "--data needs a folder"},
      {{"--frames", "-1"}, "--frames needs"},
      {{"--frames", "99999999999"}, "--frames needs"},
      {{"--seed", "-3"}, "--seed needs"},
      {{"--width", "10"}, "--width needs"},
      {{"--mode"}, "--mode needs"},
      {{"--level", "x"}, "--level needs"},
      {{"--soak", "inf"}, "--soak needs"},
      {{"--soak", "0"}, "--soak needs"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--replay"}, "--replay needs"},
      {{"--quality", "ultra"}, "--quality needs auto, low, medium or high"},
      {{"--quality"}, "--quality needs"},
      {{"--bogus"}, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error).has_value()) << c.args[0];
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

TEST(OptionsTest, ReadsAWholeCommandLine) {
  std::string error;
  const auto o = ParseOptions({"--headless", "--autoplay", "career", "--mode", "2", "--level", "3", "--seconds",
                               "90.5", "--seed", "7", "--settings", "s.db", "--quality", "medium"},
                              error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->autoplay, "career");
  EXPECT_EQ(o->mode, 2);
  EXPECT_EQ(o->level, 3);
  EXPECT_DOUBLE_EQ(*o->seconds, 90.5);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->settingsPath, "s.db");
  EXPECT_EQ(o->quality, 2);  // engine::GraphicsQuality::Medium
}

}  // namespace
