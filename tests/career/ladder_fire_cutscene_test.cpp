// The fire truck's ladder, fires and the water jet, and cut-scenes with
// their timeline and subtitles.

#include <gtest/gtest.h>

#include <cmath>

#include "career/cut_scene_controller.h"
#include "career/city/city_layout.h"
#include "career/fire_controls.h"
#include "career/level_builder.h"
#include "career/lift_controller.h"
#include "career/route_step.h"
#include "career_fixture.h"
#include "common/constant.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/timeline/subtitle_track.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/text.h"

namespace {

// Builds or loads the ladder, fires, water jet, water bombs and cut-scenes, lets game time run,
// and checks what they leave behind in object visibility, the fill bar and the saved settings. The
// ladder tests make their own small ladder, while the fire tests take the fires from a loaded
// level, whose hidden children must be searched as well. A fire reports its hits to the level's
// play controller, so one hit is followed from the fire to the bar and on to the win. Cut-scenes
// are built hidden, given their settings and then shown, since showing one starts it.
class LadderFireTest : public CareerFixture {
protected:
  // A ladder of `segments` parts, each sliding from z 0 to z -2 in 1 s.
  LiftController* MakeLadder(int segments) {
    engine::GameObject* root = engine().CreateObject("Ladder");
    auto* lift = root->AddComponent<LiftController>();
    for (int i = 0; i < segments; ++i) {
      engine::GameObject* part = engine().CreateObject("Segment", root);
      LifterValues v;
      v.Liftpart = part;
      v.maxPosition = Vector3G(0, 0, -2);
      v.SpeedupdownMove = 1.0f;
      // The entry is pushed by value, so it is filled in first. Its place in the list is the order
      // in which holding up raises the segments.
      lift->lifterSettings.push_back(v);
    }
    return lift;
  }
  // Reads the local z, so the result is the segment's own slide (0 home, -2 fully out) wherever
  // the ladder stands.
  static float Z(LiftController* l, int i) {
    return l->lifterSettings[static_cast<size_t>(i)].Liftpart->transform().localPosition().z;
  }
};

TEST_F(LadderFireTest, HoldingUpWalksThroughTheSegmentsAndTheIndexStaysInRange) {
  LiftController* lift = MakeLadder(3);
  lift->SetUpHeld(true);
  // Segment 0 needs 1 s for its slide, so after 1.3 s it is fully out and segment 1 has been
  // moving for about 0.3 s.
  Seconds(1.3);
  EXPECT_EQ(lift->index, 1);
  EXPECT_NEAR(Z(lift, 0), -2.0f, 1e-3f);
  // 6.3 s of holding in all, while three segments need only 3 s. The rest of the hold presses
  // against the top, where the index has to stop at 2 because it picks an entry of a three-entry
  // list.
  Seconds(5.0);
  EXPECT_EQ(lift->index, 2) << "never past the last segment";
  EXPECT_TRUE(lift->fullyRaised());
  lift->SetUpHeld(false);
  lift->SetDownHeld(true);
  // Lowering three segments takes about 3 s, and the remaining 5 s hold the button at the bottom,
  // where the index must not fall below 0.
  Seconds(8.0);
  EXPECT_EQ(lift->index, 0);
  EXPECT_NEAR(Z(lift, 0), 0.0f, 1e-3f) << "down at index 0 lowers segment 0 and keeps 0";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Z(lift, i), 0.0f, 1e-3f);
}

TEST_F(LadderFireTest, BothButtonsLowerAndTheOtherButtonTurnsAMovingSegmentRound) {
  LiftController* lift = MakeLadder(3);
  lift->SetUpHeld(true);
  Seconds(0.6);  // segment 0 half way out
  const float halfway = Z(lift, 0);
  EXPECT_LT(halfway, -0.5f);
  lift->SetDownHeld(true);  // both held: down wins
  // At about 2 units a second this brings the segment from roughly -1.2 back to -0.6. It is still
  // on its way, so a jump to either end would not pass for a turn.
  Seconds(0.3);
  EXPECT_GT(Z(lift, 0), halfway) << "turned round where it was";
  Seconds(1.0);
  EXPECT_NEAR(Z(lift, 0), 0.0f, 1e-3f);
  EXPECT_EQ(lift->index, 0);
  EXPECT_FALSE(lift->onceupPressed);

  // No segments: the buttons do nothing (and say so).
  LiftController* empty = MakeLadder(0);
  // With an empty list even index 0 has no entry behind it, so a press must not reach into the
  // list.
  empty->SetUpHeld(true);
  Seconds(0.3);
  EXPECT_EQ(empty->index, 0);
}

