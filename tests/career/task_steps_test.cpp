// The task steps of mission levels on the real level scene: parking bays
// with and without the filler, gates, the seat-belt check.

#include <gtest/gtest.h>

#include "career/door_handler.h"
#include "career/parking_points.h"
#include "career/route_step.h"
#include "career_fixture.h"
#include "common/constant.h"
#include "engine/core/game_object.h"

namespace {

class TaskStepsTest : public CareerFixture {
protected:
  void Start(int mode, int level) {
    StartLevel(mode, level);
    gameplay()->OkBtnPressed();
    Frames(2);
  }
  RouteStep* Step(const std::string& kind, int nth = 0) {
    std::vector<RouteStep*> steps;
    level()->gameObject()->GetComponentsInChildren<RouteStep>(steps, true);
    for (RouteStep* s : steps) {
      if (s->kind == kind && nth-- == 0) return s;
    }
    return nullptr;
  }
  // Puts the active player at a point and runs a few physics steps.
  void PutPlayer(const Vector3G& at) {
    player()->PlaceAt(at + Vector3G(0, 0.5f, 0), player()->transform().rotation());
    Frames(3);
  }
  void Enter(engine::GameObject* volume) {
    volume->SetActive(true);
    PutPlayer(volume->transform().position());
  }
};

TEST_F(TaskStepsTest, ParkingWithTheFillerHoldsTheTruckFillsTheBarThenShowsTheNextStep) {
  Start(1, 6);
  RouteStep* bay = Step("parking", 0);
  RouteStep* last = Step("parking", 1);
  ASSERT_NE(bay, nullptr);
  ASSERT_NE(last, nullptr);
  Enter(bay->gameObject());
  EXPECT_TRUE(player()->frozen());
  EXPECT_TRUE(Shown(gameplay()->ParkingObject));
  EXPECT_FALSE(bay->reached());
  // Leaving and coming back does not start a second fill: the bay fired once.
  PutPlayer(Vector3G(0, 0, 0));
  Enter(bay->gameObject());
  Seconds(gameplay()->FillingSpeed + 0.2);
  EXPECT_FALSE(Shown(gameplay()->ParkingObject));
  EXPECT_TRUE(Shown(gameplay()->cutSceneActiveimages)) << "the look at the parked truck";
  EXPECT_FALSE(last->gameObject()->activeSelf());
  Seconds(2.2);
  EXPECT_TRUE(bay->reached());
  EXPECT_TRUE(last->gameObject()->activeSelf());
  EXPECT_FALSE(player()->frozen());
  EXPECT_FALSE(gameplay()->once) << "a fill alone wins nothing";
}

TEST_F(TaskStepsTest, ParkingWithDirectCompletionWinsOnceAndWithoutItOnlyRunsItsActions) {
  Start(1, 6);
  RouteStep* last = Step("parking", 1);
  const int before = constant::getSavedInt(constant::coins);
  Enter(last->gameObject());
  EXPECT_TRUE(gameplay()->once);
  EXPECT_TRUE(Shown(gameplay()->levelCompletePanel));
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + gameplay()->totalcoins);

  // A bay with neither: its actions run (here: show an object), no win.
  Open();
  Start(1, 6);
  engine::GameObject* extra = engine().CreateObject("Shown by the bay");
  extra->SetActive(false);
  auto* plain = Step("parking", 1)->GetComponent<ParkingPoints>();
  plain->isDirectComplete = false;
  engine::UiPersistentCall call;
  call.target = extra;
  call.component = "GameObject";
  call.method = "SetActive";
  call.argument = engine::UiArgument::Bool(true);
  plain->onTrigerEnter.AddPersistentCall(call);
  Enter(plain->gameObject());
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_FALSE(gameplay()->once);
  EXPECT_FALSE(player()->frozen());
}

TEST_F(TaskStepsTest, GateOpensOnEntryClosesAfterLeavingAndOpensAgainOnReentry) {
  Start(1, 6);
  RouteStep* step = Step("gate");
  ASSERT_NE(step, nullptr);
  auto* gate = step->GetComponent<doorHandler>();
  ASSERT_NE(gate, nullptr);
  const float shut = gate->transform().localEulerAngles().y;
  Enter(step->gameObject());
  EXPECT_TRUE(gate->isOpen());
  EXPECT_TRUE(player()->enterGate);
  Seconds(1.2);
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f) << "swung open";

  // Out and back within the 3 s: it never shuts on the player.
  PutPlayer(Vector3G(0, 0, 0));
  EXPECT_FALSE(player()->enterGate);
  Seconds(1.5);
  Enter(step->gameObject());
  Seconds(3.0);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f);

  // Out for good: shut 3 s (and a swing) later; in again: open again.
  PutPlayer(Vector3G(0, 0, 0));
  Seconds(4.3);
  EXPECT_FALSE(gate->isOpen());
  EXPECT_LT(std::fabs(gate->transform().localEulerAngles().y - shut), 1.0f);
  Enter(step->gameObject());
  EXPECT_TRUE(gate->isOpen());
}

TEST_F(TaskStepsTest, SeatBeltIsCheckedOncePerPlayer) {
  Start(1, 7);
  RouteStep* check = Step("seatbelt");
  ASSERT_NE(check, nullptr);
  constant::setSavedInt(constant::coins, 500);
  gameplay()->SeatBeltPressed();  // buckled up
  Enter(check->gameObject());
  EXPECT_EQ(constant::getSavedInt(constant::coins), 600);
  EXPECT_FALSE(check->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(gameplay()->seatBeltPanel));
  gameplay()->SeatBeltPressed();  // unbuckled: a second check would fine
  Enter(check->gameObject());
  EXPECT_EQ(constant::getSavedInt(constant::coins), 600);
}

}  // namespace
