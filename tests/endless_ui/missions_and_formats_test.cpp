// The in-run display's formats, the daily bonus's day rule, the missions'
// goals and counting, and mission state that outlives a killed process.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/settings/settings_store.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "progress/level_mission.h"
#include "progress/mission_man.h"
#include "progress/mission_setup.h"
#include "progress/player_data_persistant.h"

namespace {

// Seconds are cut, not rounded, so 59.99 shows 59 and a negative time shows 00. Below a minute
// only two digits appear; from 60 on it is minutes, a colon and two-digit seconds, so 75.9 becomes
// 75 whole seconds and then 1:15.
TEST(InGameFormats, TimeCounterAndMissionLine) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case& c : {Case{9.5f, "09"}, Case{0.2f, "00"}, Case{-2.0f, "00"}, Case{59.99f, "59"},
                        Case{60.0f, "1:00"}, Case{75.9f, "1:15"}, Case{600.0f, "10:00"}}) {
    EXPECT_EQ(InGameUIPage::FormatTime(c.seconds), c.shown) << c.seconds;
  }
  // Counters are padded with zeros to six digits, and a negative value is shown as zero.
  EXPECT_EQ(InGameUIPage::FormatCounter(0), "000000");
  EXPECT_EQ(InGameUIPage::FormatCounter(1234), "001234");
  EXPECT_EQ(InGameUIPage::FormatCounter(-5), "000000");
  EXPECT_EQ(InGameUIPage::FormatMissionProgress(12, 30, ""), "12 / 30");
  EXPECT_EQ(InGameUIPage::FormatMissionProgress(800, 1000, "Meters"), "800 / 1000 Meters");
}

// Days are plain day numbers and prize indices start at 0, with -1 for none on either side. With
// five prizes, collecting index 3 on day 100 offers index 4 on day 101, and index 4 wraps to 0.
TEST(DailyBonusRule, OneADayClimbingOnConsecutiveDays) {
  struct Case {
    long today, lastDay;
    int lastIndex, offered;
    const char* what;
  };
  for (const Case& c : {Case{100, -1, -1, 0, "never collected: day 1"},
                        Case{100, 100, 0, -1, "collected today"},
                        Case{101, 100, 0, 1, "the next day climbs"},
                        Case{101, 100, 3, 4, "to the last day"},
                        Case{101, 100, 4, 0, "after the last day, day 1 again"},
                        Case{103, 100, 2, 0, "a missed day starts again"},
                        Case{99, 100, 1, -1, "a clock set back offers nothing"}}) {
    EXPECT_EQ(UIDailyBonusPage::DayOffered(c.today, c.lastDay, c.lastIndex, 5), c.offered) << c.what;
  }
  EXPECT_EQ(UIDailyBonusPage::DayOffered(100, -1, -1, 0), -1) << "no prizes, no bonus";
}

class MissionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The player data lives in a process-wide instance, so it is dropped before each test as well
    // as after, or one test's coins and missions would reach the next.
    PlayerDataPersistant::DestroyInstance();
    MakeEngine("");
  }
  void TearDown() override {
    engine_.reset();
    PlayerDataPersistant::DestroyInstance();
  }
  void MakeEngine(const std::string& settingsPath) {
    // The old engine is destroyed before the new one is built; the assignment below alone would
    // keep both alive during construction.
    engine_.reset();
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    config.seed = 11;
    config.settingsPath = settingsPath;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    engine_->settings();
  }
  // Needs an engine from MakeEngine. The player data is loaded and world 0 chosen before the
  // missions are initialised, and the tests then ask for that world's current mission.
  MissionMan* StartMissions() {
    PlayerDataPersistant::Instance()->Load();
    GameCore::Instance()->SetCurrentWorld(0);
    MissionMan* m = engine_->CreateObject("Missions")->AddComponent<MissionMan>();
    m->Init();
    m->OnInitGameplayTime();
    return m;
  }
  // Declared before the engine, which keeps a pointer to it, so the clock is destroyed after the
  // engine.
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MissionsTest, GoalsGrowByTheirStepAndStopAtTheCap) {
  // The last three numbers are the first goal, the step and the cap.
  LevelMission m("test_destroy", MissionCategory::DestroyTraffic, MissionUnit::Times, "Destroy Traffic",
                 MissionType::DestroyTraffic, 30, 3, 250);
  m.Init();
  EXPECT_EQ(m.checkCounter, 30);
  EXPECT_EQ(m.description, "Destroy Traffic 30");
  m.resetMission();
  EXPECT_EQ(m.checkCounter, 33) << "a recycled mission offers the next goal";
  // With the reset above this makes 101 steps, which uncapped would give 30 + 3 * 101 = 333. The
  // last goal below the cap is 249, and the next step, 252, is held at 250.
  for (int i = 0; i < 100; ++i) m.resetMission();
  EXPECT_EQ(m.checkCounter, 250) << "30 + 3k never equals 250, yet the goal stops there";
  EXPECT_EQ(engine_->settings().GetInt("test_destroy_ci", -1), m.currentIndex);

  LevelMission police("test_police", MissionCategory::DestroyPolice, MissionUnit::Times, "Destroy Police Car",
                      MissionType::DestroyPolice, 1, 1, 6);
  police.Init();
  EXPECT_EQ(police.description, "Police Destroy Single 1");
  // The 5 in the description comes from the mission type, since the goal passed here is 1.
  LevelMission combo("test_combo", MissionCategory::ReachCombo, MissionUnit::Times, "Reach Combo",
                     MissionType::ReachCombo5, 1, 0, -1);
  combo.Init();
  EXPECT_EQ(combo.description, "Reach Combo 5");
  combo.SetDone(true);
  combo.resetMission();
  EXPECT_TRUE(combo.Done()) << "a reached combo stays done for good";
}

