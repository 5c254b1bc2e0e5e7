// The task steps of mission levels on the real level scene: parking bays
// with and without the filler, gates (and the van that uses one), the
// seat-belt check.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "career/delivery_van.h"
#include "career/door_handler.h"
#include "career/level_script.h"
#include "career/parking_points.h"
#include "career/route_step.h"
#include "career_fixture.h"
#include "common/constant.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/path/path_follower.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "ui_motion/cutscene_tweener.h"

namespace {

// Plays single task steps of a mission on the level scene that CareerFixture loads. Start opens a
// level and presses OK, Step picks a RouteStep out of the level's children, and Enter switches
// that step's volume on and moves the truck into it, so a later step can be tried without
// finishing the earlier ones. The tests then let game time run and read the effects from
// gameplay(), the player, the step itself and the saved coins. Order matters: a step can be looked
// up only after its level has started, and pointers from one level are looked up anew after Open.
class TaskStepsTest : public CareerFixture {
protected:
  void Start(int mode, int level) {
    StartLevel(mode, level);
    gameplay()->OkBtnPressed();
    Frames(2);
  }
  // Finds the nth step of a kind, counted from 0, or null when there are too few. The search
  // includes inactive objects, because steps further along the route are still switched off. The
  // counter drops only on a matching kind, since && skips nth-- otherwise: with nth = 1 the first
  // "parking" compares 1 and leaves 0, and the second is returned.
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
    // The truck keeps its heading and is set down half a unit above the point. The frames that
    // follow let physics notice which volumes it entered or left, so callers can check the result
    // right away.
    player()->PlaceAt(at + Vector3G(0, 0.5f, 0), player()->transform().rotation());
    Frames(3);
  }
  // The volume has to be active before the truck arrives, or the arrival would go unnoticed. This
  // also means that Enter on a step hidden by its own completion brings it back.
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
  // FillingSpeed is used as the length of the fill in seconds, and the extra 0.2 s carries the
  // test just past its end. By then the bar is gone and the look at the truck has begun, but the
  // next step must still be hidden.
  Seconds(gameplay()->FillingSpeed + 0.2);
  EXPECT_FALSE(Shown(gameplay()->ParkingObject));
  EXPECT_TRUE(Shown(gameplay()->cutSceneActiveimages)) << "the look at the parked truck";
  EXPECT_FALSE(last->gameObject()->activeSelf());
  // The look lasts a little under these 2.2 s. Only its end marks the bay reached, clears the
  // marking, shows the next step and frees the truck.
  Seconds(2.2);
  EXPECT_TRUE(bay->reached());
  EXPECT_FALSE(bay->gameObject()->Find("Bay")->activeSelf()) << "its marking cleared at the end of the look";
  EXPECT_TRUE(last->gameObject()->activeSelf());
  EXPECT_FALSE(player()->frozen());
  EXPECT_FALSE(gameplay()->once) << "a fill alone wins nothing";
}

TEST_F(TaskStepsTest, ParkingWithDirectCompletionWinsOnceAndWithoutItOnlyRunsItsActions) {
  Start(1, 6);
  RouteStep* last = Step("parking", 1);
  // Read before entering, because the win pays into the saved coins at once.
  const int before = constant::getSavedInt(constant::coins);
  Enter(last->gameObject());
  EXPECT_TRUE(gameplay()->once);
  EXPECT_TRUE(Shown(gameplay()->levelCompletePanel));
  EXPECT_TRUE(Shown(engine().Find("Cameras/ResultCamera"))) << "the result card's own view";
  EXPECT_FALSE(Shown(engine().Find("Cameras/TruckCamera")));
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + gameplay()->totalcoins);

  // A bay with neither: its actions run (here: show an object), no win.
  Open();
  Start(1, 6);
  engine::GameObject* extra = engine().CreateObject("Shown by the bay");
  extra->SetActive(false);
  auto* plain = Step("parking", 1)->GetComponent<ParkingPoints>();
  // Switched off before the truck enters, since the bay acts on this flag at entry. What remains
  // is a bay whose entry only runs its action list.
  plain->isDirectComplete = false;
  // The call names its target, component and method as data, the way a scene file would wire it.
  // The object starts inactive, so finding it active later can only come from this call.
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
  // The closed angle is the baseline for the whole test. Later checks use the absolute difference
  // from it, so the direction of the swing does not matter: more than 60 degrees away counts as
  // open, less than 1 as shut.
  const float shut = gate->transform().localEulerAngles().y;
  Enter(step->gameObject());
  EXPECT_TRUE(gate->isOpen());
  EXPECT_TRUE(player()->enterGate);
  Seconds(1.2);
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f) << "swung open";

  // Out and back within the 3 s: it never shuts on the player.
  PutPlayer(Vector3G(0, 0, 0));
  EXPECT_FALSE(player()->enterGate);
  // The truck is back 1.5 s after leaving, inside the 3 s delay. The further 3.0 s reach about 4.5
  // s after it left, when a close still pending from that exit would have run, so an open gate
  // shows that coming back cancelled it.
  Seconds(1.5);
  Enter(step->gameObject());
  Seconds(3.0);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f);

  // Out for good: shut 3 s (and a swing) later; in again: open again.
  PutPlayer(Vector3G(0, 0, 0));
  // 3 s of delay plus 1.3 s for the leaf to swing, slightly more than the 1.2 s allowed for
  // opening.
  Seconds(4.3);
  EXPECT_FALSE(gate->isOpen());
  EXPECT_LT(std::fabs(gate->transform().localEulerAngles().y - shut), 1.0f);
  Enter(step->gameObject());
  EXPECT_TRUE(gate->isOpen());
}

