#pragma once
// The compact description of one mission level, as written in
// data/levels/m<mode>_l<level>.json. LevelBuilder expands it into the level
// object; every level number of modes 1-3 has its file (the level check
// makes sure).
//
//   {"format": "level", "version": 1, "mode": 1, "level": 3, "name": "...",
//    "time": 240, "start": {"role": "CarControls", "at": "depot", "pose": "parking"},
//    "objectives": ["Drive to the school", "Park at the market"],
//    "steps": [{"kind": "checkpoint", "at": "n9"},
//              {"kind": "checkpoint", "at": "school", "pose": "stop"},
//              {"kind": "finish", "at": "market", "pose": "parking"}]}
//
// Places are the city's names (landmarks such as "market", nodes "n12");
// a pose picks where at a landmark: "stop" (kerbside at the entrance),
// "parking" (in its lot, nose in), "yard" (in its lot, facing the road: the
// usual start), "exit" (the lot's driveway, facing out: its gate), "door"
// (on foot at the entrance), "landing" (the helipad),
// "node" (on the road).
// Step kinds:
//   checkpoint  a gate across the road; moves the restart point
//   finish      the end volume: reaching it wins
//   switch      hands control to another role (`to`), placing the new
//               player `offset` metres from the pose (x right, z ahead)
//   ring        a helicopter ring `height` metres over the place; rings in a
//               row make one course, whose end shows the next step
//   parking     a parking bay (pose "parking": in the lot; "stop": kerbside).
//               `filler`: the truck is held while the parking bar fills, then
//               the next step shows; `win`: parking here wins the level;
//               `freeze`: the truck is held in the bay (without the filler)
//   gate        a gate across the driveway into the place's lot; it swings
//               open as a player drives up and shuts 3 s after they leave
//   seatbelt    the seat-belt check across the road: wearing the belt (the
//               BELT button) pays 100 coins, driving without it costs 50
//   traffic     `count` cars (1-4) going round the block loops nearest the
//               place; they wait and honk while a player is in front of them
//               and blow up if hit. The step is reached at the place.
//   pickup      `count` passengers (1-3) at the place's entrance walk to the
//               truck parked at the kerb and get in (a short cut-scene)
//   dropoff     the passengers on board get out at the kerb and walk in
//   ladder      the fire-fighter climbs into the fire truck's basket and the
//               ladder rises (the level's truck must be the fire truck, 5);
//               the step is reached once every ladder segment is out
//   fire        `count` fires (1-3) on the place's front, one after another,
//               put out with the hose from the basket; `double`: each needs
//               two hits of the jet. The last fire's full bar wins unless a
//               step follows.
//   cutscene    `seconds` of cut-scene: the camera flies round the place
//               while `subtitles` run (one line each, evenly spread); `win`
//               wins the level at its end. With `opening` it is not a step
//               but the level's start cut-scene, played after the start
//               panel's OK; with `firstTime` the start cut-scene of the very
//               first play only (then never again)
//   fail        a zone that fails the level when a player enters it; not a
//               step on the way (it is there from the start)
// Switch options (all optional, as the role-switch trigger has them):
//   `particle` (the change effect and a 3 s delay), `hideCurrent` (the
//   player who touched it is hidden), `lockStance` (the fire-fighter's
//   locked stance), `fireButtons` (attach to the placement and show the
//   fire buttons), `freeze` / `release` (the new player's body), `index`
//   (the new role's player index), `cameraDistance`, `cutsceneCamera`,
//   `heliFire` (show the helicopter's fire button), `controls` (the other
//   roles' controls for a placed switch), `arrow` (point the arrow at it)

#include <optional>
#include <string>
#include <vector>

#include "career/control_type.h"
#include "math/vector3g.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
}

struct LevelStep {
  std::string kind = "checkpoint";
  std::string at;
  std::string pose;  // empty: the kind's usual pose
  float height = 12.0f;
  Vector3G offset;
  controlType to = controlType::Thirdperson;
  bool keepOthers = true;  // the players of the other roles stay where they are
  int message = -1;        // objective shown when this step is reached
  // Task options (see above).
  bool filler = false, win = false, freeze = false, release = false;
  int count = 1;
  int seed = 1;
  float seconds = 5.0f;
  std::vector<std::string> subtitles;
  bool twoHits = false;  // "double"
  bool opening = false, firstTime = false;
  bool particle = false, hideCurrent = false, lockStance = false, fireButtons = false, cutsceneCamera = false,
       heliFire = false, controls = false, arrow = false;
  int index = -1;
  float cameraDistance = 0.0f;

  static void Declare(engine::FieldSet<LevelStep, LevelStep>& f);
};

struct LevelStart {
  controlType role = controlType::CarControls;
  std::string at = "depot";
  std::string pose;
  int truck = -1, onFoot = -1, heli = -1;  // direct indexes; -1: the player's choice

  static void Declare(engine::FieldSet<LevelStart, LevelStart>& f);
};

struct LevelScript {
  int mode = 1;
  int level = 1;
  std::string name;
  float time = 240.0f;
  LevelStart start;
  std::vector<std::string> objectives;
  std::vector<LevelStep> steps;

  static void Declare(engine::FieldSet<LevelScript, LevelScript>& f);

  // The level file for that mode and number, or nothing (logged) when it
  // is missing or unreadable: a number without its script is a data error.
  static std::optional<LevelScript> Load(const std::string& dataDir, int mode, int level);
  // The file name a level is read from ("levels/m1_l03.json").
  static std::string FileName(int mode, int level);
};