TEST_F(MissionsTest, EventsCountForTheCurrentWorldsMissionOnly) {
  MissionMan* missions = StartMissions();
  LevelMission* m = missions->CurrentMission();
  ASSERT_NE(m, nullptr);
  // The drawn mission may be of either type, so the other one is picked to be sure the event does
  // not match.
  const MissionType other = m->type == MissionType::CollectCoins ? MissionType::CollectNitro : MissionType::CollectCoins;
  missions->DoMissionEvent(other, 5);
  EXPECT_FLOAT_EQ(m->Counter(), 0.0f);
  missions->PlayerIsDead();
  missions->DoMissionEvent(m->type, 1);
  EXPECT_FLOAT_EQ(m->Counter(), 0.0f) << "a dead player counts nothing";
  missions->PlayerIsResurrected();
  // The counter is still zero here, so this stops one short of the goal: for a goal of 30 it sends
  // 29, and the next single event completes it.
  missions->DoMissionEvent(m->type, m->checkCounter - 1);
  EXPECT_FALSE(m->Done());
  missions->DoMissionEvent(m->type, 1);
  EXPECT_TRUE(m->Done());
  EXPECT_TRUE(m->JustPassed());
  EXPECT_EQ(missions->MissionsCompleted(), 1);
  missions->DoMissionEvent(m->type, 1);
  EXPECT_EQ(missions->MissionsCompleted(), 1) << "done once";
}

TEST_F(MissionsTest, ComboLevelsAndLanesCountWhereTheyShould) {
  // Combo levels 2 to 7 map to their own mission types; others count nothing.
  MissionMan* missions = StartMissions();
  EXPECT_EQ(MissionMan::LaneGroup(0), 0);
  EXPECT_EQ(MissionMan::LaneGroup(3), 0);
  EXPECT_EQ(MissionMan::LaneGroup(4), 1);
  EXPECT_EQ(MissionMan::LaneGroup(6), 1);
  EXPECT_EQ(MissionMan::LaneGroup(7), 2);
  EXPECT_EQ(MissionMan::LaneGroup(10), 2);
  LevelMission* m = missions->CurrentMission();
  ASSERT_NE(m, nullptr);
  const MissionType type = m->type;
  // Send every combo level: only a combo mission of that level could move.
  for (int level : {1, 2, 3, 4, 5, 6, 7, 8}) missions->OnReachCombo(level);
  // The range check relies on the enum declaring ReachCombo2 to ReachCombo7 in a row. The
  // comparison below works both ways, so the test holds whichever mission was drawn.
  const bool comboMission = type >= MissionType::ReachCombo2 && type <= MissionType::ReachCombo7;
  EXPECT_EQ(m->Counter() > 0.0f, comboMission);
}

// A child process completes a mission and kills itself; the parent then opens the same settings
// path with a new engine. Memory is not shared, so whatever the parent finds must have been
// written to disk before the kill. The mission's id travels in a separate file beside the
// settings.
TEST_F(MissionsTest, ACompletedMissionOutlivesAKilledProcessAndPaysWhenTheRunIsLeft) {
  char pattern[] = "/tmp/missions_kill_XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  // mkstemp creates the file to reserve a unique name; it is removed so that the settings store
  // starts with nothing there.
  std::remove(pattern);
  const std::string path = pattern;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit or the signal, so it never returns into the test runner it
  // was copied from. Each exit code marks the step that failed.
  if (child == 0) {
    MakeEngine(path);
    if (!engine_->settings().IsPersistent()) _exit(3);
    MissionMan* missions = StartMissions();
    LevelMission* m = missions->CurrentMission();
    if (m == nullptr) _exit(4);
    std::FILE* f = std::fopen((path + ".id").c_str(), "w");
    if (f == nullptr) _exit(5);
    std::fprintf(f, "%s", m->id.c_str());
    // Closing flushes the id to the file; text still buffered would be lost with SIGKILL.
    std::fclose(f);
    missions->DoMissionEvent(m->type, m->checkCounter);
    if (!m->Done()) _exit(6);
    // Killed at once: no quit, no save but what the mission did itself.
    kill(getpid(), SIGKILL);
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // True only if a signal ended the child; an ordinary exit means one of its checks failed, and
  // its code is printed.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  char id[128] = {};
  std::FILE* f = std::fopen((path + ".id").c_str(), "r");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fscanf(f, "%127s", id), 1);
  std::fclose(f);

  MakeEngine(path);
  MissionMan* missions = StartMissions();
  LevelMission* m = missions->CurrentMission();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->id, id) << "the slot keeps its mission";
  EXPECT_TRUE(m->Done());
  // Done but not yet paid: this state must survive the restart for the reward below to be given.
  EXPECT_TRUE(m->JustPassed());
  EXPECT_FALSE(m->RewardTaken());

  PlayerDataPersistant* store = PlayerDataPersistant::Instance();
  const int coins = store->Coins();
  const int xp = store->XP();
  const int rank = store->Rank();
  missions->CollectRewards(1);
  // Missions may pay in different ways, so a rise in any one of the three is enough.
  EXPECT_TRUE(store->Coins() > coins || store->XP() > xp || store->Rank() > rank) << "the mission paid";
  ASSERT_NE(missions->CurrentMission(), nullptr);
  EXPECT_NE(missions->CurrentMission()->id, id) << "its slot took the next mission";
  EXPECT_EQ(missions->CurrentMission()->id.find("_first"), std::string::npos) << "from the pool";
  // The engine is closed before its settings file is deleted; removing a journal that does not
  // exist merely fails, and the result is ignored.
  engine_.reset();
  std::remove(path.c_str());
  std::remove((path + ".id").c_str());
  std::remove((path + "-journal").c_str());
}

}  // namespace
