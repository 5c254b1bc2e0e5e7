// One libFuzzer program per loader: FUZZ_TARGET_NAME picks the target.

#include <cstddef>
#include <cstdint>

#include "tools/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzTarget* target = FindFuzzTarget(FUZZ_TARGET_NAME);
  target->run(data, size);
  return 0;
}
