// The level play controller's rules (win and failure once, reward and
// advance, seat belt, horn, turn announcements, the filler bar) and the role
// switching of the three players, on the real level scene.

#include <gtest/gtest.h>

#include "career/change_controls.h"
#include "career/check_points.h"
#include "career/route_step.h"
#include "career_fixture.h"
#include "engine/character/orbit_camera.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_follow_camera.h"

namespace {

// Plays the real level scene through its buttons, trigger volumes and direct calls to the play
// controller, then checks panels, saved coins and keys, the clock and which player is in control.
// Start brings a level to the point where the player can move, and Touch sends that player into a
// volume so that the physics reports the entry. A win or a failure sets the controller's `once`,
// and the tests read it to tell whether the level is over. The role tests build on the same
// helpers and compare players, control sets and cameras after each switch.
class LevelRulesTest : public CareerFixture {
protected:
  void Start(int mode = 1, int level = 1) {
    StartLevel(mode, level);
    gameplay()->OkBtnPressed();
    Frames(2);
  }
  // Puts the active player into a volume and runs the physics step.
  void Touch(engine::GameObject* volume) {
    ASSERT_NE(player(), nullptr);
    // A volume of a later step may still be hidden, and a hidden one would not report the player.
    volume->SetActive(true);
    player()->PlaceAt(volume->transform().position() + Vector3G(0, 0.5f, 0), volume->transform().rotation());
    Frames(3);
  }
  // Gives the first child whose name begins with the prefix, in child order, or null if there is
  // none.
  engine::GameObject* LevelChild(const std::string& prefix) {
    for (engine::GameObject* c : level()->gameObject()->children()) {
      if (c->name().rfind(prefix, 0) == 0) return c;
    }
    return nullptr;
  }
};

TEST_F(LevelRulesTest, LevelStartsFrozenAtTheStartUntilOk) {
  StartLevel(1, 1);
  ASSERT_NE(player(), nullptr);
  EXPECT_TRUE(player()->frozen());
  EXPECT_TRUE(Shown(gameplay()->startPanel));
  const Vector3G start = level()->Startposition->transform().position();
  EXPECT_LT((player()->transform().position() - start).magnitude(), 0.5f);
  gameplay()->OkBtnPressed();
  EXPECT_FALSE(player()->frozen());
  EXPECT_FALSE(Shown(gameplay()->startPanel));
}

TEST_F(LevelRulesTest, KeysAndGamepadPressTheScreensButtons) {
  StartLevel(1, 1);
  // One action serves two buttons in turn: the first press closes the start panel, the second
  // starts the engine.
  engine::InputActions::Inject("Submit", 1.0f);
  Frames(2);
  EXPECT_FALSE(Shown(gameplay()->startPanel));
  EXPECT_FALSE(player()->frozen());
  engine::InputActions::Inject("Submit", 1.0f);  // START ENGINE
  Frames(2);
  EXPECT_FALSE(gameplay()->innerPanel->Find("EngineStart")->activeSelf());
  engine::InputActions::Inject("Pause", 1.0f);
  Frames(2);
  EXPECT_TRUE(Shown(gameplay()->pausePanel));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Frames still run while the time scale is 0, so the same key can be read again and end the
  // pause.
  engine::InputActions::Inject("Pause", 1.0f);
  Frames(2);
  EXPECT_FALSE(Shown(gameplay()->pausePanel));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelRulesTest, FailedVolumeShowsTheFailedPanelAtTimeScaleZeroAndLaterFinishChangesNothing) {
  Start();
  Touch(LevelChild("Fall"));
  EXPECT_TRUE(Shown(gameplay()->levelFailedPanel));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(gameplay()->once);
  // The failure has already set `once`, so this win must neither show its panel nor pay.
  gameplay()->winGame();  // a finish after the failure
  EXPECT_FALSE(Shown(gameplay()->levelCompletePanel));
  EXPECT_EQ(constant::getSavedInt(constant::coins), 0);
}

TEST_F(LevelRulesTest, CheckpointsMoveTheRestartPoint) {
  Start();
  std::vector<engine::GameObject*> checkpoints;
  for (engine::GameObject* c : level()->gameObject()->children()) {
    if (c->GetComponent<checkPoints>() != nullptr) checkpoints.push_back(c);
  }
  ASSERT_GE(checkpoints.size(), 1u);
  engine::GameObject* last = checkpoints.back();
  // Touched in child order, so the last one entered is the one that leaves its mark on the restart
  // point.
  for (engine::GameObject* cp : checkpoints) Touch(cp);
  EXPECT_FALSE(last->activeSelf());  // the player's entry hides the volume
  EXPECT_EQ(level()->Startposition.get(), last->GetComponent<checkPoints>()->resetPosition.get());
  // Moves the player away first. Otherwise it would still be standing at the last checkpoint and
  // the restart would prove nothing.
  player()->PlaceAt(Vector3G(0, 0.5f, 0), QuaternionG::identity);
  gameplay()->ResponePositonPlayer();
  const Vector3G at = player()->transform().position();
  EXPECT_LT((at - last->GetComponent<checkPoints>()->resetPosition->transform().position()).magnitude(), 0.5f);
}

TEST_F(LevelRulesTest, WinPaysOnceAndTheAdvanceFollowsTheRules) {
  struct Case {
    int mode, level;
    int nextLevel;  // 0: a random one from 1 to 19
    bool mode3;
    bool toMenu;
  };
  // Winning mode 1 level 4 opens level 5 and also mode 3, while mode 2 level 3 opens only its next
  // level. Levels 10 and 20 lead back to the menu, level 9 does not.
  const Case cases[] = {{1, 4, 5, true, false}, {2, 3, 4, false, false}, {1, 9, 10, true, false},
                        {1, 10, 11, true, true}, {3, 20, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    Open();
    // Stores 0 under index 3, so that mode 3 counts as closed and only the win of this case can
    // open it.
    constant::setSavedInt(constant::modeName, 0, 3);
    Start(c.mode, c.level);
    const int before = constant::getSavedInt(constant::coins);
    gameplay()->winGame();
    // A second win in the same level must add nothing: the balance grows by totalcoins once.
    gameplay()->winGame();
    EXPECT_EQ(constant::getSavedInt(constant::coins), before + gameplay()->totalcoins);
    gameplay()->nextbtnpressed();
    if (c.nextLevel > 0) {
      EXPECT_EQ(constant::currentLevel, c.nextLevel);
      EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, c.nextLevel, c.mode), 1);
    } else {
      // After level 20 there is no next number, so the level is drawn at random. Only its range
      // can be checked, and no key for a level 21 may appear.
      EXPECT_GE(constant::currentLevel, 1);
      EXPECT_LE(constant::currentLevel, 19);
      EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 21, c.mode), 0);
    }
    EXPECT_EQ(constant::getSavedInt(constant::modeName, 3), c.mode3 ? 1 : 0);
    Frames(2);
    if (c.toMenu) {
      EXPECT_NE(engine().scenes().FindLoaded("mainMenu"), nullptr);
    }
  }
}

