// The endless progress store: what a first start yields, the rank rule, every
// persisted key under its name, reloading after a resume and the best
// distance (kept as a maximum, never lowered by a shorter run).

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "store_fixture.h"

namespace {

// Drives the PlayerDataPersistant singleton against a settings file that belongs to one test. The
// tests put integers into the store, call Load, change the data in memory, and then read the raw
// keys back to see what Save, SaveCars or an app pause wrote. Load has to come before a save,
// since saving is refused until then. SetUp needs the base engine first, then drops the singleton
// and installs a table of four worlds; TearDown removes both before the engine goes.
class ProgressStoreTest : public StoreFixture {
protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The singleton outlives a single test, so without this the next one would start with the cars
    // and coins already loaded by the last.
    PlayerDataPersistant::DestroyInstance();
    auto setup = std::make_shared<GameSetup>();
    setup->worldInfo.resize(4);
    // Free, bought with coins, reached by rank, both.
    setup->worldInfo[0].coinsNeededToUnlock = 0;
    setup->worldInfo[0].xpNeededToUnlock = 0;
    setup->worldInfo[1].coinsNeededToUnlock = 2500;
    setup->worldInfo[1].xpNeededToUnlock = 0;
    setup->worldInfo[2].coinsNeededToUnlock = 0;
    setup->worldInfo[2].xpNeededToUnlock = 7;
    setup->worldInfo[3].coinsNeededToUnlock = 9000;
    setup->worldInfo[3].xpNeededToUnlock = 12;
    GameSetup::SetInstance(setup);
  }
  void TearDown() override {
    // Goes before the base TearDown, which destroys the engine and with it the settings store the
    // singleton works on.
    PlayerDataPersistant::DestroyInstance();
    GameSetup::SetInstance(nullptr);
    StoreFixture::TearDown();
  }
  engine::SettingsStore& store() { return engine().settings(); }
  PlayerDataPersistant& progress() { return *PlayerDataPersistant::Instance(); }
};

TEST_F(ProgressStoreTest, FirstStartGivesTheDefaultsAndWritesThemBack) {
  progress().Load();
  EXPECT_EQ(progress().Rank(), 1);
  EXPECT_EQ(progress().XP(), 0);
  EXPECT_EQ(progress().NextXPLevelThreshold(), 5000);
  EXPECT_EQ(progress().Coins(), 1000);
  EXPECT_FALSE(progress().AltBackwashActive());
  ASSERT_EQ(progress().CarList().size(), 9u);
  for (const auto& [id, car] : progress().CarList()) EXPECT_FALSE(car.owned) << CarIdName(id);
  EXPECT_FALSE(progress().IsWorldLocked(0));
  EXPECT_TRUE(progress().IsWorldLocked(1));
  EXPECT_TRUE(progress().IsWorldLocked(2));
  EXPECT_TRUE(progress().IsWorldLocked(3));
  EXPECT_TRUE(progress().IsWorldLocked(4)) << "a world the table lacks cannot be played";
  EXPECT_TRUE(progress().IsWorldLocked(-1));
  // Load ends with a save of the store's own keys.
  EXPECT_EQ(store().GetInt("coins", -1), 1000);
  // The fallback of -1 tells a missing key from a stored 0, which matters for the next two keys,
  // whose right value is 0.
  EXPECT_EQ(store().GetInt("pl", -1), 1);
  EXPECT_EQ(store().GetInt("pep", -1), 0);
  EXPECT_EQ(store().GetInt("alt_backwash", -1), 0);
  // The save at the end of Load also reaches the file, so a first start leaves nothing pending.
  EXPECT_FALSE(store().IsDirty());
}

