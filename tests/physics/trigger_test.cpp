// Triggers: enter / stay / exit for both parties in every pairing the game
// uses, exits raised when one side goes away, switching to trigger while
// overlapping, who receives the hooks, and what never reports.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "contact_probe.h"
#include "engine/core/engine.h"
#include "physics_fixture.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;

class TriggerTest : public PhysicsFixture {
protected:
  // A kinematic unit box (trigger or solid) that tests move by hand.
  GameObject* Mover(const std::string& name, const Vector3G& at, bool trigger) {
    GameObject* o = Object(name, at);
    AddBox(o, Vector3G(1, 1, 1), trigger);
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<ContactProbe>();
    return o;
  }
  GameObject* Volume(const std::string& name, const Vector3G& at, bool trigger = true) {
    GameObject* o = Object(name, at);
    AddBox(o, Vector3G(2, 2, 2), trigger);
    o->AddComponent<ContactProbe>();
    return o;
  }
  static ContactProbe* Probe(GameObject* o) { return o->GetComponent<ContactProbe>(); }
};

struct PairCase {
  const char* name;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
  bool moverTrigger, moverKinematic, volumeTrigger, volumeOnBody;
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, EnterStayEachStepAndExitReachBothParties) {
  const PairCase& c = GetParam();
  GameObject* mover = Mover("Mover", Vector3G(-5, 0, 0), c.moverTrigger);
  Body(mover)->SetIsKinematic(c.moverKinematic);
  Body(mover)->SetUseGravity(false);
  GameObject* volume = Volume("Volume", Vector3G(0, 0, 0), c.volumeTrigger);
  if (c.volumeOnBody) volume->AddComponent<Rigidbody>()->SetIsKinematic(true);

  // Through the volume at 0.1 m per step, never landing on the touching
  // point: overlapping while |x| < 1.5.
  int overlappingSteps = 0;
  for (int i = 0; i <= 100; ++i) {
    mover->transform().SetPosition(Vector3G(-5.05f + 0.1f * static_cast<float>(i), 0, 0));
    Frames(1);
    if (std::fabs(mover->transform().position().x) < 1.5f - 1e-3f) ++overlappingSteps;
  }
  for (GameObject* side : {mover, volume}) {
    const ContactProbe* p = Probe(side);
    const std::string other = side == mover ? "Volume" : "Mover";
    SCOPED_TRACE(side->name());
    EXPECT_EQ(p->Count("enter", other), 1);
    EXPECT_EQ(p->Count("exit", other), 1);
    EXPECT_EQ(p->Count("collision"), 0);
    // Stay on every step after the enter and before the exit, once per step.
    EXPECT_EQ(p->Count("stay", other), overlappingSteps - 1);
    uint64_t last = 0;
    for (const auto& e : p->events) {
      if (e.kind != "stay") continue;
      EXPECT_GT(e.step, last);
      last = e.step;
    }
    ASSERT_FALSE(p->events.empty());
    EXPECT_EQ(p->events.front().kind, "enter");
    EXPECT_EQ(p->events.back().kind, "exit");
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairTest,
                         ::testing::Values(PairCase{"KinematicSolidIntoStaticTrigger", false, true, true, false},
                                           PairCase{"KinematicTriggerThroughStaticSolid", true, true, false, false},
                                           PairCase{"TriggerThroughTrigger", true, true, true, false},
                                           PairCase{"TriggerThroughTriggerOnBodies", true, true, true, true},
                                           PairCase{"DynamicSolidIntoStaticTrigger", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HooksReachTheColliderObjectAndTheBodyObject) {
  GameObject* car = Object("Car", Vector3G(-3, 0, 0));
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  car->AddComponent<ContactProbe>();
  GameObject* sensor = Object("Sensor", Vector3G(-3, 0, 0), car);
  AddBox(sensor, Vector3G(1, 1, 1), true);
  sensor->AddComponent<ContactProbe>();
  GameObject* bonus = Volume("Bonus", Vector3G(0, 0, 0));
  car->transform().SetPosition(Vector3G(0, 0, 0));
  Frames(1);
  EXPECT_EQ(Probe(car)->Trace(), "enter Bonus");
  EXPECT_EQ(Probe(sensor)->Trace(), "enter Bonus");
  EXPECT_EQ(Probe(bonus)->Trace(), "enter Sensor");
  // A disabled component is skipped; its siblings still hear.
  Probe(car)->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Probe(car)->Trace(), "enter Bonus");
  EXPECT_EQ(Probe(sensor)->Trace(), "enter Bonus, stay Bonus");
}

TEST_F(TriggerTest, PairsThatNeverReport) {
  // Two static colliders, two colliders of one body, and layers told to
  // ignore each other.
  Volume("StaticA", Vector3G(0, 0, 0));
  Volume("StaticB", Vector3G(0.5f, 0, 0), false);
  GameObject* car = Mover("Car", Vector3G(10, 0, 0), false);
  GameObject* part = Object("Part", Vector3G(10, 0, 0), car);
  AddBox(part, Vector3G(1, 1, 1), true);
  part->AddComponent<ContactProbe>();
  const int ghostLayer = 9;
  world().IgnoreLayerCollision(0, ghostLayer);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(ghostLayer, 0));
  GameObject* ghost = Mover("Ghost", Vector3G(20, 0, 0), true);
  ghost->SetLayer(ghostLayer);
  Volume("Zone", Vector3G(20, 0, 0));
  Frames(3);
  for (const char* name : {"StaticA", "StaticB", "Car", "Part", "Ghost", "Zone"}) {
    EXPECT_EQ(Probe(engine().Find(name))->Trace(), "") << name;
  }
  // Lifting the ignore lets the overlap report at the next step.
  world().IgnoreLayerCollision(0, ghostLayer, false);
  Frames(1);
  EXPECT_EQ(Probe(ghost)->Trace(), "enter Zone");
}

struct GoneCase {
  const char* name;
  friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
  const char* who;  // the side that goes away
  enum { Deactivate, Destroy, DisableCollider, DestroyCollider } how;
};

class TriggerGoneTest : public TriggerTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TriggerGoneTest, TheOtherSideGetsAnExitWhenOneGoesAway) {
  const GoneCase& c = GetParam();
  GameObject* player = Mover("Player", Vector3G(0, 0, 0), false);
  GameObject* zone = Volume("Zone", Vector3G(0, 0, 0));
  Frames(2);
  ASSERT_EQ(Probe(player)->Trace(), "enter Zone, stay Zone");
  GameObject* gone = std::string(c.who) == "Player" ? player : zone;
  GameObject* stays = gone == player ? zone : player;
  const std::string goneName = gone->name(), staysName = stays->name();
  ContactProbe* survivor = Probe(stays);
  ContactProbe* leaver = Probe(gone);
  const size_t leaverEvents = leaver->events.size();
  engine::Ref<ContactProbe> leaverRef(leaver);
  switch (c.how) {
    case GoneCase::Deactivate:
      gone->SetActive(false);
      break;
    case GoneCase::Destroy:
      engine().Destroy(gone);
      break;
    case GoneCase::DisableCollider:
      gone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
      break;
    case GoneCase::DestroyCollider:
      engine().Destroy(gone->GetComponent<engine::BoxCollider>());
      break;
  }
  Frames(3);
  EXPECT_EQ(survivor->Trace(), "enter " + goneName + ", stay " + goneName + ", exit " + goneName);
  if (c.how == GoneCase::Deactivate) {
    EXPECT_EQ(leaver->events.size(), leaverEvents);  // inactive: no hooks
  } else if (c.how == GoneCase::Destroy) {
    EXPECT_FALSE(leaverRef);
  } else {
    // Only the collider went: the object's own scripts hear it leave too.
    EXPECT_EQ(leaver->Trace(), "enter " + staysName + ", stay " + staysName + ", exit " + staysName);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerGoneTest,
                         ::testing::Values(GoneCase{"PlayerDeactivated", "Player", GoneCase::Deactivate},
                                           GoneCase{"PlayerDestroyed", "Player", GoneCase::Destroy},
                                           GoneCase{"ZoneDeactivated", "Zone", GoneCase::Deactivate},
                                           GoneCase{"ZoneDestroyed", "Zone", GoneCase::Destroy},
                                           GoneCase{"PlayerColliderDisabled", "Player", GoneCase::DisableCollider},
                                           GoneCase{"ZoneColliderDestroyed", "Zone", GoneCase::DestroyCollider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ExitOnHideArrivesEvenAtTimeScaleZero) {
  GameObject* player = Mover("Player", Vector3G(0, 0, 0), false);
  GameObject* zone = Volume("Zone", Vector3G(0, 0, 0));
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  player->SetActive(false);
  Frames(1);  // no step: delivered at the end of the frame
  EXPECT_EQ(Probe(zone)->Trace(), "enter Player, exit Player");
  engine::Time::SetTimeScale(1.0f);
  player->SetActive(true);
  Frames(1);
  EXPECT_EQ(Probe(zone)->Trace(), "enter Player, exit Player, enter Player");
}

TEST_F(TriggerTest, ExitForADestroyedSceneObjectWhenTheSceneIsTornDown) {
  GameObject* player = Mover("Player", Vector3G(0, 0, 0), false);
  engine().DontDestroyOnLoad(player);
  Volume("Zone", Vector3G(0, 0, 0));
  Frames(2);
  // Teardown destroys without hooks; the survivor still learns it left.
  engine().DestroySilently(engine().Find("Zone"));
  Frames(1);
  EXPECT_EQ(Probe(player)->Trace(), "enter Zone, stay Zone, exit Zone");
}

TEST_F(TriggerTest, SwitchingToTriggerWhileOverlappingRaisesEnter) {
  // The nitro case: a dynamic player resting against a solid barrier turns
  // into a trigger and must "enter" what it already touches.
  Ground();
  GameObject* player = Crate("Player", Vector3G(0, 0.5f, 0));
  Body(player)->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                               engine::RigidbodyConstraints::FreezeRotation);
  player->AddComponent<ContactProbe>();
  GameObject* barrier = Volume("Barrier", Vector3G(1.45f, 1.0f, 0), false);
  Frames(5);
  EXPECT_EQ(Probe(player)->Count("enter"), 0);
  player->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  Frames(1);
  EXPECT_EQ(Probe(player)->Count("enter", "Barrier"), 1);
  EXPECT_EQ(Probe(barrier)->Count("enter", "Player"), 1);
  // Back to solid: the trigger pair ends.
  player->GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
  Frames(1);
  EXPECT_EQ(Probe(barrier)->Count("exit", "Player"), 1);
}

TEST_F(TriggerTest, BothSidesGetTheirEnterWhenOneHidesTheOther) {
  GameObject* player = Mover("Player", Vector3G(-3, 0, 0), false);
  GameObject* checkpoint = Volume("Checkpoint", Vector3G(0, 0, 0));
  // The player's handler hides the volume; the volume's own handler still runs.
  Probe(player)->onHook = [checkpoint](const std::string& kind, Collider*) {
    if (kind == "enter") checkpoint->SetActive(false);
  };
  // Whichever runs first, the other must still hear.
  Probe(checkpoint)->onHook = [player](const std::string& kind, Collider*) {
    if (kind == "enter") player->transform().SetPosition(Vector3G(50, 0, 0));
  };
  player->transform().SetPosition(Vector3G(0, 0, 0));
  Frames(1);
  EXPECT_EQ(Probe(player)->Trace(), "enter Checkpoint, exit Checkpoint");
  EXPECT_EQ(Probe(checkpoint)->Trace(), "enter Player");
  Frames(2);
  EXPECT_EQ(Probe(player)->Trace(), "enter Checkpoint, exit Checkpoint");
}

TEST_F(TriggerTest, AHandlerMayDestroyEitherPartyAndTheRestIsSkipped) {
  GameObject* player = Mover("Player", Vector3G(-3, 0, 0), false);
  GameObject* coin = Volume("Coin", Vector3G(0, 0, 0));
  GameObject* gem = Volume("Gem", Vector3G(0.2f, 0, 0));
  engine::Engine* e = &engine();
  bool coinHandlerRan = false;
  // Pairs go in creation order: Player-Coin, then Player-Gem.
  Probe(player)->onHook = [e, coin](const std::string& kind, Collider* other) {
    if (kind == "enter" && other->gameObject() == coin) e->Destroy(coin);
  };
  Probe(coin)->onHook = [&coinHandlerRan](const std::string&, Collider*) { coinHandlerRan = true; };
  Probe(gem)->onHook = [e, player](const std::string& kind, Collider*) {
    if (kind == "stay") e->Destroy(player);
  };
  engine::Ref<GameObject> playerRef(player);
  player->transform().SetPosition(Vector3G(0, 0, 0));
  Frames(1);
  EXPECT_FALSE(coinHandlerRan);  // destroyed before its turn came
  EXPECT_EQ(Probe(player)->Trace(), "enter Coin, enter Gem, exit Coin");
  EXPECT_EQ(Probe(gem)->Trace(), "enter Player");
  Frames(1);  // the gem's stay destroys the player; the gem hears it leave
  EXPECT_FALSE(playerRef);
  EXPECT_EQ(Probe(gem)->Trace(), "enter Player, stay Player, exit Player");
  Frames(2);
  EXPECT_EQ(Probe(gem)->Trace(), "enter Player, stay Player, exit Player");
}

}  // namespace