TEST_F(LevelRulesTest, SeatBeltRewardsOrFinesAndTheFineMayGoBelowZero) {
  Start();
  constant::setSavedInt(constant::coins, 20);
  gameplay()->SetSeatBeltDetails();
  // 20 - 50 = -30: the fine is taken in full and does not stop at zero.
  EXPECT_EQ(constant::getSavedInt(constant::coins), -30);
  EXPECT_EQ(gameplay()->seatBeltReward->text(), "Fined: $50");
  EXPECT_EQ(gameplay()->seatBeltHeader->text(), "Traffic Violation");
  gameplay()->SeatBeltPressed();
  gameplay()->SetSeatBeltDetails();
  // With the belt on, the reward is added to the debt: -30 + 100 = 70.
  EXPECT_EQ(constant::getSavedInt(constant::coins), 70);
  EXPECT_EQ(gameplay()->seatBeltReward->text(), "Reward: $100");
  EXPECT_TRUE(Shown(gameplay()->seatBeltPanel));
  Seconds(3.1);
  EXPECT_FALSE(Shown(gameplay()->seatBeltPanel));
}

TEST_F(LevelRulesTest, HornSoundsAtMostOncePerSecond) {
  Start();
  gameplay()->busHorn();
  EXPECT_TRUE(gameplay()->hornplay);
  // Four rounds of 10 frames are about 0.67 s, so each of these presses falls within the second
  // begun by the first.
  for (int i = 0; i < 4; ++i) {
    Frames(10);
    gameplay()->busHorn();
    EXPECT_TRUE(gameplay()->hornplay);
  }
  // About 1.17 s after the first press. Had the later presses restarted the second, the horn would
  // still be marked as playing.
  Seconds(0.5);
  EXPECT_FALSE(gameplay()->hornplay);
}

