#pragma once
// LevelBuilder: in the level scene, turns the chosen level's script into the
// level object: the LevelController with its start point and objectives, and the
// route's steps as trigger volumes, each shown when the one before it is
// reached. The built object goes into GamePlayscript's list for the mode, so
// the level controller finds it where the level scene keeps its levels.
//
// It must come before GamePlayscript in the scene file: the level object has
// to exist when GamePlayscript picks it.

#include <memory>
#include <optional>
#include <string>

#include "career/city/city_types.h"
#include "career/level_script.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class CityLayout;

namespace engine {
class GameObject;
}

// Where a step or the start stands: a landmark's stop, lot, pad or door, or
// a node on the road (see level_script.h for the poses). Nothing when the
// name is unknown.
std::optional<CityPose> LevelPlace(const CityLayout& city, const std::string& at, const std::string& pose);

class LevelBuilder : public engine::Component {
  ENGINE_COMPONENT(LevelBuilder)
public:
  std::string cityFile = "city/city.json";

  void OnCreate() override;

  // Builds the level object for a script under this object (inactive).
  // Null (logged) when the city is missing or a place is unknown.
  engine::GameObject* Build(const LevelScript& script);
  // The script for a mode and number; nothing (logged) without its file.
  std::optional<LevelScript> ScriptFor(int mode, int level);
  const CityLayout* city();

private:
  std::shared_ptr<const CityLayout> city_;
};