TEST_F(LadderFireTest, APlainFireGoesOutOnOneHitAndADoubleOneNeedsTwoHalves) {
  StartLevel(2, 4);
  gameplay()->OkBtnPressed();
  Frames(2);
  std::vector<FireControls*> fires;
  // The last argument includes hidden objects. The fires belong to a later step of the level and
  // would otherwise not be found.
  level()->gameObject()->GetComponentsInChildren<FireControls>(fires, true);
  ASSERT_EQ(fires.size(), 2u);
  FireControls* first = fires[0];   // needs two hits, then shows the second
  FireControls* second = fires[1];  // plain, the last: its full bar wins
  ASSERT_TRUE(first->isDirectwithNextObject);
  first->gameObject()->SetActive(true);
  // Cleared here so that the 0 and the 1 read further down can only come from the hits of this
  // test.
  constant::setSavedInt("oncetut", 0);

  // Each hit on this fire adds one half: 0.5 after the first, 1.0 after the second.
  first->OffFirewhenHit();
  EXPECT_FLOAT_EQ(gameplay()->fillAmount(), 0.5f);
  EXPECT_TRUE(first->gameObject()->activeSelf()) << "still burning";
  first->OffFirewhenHit();
  EXPECT_GE(gameplay()->fillAmount(), 1.0f);
  first->OffFirewhenHit();  // drops during the 3 s wait start nothing more
  // Just past the 3 s wait that begins when the bar fills. After it the first fire is hidden, the
  // next one shown and the bar emptied for it.
  Seconds(3.2);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "its bar full: put out";
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(gameplay()->fillAmount(), 0.0f);
  // The bar has been full once by now, yet the level is not over, because the fire that filled it
  // had a next one to hand on to.
  EXPECT_FALSE(gameplay()->once);
  EXPECT_EQ(constant::getSavedInt("oncetut"), 0) << "only a fire that goes out on a hit counts as put out";

  second->OffFirewhenHit();
  EXPECT_FALSE(second->gameObject()->activeSelf()) << "one hit";
  EXPECT_EQ(constant::getSavedInt("oncetut"), 1);
  // The win after the last fire does not come with the hit itself, so time is left for it and for
  // the panel to appear.
  Seconds(6.2);
  EXPECT_TRUE(gameplay()->once);
  EXPECT_TRUE(Shown(gameplay()->levelCompletePanel));
}