TEST_F(LevelRulesTest, TurnAnnouncedOnlyForAFullInputHeld) {
  Start();
  // 90 frames, about 1.5 s, of almost full input announce nothing, although the 50 frames of full
  // input below are enough. It is the missing 0.01 that counts, not the time.
  for (int i = 0; i < 90; ++i) {
    gameplay()->HandleTurnLeftRightVoiceOver(0.0f, 0.99f);
    Frame();
  }
  EXPECT_FALSE(gameplay()->rightPlay);
  for (int i = 0; i < 50; ++i) {
    gameplay()->HandleTurnLeftRightVoiceOver(0.0f, 1.0f);
    Frame();
  }
  EXPECT_TRUE(gameplay()->rightPlay);
  gameplay()->HandleTurnLeftRightVoiceOver(0.0f, 0.5f);  // letting go re-arms it
  EXPECT_FALSE(gameplay()->rightPlay);
}

TEST_F(LevelRulesTest, FillerWithANextObjectResetsWithoutWinning) {
  Start();
  engine::GameObject* next = engine().CreateObject("Next fire");
  next->SetActive(false);
  engine::GameObject* parent = engine().CreateObject("Fire");
  gameplay()->FireFillBar(0.5f, next, parent);
  // The two halves fill the bar and start the completion, which after its wait shows `next` and
  // hides `parent`.
  gameplay()->FireFillBar(0.5f, next, parent);
  gameplay()->FireFillBar(2.0f, next, parent);  // more hits while completing: one completion
  EXPECT_TRUE(gameplay()->ParkingStars[2]->activeSelf());  // the panel itself may be hidden
  Seconds(3.2);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_EQ(gameplay()->fillAmount(), 0.0f);
  EXPECT_FALSE(gameplay()->ParkingStars[0]->activeSelf());
  // More than 7 s since the bar was full, time enough for a delayed win to show if one had been
  // started.
  Seconds(4);
  EXPECT_FALSE(gameplay()->once);
}

TEST_F(LevelRulesTest, TimerCountsDownOnGameTimeAndStopsAtZero) {
  Start();
  // Set before the engine starts, because the countdown takes its length from here. After 1 s
  // there are 1.5 s left, shown as the whole second 00:01.
  level()->levelTime = 2.5f;
  gameplay()->StartEnginPressed();
  Seconds(1.0);
  EXPECT_EQ(gameplay()->Timetxt->text(), "00:01");
  gameplay()->StartEnginPressed();  // a second start restarts, it does not add a second clock
  // The restarted clock is at 2.5 - 1 = 1.5 s and shows 00:01. Had the first clock run on, it
  // would be at 0.5 s and show 00:00.
  Seconds(1.0);
  EXPECT_EQ(gameplay()->Timetxt->text(), "00:01");
  gameplay()->PausebtnPressed();
  // These 5 s pass while the game is paused and must not count, or the clock would be at zero.
  Seconds(5.0);
  EXPECT_EQ(gameplay()->Timetxt->text(), "00:01");
  gameplay()->ResumeBtnPressed();
  // Twice the 1.5 s that are left, so the clock also has to stay at 00:00 and not go below it.
  Seconds(3.0);
  EXPECT_EQ(gameplay()->Timetxt->text(), "00:00");
  EXPECT_FALSE(gameplay()->once);  // running out of time does not fail the level
}

