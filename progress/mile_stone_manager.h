#pragma once
// MileStoneManager: the milestones among its children watch the moving
// objects of the road-object index around them. Each frame, for every
// moving object in a milestone's box, the object's position before and
// after the frame is taken into the milestone's own space; crossing into
// the radius sends it "OnCheckpointEnter" with the milestone, crossing out
// "OnCheckpointExit" (neither needs a receiver). A cylindrical milestone
// measures the distance from its axis only.
//
// Besides its children it can watch every milestone the road index files
// under `milestoneCategory` (the spawner's checkpoint gates, which are
// pooled and belong to no parent): in the endless scene it tells the
// player's car, a moving level object, when it reaches a gate.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

class LevelObject;
class MileStone;

class MileStoneManager : public engine::Component {
  ENGINE_COMPONENT(MileStoneManager)
public:
  std::string milestoneCategory;  // empty: its children only

  const std::vector<engine::Ref<MileStone>>& Checkpoints() const { return checkpoints; }

  // The distance a milestone measures to a point of its own space.
  static float Distance(const MileStone& milestone, const Vector3G& local);

  void OnCreate() override;
  void OnUpdate() override;

private:
  void Watch(MileStone& milestone);
  void LogPassage(const engine::GameObject& who, std::string_view what, const MileStone& milestone);

  std::vector<engine::Ref<MileStone>> checkpoints;
  std::vector<LevelObject*> found;  // kept between frames: no allocation per frame
  std::vector<LevelObject*> filed;
  std::string line_;  // the last log line, its room kept
};