TEST_F(ProgressStoreTest, DefaultCarTableFillsTheList) {
  progress().Load();
  struct Row {
    CarId id;
    int acc, mspeed, res, tspeed, cost;
  };
  // After the id the columns are acceleration, top speed, resistance, nitro speed and price.
  // GetStatAmountByIndex numbers the first four from 0 in the same order.
  const Row rows[] = {{CarId::Car_1, 4, 7, 4, 5, 0},       {CarId::Car_2, 5, 8, 5, 7, 45000},
                      {CarId::Car_4, 9, 6, 6, 8, 97000},   {CarId::Car_5, 6, 3, 3, 4, 150000},
                      {CarId::Car_9, 7, 10, 7, 10, 500000}};
  for (const Row& r : rows) {
    const PlayerDataPersistant::PlayerData* d = progress().GetPlayerData(r.id);
    ASSERT_NE(d, nullptr) << CarIdName(r.id);
    EXPECT_EQ(d->carId, r.id);
    EXPECT_EQ(d->acceleration, r.acc);
    EXPECT_EQ(d->maxSpeed, r.mspeed);
    EXPECT_EQ(d->resistance, r.res);
    EXPECT_EQ(d->nitroSpeed, r.tspeed);
    EXPECT_EQ(d->cost, r.cost);
    EXPECT_EQ(d->GetStatAmountByIndex(0), r.acc);
    EXPECT_EQ(d->GetStatAmountByIndex(1), r.mspeed);
    EXPECT_EQ(d->GetStatAmountByIndex(2), r.res);
    EXPECT_EQ(d->GetStatAmountByIndex(3), r.tspeed);
    // An index outside 0 to 3 falls back to the acceleration and does not wrap around: 7 modulo 4
    // would be 3, the nitro speed, which differs from the acceleration in these rows.
    EXPECT_EQ(d->GetStatAmountByIndex(7), r.acc);
  }
  EXPECT_EQ(progress().GetPlayerData(CarId::None), nullptr);
  // The names are counted from 0, so index 8 is the ninth and last of the nine cars.
  EXPECT_STREQ(PlayerDataPersistant::CarNames()[8], "Pipo pikapo");
}

TEST_F(ProgressStoreTest, StoredValuesAreReadUnderTheirKeys) {
  store().SetInt("alt_backwash", 1);
  store().SetInt("pl", 6);
  store().SetInt("pep", 321);
  store().SetInt("coins", 77);
  store().SetInt("Car_3_acc", 9);
  store().SetInt("Car_3_mspeed", 8);
  store().SetInt("Car_3_res", 7);
  store().SetInt("Car_3_tspeed", 6);
  store().SetInt("Car_3_owned", 1);
  // Stored locks win over the unlock table: world 1 costs 2500 coins but opens, while the free
  // world 0 stays shut.
  store().SetInt("lot_1_locked", 0);
  store().SetInt("lot_0_locked", 1);
  store().SetInt("best_meters", 4321);
  progress().Load();
  EXPECT_TRUE(progress().AltBackwashActive());
  EXPECT_EQ(progress().Rank(), 6);
  EXPECT_EQ(progress().XP(), 321);
  // Rank 2 needs 10000 points and later ranks 2000 more each, so rank 6 needs 10000 + 4 * 2000 =
  // 18000.
  EXPECT_EQ(progress().NextXPLevelThreshold(), 18000);
  EXPECT_EQ(progress().Coins(), 77);
  const PlayerDataPersistant::PlayerData* car = progress().GetPlayerData(CarId::Car_3);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->acceleration, 9);
  EXPECT_EQ(car->maxSpeed, 8);
  EXPECT_EQ(car->resistance, 7);
  EXPECT_EQ(car->nitroSpeed, 6);
  EXPECT_TRUE(car->owned);
  EXPECT_EQ(car->cost, 75000) << "the price always comes from the table";
  EXPECT_TRUE(progress().IsWorldLocked(0));
  EXPECT_FALSE(progress().IsWorldLocked(1));
  EXPECT_EQ(progress().BestMeters(), 4321);
}

TEST_F(ProgressStoreTest, RankBelowTheFirstIsRaised) {
  for (int stored : {0, -4}) {
    // Each round begins with a new instance, so the rank repaired in the round before can't carry
    // over.
    PlayerDataPersistant::DestroyInstance();
    store().SetInt("pl", stored);
    progress().Load();
    EXPECT_EQ(progress().Rank(), 1) << stored;
    EXPECT_EQ(store().GetInt("pl", -1), 1) << "the repaired rank is written back";
  }
}

