#pragma once
// LevelBuilder: in the level scene, turns the chosen level's script (or, for
// a number without one, a route made up from the city) into the level
// object: the LevelController with its start point and objectives, and the
// route's steps as trigger volumes, each shown when the one before it is
// reached. The built object goes into GamePlayscript's list for the mode, so
// the level controller finds it where the level scene keeps its levels.
//
// It must come before GamePlayscript in the scene file: the level object has
// to exist when GamePlayscript picks it.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class CityLayout;
struct LevelScript;

namespace engine {
class GameObject;
}

class LevelBuilder : public engine::Component {
  ENGINE_COMPONENT(LevelBuilder)
public:
  std::string cityFile = "city/city.json";

  void OnCreate() override;

  // Builds the level object for a script under this object (inactive).
  // Null (logged) when the city is missing or a place is unknown.
  engine::GameObject* Build(const LevelScript& script);
  // The script for a mode and number: its file, else a made-up level.
  LevelScript ScriptFor(int mode, int level);
  const CityLayout* city();

private:
  std::shared_ptr<const CityLayout> city_;
};