// ---- roles ----

struct RoleView {
  // Which of the three players is visible, followed by which of the three control sets is, both in
  // the order truck, on foot, helicopter.
  bool truckPlayer, onFootPlayer, heliPlayer;
  bool truckControls, onFootControls, heliControls;
};

class RolesTest : public LevelRulesTest {
protected:
  // A missing player or an empty control list counts as hidden. Only the first object of each list
  // is looked at, as a sign for the whole set.
  RoleView View() {
    GamePlayscript* g = gameplay();
    auto shown = [](const GamePlayscript::ObjectList& l) { return !l.empty() && l[0] && l[0]->activeSelf(); };
    auto player = [&](controlType t) {
      engine::GameObject* o = g->CurrentPlayerOf(t);
      return o != nullptr && o->activeSelf();
    };
    return {player(controlType::CarControls), player(controlType::Thirdperson), player(controlType::helicontrols),
            shown(g->carControls), shown(g->ThirdPersonControls), shown(g->heliControls)};
  }
  // Names the first active camera in the order truck, on foot, helicopter, or "none" if all three
  // are off.
  const char* ActiveCamera() {
    GameManager* gm = GameManager::instance();
    if (gm->truckFollowCamera->gameObject()->activeSelf()) return "truck";
    if (gm->tpsCamera->gameObject()->activeSelf()) return "tps";
    if (gm->heliCamera->gameObject()->activeSelf()) return "heli";
    return "none";
  }
};