TEST_F(ProgressStoreTest, SaveCarsWritesEveryCarAndWorldKeyButDoesNotFlush) {
  // Load leaves the store clean, so the dirty flag checked below stems from the changes made after
  // it.
  progress().Load();
  progress().GetPlayerData(CarId::Car_7)->resistance = 10;
  progress().GetPlayerData(CarId::Car_7)->owned = true;
  progress().UnlockWorld(3);
  progress().SaveCars();
  EXPECT_EQ(store().GetInt("Car_7_res", -1), 10);
  EXPECT_EQ(store().GetInt("Car_7_owned", -1), 1);
  // SaveCars writes the untouched stats as well; 5, 8 and 7 are the table's values for this car.
  EXPECT_EQ(store().GetInt("Car_7_acc", -1), 5);
  EXPECT_EQ(store().GetInt("Car_7_mspeed", -1), 8);
  EXPECT_EQ(store().GetInt("Car_7_tspeed", -1), 7);
  EXPECT_EQ(store().GetInt("Car_1_owned", -1), 0);
  EXPECT_EQ(store().GetInt("lot_0_locked", -1), 0);
  EXPECT_EQ(store().GetInt("lot_1_locked", -1), 1);
  EXPECT_EQ(store().GetInt("lot_3_locked", -1), 0);
  EXPECT_TRUE(store().IsDirty()) << "the next Save flushes";
  progress().Save();
  EXPECT_FALSE(store().IsDirty());
}

// On an instance that is already loaded, a second Load reads the coins again but leaves the car
// list alone. Car values changed directly in the store are therefore seen only by a new instance.
TEST_F(ProgressStoreTest, ReloadKeepsTheCarsInMemory) {
  progress().Load();
  progress().GetPlayerData(CarId::Car_2)->acceleration = 10;
  // Differs from the 10 in memory, so the check below shows which of the two won.
  store().SetInt("Car_2_acc", 1);
  store().SetInt("coins", 5);
  progress().Load();
  EXPECT_EQ(progress().GetPlayerData(CarId::Car_2)->acceleration, 10);
  EXPECT_EQ(progress().Coins(), 5) << "the wallet is read again";
}

TEST_F(ProgressStoreTest, ExperienceGainsAtMostOneRankPerCall) {
  progress().Load();
  EXPECT_EQ(progress().GetExperienceThresholdByLevel(1), 5000);
  EXPECT_EQ(progress().GetExperienceThresholdByLevel(2), 10000);
  EXPECT_EQ(progress().GetExperienceThresholdByLevel(3), 12000);
  EXPECT_EQ(progress().GetExperienceThresholdByLevel(4), 14000);
  // At rank 1 this pays the 5000 for rank 2 and keeps the rest: 12000 - 5000 = 7000, which is 7000
  // / 10000 = 0.7 of the way to rank 3.
  progress().UpdateExperiencePoints(12000);
  EXPECT_EQ(progress().Rank(), 2);
  EXPECT_EQ(progress().XP(), 7000);
  EXPECT_EQ(progress().NextXPLevelThreshold(), 10000);
  EXPECT_FLOAT_EQ(progress().CurrentXPPerc(), 0.7f);
  // 7000 + 2999 = 9999, one point short of the threshold.
  progress().UpdateExperiencePoints(2999);
  EXPECT_EQ(progress().Rank(), 2);
  // Reaching the threshold exactly is enough; 10000 - 10000 leaves 0 points at rank 3.
  progress().UpdateExperiencePoints(1);
  EXPECT_EQ(progress().Rank(), 3);
  EXPECT_EQ(progress().XP(), 0);
  EXPECT_EQ(progress().NextXPLevelThreshold(), 12000);
}

TEST_F(ProgressStoreTest, SpendingNeedsTheCoinsAndWaitsForTheNextSave) {
  progress().Load();
  int refreshed = 0;
  // Counts how often the store asks for the coin display to be redrawn; one purchase must ask
  // once.
  progress().refreshTopBar = [&] { ++refreshed; };
  EXPECT_TRUE(progress().CanAfford(1000.0f));
  // The price is compared as a fraction; cutting it down to 1000 would make it affordable.
  EXPECT_FALSE(progress().CanAfford(1000.5f));
  progress().BuyItem(400);
  EXPECT_EQ(progress().Coins(), 600);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(store().GetInt("coins", -1), 1000) << "BuyItem does not save";
  progress().Save();
  EXPECT_EQ(store().GetInt("coins", -1), 600);
}