TEST_F(TaskStepsTest, AShutGateBarsTheDrivewayAndAnOpenOneLetsTheTruckThrough) {
  Start(1, 6);
  RouteStep* step = Step("gate");
  ASSERT_NE(step, nullptr);
  ASSERT_NE(step->goal.get(), nullptr);
  auto* gate = step->GetComponent<doorHandler>();
  // Along the driveway, from the road to the way through, at bumper height.
  const Vector3G through = step->goal->transform().position();
  const Vector3G inward = step->goal->transform().forward();
  // The ray starts 10 units before the goal and is 12 long, so it ends 2 units beyond it and
  // crosses the line of the gate.
  const Vector3G from = through - inward * 10.0f + Vector3G(0, 0.9f, 0);
  auto leafInTheWay = [&] {
    // All hits are examined rather than the nearest one, so another collider in front of the leaf
    // cannot hide it.
    for (const engine::RaycastHit& hit : engine::PhysicsWorld::Current()->RaycastAll(from, inward, 12.0f)) {
      if (hit.gameObject != nullptr && hit.gameObject->name() == "Leaf") return true;
    }
    return false;
  };
  step->gameObject()->SetActive(true);  // the step before is reached
  Frames(2);
  EXPECT_TRUE(leafInTheWay()) << "shut";
  // The gate is worked directly, with no truck in its volume, so the test is about the leaf's
  // collider alone.
  gate->OpenGate();
  Seconds(1.2);
  EXPECT_FALSE(leafInTheWay()) << "the leaf's collider swung open with it";
  gate->CloseGate();
  Seconds(4.3);
  EXPECT_TRUE(leafInTheWay()) << "and back";
}

TEST_F(TaskStepsTest, AnotherMoverOpensAGateOnceOnEnteringNeverClosesItAndOneWithoutGateopenDoesNothing) {
  Start(1, 6);
  RouteStep* step = Step("gate");
  ASSERT_NE(step, nullptr);
  auto* gate = step->GetComponent<doorHandler>();
  // The market's own van stays out of this.
  engine().FindObjectOfType<DeliveryVan>(true)->gameObject()->SetActive(false);
  step->gameObject()->SetActive(true);
  const float shut = gate->transform().localEulerAngles().y;
  // The raised point is the centre of a box 2 units high, so its underside rests level with the
  // goal. The outside point lies 25 units back along the same line.
  const Vector3G inside = step->goal->transform().position() + Vector3G(0, 1.0f, 0);
  const Vector3G outside = inside - step->goal->transform().forward() * 25.0f;
  // A car-sized box on a kinematic body, moved by setting its place (as a
  // path moves traffic).
  auto mover = [&](const char* name, bool opener) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(outside);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    o->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(2.0f, 2.0f, 4.5f));
    if (opener) o->AddComponent<Gateopen>();
    Frames(2);
    return o;
  };

  engine::GameObject* plain = mover("Plain car", false);
  plain->transform().SetPosition(inside);
  Seconds(1.5);
  EXPECT_FALSE(gate->isOpen()) << "only a mover with Gateopen opens it";
  // Removed before the van is made, so that only one mover is in play from here on.
  engine().Destroy(plain);

  engine::GameObject* van = mover("Van", true);
  auto* opener = van->GetComponent<Gateopen>();
  EXPECT_FALSE(opener->enterGate);
  van->transform().SetPosition(inside);
  Frames(3);
  EXPECT_TRUE(opener->enterGate);
  EXPECT_TRUE(gate->isOpen());
  Seconds(1.2);
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f) << "swung open for the van";
  // Out again and long gone: the van never shuts it.
  van->transform().SetPosition(outside);
  // Well past the 3 s delay and the swing that would shut the gate after a player.
  Seconds(6.0);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_GT(std::fabs(gate->transform().localEulerAngles().y - shut), 60.0f);

  // The player's own way stays: in and out, and it shuts behind them...
  Enter(step->gameObject());
  PutPlayer(Vector3G(0, 0, 0));
  Seconds(4.3);
  ASSERT_FALSE(gate->isOpen());
  // ...and the van coming back in does not open it again (once is all).
  van->transform().SetPosition(inside);
  Seconds(1.5);
  EXPECT_FALSE(gate->isOpen());
  EXPECT_LT(std::fabs(gate->transform().localEulerAngles().y - shut), 1.0f);
}

