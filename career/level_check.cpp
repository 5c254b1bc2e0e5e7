#include "career/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "career/city/city_layout.h"
#include "career/level_builder.h"
#include "engine/base/log.h"

namespace level_check {

namespace {

// Steady paces the time is measured against: slower than the autopilot and
// a careful player, with time for each stop.
constexpr float kDriveSpeed = 6.0f;   // m/s along the roads (about 22 km/h)
constexpr float kWalkSpeed = 1.6f;    // m/s on foot
constexpr float kFlySpeed = 8.0f;     // m/s over the roofs
constexpr float kClimbSpeed = 3.0f;   // m/s up or down
constexpr float kStepSeconds = 8.0f;  // to slow down, turn in, line up at each step
constexpr float kWalkReach = 90.0f;   // metres a step on foot may lie from the one before

// What a step asks of the player who reaches it.
struct StepKind {
  const char* name;
  bool byRoad;   // a truck can reach it
  bool onFoot;   // a person can
  bool byAir;    // the helicopter can
  bool wins;     // reaching it ends the level
};

constexpr StepKind kStepKinds[] = {
    {"checkpoint", true, true, false, false},
    {"switch", true, true, true, false},
    {"ring", false, false, true, false},
    {"finish", true, true, true, true},
    // The task kinds; a bay or a cut-scene wins with "win", the last fire
    // with its full bar (see StepWins).
    {"parking", true, false, true, false},
    {"gate", true, false, false, false},
    {"seatbelt", true, false, false, false},
    {"traffic", true, true, false, false},
    {"pickup", true, false, false, false},
    {"dropoff", true, false, false, false},
    {"ladder", true, false, false, false},
    // On foot from the basket with the hose, or from the helicopter with
    // its water bombs (once a switch has shown DROP).
    {"fire", false, true, true, false},
    {"cutscene", true, true, true, false},
    {"fail", true, true, true, false},
};

bool StepWins(const LevelStep& step, const StepKind& kind, bool last) {
  if (kind.wins) return true;
  if (step.kind == "parking" || step.kind == "cutscene") return step.win;
  return step.kind == "fire" && last;
}

// Time a task takes once its place is reached: passengers walking to or
// from the truck, a parking bar filling, the ladder going up, each fire put
// out (twice the hits for a double), a cut-scene's length.
float TaskSeconds(const LevelStep& step) {
  const float count = static_cast<float>(std::max(step.count, 1));
  if (step.kind == "pickup" || step.kind == "dropoff") return 12.0f + 8.0f * count;
  if (step.kind == "parking" && step.filler) return 8.0f;
  if (step.kind == "ladder") return 15.0f;
  if (step.kind == "fire") return count * (step.twoHits ? 16.0f : 10.0f);
  if (step.kind == "cutscene") return step.seconds;
  if (step.kind == "traffic") return 10.0f;  // a car may be in the way
  return 0.0f;
}

const StepKind* KindOf(const std::string& name) {
  for (const StepKind& k : kStepKinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

const char* RoleName(controlType role) {
  switch (role) {
    case controlType::CarControls: return "truck";
    case controlType::Thirdperson: return "on foot";
    case controlType::helicontrols: return "helicopter";
  }
  return "?";
}

std::string Label(const LevelScript& s) { return LevelScript::FileName(s.mode, s.level).substr(7); }

// The poses a place has; empty for an unknown place.
std::vector<std::string> PosesOf(const CityLayout& city, const std::string& at) {
  if (const CityLandmark* l = city.Landmark(at)) {
    std::vector<std::string> poses = {"", "stop", "parking", "yard", "exit", "door"};
    if (l->hasLanding) poses.push_back("landing");
    return poses;
  }
  if (city.Node(at) != nullptr) return {"", "node"};
  return {};
}

float Flat(const Vector3G& a, const Vector3G& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The route a truck drives between two points, by the nodes nearest them;
// no nodes when there is no way.
CityRoute RoadRoute(const CityLayout& city, const Vector3G& from, const Vector3G& to) {
  const int a = city.NearestNode(from), b = city.NearestNode(to);
  if (a < 0 || b < 0) return {};
  return city.ShortestRoute(a, b);
}

// A leg that sets off back along the road the last one came in on: a truck
// would have to turn on the spot.
bool TurnsBack(const std::vector<int>& last, const std::vector<int>& next) {
  return last.size() >= 2 && next.size() >= 2 && next[0] == last.back() && next[1] == last[last.size() - 2];
}

float RoofHeight(const CityLayout& city) {
  float roofs = 0.0f;
  for (const CityBuilding& b : city.buildings()) roofs = std::max(roofs, b.top());
  return roofs;
}

// Walks the route in the player's roles, reporting what cannot be reached;
// gives the seconds it takes at the steady paces.
float WalkRoute(const LevelScript& s, const CityLayout& city, std::vector<std::string>* problems) {
  const std::string label = Label(s);
  auto problem = [&](const std::string& text) {
    if (problems != nullptr) problems->push_back(label + ": " + text);
  };
  const std::optional<CityPose> start = LevelPlace(city, s.start.at, s.start.pose.empty() ? "yard" : s.start.pose);
  if (!start) return 0.0f;  // reported with the places
  const float cruise = RoofHeight(city) + 8.0f;
  controlType role = s.start.role;
  Vector3G at = start->position;
  float altitude = role == controlType::helicontrols ? 0.0f : -1.0f;
  float seconds = 0.0f;
  bool won = false;
  bool dropButton = false;   // a switch showed the helicopter's DROP
  std::vector<int> lastLeg;  // the nodes the truck last drove through
  std::set<int> driven;      // every node the truck drives through
  // Fail zones are not steps on the way: the last task is the last other step.
  size_t lastTask = 0;
  for (size_t i = 0; i < s.steps.size(); ++i) {
    if (s.steps[i].kind != "fail") lastTask = i;
  }
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const LevelStep& step = s.steps[i];
    const std::string where = "step " + std::to_string(i + 1) + " (" + step.kind + " at " + step.at + ")";
    if (step.kind == "fail") continue;  // checked against the route below
    if (won) {
      problem(where + " comes after the step that wins: it can never be reached");
      break;
    }
    const StepKind* kind = KindOf(step.kind);
    const std::optional<CityPose> pose = LevelPlace(city, step.at, step.pose);
    if (kind == nullptr || !pose) continue;  // reported with the kinds and places
    Vector3G target = pose->position;
    if (step.kind == "ring") target.y += step.height;
    switch (role) {
      case controlType::CarControls: {
        if (!kind->byRoad) {
          problem(where + " cannot be reached by truck");
          break;
        }
        const CityRoute route = RoadRoute(city, at, target);
        if (!route.found()) {
          problem(where + " has no road to it from the step before");
          break;
        }
        if (TurnsBack(lastLeg, route.nodes)) problem(where + " lies back the way the truck came: it would turn on the spot");
        seconds += (route.nodes.size() > 1 ? route.length : Flat(at, target)) / kDriveSpeed + kStepSeconds;
        if (route.nodes.size() > 1) lastLeg = route.nodes;
        driven.insert(route.nodes.begin(), route.nodes.end());
        break;
      }
      case controlType::Thirdperson: {
        if (!kind->onFoot) {
          problem(where + " cannot be reached on foot");
          break;
        }
        const float metres = Flat(at, target);
        if (metres > kWalkReach) {
          char text[160];
          std::snprintf(text, sizeof text, " is %.0f m from the step before: too far to walk (at most %.0f m)", metres,
                        kWalkReach);
          problem(where + text);
        }
        seconds += metres / kWalkSpeed + kStepSeconds * 0.5f;
        break;
      }
      case controlType::helicontrols: {
        if (!kind->byAir) {
          problem(where + " cannot be reached by helicopter");
          break;
        }
        if (step.kind == "fire" && !dropButton) {
          problem(where + " is fought from the helicopter, but no switch before it shows DROP (\"heliFire\")");
        }
        // Up over the roofs, across, down to the ring or the pad.
        const float up = std::max(0.0f, cruise - altitude);
        const float down = std::max(0.0f, cruise - target.y);
        seconds += (up + down) / kClimbSpeed + Flat(at, target) / kFlySpeed + kStepSeconds;
        altitude = target.y;
        break;
      }
    }
    at = target;
    if (step.kind == "switch") {
      role = step.to;
      dropButton = dropButton || step.heliFire;
      lastLeg.clear();
      if (role == controlType::helicontrols) altitude = target.y;
      at = at + pose->right() * step.offset.x + pose->forward() * step.offset.z;
    }
    // A lot has room to turn round in: the way out may be the way in.
    if (step.pose == "parking" || step.kind == "gate") lastLeg.clear();
    // A truck held at a step (passengers, a cut-scene, a bay that holds it)
    // is lined up there and sets off afresh.
    if (step.kind == "pickup" || step.kind == "dropoff" || step.kind == "cutscene" ||
        (step.kind == "parking" && (step.freeze || step.filler))) {
      lastLeg.clear();
    }
    if (step.kind == "ladder") {
      role = controlType::Thirdperson;  // up in the basket
      lastLeg.clear();
    }
    seconds += TaskSeconds(step);
    won = StepWins(step, *kind, i == lastTask);
  }
  if (!won && !s.steps.empty()) problem("no step wins the level: the route never ends");
  // A fail zone across the road the truck must take makes the level one
  // nobody can win.
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const LevelStep& step = s.steps[i];
    const int node = step.kind == "fail" ? city.NodeIndex(step.at) : -1;
    if (node >= 0 && driven.count(node) > 0) {
      problem("step " + std::to_string(i + 1) + " (fail at " + step.at +
              ") lies on the road the truck takes: the level cannot be won");
    }
  }
  return seconds;
}

}  // namespace

const std::vector<std::string>& ModeTaskKinds(int mode) {
  static const std::vector<std::string> career = {"checkpoint", "seatbelt", "gate",   "parking",
                                                   "traffic",    "pickup",   "dropoff"};
  static const std::vector<std::string> rescue = {"checkpoint", "parking", "switch", "ladder", "fire"};
  static const std::vector<std::string> air = {"ring", "parking", "fire"};
  static const std::vector<std::string> none;
  switch (mode) {
    case 1: return career;
    case 2: return rescue;
    case 3: return air;
    default: return none;
  }
}

std::set<std::string> TaskKinds(const LevelScript& script) {
  std::set<std::string> kinds;
  for (const LevelStep& step : script.steps) kinds.insert(step.kind);
  return kinds;
}

float RouteSeconds(const LevelScript& script, const CityLayout& city) { return WalkRoute(script, city, nullptr); }

std::vector<std::string> CheckScript(const LevelScript& s, const CityLayout& city) {
  std::vector<std::string> problems;
  const std::string label = Label(s);
  auto problem = [&](const std::string& text) { problems.push_back(label + ": " + text); };

  if (s.name.empty()) problem("has no name");
  if (s.objectives.empty()) problem("has no objective text");
  for (size_t i = 0; i < s.objectives.size(); ++i) {
    if (s.objectives[i].empty()) problem("objective " + std::to_string(i) + " is empty");
  }
  if (s.steps.empty()) problem("has no steps");

  auto checkPlace = [&](const std::string& what, const std::string& at, const std::string& pose) {
    const std::vector<std::string> poses = PosesOf(city, at);
    if (poses.empty()) {
      problem(what + " names a place the city does not have: '" + at + "'");
    } else if (std::find(poses.begin(), poses.end(), pose) == poses.end()) {
      problem(what + " asks for the pose '" + pose + "', which '" + at + "' does not have");
    }
  };
  checkPlace("the start", s.start.at, s.start.pose);
  const bool flies = s.mode == 3;
  if (flies != (s.start.role == controlType::helicontrols)) {
    problem(std::string("starts ") + RoleName(s.start.role) + ", which is not how this mode starts");
  }
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const LevelStep& step = s.steps[i];
    const std::string what = "step " + std::to_string(i + 1) + " (" + step.kind + ")";
    if (KindOf(step.kind) == nullptr) {
      problem(what + " is of a kind the level builder does not know");
      continue;
    }
    checkPlace(what, step.at, step.pose);
    if (step.message >= static_cast<int>(s.objectives.size())) {
      problem(what + " shows objective " + std::to_string(step.message) + ", but there are only " +
              std::to_string(s.objectives.size()));
    }
  }

