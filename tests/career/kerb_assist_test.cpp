// The truck's handling keeps it off the kerbs: a truck drifting toward the
// kerb along a street is steered back before a front corner crosses it, and
// a driver turning in on purpose is let be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "career/city/city_layout.h"
#include "career/kerb_assist.h"
#include "career_fixture.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace {

class KerbAssistTest : public CareerFixture {
protected:
  // Drives the level's truck east along the street at z = -30 from a lane
  // start, heading `drift` degrees toward the kerb on its right, no hand on
  // the wheel, for `seconds` (with or without the assist); gives the farthest a front corner came south
  // of the street's centre line.
  float DriftTowardKerb(float drift, float seconds, bool assisted = true) {
    StartLevel(1, 1);
    gameplay()->OkBtnPressed();
    gameplay()->StartEnginPressed();
    Frames(2);
    engine::GameObject* truck = player()->gameObject();
    auto* assist = truck->GetComponent<KerbAssist>();
    if (assist == nullptr) {
      ADD_FAILURE() << "the truck has no kerb assist";
      return 0.0f;
    }
    assist->SetEnabled(assisted);
    const float lane = -30.0f - 2.25f;
    player()->PlaceAt(Vector3G(-115.0f, 0.3f, lane), QuaternionG::Euler(0, 90.0f + drift, 0));
    auto* body = truck->GetComponent<engine::Rigidbody>();
    body->SetVelocity(truck->transform().forward() * 8.5f);  // about 30 km/h
    const auto* box = truck->GetComponent<engine::BoxCollider>();
    const float halfWidth = box->size().x * 0.5f, nose = box->center().z + box->size().z * 0.5f;
    float farthest = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      const float kmh = Vector3G::Dot(body->velocity(), truck->transform().forward()) * 3.6f;
      engine::InputActions::Hold("Throttle", kmh < 30.0f ? 0.6f : 0.0f);
      Frame();
      const auto& t = truck->transform();
      const Vector3G right = t.right();
      for (float side : {-1.0f, 1.0f}) {
        const Vector3G corner = t.position() + t.forward() * nose + right * (halfWidth * side);
        farthest = std::max(farthest, -30.0f - corner.z);
      }
      if (t.position().x > -72.0f) break;  // the junction ahead
    }
    engine::InputActions::Release("Throttle");
    return farthest;
  }
};

constexpr float kKerb = 4.5f;  // half the street's width

TEST_F(KerbAssistTest, ADriftingTruckIsSteeredBackBeforeTheKerb) {
  const float assisted = DriftTowardKerb(8.0f, 4.0f);
  EXPECT_LT(assisted, kKerb) << "a front corner crossed the kerb";
}

// The same drive without the assist mounts the kerb: the drift is a real one.
TEST_F(KerbAssistTest, WithoutTheAssistTheSameDriftMountsTheKerb) {
  const float free = DriftTowardKerb(8.0f, 4.0f, false);
  EXPECT_GT(free, kKerb);
}

TEST(KerbAssistRules, WhenItSteersAndWhenItLetsBe) {
  KerbAssist assist;
  const float road = kKerb, halfWidth = 1.2f, nose = 3.5f, speed = 8.5f;
  struct Case {
    const char* what;
    float lateral, angle, speed, driver;
    int sign;  // of the steer it should give: -1 left, +1 right, 0 none
  } cases[] = {
      {"drifting right toward the kerb: steer left", 2.2f, 8.0f, speed, 0.0f, -1},
      {"drifting left toward the far kerb: steer right", -2.2f, -8.0f, speed, 0.0f, 1},
      {"straight down the lane", 2.2f, 0.0f, speed, 0.0f, 0},
      {"drifting away from the kerb", 2.2f, -8.0f, speed, 0.0f, 0},
      {"turning into a driveway (steep)", 2.5f, 40.0f, speed, 0.3f, 0},
      {"full lock toward the kerb: meant", 2.2f, 8.0f, speed, 1.0f, 0},
      {"walking pace", 2.2f, 8.0f, 1.5f, 0.0f, 0},
      {"backing up", 2.2f, 8.0f, -3.0f, 0.0f, 0},
      {"on the pavement already", 5.5f, 5.0f, speed, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float steer = assist.AssistFor(c.lateral, c.angle, c.speed, halfWidth, nose, c.driver, road);
    if (c.sign == 0) {
      EXPECT_EQ(steer, 0.0f);
    } else {
      EXPECT_EQ(steer > 0.0f ? 1 : -1, c.sign) << steer;
      EXPECT_LE(std::fabs(steer), assist.maxAssist);
    }
  }
  // Steering half toward the kerb takes back half the assist.
  const float none = assist.AssistFor(2.2f, 8.0f, speed, halfWidth, nose, 0.0f, road);
  const float half = assist.AssistFor(2.2f, 8.0f, speed, halfWidth, nose, 0.5f, road);
  EXPECT_NEAR(half, none * 0.5f, 1e-4f);
}

}  // namespace
