#pragma once
// One entry point per loader of outside data: each takes the bytes of one
// file and runs them through the same code the game uses on that file, then
// a little further (a scene is ticked, a level is built in the city, a
// store is written). The libFuzzer programs (tools/fuzz.sh) call them with
// mutated inputs; the corpus test replays the saved inputs through them on
// every test run.
//
// Bad input must only ever give log lines: a crash, a sanitizer report, a
// hang or an exception leaving the target is a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzTarget {
  const char* name;       // also the corpus folder: tests/corpus/<name>
  const char* seedFiles;  // data files whose contents start its corpus, relative to data/
  void (*run)(const uint8_t* data, size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(const std::string& name);

// Quietens the log and prepares the scratch copy of the data folder the
// targets write their input into. Called once per process.
void FuzzSetUp();
