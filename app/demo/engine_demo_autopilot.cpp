/*
 * Adds up the ground distance the car covers and holds throttle and steering towards one of two
 * alternating goals.
 */
#include "app/demo/engine_demo_autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input_actions.h"

void EngineDemoAutopilot::Drive(engine::Engine& engine) {
  engine::GameObject* car = engine.FindWithTag("Player");
  engine::GameObject* zone = engine.Find("Zone");
  if (car == nullptr) return;
  const Vector3G p = car->transform().position();
  // The first call only stores a position, so no jump from the origin is counted.
  if (havePrevious_) distance_ += std::hypot(p.x - lastX_, p.z - lastZ_);
  havePrevious_ = true;
  lastX_ = p.x;
  lastZ_ = p.z;

  // First the zone, then a point beyond it, then back.
  Vector3G goal = zone != nullptr ? zone->transform().position() : Vector3G(0, 0, -30);
  if (passedZone_) goal = Vector3G(25, 0, 25);
  const float toGoal = std::hypot(goal.x - p.x, goal.z - p.z);
  // Within 4 m the goal switches to the other one for the next call.
  if (toGoal < 4.0f) passedZone_ = !passedZone_;

  const Vector3G local = car->transform().InverseTransformPoint(goal);
  // A goal 45 degrees aside gives 0.785 * 1.5, clamped to full lock, and the throttle then eases
  // to 0.6.
  const float steer = std::clamp(std::atan2(local.x, local.z) * 1.5f, -1.0f, 1.0f);
  engine::InputActions::Hold("Throttle", std::fabs(steer) > 0.9f ? 0.6f : 1.0f);
  engine::InputActions::Hold("Steer", steer);
}