TEST_F(LadderFireTest, FiresAtEveryLandmarkBurnInTheHosesReachFromTheRaisedBasket) {
  StartLevel(2, 4);
  auto* builder = engine().FindObjectOfType<LevelBuilder>(true);
  ASSERT_NE(builder, nullptr);
  const CityLayout& city = *builder->city();
  // The real ladder: the fire truck held at a kerb stop, every segment out.
  const CityPose stop = *LevelPlace(city, "hospital", "stop");
  player()->PlaceAt(stop.position, stop.rotation());
  GameManager::instance()->liftcontroller->OpenFireTruckLift();
  GameManager::instance()->liftcontroller->SetUpHeld(true);
  Seconds(8.0);
  // Everything below measures from the basket, and a ladder only partly out would put it in the
  // wrong place.
  ASSERT_TRUE(GameManager::instance()->liftcontroller->fullyRaised());
  engine::GameObject* basket = engine().Find("Players/Truck 5/Ladder/Segment 3/Basket");
  ASSERT_NE(basket, nullptr);
  // Where the level builder expects it, from the stop.
  const auto basketAt = [](const CityPose& p) { return p.position - p.forward() * 12.5f + Vector3G(0, 13.2f, 0); };
  // The loop below uses the formula, 12.5 m behind the stop and 13.2 m up, in place of the real
  // basket. It may be off by up to 1.5 m, which is why the loop allows a reach of 23.5 m and not
  // the full 25 m.
  EXPECT_LT((basket->transform().position() - basketAt(stop)).magnitude(), 1.5f);

  // Three fires at each landmark: each within the hose's 25 m, and no wall
  // of the city between the basket and it.
  for (const CityLandmark& l : city.landmarks()) {
    SCOPED_TRACE(l.name);
    LevelScript script;
    script.mode = 2;
    script.start.at = l.name;
    script.start.pose = "stop";
    script.objectives = {"go"};
    // The steps follow the order of play: park, climb, put out. The count of 3 is set on each of
    // them, and the three fires found below come from the last.
    for (const char* kind : {"parking", "ladder", "fire"}) {
      LevelStep s;
      s.kind = kind;
      s.at = l.name;
      s.pose = "stop";
      s.freeze = true;
      s.count = 3;
      script.steps.push_back(s);
    }
    engine::GameObject* built = builder->Build(script);
    ASSERT_NE(built, nullptr);
    std::vector<FireControls*> fires;
    built->GetComponentsInChildren<FireControls>(fires, true);
    ASSERT_EQ(fires.size(), 3u);
    const Vector3G from = basketAt(*LevelPlace(city, l.name, "stop"));
    for (FireControls* f : fires) {
      // Aims 0.6 m above the fire's position, into the flames and not at their foot.
      const Vector3G aim = f->transform().position() + Vector3G(0, 0.6f, 0);
      const float reach = (aim - from).magnitude();
      EXPECT_LT(reach, 23.5f) << f->gameObject()->name() << ": the hose carries 25 m";
      engine::RaycastHit hit;
      // The ray stops 0.8 m short of the aim point, so that what stands at the fire itself does
      // not count as a wall. For a fire 20 m away it looks along the first 19.2 m.
      const bool blocked = engine::PhysicsWorld::Current()->Raycast(from, (aim - from).normalized(), reach - 0.8f, hit);
      EXPECT_FALSE(blocked) << f->gameObject()->name() << " behind " << (hit.gameObject ? hit.gameObject->name() : "?");
    }
    // Removed before the next landmark is built, so that no objects of one script are left
    // standing in the rays of another.
    engine().Destroy(built);
  }
}

TEST_F(LadderFireTest, TheJetHitsTheFireItIsAimedAtAndNotThroughAWall) {
  StartLevel(2, 4);
  std::vector<FireControls*> fires;
  level()->gameObject()->GetComponentsInChildren<FireControls>(fires, true);
  FireControls* fire = fires[0];
  fire->gameObject()->parent()->SetActive(true);  // the fires' step shows
  engine::GameObject* jetObject = engine().CreateObject("Jet");
  auto* jet = jetObject->AddComponent<FireControls>();
  // The jet uses the same component as the fires. With this set it is the one that aims, and Aim()
  // gives the fire it would hit or null.
  jet->isFire = true;
  const Vector3G target = fire->transform().position() + Vector3G(0, 0.6f, 0);
  // 8 m out along the fire's own forward, inside the 12.5 m reach. The rotation set next turns the
  // jet's forward back at the aim point.
  const Vector3G from = target + fire->transform().forward() * 8.0f;
  jetObject->transform().SetPositionAndRotation(from, QuaternionG::LookRotation(target - from, Vector3G::up));
  Frames(2);
  EXPECT_EQ(jet->Aim(), fire);
  // Out of reach (no effect: reach 10 × 1.25 m) or turned away: no hit.
  jetObject->transform().SetPosition(target + fire->transform().forward() * 20.0f);
  Frames(2);
  EXPECT_EQ(jet->Aim(), nullptr);
  // A wall between: the drops stop at it.
  jetObject->transform().SetPosition(from);
  // The jet is back at the 8 m from which it hit before, and the wall stands half way at 4 m, so
  // the wall alone accounts for the different answer.
  engine::GameObject* wall = engine().CreateObject("Wall");
  wall->transform().SetPosition(target + fire->transform().forward() * 4.0f);
  auto* box = wall->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3G(6, 6, 0.5f));
  Frames(2);
  EXPECT_EQ(jet->Aim(), nullptr);
}

