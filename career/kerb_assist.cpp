/*
 * Turns the truck's place on the city grid into a small steering correction on each physics step.
 * OnFixedStep finds the nearest street along the heading, expresses the truck's position and angle
 * relative to it, and lets AssistFor work out the wanted steer. That value is approached at a
 * limited rate in assist_ and passed to the VehicleController. When a condition fails the wanted
 * steer is zero, so the help fades out.
 */
#include "career/kerb_assist.h"

#include <algorithm>
#include <cmath>

#include "career/city/city_layout.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "math/mathg.h"

ENGINE_DEFINE_COMPONENT(KerbAssist)
void KerbAssist::Declare(engine::ComponentDecl<KerbAssist>& d) {
  d.Field("cityFile", &KerbAssist::cityFile);
  d.Field("lookAhead", &KerbAssist::lookAhead);
  d.Field("margin", &KerbAssist::margin);
  d.Field("strength", &KerbAssist::strength);
  d.Field("maxAssist", &KerbAssist::maxAssist);
  d.Field("maxAngle", &KerbAssist::maxAngle);
  d.Field("minSpeed", &KerbAssist::minSpeed);
}

namespace {
// How fast the assist may change (of full lock per second): a nudge, not a jerk.
constexpr float kAssistRate = 4.0f;
}  // namespace

// Loaded on first use and then kept. A failure is remembered, so the file is not retried and the
// error not logged on each step.
const CityLayout* KerbAssist::city() {
  if (!city_ && !cityFailed_) {
    std::string error;
    city_ = CityLayout::Shared(gameObject()->engine().DataPath(cityFile), error);
    if (!city_) {
      cityFailed_ = true;
      engine::Log::Error("KerbAssist: cannot read the city (" + error + "); the truck drives without it");
    }
  }
  return city_.get();
}

// With the default settings, 3 m right of centre, 5 degrees, 10 m/s, half width 1.2, nose 3.5 and
// road half width 5, the right corner reaches about 5.37. The limit is 4.75, so the steer is about
// -0.31, or half that with the driver at 0.5.
float KerbAssist::AssistFor(float lateral, float angle, float speed, float halfWidth, float nose, float driver,
                            float roadHalfWidth) const {
  if (std::fabs(angle) > maxAngle || speed * 3.6f < minSpeed || std::fabs(lateral) > roadHalfWidth) return 0.0f;
  const float rad = angle * MathG::ToRadians;
  // The front corners' distance right of the centre line, a moment ahead.
  const float noseAhead = lateral + nose * std::sin(rad) + speed * std::sin(rad) * lookAhead;
  const float rightCorner = noseAhead + halfWidth * std::cos(rad);
  const float leftCorner = noseAhead - halfWidth * std::cos(rad);
  const float keep = roadHalfWidth - margin;
  float want = 0.0f;
  if (rightCorner > keep) want -= (rightCorner - keep) * strength * (1.0f - std::clamp(driver, 0.0f, 1.0f));
  if (leftCorner < -keep) want += (-keep - leftCorner) * strength * (1.0f - std::clamp(-driver, 0.0f, 1.0f));
  return std::clamp(want, -maxAssist, maxAssist);
}

void KerbAssist::OnFixedStep() {
  auto* vehicle = GetComponent<engine::VehicleController>();
  const auto* body = GetComponent<engine::Rigidbody>();
  const CityLayout* c = city();
  float want = 0.0f;
  if (vehicle != nullptr && body != nullptr && !body->isKinematic() && c != nullptr) {
    const Vector3G p = transform().position();
    Vector3G f = transform().forward();
    f.y = 0.0f;
    if (f.sqrMagnitude() > 1e-4f && c->OnRoad(p, 0.0f)) {
      f = f.normalized();
      // The street it drives along: the grid's road nearest its heading's line.
      const bool alongX = std::fabs(f.x) >= std::fabs(f.z);
      // A street along x is told apart by its z, hence cellsZ. Four cells have five road lines, so
      // the loop includes the last index.
      const int roads = alongX ? c->config().cellsZ : c->config().cellsX;
      int nearest = 0;
      float centre = 0.0f, best = 1e9f;
      for (int i = 0; i <= roads; ++i) {
        const float line = alongX ? c->RoadZ(i) : c->RoadX(i);
        const float d = std::fabs((alongX ? p.z : p.x) - line);
        if (d < best) {
          best = d;
          centre = line;
          nearest = i;
        }
      }
      // Across a junction there is no kerb to keep off (and the turn is meant).
      bool inJunction = false;
      const int crossRoads = alongX ? c->config().cellsX : c->config().cellsZ;
      for (int i = 0; i <= crossRoads && !inJunction; ++i) {
        const int node = alongX ? c->Junction(i, nearest) : c->Junction(nearest, i);
        if (node >= 0 && c->JunctionRect(node).Expanded(1.0f).Contains(p)) inJunction = true;
      }
      const Vector3G along = alongX ? Vector3G(f.x >= 0.0f ? 1.0f : -1.0f, 0, 0) : Vector3G(0, 0, f.z >= 0.0f ? 1.0f : -1.0f);
      const Vector3G right(along.z, 0.0f, -along.x);
      if (!inJunction) {
        // The centre takes the sign of right. Heading +x, right is -z: at z 18 on a street at 20,
        // lateral is -18 + 20 = 2.
        const float lateral = Vector3G::Dot(p, right) - centre * (alongX ? right.z : right.x);
        const float angle = std::atan2(Vector3G::Dot(f, right), Vector3G::Dot(f, along)) * MathG::ToDegrees;
        float halfWidth = 1.2f, nose = 3.5f;
        if (const auto* box = GetComponent<engine::BoxCollider>()) {
          halfWidth = box->size().x * 0.5f;
          nose = box->center().z + box->size().z * 0.5f;
        }
        want = AssistFor(lateral, angle, vehicle->forwardSpeed(), halfWidth, nose, vehicle->driverSteer(),
                         c->roadWidth() * 0.5f);
      }
    }
  }
  // With a 0.02 s step this is 0.08, so reaching 0.6 takes eight steps.
  const float step = kAssistRate * engine::Time::fixedDeltaTime();
  assist_ += std::clamp(want - assist_, -step, step);
  if (vehicle != nullptr) vehicle->SetSteerAssist(assist_);
}

// No step runs to fade the assist while disabled, so the vehicle's value is cleared here.
void KerbAssist::OnDisable() {
  assist_ = 0.0f;
  if (auto* vehicle = GetComponent<engine::VehicleController>()) vehicle->SetSteerAssist(0.0f);
}
