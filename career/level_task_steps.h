#pragma once
// The task steps of a level (parking, gates, the seat-belt check, traffic,
// passengers, the ladder, fires, cut-scenes, fail zones): each makes its
// trigger volumes, models and cut-scenes under the level object. LevelBuilder
// calls these for the script's steps and chains the results.

#include <functional>
#include <string>

#include "career/city/city_types.h"
#include "career/control_type.h"

class CityLayout;
struct LevelStep;
class RouteStep;

namespace engine {
class Engine;
class GameObject;
}

struct TaskStepContext {
  engine::Engine& engine;
  const CityLayout& city;
  engine::GameObject* root;  // the level object
  std::string name;          // the step's object name
  CityPose pose;             // where the step stands
  // Set by a step whose end must know what comes after it (the last fire
  // shows the next step instead of winning).
  std::function<void(engine::GameObject* next)> linkNext;
  // The role the player reaches the step in (fires for the helicopter burn
  // on a roof, where its water bombs fall).
  controlType role = controlType::CarControls;
};

// The step's object (its RouteStep is added by the caller and then handed to
// FinishTaskStep), or null for a kind that is not a task.
engine::GameObject* BuildTaskStep(TaskStepContext& ctx, const LevelStep& step);
// The street tasks (traffic, pick-up, drop-off; level_street_steps.cpp) and
// the fire truck's (ladder, fire; level_fire_steps.cpp), null for another kind.
engine::GameObject* BuildStreetStep(TaskStepContext& ctx, const LevelStep& step);
engine::GameObject* BuildFireStep(TaskStepContext& ctx, const LevelStep& step);
// A delivery van parked in the yard behind a lot's gate that leaves through
// it as the player draws near (career/delivery_van.h); null, with a warning
// line, when the yard has no room for it.
engine::GameObject* BuildYardVan(TaskStepContext& ctx, const CityLandmark& lot, engine::GameObject* gate);
// A level's start cut-scene (`opening`) or first-play cut-scene
// (`firstTime`): not a step on the route, it is handed to the level's
// controller, which plays it after the start panel's OK.
void BuildOpeningCutScene(TaskStepContext& ctx, const LevelStep& step);
// What the task needs of its RouteStep (how it is reached, where to aim).
void FinishTaskStep(TaskStepContext& ctx, const LevelStep& step, engine::GameObject* object, RouteStep& route);