  const float need = WalkRoute(s, city, &problems);
  if (s.time < need) {
    char text[160];
    std::snprintf(text, sizeof text, "its time (%.0f s) is shorter than its route needs at a steady pace (%.0f s)",
                  s.time, need);
    problem(text);
  }
  if (TaskKinds(s).size() < 2) problem("uses only one task kind");
  return problems;
}

namespace {

// What makes two levels the same to a player: where it starts and the route.
std::string RouteSignature(const LevelScript& s) {
  std::string sig = std::string(RoleName(s.start.role)) + "@" + s.start.at + "/" + s.start.pose;
  for (const LevelStep& step : s.steps) {
    char height[16];
    std::snprintf(height, sizeof height, "%.0f", step.kind == "ring" ? step.height : 0.0f);
    sig += " " + step.kind + "@" + step.at + "/" + step.pose + "/" + height;
  }
  return sig;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

}  // namespace

LevelCheckReport CheckSet(const std::string& dataDir, const CityLayout& city) {
  LevelCheckReport report;
  auto& problems = report.problems;
  const std::string folder = dataDir + "/levels";

  // Files that are not a level of the set are a slip (a typo in a name, a
  // mode that has no levels of its own).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    int mode = 0, level = 0;
    char tail[8] = {};
    const bool parsed = std::sscanf(name.c_str(), "m%d_l%d%7s", &mode, &level, tail) == 3;
    const bool known = parsed && std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes) &&
                       level >= 1 && level <= kLevelsPerMode &&
                       LevelScript::FileName(mode, level) == "levels/" + name;
    if (!known) problems.push_back(name + ": not a level of the set (levels are m<1-3>_l<01-20>.json)");
  }
  if (ec) problems.push_back(folder + ": cannot read the folder (" + ec.message() + ")");

