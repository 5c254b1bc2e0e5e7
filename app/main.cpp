// The game executable: reads the command line and hands over to GameApp.

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/user_files.h"

namespace {

// A software GL driver builds each frame's work in freshly allocated memory
// and frees it once the frame is drawn. By default the C library hands the
// freed top of the heap back to the system at once, so every frame faulted
// the same pages in again (ten heap resizes a frame in the city at night,
// page faults a good part of the main thread's time). The heap now keeps up
// to 64 MB free at its top, and blocks under 32 MB (the most the library's
// own adaptive limit reaches) come from the heap, not a mapping of their own.
void KeepFreedMemoryForTheNextFrame() {
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForTheNextFrame();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<GameOptions> options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }
  SetUpGameLog(*options);
  return RunGame(*options);
}