TEST_F(LadderFireTest, TheHelicoptersLauncherDropsAWaterBombThatIsGoneTwoSecondsLater) {
  StartLevel(3, 1);
  gameplay()->OkBtnPressed();
  Frames(2);
  engine::GameObject* launcher = engine().Find("Players/Helicopter/Launcher");
  ASSERT_NE(launcher, nullptr);
  EXPECT_FALSE(Shown(gameplay()->heliFirebutton)) << "shown only by a switch that asks for it";
  engine::GameObject* heli = player()->gameObject();
  heli->transform().SetPosition(heli->transform().position() + Vector3G(0, 40, 0));  // held high over the pad
  Frames(1);
  launcher->GetComponent<BulletFire>()->FireBullet();
  Frames(3);
  engine::GameObject* bomb = engine().Find("Heli_WaterBomb");
  ASSERT_NE(bomb, nullptr);
  const Vector3G at = bomb->transform().position();
  // The position was noted three frames after the shot. The movement over the next half second is
  // split into the fall (y) and the sideways drift (x and z together).
  Seconds(0.5);
  const Vector3G moved = bomb->transform().position() - at;
  EXPECT_LT(moved.y, -2.0f) << "dropped";
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.5f) << "straight down, onto what the helicopter is over";
  // Three frames, 0.5 s and 1.7 s make about 2.25 s since the shot, just past the bomb's two
  // seconds.
  Seconds(1.7);
  EXPECT_EQ(engine().Find("Heli_WaterBomb"), nullptr);
}

TEST_F(LadderFireTest, AWaterBombDroppedOverARoofFirePutsItOutAndBursts) {
  StartLevel(3, 6);  // the fires of this level burn on the hospital's roof
  gameplay()->OkBtnPressed();
  Frames(2);
  std::vector<FireControls*> fires;
  level()->gameObject()->GetComponentsInChildren<FireControls>(fires, true);
  ASSERT_EQ(fires.size(), 2u);
  FireControls* first = fires[0];
  first->gameObject()->parent()->SetActive(true);  // the fires' step shows
  first->gameObject()->SetActive(true);
  engine::GameObject* heli = player()->gameObject();
  engine::GameObject* launcher = engine().Find("Players/Helicopter/Launcher");
  ASSERT_NE(launcher, nullptr);
  // Held 12 m over the fire, the launcher right above it.
  const Vector3G fire = first->transform().position();
  // Adding the offset from launcher to helicopter places the launcher, not the helicopter's own
  // origin, 12 m over the fire. If the launcher hangs 1 m below the origin, the helicopter goes to
  // 13 m.
  heli->transform().SetPosition(fire + Vector3G(0, 12, 0) + (heli->transform().position() - launcher->transform().position()));
  Frames(1);
  launcher->GetComponent<BulletFire>()->FireBullet();
  // Shorter than the bomb's two-second life, so a bomb that is gone by now must have burst and not
  // merely run out.
  Seconds(1.0);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "a plain fire: out on one bomb";
  EXPECT_GE(gameplay()->fillAmount(), 1.0f);
  EXPECT_EQ(engine().Find("Heli_WaterBomb"), nullptr) << "the bomb burst on the fire";
  // A bomb that misses falls past (and is gone 2 s later); it hits nothing.
  heli->transform().SetPosition(heli->transform().position() + Vector3G(25, 0, 0));
  Frames(1);
  const float before = gameplay()->fillAmount();
  launcher->GetComponent<BulletFire>()->FireBullet();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(gameplay()->fillAmount(), before);
}

// ---- cut-scenes ----

