// level_check: checks the shipped level scripts against the city.
//
//   level_check [--data DIR]      every problem, one line each, then a line
//                                 per mode (levels, task kinds, time range);
//                                 exit 0 only when there is none
//   level_check --places          the city's places level scripts can name
//                                 (landmarks with their poses, road nodes)
//   level_check --times           each level's time beside the seconds its
//                                 route needs at a steady pace

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "career/city/city_layout.h"
#include "career/level_check.h"

#ifndef GAME_DATA_DIR
#define GAME_DATA_DIR "data"
#endif

namespace {

void PrintPlaces(const CityLayout& city) {
  std::printf("landmarks (name kind cell faces stop-node: poses stop parking yard door [landing])\n");
  for (const CityLandmark& l : city.landmarks()) {
    std::printf("  %-14s %-12s [%d,%d] %-5s at (%.0f, %.0f)%s\n", l.name.c_str(), l.kind.c_str(), l.cellX, l.cellZ,
                CitySideName(l.faces), l.stop.position.x, l.stop.position.z, l.hasLanding ? " landing" : "");
  }
  std::printf("nodes (name kind position)\n");
  for (const CityNode& n : city.nodes()) {
    const char* kind = n.kind == CityNodeKind::Junction ? "junction" : n.kind == CityNodeKind::MidBlock ? "mid" : "stop";
    std::printf("  %-14s %-8s (%.0f, %.0f)\n", n.name.c_str(), kind, n.position.x, n.position.z);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = GAME_DATA_DIR;
  bool places = false, times = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      data = argv[++i];
    } else if (std::strcmp(argv[i], "--places") == 0) {
      places = true;
    } else if (std::strcmp(argv[i], "--times") == 0) {
      times = true;
    } else {
      std::fprintf(stderr, "usage: level_check [--data DIR] [--places | --times]\n");
      return 2;
    }
  }
  std::string error;
  const auto city = CityLayout::Shared(data + "/city/city.json", error);
  if (!city) {
    std::fprintf(stderr, "level_check: %s\n", error.c_str());
    return 1;
  }
  if (places) {
    PrintPlaces(*city);
    return 0;
  }
  const LevelCheckReport report = level_check::CheckSet(data, *city);
  for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
  if (times) {
    std::printf("mode level steps time need\n");
    for (const auto& [mode, scripts] : report.scripts) {
      for (const LevelScript& s : scripts) {
        std::printf("%4d %5d %5zu %4.0f %4.0f\n", mode, s.level, s.steps.size(), s.time,
                    level_check::RouteSeconds(s, *city));
      }
    }
  }
  for (const auto& [mode, scripts] : report.scripts) {
    std::set<std::string> kinds;
    float shortest = 1e9f, longest = 0.0f;
    for (const LevelScript& s : scripts) {
      for (const std::string& k : level_check::TaskKinds(s)) kinds.insert(k);
      shortest = std::min(shortest, s.time);
      longest = std::max(longest, s.time);
    }
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ",") + k;
    std::printf("mode %d: %zu levels, kinds %s, times %.0f-%.0f s\n", mode, scripts.size(), list.c_str(),
                scripts.empty() ? 0.0f : shortest, longest);
  }
  std::printf("%s: %zu problem%s\n", report.ok() ? "ok" : "FAILED", report.problems.size(),
              report.problems.size() == 1 ? "" : "s");
  return report.ok() ? 0 : 1;
}