  std::map<std::string, std::string> routes, names, objectives;
  for (int mode : kModes) {
    std::set<std::string> kindsSeen;
    std::vector<LevelScript>& scripts = report.scripts[mode];
    for (int level = 1; level <= kLevelsPerMode; ++level) {
      const std::string file = LevelScript::FileName(mode, level).substr(7);
      engine::LogCapture capture;
      std::optional<LevelScript> s = LevelScript::Load(dataDir, mode, level);
      if (!s) {
        const auto& lines = capture.lines();
        problems.push_back(file + ": " + (lines.empty() ? std::string("cannot be read") : lines.back().text));
        continue;
      }
      if (capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error) > 0) {
        problems.push_back(file + ": reading it logged " + capture.lines().back().text);
      }
      if (s->mode != mode || s->level != level) {
        problems.push_back(file + ": says it is mode " + std::to_string(s->mode) + " level " +
                           std::to_string(s->level));
      }
      std::vector<std::string> own = CheckScript(*s, city);
      problems.insert(problems.end(), own.begin(), own.end());
      const std::set<std::string> kinds = TaskKinds(*s);
      kindsSeen.insert(kinds.begin(), kinds.end());
      const auto same = [&](std::map<std::string, std::string>& seen, const std::string& key, const char* what) {
        auto [it, fresh] = seen.emplace(key, file);
        if (!fresh) problems.push_back(file + ": the same " + what + " as " + it->second);
      };
      same(routes, RouteSignature(*s), "route");
      same(names, std::to_string(mode) + ":" + s->name, "name");
      same(objectives, Joined(s->objectives), "objective texts");
      scripts.push_back(std::move(*s));
    }
    for (const std::string& kind : ModeTaskKinds(mode)) {
      if (kindsSeen.count(kind) == 0) {
        problems.push_back("mode " + std::to_string(mode) + ": no level has a " + kind + " step");
      }
    }
  }
  return report;
}

}  // namespace level_check
