/*
 * Supplies level scripts, either read from a JSON file or made up from the city. Load returns a
 * script only when the file reads, its format matches and its fields load without errors;
 * otherwise the caller can turn to MakeProceduralLevel. That function chooses a destination from
 * the level number and writes start, objectives, steps and time for one of three kinds of level.
 * Drives get their checkpoints from AddCheckpoints, which samples the shortest route.
 */
#include "career/level_script.h"

#include <algorithm>
#include <cstdio>

#include "career/city/city_layout.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/json_file.h"

// The strings are the keys used in level files, so changing one breaks the files that already use
// it. The same goes for the two Declare methods below.
void LevelStep::Declare(engine::FieldSet<LevelStep, LevelStep>& f) {
  f.Field("kind", &LevelStep::kind);
  f.Field("at", &LevelStep::at);
  f.Field("pose", &LevelStep::pose);
  f.Field("height", &LevelStep::height);
  f.Field("offset", &LevelStep::offset);
  f.Field("to", &LevelStep::to);
  f.Field("keepOthers", &LevelStep::keepOthers);
  f.Field("message", &LevelStep::message);
}

void LevelStart::Declare(engine::FieldSet<LevelStart, LevelStart>& f) {
  f.Field("role", &LevelStart::role);
  f.Field("at", &LevelStart::at);
  f.Field("pose", &LevelStart::pose);
  f.Field("truck", &LevelStart::truck);
  f.Field("onFoot", &LevelStart::onFoot);
  f.Field("heli", &LevelStart::heli);
}

void LevelScript::Declare(engine::FieldSet<LevelScript, LevelScript>& f) {
  f.Field("mode", &LevelScript::mode);
  f.Field("level", &LevelScript::level);
  f.Field("name", &LevelScript::name);
  f.Field("time", &LevelScript::time);
  f.Field("start", &LevelScript::start);
  f.Field("objectives", &LevelScript::objectives);
  f.Field("steps", &LevelScript::steps);
}

// The level is padded to at least two digits: mode 1, level 3 gives levels/m1_l03.json, and level
// 100 keeps all three digits.
std::string LevelScript::FileName(int mode, int level) {
  char name[48];
  std::snprintf(name, sizeof name, "levels/m%d_l%02d.json", mode, level);
  return name;
}

std::optional<LevelScript> LevelScript::Load(const std::string& dataDir, int mode, int level) {
  const std::string path = dataDir + "/" + FileName(mode, level);
  std::string error;
  std::optional<engine::Json> doc = engine::ReadJsonFile(path, error);
  if (!doc) return std::nullopt;  // no file: the caller makes one up
  if (!engine::CheckFormat(*doc, "level", 1, path)) return std::nullopt;
  LevelScript script;
  engine::LoadContext ctx(path);
  engine::detail::LoadRecord(&script, engine::FieldCodec<LevelScript>::Fields(), *doc, ctx, {"format", "version"});
  // One bad field rejects the whole file, so a partly filled script is not returned. The caller
  // gets the same empty result as for a missing file.
  if (ctx.errors() > 0) return std::nullopt;
  return script;
}

// ---- levels without a file ----

namespace {

// Landmarks a delivery or a rescue can end at, in the order the numbers
// visit them.
const char* const kDestinations[] = {"market", "school", "hospital", "park", "parking_n", "parking_s",
                                     "fire_station", "depot"};

std::string NodeName(const CityLayout& city, int node) { return city.nodes()[static_cast<size_t>(node)].name; }

// Checkpoints spread along the route from `from` to `to`.
void AddCheckpoints(const CityLayout& city, LevelScript& s, const std::string& from, const std::string& to, int count) {
  // The two ends of the route are left out, since the start and the finish stand there. A route of
  // fewer than three nodes has nothing between them and gets no checkpoints.
  const CityRoute route = city.ShortestRoute(from, to);
  if (route.nodes.size() < 3 || count <= 0) return;
  const int inner = static_cast<int>(route.nodes.size()) - 2;
  // With at most one checkpoint per inner node, the sampling below cannot pick a node index twice.
  count = std::min(count, inner);
  for (int i = 1; i <= count; ++i) {
    // Integer division spreads the picks: for 8 nodes, inner is 6, and a count of 2 gives k = 3
    // and 5. k stays between 1 and inner.
    const int k = 1 + (inner * i) / (count + 1);
    LevelStep step;
    step.kind = "checkpoint";
    step.at = NodeName(city, route.nodes[static_cast<size_t>(k)]);
    s.steps.push_back(step);
  }
}

}  // namespace

