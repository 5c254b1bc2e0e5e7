// The game executable: reads the command line and hands over to GameApp.

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/user_files.h"

int main(int argc, char** argv) {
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
