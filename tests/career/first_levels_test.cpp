// The first level of each mode shows a new player the way: the truck sets
// out facing its first stop, and the route arrow leads a helicopter ring by
// ring rather than at the course as a whole.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "career/arrow_controller.h"
#include "career/route_step.h"
#include "career_fixture.h"
#include "engine/core/game_object.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/helicopter/heli_course.h"

namespace {

class FirstLevelsTest : public CareerFixture {
protected:
  void Start(int mode) {
    StartLevel(mode, 1);
    gameplay()->OkBtnPressed();
    Frames(2);
  }
  engine::GameObject* ArrowTarget() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr && gm->arrowControl ? gm->arrowControl->target.get() : nullptr;
  }
};

// The first stop is the yard's gate, a short drive straight ahead of the
// start: no turn inside the yard toward a fence.
TEST_F(FirstLevelsTest, TruckLevelsStartFacingTheirFirstStop) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Start(mode);
    engine::GameObject* stop = ArrowTarget();
    ASSERT_NE(stop, nullptr);
    const auto& truck = player()->transform();
    Vector3G d = stop->transform().position() - truck.position();
    d.y = 0.0f;
    Vector3G forward = truck.forward();
    forward.y = 0.0f;
    const float ahead = Vector3G::Dot(d, forward.normalized());
    const float off = std::sqrt(std::max(0.0f, d.sqrMagnitude() - ahead * ahead));
    // The yard's gate: straight out of the yard.
    EXPECT_GT(ahead, 5.0f);
    EXPECT_LT(ahead, 25.0f);
    EXPECT_LT(off, 2.0f);
  }
}

TEST_F(FirstLevelsTest, RouteArrowLeadsTheHelicopterRingByRing) {
  Start(3);
  std::vector<engine::HeliCourse*> courses;
  level()->gameObject()->GetComponentsInChildren<engine::HeliCourse>(courses, true);
  ASSERT_EQ(courses.size(), 1u);
  engine::HeliCourse* course = courses.front();
  ASSERT_GE(course->ringCount(), 2);
  EXPECT_EQ(ArrowTarget(), course->ring(0)->gameObject());
  course->ring(0)->Activate(nullptr);
  Frames(1);
  EXPECT_EQ(ArrowTarget(), course->ring(1)->gameObject());
  // Through the rest: the arrow moves on to the step after the course.
  for (int i = 1; i < course->ringCount(); ++i) course->ring(i)->Activate(nullptr);
  Frames(1);
  engine::GameObject* after = ArrowTarget();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetComponent<engine::HeliCheckpoint>(), nullptr);
  EXPECT_NE(after->GetComponent<RouteStep>(), nullptr);
}

}  // namespace
