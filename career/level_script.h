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
// usual start), "door" (on foot at the entrance), "landing" (the helipad),
// "node" (on the road).
// Step kinds:
//   checkpoint  a gate across the road; moves the restart point
//   finish      the end volume: reaching it wins
//   switch      hands control to another role (`to`), placing the new
//               player `offset` metres from the pose (x right, z ahead)
//   ring        a helicopter ring `height` metres over the place; rings in a
//               row make one course, whose end shows the next step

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