TEST_F(TaskStepsTest, TheYardsVanLeavesThroughTheGateWhenTheTruckDrawsNearAndJoinsTheTraffic) {
  Start(1, 6);
  RouteStep* step = Step("gate");
  auto* gate = step->GetComponent<doorHandler>();
  auto* van = engine().FindObjectOfType<DeliveryVan>(true);
  ASSERT_NE(van, nullptr) << "the market's yard has its van";
  auto* opener = van->GetComponent<Gateopen>();
  ASSERT_NE(opener, nullptr);
  const Vector3G parked = van->transform().position();
  // Parked, its front already reaches into the gate's volume: that opens
  // nothing, neither before the gate is on the route nor after.
  const Vector3G road = step->approach->transform().position();
  const Vector3G along = step->approach->transform().forward();
  // The same 70 units are used again further down. Here the van stays because the gate step is
  // still inactive, and there it sets off, so the step being active is what makes the difference.
  // The 35 units in between show the other condition: with the step active, a truck that near
  // still holds the van back.
  PutPlayer(road + along * 70.0f);
  Seconds(1.0);
  EXPECT_FALSE(van->setOff()) << "the gate is not on the route yet";
  step->gameObject()->SetActive(true);
  PutPlayer(road + along * 35.0f);
  Seconds(1.0);
  EXPECT_FALSE(van->setOff()) << "a truck that close is let through first";
  EXPECT_FALSE(gate->isOpen());

  PutPlayer(road + along * 70.0f);
  Frames(2);
  EXPECT_TRUE(van->setOff());
  Seconds(1.5);
  EXPECT_TRUE(opener->enterGate);
  EXPECT_TRUE(gate->isOpen()) << "opened for the van as it pulls out";
  Seconds(9.0);
  EXPECT_TRUE(van->inTown()) << "out of the yard, round the town";
  EXPECT_GT((van->transform().position() - parked).magnitude(), 15.0f);
  // Once in town the van is driven by its path follower, which therefore has to be enabled by now.
  EXPECT_TRUE(van->GetComponent<engine::PathFollower>()->isActiveAndEnabled());
  EXPECT_TRUE(gate->isOpen()) << "and left open";
}

TEST_F(TaskStepsTest, EveryShippedGateHasAVanInItsYard) {
  int gates = 0;
  for (int level = 1; level <= 20; ++level) {
    // The script is read first, so that only levels with a gate step are opened and started.
    std::optional<LevelScript> script = LevelScript::Load(engine().DataPath(""), 1, level);
    ASSERT_TRUE(script.has_value()) << level;
    if (std::none_of(script->steps.begin(), script->steps.end(), [](const LevelStep& s) { return s.kind == "gate"; })) {
      continue;
    }
    SCOPED_TRACE("career level " + std::to_string(level));
    Open();
    // Capturing begins after Open, so only warnings logged while the level starts are counted.
    engine::LogCapture log;
    Start(1, level);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "room for the van and a loop for it to join";
    auto* van = engine().FindObjectOfType<DeliveryVan>(true);
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(van->gate.get(), Step("gate")->gameObject());
    ++gates;
  }
  // Without a lower bound the test would pass even if no level had a gate and the loop checked
  // nothing.
  EXPECT_GE(gates, 5);
}

