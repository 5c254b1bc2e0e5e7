// The 11 lanes: where each lies across the road, stepping from lane to lane
// with the keys, what the lane-change count reports, the ends of the road,
// bends, and the clamp that keeps the car on the road.

#include <cmath>
#include <vector>

#include "player_fixture.h"

namespace {

using LaneTest = PlayerFixture;

// The expected x is written out by hand instead of calling LaneCentre(), so the fixture's helper
// is checked against the same numbers. With a 17.5 m road, lane 0 lies at 8.75 * -0.75 = -6.56 m,
// lane 5 at 0 and lane 10 at +6.56 m, which puts neighbours 1.31 m apart.
TEST_F(LaneTest, EachLaneLiesAtItsCoefficientOfTheHalfWidthAndTheCarSettlesThere) {
  MakeCar(20.0f, 30.0f);
  for (int lane = 0; lane < PlayerDynamics::kLaneCount; ++lane) {
    SCOPED_TRACE(lane);
    const float expected = 8.75f * (0.15f * lane - 0.75f);
    EXPECT_NEAR(dynamics->LaneX(lane, 0.0f), expected, 1e-4f);
    dynamics->forceOnLane = lane;
    Frames(150);
    EXPECT_EQ(dynamics->CurrentLane(), lane);
    EXPECT_NEAR(X(), expected, 0.2f);
    EXPECT_TRUE(dynamics->IsOnLane());
    // Integer division puts two player lanes on one traffic lane: 8 and 9 both give 4, and lane 10
    // gives 5.
    EXPECT_EQ(dynamics->CurrLaneTraffic(), lane / 2);
  }
}

// The steering messages go straight to the car, so no key or action mapping takes part. The key
// goes up after 3 frames, before the car reaches lane 6, or a second step would follow.
TEST_F(LaneTest, ATapMovesOneLaneAndReportsOneLaneChanged) {
  MakeCar(20.0f, 30.0f);
  engine::SendMessage(car, msg::OnRightInputDown);
  Frames(3);
  engine::SendMessage(car, msg::OnRightInputUp);
  Frames(100);
  EXPECT_EQ(dynamics->CurrentLane(), 6);
  EXPECT_NEAR(X(), LaneCentre(6), 0.2f);
  EXPECT_EQ(rootProbe->Count("OnLaneChanged"), 1);
  EXPECT_EQ(rootProbe->lastLanes, 1);
}

TEST_F(LaneTest, HoldingAKeyStepsALaneEachTimeTheCarArrivesUpToTheEdge) {
  MakeCar(20.0f, 30.0f);
  engine::SendMessage(car, msg::OnRightInputDown);
  std::vector<int> lanes = {dynamics->CurrentLane()};
  for (int i = 0; i < 400; ++i) {
    const int before = dynamics->CurrentLane();
    // Lane and x are read before the step, so when the lane changes, x tells where the car stood
    // as it chose the new target.
    const float x = X();
    Step(kFrame);
    if (dynamics->CurrentLane() != before) {
      lanes.push_back(dynamics->CurrentLane());
      // A new target only once the car had reached the last one.
      EXPECT_LT(std::fabs(x - LaneCentre(before)), 0.5f) << "left lane " << before << " early";
    }
  }
  EXPECT_EQ(lanes, (std::vector<int>{5, 6, 7, 8, 9, 10}));
  // Still held at the edge: the run of steps is over and reported.
  EXPECT_EQ(rootProbe->Count("OnLaneChanged"), 1);
  // The whole hold is one report of 5 lanes (5 to 10), not five reports of 1.
  EXPECT_EQ(rootProbe->lastLanes, 5);
  EXPECT_NEAR(X(), LaneCentre(10), 0.2f);
  engine::SendMessage(car, msg::OnRightInputUp);
  Frames(10);
  EXPECT_EQ(rootProbe->Count("OnLaneChanged"), 1);
}

TEST_F(LaneTest, KeysThatLeadNowhereChangeNothing) {
  struct Case {
    const char* what;
    int lane;
    bool left, right, racing;
  };
  // In the last case the key points to a free lane, so only the race state can hold the car back.
  const Case cases[] = {
      {"left in lane 0", 0, true, false, true},
      {"right in lane 10", 10, false, true, true},
      {"both at once", 5, true, true, true},
      {"not racing", 5, false, true, false},
  };
  MakeCar(20.0f, 30.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run->racing = true;
    dynamics->forceOnLane = c.lane;
    Frames(150);
    // A forced lane would hide what the keys do, so the force is lifted once the car has settled.
    dynamics->forceOnLane = -1;
    // Forcing the car across may itself be reported, so the count is compared with this value and
    // not with 0.
    const int heard = rootProbe->Count("OnLaneChanged");
    run->racing = c.racing;
    if (c.left) engine::SendMessage(car, msg::OnLeftInputDown);
    if (c.right) engine::SendMessage(car, msg::OnRightInputDown);
    Frames(60);
    EXPECT_EQ(dynamics->CurrentLane(), c.lane);
    EXPECT_NEAR(X(), LaneCentre(c.lane), 0.2f);
    engine::SendMessage(car, msg::OnLeftInputUp);
    engine::SendMessage(car, msg::OnRightInputUp);
    Frames(5);
    EXPECT_EQ(rootProbe->Count("OnLaneChanged"), heard);
  }
}

TEST_F(LaneTest, TheCarMayTurnBackToTheLaneItJustLeft) {
  MakeCar(20.0f, 30.0f);
  engine::SendMessage(car, msg::OnRightInputDown);
  Frames(2);
  engine::SendMessage(car, msg::OnRightInputUp);
  ASSERT_EQ(dynamics->CurrentLane(), 6);
  // The car must still be between lanes here, or the test would only show an ordinary step from a
  // settled lane.
  ASSERT_FALSE(dynamics->IsOnLane());
  engine::SendMessage(car, msg::OnLeftInputDown);
  Frames(1);
  engine::SendMessage(car, msg::OnLeftInputUp);
  EXPECT_EQ(dynamics->CurrentLane(), 5);
  Frames(100);
  EXPECT_EQ(dynamics->CurrentLane(), 5);
  EXPECT_NEAR(X(), LaneCentre(5), 0.2f);
}

TEST_F(LaneTest, OnABendTheLanesTurnWithTheRoad) {
  // The road turned 10 degrees toward +x from the origin.
  Mark* bend = MakeToken("Bend", Vector3G::zero, 10.0f, 5000.0f);
  // The fixture's straight road is already in the branch and has to go before MakeCar() starts the
  // tracking on it.
  branch.Clear();
  branch.AddToken(bend);
  MakeCar(20.0f, 40.0f);
  const float slope = std::tan(10.0f * MathG::ToRadians);
  const float z = body->position().z;
  EXPECT_NEAR(dynamics->RoadCentreX(), z * slope, 1e-3f);
  // Lane offsets are measured along world x, which cuts a turned road at a slant, so they grow by
  // 1 / cos(10°): 6.56 m becomes about 6.66 m.
  EXPECT_NEAR(dynamics->LaneX(10, 0.0f) - dynamics->LaneX(5, 0.0f), LaneCentre(10) / std::cos(10.0f * MathG::ToRadians),
              1e-3f);
  dynamics->forceOnLane = 8;
  Frames(200);
  // The car has driven on for 200 frames, so the centre is worked out again from its present z.
  const float centre = body->position().z * slope;
  EXPECT_NEAR(dynamics->RoadCentreX(), centre, 1e-3f);
  EXPECT_NEAR(X() - centre, LaneCentre(8) / std::cos(10.0f * MathG::ToRadians), 0.6f);
}

TEST_F(LaneTest, TheCarNeverLeavesEightMetresOfTheCentreLine) {
  struct Case {
    float heading, x, limit;
  };
  // The limit holds from the centre line, not from world x = 0. At z = 100 a 10 degree road has
  // its centre near x = 17.6, so x = 40 is 22.4 m to the right and x = -25 is 42.6 m to the left.
  const Case cases[] = {{0.0f, 30.0f, 8.0f}, {0.0f, -30.0f, -8.0f}, {10.0f, 40.0f, 8.0f}, {10.0f, -25.0f, -8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Mark* token = MakeToken("Token", Vector3G::zero, c.heading, 5000.0f);
    branch.Clear();
    branch.AddToken(token);
    if (car == nullptr) MakeCar(20.0f, 30.0f);
    // One car serves all cases, so tracking starts again on the rebuilt branch before the car is
    // placed far off the road.
    tracker->StartRunning(&blocks);
    Place(Vector3G(c.x, 0.0f, 100.0f), 30.0f);
    Step(kFrame);
    // Clamped at the step's end; the step's own sideways push may then take
    // it a little further in.
    const float off = X() - dynamics->RoadCentreX();
    EXPECT_LE(std::fabs(off), 8.0f + 1e-3f);
    EXPECT_NEAR(off, c.limit, 0.3f);
  }
}

}  // namespace
