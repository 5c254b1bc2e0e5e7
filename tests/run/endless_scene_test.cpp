// The endless scene "1-Main" as the game runs it, headless on a manual clock:
// from the load to a race, checkpoints, the end of a run and the next one
// on the same world, leaving for the menu, the guards of the car choice and
// of the fuel, a world change, and two ten-minute autopilot sessions with
// the same seed that end in the same state.

#include <gtest/gtest.h>

#include "engine/input/input_actions.h"

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/engine_setup.h"
#include "engine/render/window.h"
#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/objects_pool.h"
#include "progress/player_data_persistant.h"
#include "common/constant.h"
#include "player/player_dynamics.h"
#include "progress/fuel_man.h"
#include "road/endless_track.h"
#include "run/checkpoint_placer.h"
#include "run/endless_autoplay.h"
#include "run/endless_run_starter.h"
#include "run/game_play.h"
#include "run/run_hud.h"
#include "test_support/shipped_scene.h"

namespace {

using S = GamePlay::GameplayStates;

// Tests share one hand-moved clock and one engine, made on demand by MakeEngine or LoadScene. The
// saved-player singleton is dropped before and after each test, so no wallet or record passes from
// one test to the next.
class EndlessSceneTest : public ::testing::Test {
protected:
  void SetUp() override { PlayerDataPersistant::DestroyInstance(); }
  void TearDown() override {
    // The ten-minute test makes its engines only in forked children, so here in the parent the
    // pointer can still be null. Otherwise the quit notice goes out while the engine and its
    // objects are alive, and the singletons go after them.
    if (engine_) engine_->NotifyAppQuit();
    engine_.reset();
    PlayerDataPersistant::DestroyInstance();
    GameSetup::SetInstance(nullptr);
  }
  engine::Engine& MakeEngine(uint64_t seed = 5) {
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    InstallServices(*engine_, ServiceSetup{});
    // Called early so that the notice is out before a test opens its LogCapture.
    engine_->settings();  // in memory: it says so once, here
    return *engine_;
  }
  // The scene loaded and the first run racing (after the ready-go).
  void LoadScene() {
    // An engine the test has already made is kept. That lets a test set fuel or the chosen car
    // first, which matters because a run starts by itself soon after the load.
    if (!engine_) MakeEngine();
    ASSERT_TRUE(LoadShippedScene(*engine_, engine_->scenes().BuildIndexOf("1-Main")));
    run = engine_->FindObjectOfType<GamePlay>();
    starter = engine_->FindObjectOfType<EndlessRunStarter>();
    hud = engine_->FindObjectOfType<RunHud>();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(hud, nullptr);
  }
  void Frame() {
    // Time moves before the tick, so the tick sees a full 1/60 s step.
    clock_.Advance(1.0 / 60.0);
    engine_->Tick();
  }
  void Seconds(double s) {
    // Whole frames only: 1.5 s gives 90 frames, and a fraction of a frame is cut off.
    for (int i = 0; i < static_cast<int>(s * 60.0); ++i) Frame();
  }
  template <class F>
  bool SecondsUntil(F done, double limit) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. A limit of 4 s allows up to 240 frames.
    for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  PlayerDynamics* Car() {
    // Looked up by tag on each call, because starting a run swaps the car and a kept pointer could
    // be the old one. Gives null when nothing carries the tag.
    engine::GameObject* o = engine_->FindWithTag("Player");
    return o != nullptr ? o->GetComponent<PlayerDynamics>() : nullptr;
  }