class CutSceneTest : public CareerFixture {
protected:
  // Gives back a hidden cut-scene with a timeline of the given length. It is hidden before the
  // components are added, so the caller can set the flags and lists before showing it starts the
  // scene.
  engine::GameObject* MakeCutScene(float seconds) {
    engine::GameObject* o = engine().CreateObject("Scene");
    o->SetActive(false);
    o->AddComponent<CutSceneController>();
    o->AddComponent<engine::Timeline>()->duration = seconds;
    return o;
  }
};

TEST_F(CutSceneTest, StartFreezesAndEndReleasesAndAWinCutSceneWinsExactlyOnce) {
  StartLevel(1, 9);
  gameplay()->OkBtnPressed();
  Frames(2);
  engine::GameObject* o = MakeCutScene(2.0f);
  auto* c = o->GetComponent<CutSceneController>();
  c->isDisableAllControls = true;
  c->isEnableAllControlsOnCutSceneEnd = true;
  c->isOtherCutScene = true;
  o->SetActive(true);
  // Checked with no frame in between: the freeze and the cut-scene images come with the activation
  // itself.
  EXPECT_TRUE(player()->frozen());
  EXPECT_TRUE(Shown(gameplay()->cutSceneActiveimages));
  Seconds(2.2);
  EXPECT_FALSE(o->activeSelf()) << "the timeline ends it";
  EXPECT_FALSE(player()->frozen());
  EXPECT_FALSE(Shown(gameplay()->cutSceneActiveimages));

  engine::GameObject* w = MakeCutScene(1.0f);
  auto* win = w->GetComponent<CutSceneController>();
  win->isWinCutScene = true;
  win->isEnableAllControlsOnCutSceneEnd = true;
  win->isOtherCutScene = true;
  // The balance is noted before the scene, so the difference is what this win paid, whatever the
  // wallet held.
  const int before = constant::getSavedInt(constant::coins);
  w->SetActive(true);
  Seconds(1.2);
  EXPECT_TRUE(gameplay()->once);
  const int paid = constant::getSavedInt(constant::coins) - before;
  EXPECT_GT(paid, 0);
  // Showing and hiding by hand ends the scene a second time without its timeline. The end is
  // counted, but the level is already won and pays nothing more.
  w->SetActive(true);  // shown and ended again
  w->SetActive(false);
  EXPECT_EQ(win->ends(), 2);
  EXPECT_EQ(constant::getSavedInt(constant::coins) - before, paid) << "paid once";
}