TEST_F(TaskStepsTest, BehindTheStartPanelTheRouteIsFlownPastUntilOk) {
  constant::selectedtexurecolor = 1;  // the second truck's colours
  // StartLevel is called directly because Start would also press OK, which hides the preview this
  // test watches.
  StartLevel(1, 6);
  engine::GameObject* preview = engine().Find("Cameras/Preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->activeSelf());
  auto* tweener = preview->GetComponent<CutsceneTweener>();
  EXPECT_EQ(tweener->CameraTransform.size(), 3u) << "the start, the first stop, the last";
  engine::GameObject* camera = preview->Find("Camera");
  const Vector3G at = camera->transform().position();
  Seconds(1.0);
  EXPECT_GT((camera->transform().position() - at).magnitude(), 1.0f) << "flying";
  // 5.5 s after the start in total, by when the first shot has ended and the second has begun.
  Seconds(4.5);
  EXPECT_EQ(tweener->shotsStarted(), 2) << "the next shot after the fade";
  gameplay()->OkBtnPressed();
  EXPECT_FALSE(preview->activeSelf()) << "OK hides it";
  // The route arrow wears the chosen truck's colour.
  const engine::Color paint = engine::MaterialLibrary::Get("RouteArrow")->color;
  // The channels are bytes scaled to 0..1: 0xF2 is 242, or about 0.949, and 0xC2 is 194, or about
  // 0.761. The tolerance of 0.01 is about two and a half byte steps.
  EXPECT_NEAR(paint.r, 0xF2 / 255.0f, 0.01f);
  EXPECT_NEAR(paint.g, 0xC2 / 255.0f, 0.01f);
  EXPECT_NEAR(paint.b, 0.0f, 0.01f);
}

TEST_F(TaskStepsTest, SeatBeltIsCheckedOncePerPlayer) {
  Start(1, 7);
  RouteStep* check = Step("seatbelt");
  ASSERT_NE(check, nullptr);
  constant::setSavedInt(constant::coins, 500);
  // The button toggles the belt, so this first press fastens it and the later one opens it.
  // Passing the check while buckled pays 100, taking 500 to 600.
  gameplay()->SeatBeltPressed();  // buckled up
  Enter(check->gameObject());
  EXPECT_EQ(constant::getSavedInt(constant::coins), 600);
  EXPECT_FALSE(check->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(gameplay()->seatBeltPanel));
  gameplay()->SeatBeltPressed();  // unbuckled: a second check would fine
  // Enter switches the hidden volume on again, so the coins staying at 600 show that the check
  // itself remembers having run and does not rely on being hidden.
  Enter(check->gameObject());
  EXPECT_EQ(constant::getSavedInt(constant::coins), 600);
}

}  // namespace

// ---- traffic, passengers ----

#include "career/passanger_move.h"
#include "career/traffic_controller.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"