  // Declared before the engine, so it is destroyed after it: the engine's config holds a plain
  // pointer to this clock.
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  GamePlay* run = nullptr;
  EndlessRunStarter* starter = nullptr;
  RunHud* hud = nullptr;
};

TEST_F(EndlessSceneTest, FromTheLoadToARaceAndThroughCheckpointsToTheEnd) {
  MakeEngine();
  engine::LogCapture log(false);
  LoadScene();
  // Nothing is pressed here: the scene starts its first run on its own within these 30 frames.
  Seconds(0.5);
  EXPECT_EQ(starter->RunsStarted(), 1);
  EXPECT_NE(engine_->Find("THISISWORLD0"), nullptr);
  EXPECT_EQ(run->EnvironmentSceneGo.get(), engine_->Find("THISISWORLD0"));
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 9) << "a run costs one unit of fuel";
  EXPECT_TRUE(hud->InGameShown());
  // Racing is already the state during the ready-go. Gameplaystarted is a separate flag that turns
  // true only when the countdown begins, which is what the wait further down looks for.
  EXPECT_EQ(run->GameState(), S::Racing);
  EXPECT_EQ(run->ReadyGoPhase(), GamePlay::ReadyPhase::Ready);
  EXPECT_EQ(hud->readyText->text(), "READY");
  EXPECT_EQ(engine_->settings().GetInt("SelectedCarNo", -1), 0);
  PlayerDynamics* car = Car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject()->name(), "Player");
  EXPECT_EQ(car->carId, CarId::Car_1);
  // The bound below is 20 / 3.6 + 10.5, about 16.1 m/s: the target creep, the 10 m/s band without
  // braking, and half a metre per second to spare.
  Seconds(1.5);
  // The car starts at 60 m/s and brakes to a creep (no braking within 10 m/s of 20 km/h).
  EXPECT_LE(Car()->Speed(), 20.0f / 3.6f + 10.5f) << "the car creeps during the ready-go";

  EXPECT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 4.0));
  EXPECT_EQ(run->ReadyGoPhase(), GamePlay::ReadyPhase::None);
  // The exact 25 can be compared because SecondsUntil stops at the first check that finds the run
  // started, before another frame takes time off.
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  EXPECT_EQ(run->CheckpointCounter(), 1);

  // Racing: the first checkpoint lies 1500 m on and extends the countdown.
  CheckpointPlacer* checkpoints = run->gameObject()->GetComponent<CheckpointPlacer>();
  ASSERT_TRUE(SecondsUntil([&] { return checkpoints->CheckpointsReached() == 1; }, 40.0));
  // Shows the extension: without it, more than 20 of the 25 s could be left only if 1500 m had
  // taken under 5 s, which is over 300 m/s.
  EXPECT_GT(run->GameplayTime(), 20.0f);
  EXPECT_EQ(run->CheckpointCounter(), 2);
  EXPECT_GT(Car()->Speed(), 60.0f);

  // The countdown wins in the end: the car coasts to a stop and the run is over.
  ASSERT_TRUE(SecondsUntil([&] { return hud->RunOverShown(); }, 300.0));
  EXPECT_FALSE(run->Gameplaystarted());
  EXPECT_TRUE(Car()->PlayerIsDead());
  const int shown = hud->ShownMeters();
  EXPECT_GT(shown, 3000);
  EXPECT_EQ(PlayerDataPersistant::Instance()->BestMeters(), shown) << "the best distance is the run's";
  EXPECT_NE(hud->endText->text().find(std::to_string(shown)), std::string::npos);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

TEST_F(EndlessSceneTest, KeysSteerTheCarTheRunSwappedIn) {
  MakeEngine();
  LoadScene();
  ASSERT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 6.0));
  Seconds(0.5);
  const int lane = Car()->CurrentLane();
  // The action is held through a static call, not through this test's engine, so it is let go
  // explicitly below.
  engine::InputActions::Hold("Steer", 1.0f);  // D or the right arrow held
  Seconds(0.4);
  engine::InputActions::Release("Steer");
  Seconds(0.5);
  EXPECT_GT(Car()->CurrentLane(), lane) << "the keys must still steer after the run starts its car";
}

TEST_F(EndlessSceneTest, TheNextRunReusesTheWorldAndTheRoad) {
  LoadScene();
  Seconds(1.0);
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The checks
  // after the restart rely on that for the world, the blocks and the pooled coin.
  engine::Ref<engine::GameObject> world = run->EnvironmentSceneGo;
  EndlessTrack* track = world->GetComponent<EndlessTrack>();
  std::vector<engine::Ref<engine::GameObject>> blocks;
  // The cache is a list of lists; it is flattened so that each block can be checked on its own.
  for (const auto& list : track->blocksCache) blocks.insert(blocks.end(), list.begin(), list.end());
  engine::Ref<engine::GameObject> pooled = ObjectsPool::Instance()->GetUnusedObject(ObjectsPool::ObjectType::BonusCoin);
  ASSERT_TRUE(pooled);

  ASSERT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 4.0));
  // Only the clock is emptied. The car still has to coast to a stop before the run-over page
  // shows, hence the wait of up to 60 s.
  run->SetGameplayTime(0.0f);  // end the first run at once
  ASSERT_TRUE(SecondsUntil([&] { return hud->RunOverShown(); }, 60.0));
  // Press acts at once: the run count and the fuel are checked with no frame in between.
  hud->againButton->Press();
  EXPECT_EQ(starter->RunsStarted(), 2);
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 8);
  EXPECT_TRUE(world) << "the same world";
  for (const auto& b : blocks) EXPECT_TRUE(b) << "no road block destroyed";
  EXPECT_TRUE(pooled) << "no pooled object destroyed";
  EXPECT_FALSE(hud->RunOverShown());
  EXPECT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 4.0));
  EXPECT_FLOAT_EQ(run->GameplayTime(), 25.0f);
  EXPECT_FALSE(Car()->PlayerIsDead());
  Seconds(3.0);
  // 30 m/s is well above the ready-go creep of at most about 16 m/s, so the car has really set off
  // again.
  EXPECT_GT(Car()->Speed(), 30.0f);
  EXPECT_LT(Car()->Distance(), 500.0f) << "counted from the new start";
}

