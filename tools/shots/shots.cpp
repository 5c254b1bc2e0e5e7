// shots: the game's pictures for looking at it, drawn offscreen (SDL's
// offscreen driver is chosen when no display driver is set) and written as
// PNGs into one folder.
//
//   shots road|city|endless|player|effects|mission|traffic|vehicles [--out FOLDER] [what the set takes]
//
// FOLDER defaults to shots/ in the build tree. Each set says in its own file
// what it draws and which further arguments it takes.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int RoadShots(int argc, char** argv);
int CityShots(int argc, char** argv);
int EndlessShots(int argc, char** argv);
int PlayerShots(int argc, char** argv);
int EffectsShots(int argc, char** argv);
int MissionShots(int argc, char** argv);
int TrafficShots(int argc, char** argv);
int VehicleShots(int argc, char** argv);

namespace {

struct Set {
  const char* name;
  int (*run)(int, char**);
};

constexpr Set kSets[] = {
    {"road", RoadShots},     {"city", CityShots},       {"endless", EndlessShots},
    {"player", PlayerShots}, {"effects", EffectsShots}, {"mission", MissionShots},
    {"traffic", TrafficShots}, {"vehicles", VehicleShots}};

int Usage() {
  std::fprintf(stderr,
               "usage: shots road|city|endless|player|effects|mission|traffic|vehicles [--out FOLDER] [arguments of the set]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const Set* set = nullptr;
  for (const Set& s : kSets) {
    if (std::strcmp(argv[1], s.name) == 0) set = &s;
  }
  if (set == nullptr) return Usage();

  std::string out = SHOTS_DEFAULT_DIR;
  std::vector<char*> rest;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) {
      if (i + 1 >= argc) return Usage();
      out = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "shots: cannot make the folder '%s'\n", out.c_str());
    return 1;
  }
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  // Each set reads its folder as its first argument, then its own.
  std::vector<char*> args{argv[0], out.data()};
  args.insert(args.end(), rest.begin(), rest.end());
  args.push_back(nullptr);
  const int code = set->run(static_cast<int>(args.size()) - 1, args.data());
  if (code == 0) std::printf("shots: pictures in %s\n", out.c_str());
  return code;
}
