#pragma once
// CareerAutopilot: plays a career level the way a player does, through the
// screen's buttons (tapped by synthetic touches) and the action layer
// (steer, throttle, walk, lift): OK on the start panel, START ENGINE, then
// each route step in turn — driving the truck along the city's roads,
// walking, or flying the ring course — until the level is won or failed.
// Tests, benchmarks and `game --autoplay career` run levels with it.
//
// Call Drive() once per frame before the engine's frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "math/vector3g.h"

class CityLayout;

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class CareerAutopilot {
public:
  enum class Result { Playing, Won, Failed };

  void Drive(engine::Engine& engine);
  Result result() const { return result_; }
  // Releases every action it held (a test that drives on by hand).
  void Release();
  // What it is doing, for logs and test failures.
  const std::string& status() const { return status_; }
  // The step kinds it has met, in the order it met them.
  const std::vector<std::string>& kinds() const { return kinds_; }
  // Go into the level's first fail zone instead of playing it (shows that
  // such a zone fails the level).
  bool intoFailZone = false;

private:
  void DriveTruck(engine::Engine& e, engine::GameObject* player, const Vector3G& goal, bool finish);
  void Walk(engine::Engine& e, engine::GameObject* player, const Vector3G& goal);
  void Fly(engine::Engine& e, engine::GameObject* player, const Vector3G& goal, bool land);
  bool Tap(engine::Engine& e, engine::GameObject* widget);
  void PlanRoute(const Vector3G& from, const Vector3G& goal);
  int NodeAhead(const Vector3G& from) const;
  int NodeBehind(int ahead) const;

  void Meet(const std::string& kind);
  // True once, the first time it sees a gate opened by a mover of the level.
  bool SomeoneOpenedAGate();
  // The button a player presses for a task, held down (or up) through a
  // synthetic touch of its own.
  void HoldButton(engine::Engine& e, engine::GameObject* widget, bool down, int finger);
  // Up in the fire truck's basket: the ladder's UP button, then the hose
  // aimed with the look actions. True while it has the work in hand.
  bool BasketWork(engine::Engine& e, class RouteStep* step);
  // Over a roof on fire in the helicopter: hover with the launcher over the
  // burning fire and tap DROP.
  void BombRun(engine::Engine& e, engine::GameObject* heli, class RouteStep* step);

  Result result_ = Result::Playing;
  std::vector<std::string> kinds_;
  bool beltTried_ = false;
  bool gateOpenerSeen_ = false;
  int gateLookFrames_ = 0;
  int debugFrames_ = 0;
  int heldFinger_[4] = {0, 0, 0, 0};
  engine::Vector2 heldAt_[4];
  std::string status_ = "starting";
  std::shared_ptr<const CityLayout> city_;
  std::vector<Vector3G> route_;
  size_t routeIndex_ = 0;
  Vector3G routeGoal_;
  Vector3G approach_;
  bool haveApproach_ = false;
  Vector3G gate_;
  bool haveGate_ = false;
  Vector3G align_;  // straight behind a bay in a lot
  bool haveAlign_ = false;
  Vector3G heading_{0, 0, 1};
  bool haveRoute_ = false;
  float roofs_ = 0.0f;  // the tallest roof in the city
  float stuckTime_ = 0.0f;
  float reverseTime_ = 0.0f;
  int tapCooldown_ = 0;
  int pointerDown_ = 0;  // frames the synthetic finger stays down
  int pendingUp_ = -1;
  float upX_ = 0, upY_ = 0;
};
