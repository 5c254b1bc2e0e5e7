#pragma once
// Loads a scene of the game's build list the way a test fixture should: the
// load fails the test when the file could not be read or when loading it
// logged a single warning or error (an unknown field, a reference to no
// object), naming the lines.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

inline ::testing::AssertionResult LoadShippedScene(engine::Engine& engine, int buildIndex) {
  engine::LogCapture log(false);
  if (!engine.scenes().LoadNow(buildIndex)) {
    return ::testing::AssertionFailure() << "scene " << buildIndex << " could not be loaded";
  }
  std::string complaints;
  for (const auto& line : log.lines()) {
    if (line.level != engine::LogLevel::Info) complaints += "\n  " + line.text;
  }
  if (!complaints.empty()) {
    return ::testing::AssertionFailure() << "scene " << buildIndex << " loaded with complaints:" << complaints;
  }
  return ::testing::AssertionSuccess();
}