namespace {

// Adds access to the level's traffic to the step helpers, for missions with cars and passengers on
// the street.
class StreetStepsTest : public TaskStepsTest {
protected:
  std::vector<trafficController*> Cars() {
    std::vector<trafficController*> cars;
    level()->gameObject()->GetComponentsInChildren<trafficController>(cars, true);
    return cars;
  }
  // Stands the player in a car's way (inside its front trigger, clear of
  // its body).
  void InFrontOf(trafficController* car) {
    PutPlayer(car->gameObject()->Find("Front")->transform().position() + car->transform().forward() * 1.5f);
  }
};

TEST_F(StreetStepsTest, TrafficWaitsWhileThePlayerIsInItsWayAndDrivesOnFiveSecondsAfter) {
  Start(1, 7);
  std::vector<trafficController*> cars = Cars();
  ASSERT_EQ(cars.size(), 3u);
  trafficController* car = cars[0];
  Seconds(0.5);
  EXPECT_FALSE(car->waiting());
  InFrontOf(car);
  EXPECT_TRUE(car->waiting());
  EXPECT_TRUE(car->tireMovingScritp[0]->stop);
  // Distance travelled along the path. An equal value later proves the car stood still, which the
  // waiting flag alone would not.
  const float held = car->follower()->distance();
  Seconds(2.0);
  InFrontOf(car);  // still there: still held
  EXPECT_FLOAT_EQ(car->follower()->distance(), held);
  PutPlayer(Vector3G(0, 0, 0));
  // 4.5 s is still inside the five-second wait, and the next 0.7 s bring it to 5.2 s, just past
  // it.
  Seconds(4.5);
  EXPECT_TRUE(car->waiting()) << "drives on only 5 s after the player left";
  Seconds(0.7);
  EXPECT_FALSE(car->waiting());
  EXPECT_FALSE(car->tireMovingScritp[0]->stop);
  Seconds(0.5);
  EXPECT_GT(car->follower()->distance(), held);
}

TEST_F(StreetStepsTest, ACarBlownUpWhileItWaitsIsGoneAndAPlayerWhoVanishesLetsTheOthersGo) {
  Start(1, 7);
  std::vector<trafficController*> cars = Cars();
  // The car is destroyed during the test, which would leave the raw pointer in cars dangling. A
  // Ref turns false instead, and that is what the check below reads.
  engine::Ref<trafficController> first(cars[0]), second(cars[1]);
  InFrontOf(first.get());
  ASSERT_TRUE(first->waiting());
  // Driving into it: it explodes and its resume wait has nothing to do.
  PutPlayer(first->transform().position());
  Frames(3);
  EXPECT_FALSE(first) << "destroyed on contact";
  PutPlayer(Vector3G(0, 0, 0));
  Seconds(6.0);  // the resume time passes without it

  // A player hidden while in front of a car never leaves it: it goes on by itself.
  InFrontOf(second.get());
  ASSERT_TRUE(second->waiting());
  player()->gameObject()->SetActive(false);
  // No exit is ever reported for the hidden player, so the wait has to run out by itself, within
  // 5.5 s.
  Seconds(5.5);
  EXPECT_FALSE(second->waiting());
}

TEST_F(StreetStepsTest, PassengersWalkToTheTruckBoardAndGetOutAtTheNextStop) {
  Start(1, 8);
  RouteStep* pickup = Step("pickup");
  RouteStep* dropoff = Step("dropoff");
  ASSERT_NE(pickup, nullptr);
  std::vector<PassangerMove*> all;
  level()->gameObject()->GetComponentsInChildren<PassangerMove>(all, true);
  std::vector<PassangerMove*> boarding, leaving;
  // One list holds both groups, and isDropPassanger tells those who get out at the drop-off from
  // those who board at the pickup.
  for (PassangerMove* m : all) (m->isDropPassanger ? leaving : boarding).push_back(m);
  ASSERT_EQ(boarding.size(), 2u);
  ASSERT_EQ(leaving.size(), 2u);
  for (PassangerMove* m : boarding) EXPECT_TRUE(m->gameObject()->activeInHierarchy()) << "waiting at the door";

  Enter(pickup->gameObject());
  EXPECT_TRUE(player()->frozen());
  EXPECT_TRUE(Shown(gameplay()->cutSceneActiveimages));
  // Read once the truck is frozen, so the point stays put while the passengers walk towards it.
  const Vector3G door = player()->enterPosition->transform().position();
  Seconds(2.0);
  // Walking to the truck's enter point.
  const float before = (boarding[0]->transform().position() - door).magnitude();
  Seconds(1.0);
  EXPECT_LT((boarding[0]->transform().position() - door).magnitude(), before);
  Seconds(6.0);
  for (PassangerMove* m : boarding) {
    EXPECT_TRUE(m->boarded());
    EXPECT_FALSE(m->gameObject()->activeSelf()) << "inside";
  }
  EXPECT_TRUE(pickup->reached());
  EXPECT_FALSE(player()->frozen());
  // The pickup switches the drop-off on when it completes, so this is checked before Enter would
  // do the same.
  EXPECT_TRUE(dropoff->gameObject()->activeSelf());

  Enter(dropoff->gameObject());
  Seconds(1.5);
  for (PassangerMove* m : leaving) EXPECT_TRUE(m->gameObject()->activeSelf()) << "out at the truck";
  // The passengers appear at the truck first and are hidden again only on arrival, so the two
  // checks need separate waits.
  Seconds(9.0);
  for (PassangerMove* m : leaving) {
    EXPECT_TRUE(m->arrived());
    EXPECT_FALSE(m->gameObject()->activeSelf()) << "walked in";
  }
  EXPECT_TRUE(dropoff->reached());
}

}  // namespace