TEST_F(EndlessSceneTest, LeavingForTheMenuCreditsTheRunsCoinsOnce) {
  LoadScene();
  ASSERT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 5.0));
  // The wallet is compared with this starting value, so the test does not depend on what it holds
  // at first.
  const int before = constant::getSavedInt(constant::coins);
  BonusData coin;
  coin.type = static_cast<int>(ObjectsPool::ObjectType::BonusCoin);
  coin.coinsToGain = 7;
  run->OnBonusCollected(coin);
  // The run ends and the next one starts: its coins go to the wallet then.
  ASSERT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 4.0));
  run->SetGameplayTime(0.0f);
  ASSERT_TRUE(SecondsUntil([&] { return hud->RunOverShown(); }, 60.0));
  // The run-over page alone pays nothing. The 7 coins reach the wallet only when the next run is
  // started by the button.
  EXPECT_EQ(constant::getSavedInt(constant::coins), before);
  hud->againButton->Press();
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + 7);
  Seconds(5.0);
  coin.coinsToGain = 3;
  run->OnBonusCollected(coin);
  // Quitting pays the second run's 3 coins, so the total is 7 + 3 = 10. Paying the first run's
  // coins again would make it 17.
  starter->QuitToMenu();
  EXPECT_EQ(constant::getSavedInt(constant::coins), before + 10) << "each run's coins once";
  EXPECT_EQ(run->GameState(), S::Offgame);
  EXPECT_FALSE(Car() != nullptr && Car()->gameObject()->activeInHierarchy());
  // The scene change needs a frame to take effect, while the coins and the state above are already
  // settled when QuitToMenu returns.
  Frame();
  ASSERT_NE(engine_->scenes().activeScene(), nullptr);
  EXPECT_EQ(engine_->scenes().BuildIndexOf(engine_->scenes().activeScene()->name()),
            engine_->scenes().BuildIndexOf("MainMenu"));
}

TEST_F(EndlessSceneTest, AChosenCarBeyondTheListIsKeptInsideIt) {
  MakeEngine();
  constant::CarcurrentPlayer = 6;  // a career truck the endless mode has no car for
  LoadScene();
  Seconds(0.5);
  // This choice is a static that outlives the engine, so it is put back once the run has read it;
  // otherwise later tests would start with the truck.
  constant::CarcurrentPlayer = 1;
  EXPECT_EQ(engine_->settings().GetInt("SelectedCarNo", -1), 2);
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Car()->carId, CarId::Car_3);

  // A stored number from elsewhere is kept inside the list too.
  engine_->settings().SetInt("SelectedCarNo", 40);
  // The index is clamped on reading, with no new run needed: 40 becomes 2, the last of the three
  // cars, and -3 becomes 0.
  EXPECT_EQ(EndlessRunStarter::SelectedCarIndex(), 2);
  engine_->settings().SetInt("SelectedCarNo", -3);
  EXPECT_EQ(EndlessRunStarter::SelectedCarIndex(), 0);
}

TEST_F(EndlessSceneTest, NoRunStartsWithoutFuel) {
  MakeEngine();
  // Emptied before the load, since the automatic start comes soon after it. LoadScene keeps this
  // engine and so this setting.
  engine_->settings().SetInt("FUELKEY", 0);
  LoadScene();
  Seconds(2.0);
  EXPECT_EQ(starter->RunsStarted(), 0);
  EXPECT_EQ(FuelMan::Instance()->Fuel(), 0) << "never below 0";
  EXPECT_TRUE(hud->messageText->gameObject()->activeSelf());
  EXPECT_EQ(hud->messageText->text(), "OUT OF FUEL");
  EXPECT_FALSE(hud->InGameShown());
  // The refusal covers a direct call as well as the automatic start.
  EXPECT_FALSE(starter->StartGameNow());
}

