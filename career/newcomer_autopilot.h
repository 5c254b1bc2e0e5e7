#pragma once
// NewcomerAutopilot: plays a level the way a first-time player does. It
// knows no route, no map and no level script: it presses the buttons it
// can see by what they say ("LET'S GO", "START ENGINE", "OK", "GOT IT"),
// and steers, walks or flies toward the route marker on the screen (see
// RouteMarker): the marker's place across the screen is its steering error.
// Driving, it looks ahead (ray casts, as a driver sees walls and fences) and
// takes the clearest way near the marker, slows for turns and backs out when
// the truck stops against something; on foot it walks back toward the camera
// for a stop behind; flying, it lifts off before it turns and flies. It uses
// the keys the controls hint shows.
//
// It is the check that a level can be played from the screen alone; the
// career autopilot, which plans the city's routes, checks that levels can
// be won.

#include <string>

#include "engine/core/vector2.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class RouteMarker;

class NewcomerAutopilot {
public:
  void Drive(engine::Engine& engine);
  // Lets go of every key it holds.
  void Release();
  const std::string& status() const { return status_; }

  // A shown, pressable button whose label reads `text`, or null.
  static engine::GameObject* VisibleButton(engine::Engine& engine, const std::string& text);

private:
  bool Tap(engine::Engine& e, engine::GameObject* widget);
  void DriveTruck(const RouteMarker& marker, engine::GameObject* player);
  void Walk(const RouteMarker& marker);
  void Fly(const RouteMarker& marker, engine::GameObject* heli);
  // Where the marker is, as a steering error (-1 far left .. 1 far right)
  // and a height error (-1 low .. 1 high).
  static float SideError(const RouteMarker& marker);
  static float HeightError(const RouteMarker& marker);
  // The marker at a side edge pointing straight out: the stop is behind.
  static bool Behind(const RouteMarker& marker);

  std::string status_ = "starting";
  int tapCooldown_ = 0;
  int pendingUp_ = -1;
  engine::Vector2 upAt_;
  float stuckTime_ = 0.0f;
  float reverseTime_ = 0.0f;
  float reverseSteer_ = 0.0f;
};
