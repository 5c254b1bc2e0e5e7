#pragma once
// The level check: reads the whole set of level scripts (every number of
// modes 1, 2 and 3; mode 5 plays mode 1's) against the city and says what is
// wrong with it, one line per problem naming the file. It is run by a test
// on every build and by the `level_check` command.
//
// What it asks of the set:
//   - every number 1..20 of each mode has its script, and it parses; no
//     other file lies in the folder;
//   - every place a script names exists, with a pose that place has;
//   - every step can be reached from the one before in the role the player
//     has there (a truck along the roads, on foot within walking distance,
//     rings only by air), the route ends in a step that wins, and nothing
//     comes after it;
//   - objective texts exist for every message index a step shows;
//   - no two scripts are the same route, name or objectives;
//   - each level uses at least two task kinds, and across a mode every task
//     kind of that mode appears;
//   - the level's time is enough to drive, walk and fly its route at a
//     steady pace.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "career/level_script.h"

class CityLayout;

struct LevelCheckReport {
  std::vector<std::string> problems;
  // The scripts that loaded, by mode, in level order (index 0 is level 1).
  std::map<int, std::vector<LevelScript>> scripts;
  bool ok() const { return problems.empty(); }
};

namespace level_check {

constexpr int kModes[] = {1, 2, 3};
constexpr int kLevelsPerMode = 20;

// The task kinds that make up a mode's levels; each appears somewhere in it.
const std::vector<std::string>& ModeTaskKinds(int mode);
// The task kinds a script uses (the kinds of its steps).
std::set<std::string> TaskKinds(const LevelScript& script);
// Seconds the route needs at a steady pace (driving the roads, walking,
// flying over the roofs); what a level's time is measured against.
float RouteSeconds(const LevelScript& script, const CityLayout& city);

// The problems of one script on its own (its places, steps, texts, time).
std::vector<std::string> CheckScript(const LevelScript& script, const CityLayout& city);
// The whole folder `dataDir`/levels.
LevelCheckReport CheckSet(const std::string& dataDir, const CityLayout& city);

}  // namespace level_check
