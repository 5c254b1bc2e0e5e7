// The log's levels: a normal game writes every line to its log file and
// keeps the terminal for errors; captures (what tests read) still get every
// line whatever the terminal shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/log.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogLevelsTest : public ::testing::Test {
protected:
  void TearDown() override {
    engine::Log::CloseFile();
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    std::filesystem::remove(path_);
  }
  std::string path_ = std::string(TEST_BINARY_DIR) + "/log_levels_test.log";
};

TEST_F(LogLevelsTest, TheTerminalGetsErrorsOnlyAndTheFileGetsEveryLine) {
  std::filesystem::remove(path_);
  ASSERT_TRUE(engine::Log::OpenFile(path_));
  EXPECT_EQ(engine::Log::filePath(), path_);
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::LogCapture capture(/*quiet=*/false);
  ::testing::internal::CaptureStderr();
  engine::Log::Info("Choosed link #0");
  engine::Log::Warning("TIME OVER!!!");
  engine::Log::Error("the level script is broken");
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "error: the level script is broken\n");
  EXPECT_EQ(ReadFile(path_), "Choosed link #0\nwarning: TIME OVER!!!\nerror: the level script is broken\n");
  EXPECT_EQ(capture.lines().size(), 3u);

  // --verbose: every line on the terminal as well.
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
  ::testing::internal::CaptureStderr();
  engine::Log::Info("plain");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plain\n");
}

TEST_F(LogLevelsTest, AFileThatCannotBeOpenedIsReportedAndNothingIsWrittenAnywhereElse) {
  EXPECT_FALSE(engine::Log::OpenFile(std::string(TEST_BINARY_DIR) + "/no/such/folder/game.log"));
  EXPECT_EQ(engine::Log::filePath(), "");
  engine::LogCapture capture;
  engine::Log::Warning("still captured");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "still captured"));
}

}  // namespace