TEST_F(EndlessSceneTest, AnotherWorldReplacesTheOldOneWithItsRoadAndPools) {
  LoadScene();
  Seconds(1.0);
  engine::Ref<engine::GameObject> oldWorld = run->EnvironmentSceneGo;
  engine::Ref<engine::GameObject> pooled = ObjectsPool::Instance()->GetUnusedObject(ObjectsPool::ObjectType::BonusCoin);
  std::vector<engine::Ref<engine::GameObject>> blocks;
  for (const auto& list : oldWorld->GetComponent<EndlessTrack>()->blocksCache) {
    blocks.insert(blocks.end(), list.begin(), list.end());
  }
  // The order matters: the run leaves the racing state, its environment is reset, and the new
  // world is chosen before StartGameNow, which loads whichever world is current.
  run->ChangeState(S::Offgame);
  run->ResetEnvironment();
  GameCore::Instance()->SetCurrentWorld(1);
  ASSERT_TRUE(starter->StartGameNow());
  // The old world, its blocks and the pooled coin are gone by the time StartGameNow returns,
  // though the new world appears only after the next frame. In between, IsLoadingLevel blocks a
  // second start.
  EXPECT_FALSE(oldWorld);
  EXPECT_FALSE(pooled);
  for (const auto& b : blocks) EXPECT_FALSE(b);
  EXPECT_TRUE(run->IsLoadingLevel());
  EXPECT_FALSE(starter->StartGameNow()) << "no second start while a level loads";
  Frame();
  EXPECT_FALSE(run->IsLoadingLevel());
  ASSERT_TRUE(run->EnvironmentSceneGo);
  EXPECT_EQ(run->EnvironmentSceneGo->name(), "THISISWORLD1");
  EXPECT_EQ(run->EnvLoadedId(), 1);
  EXPECT_TRUE(SecondsUntil([&] { return run->Gameplaystarted(); }, 5.0));
  EXPECT_TRUE(run->IsInWrongDirection(4)) << "world 1 runs two ways";
}

// Each session runs in a process of its own forked from this one, so both
// start from the same memory: the road's class-wide generator, like the
// game's, starts its sequence once per process.
TEST_F(EndlessSceneTest, TenMinutesTwiceWithTheSameSeedEndTheSame) {
  auto session = [this](uint64_t seed, EndlessAutoplaySummary& out) {
    int fds[2];
    // The pipe is made before the fork so that both processes hold it: the child writes its
    // summary to fds[1] and the parent reads it from fds[0].
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      EndlessAutoplayOptions options;
      options.seconds = 600.0;
      engine::Engine& e = MakeEngine(seed);
      const EndlessAutoplaySummary s = PlayEndless(e, clock_, options);
      // Two lines go back: the JSON summary, then four fields parted by spaces. The parent splits
      // them with >>, so the state must stay a single word such as Racing.
      const std::string line = s.Json(seed) + "\n" + std::to_string(s.runsEnded) + " " +
                               std::to_string(s.distance) + " " + std::to_string(s.checkpoints) + " " + s.state;
      const ssize_t written = write(fds[1], line.data(), line.size());
      // _exit ends the child without running the rest of the test program, its destructors or its
      // exit handlers, which belong to the parent. The code tells the parent whether the whole
      // text was written.
      _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    // The parent must close its own writing end, or read would never report the end of the data
    // and the loop below would hang.
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waited for only after the pipe is drained, since a child blocked on a full pipe would never
    // exit.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const size_t nl = text.find('\n');
    out.result = text.substr(0, nl);  // the whole summary line
    std::istringstream rest(text.substr(nl + 1));
    rest >> out.runsEnded >> out.distance >> out.checkpoints >> out.state;
    return true;
  };
  EndlessAutoplaySummary first, again;
  ASSERT_TRUE(session(21, first));
  // The first session changed nothing in this process's memory that the second could inherit,
  // because its engine lived only in the child.
  ASSERT_TRUE(session(21, again));
  EXPECT_EQ(again.result, first.result) << "the same distance, checkpoints, lane, speed and place";
  // 600 s at 60 frames a second is 36000 frames. These checks make sure that two equal summaries
  // are not just two equally empty or broken sessions.
  EXPECT_NE(first.result.find("\"frames\":36000"), std::string::npos) << first.result;
  EXPECT_NE(first.result.find("\"errors\":0"), std::string::npos) << first.result;
  EXPECT_GE(first.runsEnded, 3) << "runs end and the next ones start";
  EXPECT_GT(first.distance, 20000.0);
  EXPECT_GT(first.checkpoints, 5);
  EXPECT_EQ(first.state, "Racing");
}

}  // namespace