TEST_F(RolesTest, PlainSwitchesShowOneRoleWithItsControlsAndCamera) {
  Start(2, 1);  // the rescue level has a fire truck and a fire-fighter
  struct Case {
    controlType to;
    RoleView view;
    const char* camera;
  };
  // The level starts in the truck, and from there the six steps go through each change from one
  // role to another exactly once, so a role left behind by any of them would show.
  const Case cases[] = {
      {controlType::Thirdperson, {false, true, false, false, true, false}, "tps"},
      {controlType::helicontrols, {false, false, true, false, false, true}, "heli"},
      {controlType::CarControls, {true, false, false, true, false, false}, "truck"},
      {controlType::helicontrols, {false, false, true, false, false, true}, "heli"},
      {controlType::Thirdperson, {false, true, false, false, true, false}, "tps"},
      {controlType::CarControls, {true, false, false, true, false, false}, "truck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    gameplay()->activeControlls(c.to);
    const RoleView v = View();
    EXPECT_EQ(v.truckPlayer, c.view.truckPlayer);
    EXPECT_EQ(v.onFootPlayer, c.view.onFootPlayer);
    EXPECT_EQ(v.heliPlayer, c.view.heliPlayer);
    EXPECT_EQ(v.truckControls, c.view.truckControls);
    EXPECT_EQ(v.onFootControls, c.view.onFootControls);
    EXPECT_EQ(v.heliControls, c.view.heliControls);
    EXPECT_STREQ(ActiveCamera(), c.camera);
    EXPECT_EQ(GameManager::instance()->controltype, c.to);
    EXPECT_EQ(player()->gameObject(), gameplay()->CurrentPlayerOf(c.to));
  }
}

TEST_F(RolesTest, PlacedSwitchesKeepOthersAndSetTheOtherControls) {
  Start(2, 1);
  engine::GameObject* spot = engine().CreateObject("Spot");
  spot->transform().SetPosition(Vector3G(3, 0, 3));
  // To the helicopter with controls on: truck and on-foot controls still hidden.
  gameplay()->activeControlls(controlType::helicontrols, -1, spot, true, true);
  // The fourth argument keeps the other players visible, the fifth turns controls on. The truck
  // therefore stays in view while its controls go.
  RoleView v = View();
  EXPECT_TRUE(v.truckPlayer);
  EXPECT_FALSE(v.truckControls);
  EXPECT_FALSE(v.onFootControls);
  EXPECT_TRUE(v.heliControls);
  EXPECT_LT((gameplay()->CurrentPlayerOf(controlType::helicontrols)->transform().position() - Vector3G(3, 0, 3))
                .magnitude(),
            0.5f);
  // To the truck with controls on: the others' controls are shown as well.
  gameplay()->activeControlls(controlType::CarControls, -1, nullptr, true, true);
  // The same two arguments give a different result for the truck: here the on-foot and helicopter
  // controls are shown too.
  v = View();
  EXPECT_TRUE(v.truckControls);
  EXPECT_TRUE(v.onFootControls);
  EXPECT_TRUE(v.heliControls);
  // Keeping the others visible never brings out one the level hid.
  gameplay()->activeControlls(controlType::Thirdperson, -1, nullptr, false, false);
  // The switch before this one hid the truck and the helicopter. Keeping the others as they are
  // therefore leaves the helicopter hidden and the walker visible.
  gameplay()->activeControlls(controlType::CarControls, -1, nullptr, true, false);
  EXPECT_FALSE(View().heliPlayer);
  EXPECT_TRUE(View().onFootPlayer) << "kept as it was";
  // Keeping nobody visible hides the other players.
  gameplay()->activeControlls(controlType::Thirdperson, -1, nullptr, false, false);
  v = View();
  EXPECT_FALSE(v.truckPlayer);
  EXPECT_FALSE(v.heliPlayer);
  EXPECT_TRUE(v.onFootPlayer);
}

TEST_F(RolesTest, SwitchTriggerRules) {
  Start(2, 1);
  engine::GameObject* volume = engine().CreateObject("Switch");
  auto* sw = volume->AddComponent<ChangeControls>();
  sw->changeControls = controlType::Thirdperson;
  int actions = 0;
  // Counts how often the trigger's own actions run, which tells a trigger that only runs actions
  // from one that also switches the role.
  sw->onTrigerEnter.AddListener([&] { ++actions; });

  // Not a player: nothing.
  engine::GameObject* stranger = engine().CreateObject("Stranger");
  auto* box = stranger->AddComponent<engine::BoxCollider>();
  // The handler is called directly with a collider, so the volume needs no shape of its own and no
  // physics step has to run.
  sw->OnTriggerEnter(box);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(GameManager::instance()->controltype, controlType::CarControls);

  // Only isChangeParticle: the actions run, no switch.
  auto* playerCollider = player()->GetComponent<engine::Collider>();
  ASSERT_NE(playerCollider, nullptr);
  sw->isChangeParticle = true;
  sw->OnTriggerEnter(playerCollider);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(GameManager::instance()->controltype, controlType::CarControls);

  // A plain switch trigger hands control over at once.
  sw->isChangeParticle = false;
  sw->OnTriggerEnter(playerCollider);
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(GameManager::instance()->controltype, controlType::Thirdperson);

  // Delayed: the touching object is hidden when the switch runs.
  sw->changeControls = controlType::helicontrols;
  sw->isDisableCurrentPlayer = true;
  // Noted before the trigger, because after the switch player() is the helicopter and no longer
  // the walker.
  engine::GameObject* walker = player()->gameObject();
  sw->OnTriggerEnter(player()->GetComponent<engine::Collider>());
  // Right after the call the old role still holds. The switch follows within the next two frames,
  // and the walker is hidden with it.
  EXPECT_EQ(GameManager::instance()->controltype, controlType::Thirdperson);
  Frames(2);
  EXPECT_EQ(GameManager::instance()->controltype, controlType::helicontrols);
  EXPECT_FALSE(walker->activeSelf());
}

TEST_F(RolesTest, HelicopterLevelStartsWithOnlyTheHelicopter) {
  StartLevel(3, 1);
  // Read before OK is pressed: the role belongs to the loading of the level and not to the start
  // button.
  const RoleView v = View();
  EXPECT_FALSE(v.truckPlayer);
  EXPECT_FALSE(v.onFootPlayer);
  EXPECT_TRUE(v.heliPlayer);
  EXPECT_FALSE(v.truckControls);
  EXPECT_FALSE(v.onFootControls);
  EXPECT_TRUE(v.heliControls);
  EXPECT_STREQ(ActiveCamera(), "heli");
}

}  // namespace
