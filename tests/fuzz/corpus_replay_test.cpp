// Every input saved under tests/corpus/<target>/ (what fuzzing and the
// hostile tests found, each next to its fix) goes through its loader again:
// under the sanitizers any crash, overflow or leak fails the test, and a
// hang runs into ctest's time limit. The shipped data files go through too.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& p) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return {p};
  if (!fs::is_directory(p, ec)) return files;
  for (const auto& e : fs::recursive_directory_iterator(p)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplayTest, EverySavedInputLoadsWithoutFault) {
  FuzzSetUp();
  const FuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  std::vector<fs::path> inputs = FilesUnder(fs::path(TEST_SOURCE_DIR) / "corpus" / target->name);
  const size_t saved = inputs.size();
  if (*target->seedFiles != '\0') {
    for (const fs::path& p : FilesUnder(fs::path(GAME_DATA_DIR) / target->seedFiles)) inputs.push_back(p);
  }
  EXPECT_GT(saved, 0u) << "no saved inputs for " << target->name;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    engine::LogCapture quiet;
    const auto start = std::chrono::steady_clock::now();
    target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Not a timing target: a loader that takes this long on one file hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  }
}

INSTANTIATE_TEST_SUITE_P(Loaders, CorpusReplayTest,
                         ::testing::Values("scene", "template", "level", "resource", "build", "city", "bindings",
                                           "store"),
                         [](const auto& info) { return info.param; });

}  // namespace