TEST_F(CutSceneTest, TimedObjectsUseTheFirstTimeOfAnObjectListedTwice) {
  StartLevel(1, 9);
  engine::GameObject* o = MakeCutScene(10.0f);
  auto* c = o->GetComponent<CutSceneController>();
  engine::GameObject* a = engine().CreateObject("A");
  engine::GameObject* b = engine().CreateObject("B");
  a->SetActive(false);
  c->EnableObjects = {a, b, a};
  // Times pair with objects by position, so a is listed with 1 s and again with 5 s, and b with 0
  // s.
  c->EnableTime = {1.0f, 0.0f, 5.0f};
  c->DisableObjects = {b};
  c->DisableTime = {2.0f};
  b->SetActive(false);
  o->SetActive(true);
  Seconds(0.5);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Seconds(0.7);
  EXPECT_TRUE(a->activeSelf()) << "both entries wait the first one's 1 s";
  // 2.2 s since the start, past the 2 s at which b is listed to go off.
  Seconds(1.0);
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(CutSceneTest, TimelineSignalsRunOncePerPlayAtTheirTimesAndWhenJumpedPast) {
  StartLevel(1, 9);
  engine::GameObject* o = MakeCutScene(3.0f);
  auto* timeline = o->GetComponent<engine::Timeline>();
  std::vector<engine::GameObject*> marks;
  for (float t : {0.0f, 1.0f, 2.5f}) {
    engine::GameObject* m = engine().CreateObject("Mark");
    m->SetActive(false);
    engine::TimelineSignal signal;
    signal.time = t;
    engine::UiPersistentCall call;
    call.target = m;
    call.component = "GameObject";
    call.method = "SetActive";
    call.argument = engine::UiArgument::Bool(true);
    // The call is added before the signal is pushed, because the timeline gets a copy of it.
    signal.onReached.AddPersistentCall(call);
    timeline->signals.push_back(signal);
    marks.push_back(m);
  }
  // One digit for each mark in the order of their times: "110" means those at 0 s and 1 s have
  // been shown and the one at 2.5 s has not.
  const auto shown = [&] {
    std::string s;
    for (engine::GameObject* m : marks) s += m->activeSelf() ? '1' : '0';
    return s;
  };
  o->SetActive(true);
  EXPECT_EQ(shown(), "100") << "one at the very start";
  Seconds(0.9);
  EXPECT_EQ(shown(), "100");
  Seconds(0.2);
  EXPECT_EQ(shown(), "110");
  // Hidden by hand at 1.1 s, so the mark would show up again if its signal ran a second time.
  marks[1]->SetActive(false);
  Seconds(0.5);
  EXPECT_EQ(shown(), "100") << "once per play";
  // Jumps from about 1.6 s to 2.7 s, over the signal at 2.5 s. The middle mark stays hidden
  // because its signal has already run.
  timeline->Evaluate(2.7f);  // jumping past one runs it
  EXPECT_EQ(shown(), "101");
  // Played again: from the start again.
  o->SetActive(false);
  // Cleared so that the marks show only what the second play runs.
  for (engine::GameObject* m : marks) m->SetActive(false);
  o->SetActive(true);
  Seconds(1.1);
  EXPECT_EQ(shown(), "110");
}

TEST_F(CutSceneTest, TheFirstTimeCutScenePlaysOnTheVeryFirstPlayOnly) {
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE("play " + std::to_string(play));
    Open();  // the game started again on the same settings
    StartLevel(1, 9);
    gameplay()->OkBtnPressed();
    Frames(12);  // past the start placement
    EXPECT_EQ(constant::getSavedInt("firstTimecutScene"), 1);
    EXPECT_EQ(Shown(gameplay()->cutSceneActiveimages), play == 1);
    EXPECT_EQ(player()->frozen(), play == 1) << "held while it plays, also after the start placement";
    // Long enough for the scene of the first play to finish. In the second play nothing is shown,
    // and it must stay that way.
    Seconds(5.5);
    EXPECT_FALSE(Shown(gameplay()->cutSceneActiveimages));
    EXPECT_FALSE(player()->frozen());
  }
}

TEST(SubtitleTrackTest, TheLastWeightedClipShowsWithItsWeightAsOpacity) {
  std::vector<engine::SubtitleClip> clips(2);
  clips[0] = {0.0f, 4.0f, 0.0f, 0.0f, "first"};
  // Starts at 2 s and fades in over 1 s, so at 2.5 s its weight is (2.5 - 2) / 1 = 0.5.
  clips[1] = {2.0f, 4.0f, 1.0f, 0.0f, "second"};
  EXPECT_FLOAT_EQ(clips[1].WeightAt(2.5f), 0.5f);
  std::vector<engine::SubtitleBehaviour> b{{"first"}, {"second"}};
  // The mixer gets each clip's weight at time t with a pointer to its text, listed in track order,
  // which decides which clip counts as the last.
  auto mix = [&](float t) {
    return engine::SubtitleTrackMixer::Mix({{clips[0].WeightAt(t), &b[0]}, {clips[1].WeightAt(t), &b[1]}});
  };
  EXPECT_EQ(mix(1.0f).text, "first");
  EXPECT_FLOAT_EQ(mix(1.0f).color.a, 1.0f);
  // The first clip still has its full weight here and the second only half. Position in the list
  // decides, not the larger weight.
  const auto overlap = mix(2.5f);
  EXPECT_EQ(overlap.text, "second") << "the later clip wins where they overlap";
  EXPECT_FLOAT_EQ(overlap.color.a, 0.5f);
  const auto none = mix(7.0f);
  EXPECT_EQ(none.text, "");
  EXPECT_FLOAT_EQ(none.color.a, 0.0f);
}

}  // namespace
