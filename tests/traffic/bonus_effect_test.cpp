// Bonuses and effects: pick-up and its values, the magnet's pull, bonuses in
// road works and before a stopping car, and effects that give themselves
// back to their pools.

#include "traffic_fixture.h"

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace {

// Spawns bonuses through the real spawner and calls their trigger handler directly, then reads the
// outcome from the probe, the spawner's list and the pools' counts. The fixture's helpers place a
// bonus and tell how many objects of a pool are out, so a test can compare that number before and
// after an event. Time passes in whole frames, or through the spawner's fixed step alone where a
// test needs just that. The last tests follow effects from request to return, including a template
// that cannot serve as one.
class BonusTest : public TrafficFixture {
protected:
  // A bonus of `type` placed by the spawner in `lane`, `ahead` metres in front.
  BonusActivity* Bonus(T type, int lane, float ahead) {
    SpawnableObjectClass kind(type, 2, 100, 100, 100, 100);
    // The list's size tells whether anything was spawned: if it has not grown the helper returns
    // null, and callers must check for that before using the bonus. If it has, the new object is
    // taken from the end of the list.
    const size_t before = spawner->ActiveOpponents().size();
    spawner->SpawnObject(kind, 1, 0.0f, lane, Vector3G(0.0f, 0.0f, ahead - 205.0f));
    if (spawner->ActiveOpponents().size() == before) return nullptr;
    return spawner->ActiveOpponents().back()->GetComponent<BonusActivity>();
  }
  engine::Collider* PlayerCollider() { return player->GetComponentInChildren<engine::Collider>(true); }
  // Counts the objects now out of the pool. Other objects may be out already, so compare it with
  // an earlier reading unless the pool is known to be full.
  static int Used(Pool* p) { return p->Count() - p->FreeCount(); }
};

TEST_F(BonusTest, APickedUpBonusPaysItsValueFlashesAndGoesBackToItsPool) {
  struct Case {
    T type;
    T flash;
  };
  for (const Case c : {Case{T::BonusCoin, T::PickupCoins}, Case{T::BonusMagnet, T::PickupMagnet},
                       Case{T::BonusNitro, T::PickupNitro}, Case{T::BonusShield, T::PickupShield}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Leaves only this round's pick-up in the probe, so that a size of 1 and index 0 below refer
    // to it.
    probe->bonuses.clear();
    BonusActivity* bonus = Bonus(c.type, 2, 30.0f);
    ASSERT_NE(bonus, nullptr);
    // A row's last coin may come out special; it pays its own value.
    const T placed = bonus->SpawnedType();
    const int flashes = Used(pools->PoolOf(c.flash));
    bonus->OnTriggerEnter(PlayerCollider());
    ASSERT_EQ(probe->bonuses.size(), 1u);
    EXPECT_EQ(probe->bonuses[0].type, static_cast<int>(placed));
    EXPECT_EQ(probe->bonuses[0].coinsToGain, bonus->coinsGiven);
    EXPECT_EQ(bonus->coinsGiven, placed == T::BonusCoin ? 1 : placed == T::BonusCoinSpecial ? 5 : 0);
    EXPECT_FALSE(bonus->gameObject()->activeSelf());
    // Looks in the pool of the type actually placed: a special coin belongs to another pool than
    // the plain coin that was asked for.
    EXPECT_TRUE(pools->PoolOf(placed)->IsFree(bonus->gameObject()));
    EXPECT_EQ(Used(pools->PoolOf(c.flash)), flashes + 1);
    EXPECT_TRUE(spawner->ActiveOpponents().empty()) << "the spawner forgets it";
  }
  EXPECT_EQ(spawner->stats.bonusesCollected, 4);
  // Traffic and other objects do not collect.
  BonusActivity* coin = Bonus(T::BonusCoin, 1, 30.0f);
  OpponentDynamics* car = CarInLane(3, 30.0f);
  coin->OnTriggerEnter(car->gameObject()->GetComponent<engine::Collider>());
  EXPECT_TRUE(coin->gameObject()->activeSelf());
}

TEST_F(BonusTest, TheMagnetPullsACoinInAStraightLineInAThirdOfASecondAndKeepsItComing) {
  BonusActivity* coin = Bonus(T::BonusCoin, 4, 20.0f);
  BonusActivity* farCoin = Bonus(T::BonusCoin, 0, 60.0f);
  // At 15 m the shield is nearer than the coin that gets pulled, so its distance cannot be what
  // keeps it out; its type must be.
  BonusActivity* shield = Bonus(T::BonusShield, 1, 15.0f);
  ASSERT_NE(coin, nullptr);
  link->magnet = true;
  spawner->OnFixedStep();
  ASSERT_TRUE(coin->MagnetActivated());
  EXPECT_FALSE(farCoin->MagnetActivated()) << "beyond the 25 m reach";
  EXPECT_FALSE(shield->MagnetActivated()) << "only coins";
  link->magnet = false;  // the pull goes on without it
  // It flies straight at the car and is collected within the 0.3 s of the pull.
  float last = 1e9f;
  int frames = 0;
  while (probe->bonuses.empty() && frames < 30) {
    Step(kFrame);
    ++frames;
    // Leaves before measuring: a coin that was just collected is inactive, and its position no
    // longer says anything about the pull.
    if (!coin->gameObject()->activeSelf()) break;
    const Vector3G p = coin->gameObject()->GetComponent<engine::Rigidbody>()->position();
    const float d = (p - playerBody->position()).magnitude();
    EXPECT_LT(d, last);
    last = d;
  }
  ASSERT_EQ(probe->bonuses.size(), 1u);
  // At 0.02 s a frame, 0.3 s is 15 frames; one more is allowed for.
  EXPECT_LE(frames, 16);
  EXPECT_FALSE(farCoin->MagnetActivated());
}

TEST_F(BonusTest, ABonusInRoadWorksStandsStillButTheMagnetStillPullsIt) {
  // 22 m lies within the magnet's 25 m reach, so the same coin can serve for both halves of the
  // test.
  BonusActivity* coin = Bonus(T::BonusCoinSpecial, 2, 22.0f);
  ASSERT_NE(coin, nullptr);
  coin->SetIsInRoadWorks(true);
  const float z = coin->transform().position().z;
  Frames(20);
  EXPECT_NEAR(coin->gameObject()->GetComponent<engine::Rigidbody>()->position().z, z, 1e-3f);
  link->magnet = true;
  Frames(20);
  EXPECT_LT(coin->gameObject()->GetComponent<engine::Rigidbody>()->position().z, z - 10.0f);
}

TEST_F(BonusTest, BeforeAStoppingCarABonusSlowsTo80BelowItsSpeedAndNeverGoesBack) {
  BonusActivity* coin = Bonus(T::BonusCoin, 2, 50.0f);
  ASSERT_NE(coin, nullptr);
  Frames(2);
  EXPECT_NEAR(coin->ForwardSpeed(), coin->bonusSpeed / 3.6f, 1e-3f);
  dynamics->SetPlayerIsStopping(true);
  // 80 km/h is 22.2 m/s, so the expected speeds are 40 - 22.2 = 17.8 and 25 - 22.2 = 2.8 m/s; for
  // 10 and 0 the difference is negative and is held at 0.
  for (float speed : {40.0f, 25.0f, 10.0f, 0.0f}) {
    playerBody->SetVelocity(Vector3G(0, 0, speed));
    float last = coin->transform().position().z;
    for (int i = 0; i < 10; ++i) {
      spawner->OnFixedStep();
      const float z = coin->gameObject()->GetComponent<engine::Rigidbody>()->position().z;
      EXPECT_GE(z, last - 1e-4f) << "never backward";
      last = z;
    }
    EXPECT_TRUE(coin->SlowingDown());
    EXPECT_NEAR(coin->ForwardSpeed(), std::max(0.0f, speed - 80.0f / 3.6f), 0.05f);
  }
}

TEST_F(BonusTest, EffectsGoBackAfterTheirParticlesOrTwoSecondsAndAllAtTheEndOfARun) {
  Pool* sparks = pools->PoolOf(T::Sparks);
  const float life = sparks->pool.front().Object()->GetComponent<engine::ParticleSystem>()->duration;
  pools->RequestEffectInPoint(Vector3G(0, 1, 30), Vector3G::zero, T::Sparks);
  ASSERT_EQ(Used(sparks), 1);
  // Rounded up to whole frames. With a duration of 1 s and the half second after it this gives 75
  // frames: the effect must still be out after 73 and be back after 76.
  const int frames = static_cast<int>(std::ceil((life + EffectActivity::kAfterParticles) / kFrame));
  Frames(frames - 2);
  EXPECT_EQ(Used(sparks), 1) << "still playing";
  Frames(3);
  EXPECT_EQ(Used(sparks), 0) << "given back after its duration and half a second";

  // An effect without particles lives 2 s.
  engine::GameObject* bare = engine().CreateObject("Bare", root);
  EffectActivity* effect = bare->AddComponent<EffectActivity>();
  effect->SpawnInPoint(Vector3G(0, 0, 10));
  EXPECT_NEAR(effect->TimeLeft(), EffectActivity::kWithoutParticles, 1e-6f);

  // The end of a run takes every live effect back at once.
  engine::GameObject* car = CarInLane(2, 10.0f)->gameObject();
  for (T type : {T::Explosion, T::Smoke, T::Sparks}) pools->RequestEffect(car, Vector3G::zero, type, false);
  pools->RequestEffect(car, Vector3G::zero, T::CarExplosion, true);
  // Makes sure an explosion really is out; otherwise the zero expected after the broadcast would
  // prove nothing for this pool.
  EXPECT_GT(Used(pools->PoolOf(T::CarExplosion)), 0);
  engine::BroadcastMessage(root, msg::OnGameover);
  for (T type : {T::Explosion, T::Smoke, T::Sparks, T::CarExplosion}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(Used(pools->PoolOf(type)), 0);
  }
  // The count alone would not show an effect that is free but still attached to the car, where it
  // would share the car's fate, so each object's parent is checked too.
  for (const Pool::PoolObject& e : pools->PoolOf(T::CarExplosion)->pool) {
    EXPECT_NE(e.Object()->parent(), car) << "a parented effect comes home with the others";
  }
}

TEST_F(BonusTest, AnEffectTemplateWithoutItsBehaviourIsReportedAndTakenBack) {
  engine::LogCapture log;
  ObjectsPool::PoolData bad;
  bad.objType = T::FrontCollision;
  bad.obj_Templates = {engine::TemplateRef("pool_bonus_coin")};  // no effect behaviour on it
  bad.quantity = 1;
  // The faulty entry must be in the list before AddNewItems runs, so that the request below finds
  // a pool for its type.
  pools->poolList.push_back(bad);
  pools->AddNewItems({});
  pools->RequestEffect(player, Vector3G::zero, T::FrontCollision, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(Used(pools->PoolOf(T::FrontCollision)), 0) << "nothing leaks from the pool";
}

}  // namespace