LevelScript MakeProceduralLevel(const CityLayout& city, int mode, int level) {
  LevelScript s;
  s.mode = mode;
  s.level = level;
  // Level 0 or below is built like level 1, while s.level keeps the number that was asked for.
  const int n = std::max(1, level);
  // The number wraps around the eight names: level 1 goes to school, level 7 to depot, level 8 to
  // market.
  const std::string dest = kDestinations[static_cast<size_t>(n) % std::size(kDestinations)];
  char name[64];
  if (mode == 3) {
    // Air rescue: rings over the city, then back down on the helipad.
    s.name = "Air rescue " + std::to_string(n);
    s.start.role = controlType::helicontrols;
    s.start.at = "helipad";
    s.start.pose = "landing";
    s.objectives = {"Fly through the rings", "Land on the helipad"};
    // The seed depends only on the level number, so a level gets the same rings each time it is
    // made.
    engine::Random rng(static_cast<uint64_t>(3000 + n));
    // One more ring every three levels, up to a limit: level 1 has 3, level 12 and above have 7,
    // which gives 295 of time.
    const int rings = 3 + std::min(n, 12) / 3;
    for (int i = 0; i < rings; ++i) {
      LevelStep ring;
      ring.kind = "ring";
      ring.at = NodeName(city, rng.Range(0, static_cast<int>(city.nodes().size())));
      ring.height = 10.0f + static_cast<float>(rng.Range(0, 3)) * 4.0f;
      s.steps.push_back(ring);
    }
    LevelStep finish;
    finish.kind = "finish";
    finish.at = "helipad";
    finish.pose = "landing";
    s.steps.push_back(finish);
    s.time = 120.0f + 25.0f * static_cast<float>(rings);
    return s;
  }
  if (mode == 2) {
    // Rescue: the fire truck to a call, then on foot to the door.
    s.name = "Rescue " + std::to_string(n);
    s.start.role = controlType::CarControls;
    s.start.at = "fire_station";
    s.start.pose = "yard";
    s.start.truck = 5;
    // The on-foot index is set although the level starts in the truck, so the choice is already
    // made when the switch step comes.
    s.start.onFoot = 0;
    // The truck starts at the fire station, so a call there is moved to the hospital.
    const std::string call = dest == "fire_station" ? "hospital" : dest;
    std::snprintf(name, sizeof name, "Drive to the %s", call.c_str());
    s.objectives = {name, "Go in on foot"};
    AddCheckpoints(city, s, "fire_station", call, 1 + n / 5);
    LevelStep sw;
    sw.kind = "switch";
    sw.at = call;
    sw.pose = "stop";
    sw.to = controlType::Thirdperson;
    // LevelBuilder makes the switch volume 6 wide, 3 to each side; 3.5 puts the new player just
    // outside it.
    sw.offset = Vector3G(3.5f, 0, 0);
    sw.message = 1;
    s.steps.push_back(sw);
    LevelStep finish;
    finish.kind = "finish";
    finish.at = call;
    finish.pose = "door";
    s.steps.push_back(finish);
    s.time = 180.0f + 20.0f * static_cast<float>(n);
    return s;
  }
  // Career (and its night version): deliveries that grow longer.
  s.name = "Delivery " + std::to_string(n);
  s.start.role = controlType::CarControls;
  s.start.at = "depot";
  s.start.pose = "yard";
  std::snprintf(name, sizeof name, "Deliver to the %s", dest == "depot" ? "school" : dest.c_str());
  s.objectives = {name};
  const std::string target = dest == "depot" ? "school" : dest;
  // One more checkpoint every three levels and 15 more time per level: level 4 asks for 2
  // checkpoints and gets 210. The depot is the start, so level 7 goes to the school instead.
  AddCheckpoints(city, s, "depot", target, 1 + n / 3);
  LevelStep finish;
  finish.kind = "finish";
  finish.at = target;
  finish.pose = "parking";
  s.steps.push_back(finish);
  s.time = 150.0f + 15.0f * static_cast<float>(n);
  return s;
}