TEST_F(ProgressStoreTest, BuyingACarSavesAtOnce) {
  progress().Load();
  // Unlike BuyItem, BuyCar on a car's own record writes the owned flag and flushes it, with no
  // call to Save.
  progress().GetPlayerData(CarId::Car_4)->BuyCar();
  EXPECT_EQ(store().GetInt("Car_4_owned", -1), 1);
  EXPECT_FALSE(store().IsDirty());
}

TEST_F(ProgressStoreTest, BestDistanceIsKeptAsAMaximumAndStored) {
  progress().Load();
  progress().SetBestMeters(1200);
  EXPECT_EQ(progress().BestMeters(), 1200);
  EXPECT_EQ(store().GetInt("best_meters", -1), 1200) << "a new best goes to the store at once";
  progress().SetBestMeters(800);
  EXPECT_EQ(progress().BestMeters(), 1200) << "a shorter run never lowers it";
  EXPECT_EQ(store().GetInt("best_meters", -1), 1200);
  progress().SetBestMeters(1500);
  EXPECT_EQ(progress().BestMeters(), 1500);
  // A later launch reads it back.
  PlayerDataPersistant::DestroyInstance();
  // This instance is new, so the 1500 can only come from the store.
  progress().Load();
  EXPECT_EQ(progress().BestMeters(), 1500);
}

TEST_F(ProgressStoreTest, GameCoreSavesOnPauseAndLoadsOnResume) {
  engine::GameObject* o = engine().CreateObject("Core");
  o->AddComponent<GameCore>();
  // One frame for the new GameCore to start before the app's pause and resume reach it.
  Step(0.02);
  progress().Load();  // the endless scene's first frame
  EXPECT_EQ(progress().Coins(), 1000);
  progress().SetCoins(250);
  progress().GetPlayerData(CarId::Car_5)->owned = true;
  // The pause has to write both halves: Save covers the coins, while the cars' keys need SaveCars.
  engine().NotifyAppPause(true);
  EXPECT_EQ(store().GetInt("coins", -1), 250);
  EXPECT_EQ(store().GetInt("Car_5_owned", -1), 1);
  EXPECT_FALSE(store().IsDirty()) << "pausing flushes the cars too";
  // Changed behind the singleton's back after the pause, so seeing 900 afterwards proves that the
  // resume read the store again.
  store().SetInt("coins", 900);
  engine().NotifyAppPause(false);
  EXPECT_EQ(progress().Coins(), 900);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// A scene whose run controller is disabled never loads the progress; the
// first save after a run (or a pause) then held the defaults and wiped the
// stored coins, rank and best distance.
TEST_F(ProgressStoreTest, NothingIsSavedOverProgressThatWasNeverLoaded) {
  store().SetInt("coins", 4321);
  store().SetInt("pl", 6);
  store().SetInt("best_meters", 7000);
  store().SetInt("Car_3_owned", 1);
  // Flushes the four values, so the file holds a real earlier save while the singleton has not
  // read it yet.
  ASSERT_TRUE(store().Save());
  engine::GameObject* o = engine().CreateObject("Core");
  o->AddComponent<GameCore>();
  Step(0.02);

  engine::LogCapture cap;
  progress().SetCoins(progress().Coins() + 50);  // a run's coins, on the defaults
  // Tries the three ways to write in turn: the cars, the wallet and the app's pause. Each must
  // leave the stored keys as they were.
  progress().SaveCars();
  progress().Save();
  engine().NotifyAppPause(true);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "never loaded"));
  EXPECT_EQ(store().GetInt("coins", -1), 4321);
  EXPECT_EQ(store().GetInt("pl", -1), 6);
  EXPECT_EQ(store().GetInt("best_meters", -1), 7000);
  EXPECT_EQ(store().GetInt("Car_3_owned", -1), 1);

  // Once loaded, saving works as ever.
  progress().Load();
  // Load has replaced the coins in memory, so the 50 added before it are gone and the sum is 4321
  // + 50 = 4371.
  progress().SetCoins(progress().Coins() + 50);
  progress().Save();
  EXPECT_EQ(store().GetInt("coins", -1), 4371);
}

}  // namespace
