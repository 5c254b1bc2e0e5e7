// The clock owner: it steps its clocks before any other update, turns the
// platform's pause and focus notices into master-clock pauses (edges only,
// focus ignored where the platform keeps running), and tells the level root.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/component_decl.h"
#include "engine/core/time.h"
#include "framework/level_root_link.h"
#include "framework/managers_root.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "framework_fixture.h"

namespace {

// Created before the manager, so without the manager's early execution order
// it would read last frame's step.
class DeltaReader : public engine::Component {
  ENGINE_COMPONENT(DeltaReader)
public:
  // Copies the master clock's step as it stands when this component updates, so a late clock would
  // show the step of the frame before.
  void OnUpdate() override { seen = TimeManager::Instance()->MasterSource()->DeltaTime(); }
  float seen = -1.0f;
};
ENGINE_DEFINE_COMPONENT(DeltaReader)
void DeltaReader::Declare(engine::ComponentDecl<DeltaReader>&) {}

// Shared by all listeners, so it records the order across objects as well as the calls. SetUp
// clears it because it outlives each test.
std::vector<std::string> heard;

class PauseListener : public engine::Component {
  ENGINE_COMPONENT(PauseListener)
public:
  void OnPause() {
    heard.push_back(name() + ".pause");
    // Pauses the master clock again from inside its own pause broadcast, to test re-entry.
    if (pauseAgain) TimeManager::Instance()->MasterSource()->Pause();
  }
  void OnResume() { heard.push_back(name() + ".resume"); }
  bool pauseAgain = false;
};
ENGINE_DEFINE_COMPONENT(PauseListener)
void PauseListener::Declare(engine::ComponentDecl<PauseListener>& d) {
  d.Handle<&PauseListener::OnPause>(msg::OnPause);
  d.Handle<&PauseListener::OnResume>(msg::OnResume);
}

class TimeManagerTest : public FrameworkFixture {
protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    heard.clear();
  }
  // Goes through Instance(), so the first use in a test may also create the manager.
  TimeSource& Master() { return *TimeManager::Instance()->MasterSource(); }
};

TEST_F(TimeManagerTest, StepsItsClocksBeforeEveryOtherUpdate) {
  auto* reader = engine().CreateObject("Reader")->AddComponent<DeltaReader>();
  TimeManager::Instance();
  Step(0.0625);
  // The two steps differ so that a stale value is visible: a reader running ahead of the clock
  // would hold 0.0625 here.
  Step(0.03125);
  EXPECT_FLOAT_EQ(reader->seen, 0.03125f);
}

TEST_F(TimeManagerTest, SecondaryClocksAdvanceOnlyWhileRegistered) {
  TimeManager* tm = TimeManager::Instance();
  // The clock is not registered yet, so the first step must leave it at 0.
  auto extra = std::make_shared<TimeSource>();
  Step(0.0625);
  EXPECT_FLOAT_EQ(extra->TotalTime(), 0.0f);
  tm->AddSource(extra);
  Step(0.0625);
  const float afterOne = extra->TotalTime();
  EXPECT_GT(afterOne, 0.0f);
  // Removal goes by raw pointer. The test's own shared_ptr keeps the clock alive, so it can still
  // be read after the next step.
  tm->RemoveSource(extra.get());
  Step(0.0625);
  EXPECT_FLOAT_EQ(extra->TotalTime(), afterOne);
  EXPECT_GT(Master().TotalTime(), afterOne);  // the master is never dropped
}

TEST_F(TimeManagerTest, AppPauseActsOnEdgesOnly) {
  // The manager has to exist before the notice is sent, or nothing would be there to act on it.
  TimeManager::Instance();
  engine().NotifyAppPause(true);
  engine().NotifyAppPause(true);
  EXPECT_TRUE(Master().IsPaused());
  // One "resumed" lifts the pause although "paused" came twice, so the repeat cannot have added to
  // the pause count.
  engine().NotifyAppPause(false);
  EXPECT_FALSE(Master().IsPaused());
  // A repeated "resumed" must not undo somebody else's pause.
  Master().Pause();
  engine().NotifyAppPause(false);
  EXPECT_TRUE(Master().IsPaused());
}

TEST_F(TimeManagerTest, FocusLossPausesUnlessThePlatformKeepsRunning) {
  struct Case {
    const char* what;
    engine::Platform platform;
    bool runInBackground;
    bool manageFocus;
    bool pauses;
  };
  // Just the first row pauses; each of the others changes one condition from it, so a failure
  // points to that condition.
  const Case cases[] = {
      {"desktop", engine::Platform::Desktop, false, true, true},
      {"android", engine::Platform::Android, false, true, false},
      {"run in background", engine::Platform::Desktop, true, true, false},
      {"focus not managed", engine::Platform::Desktop, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application::SetPlatform(c.platform);
    engine::Application::SetRunInBackground(c.runInBackground);
    // All cases share one manager and one master clock, so each has to end with the clock running.
    TimeManager* tm = TimeManager::Instance();
    tm->manageFocus = c.manageFocus;
    engine().NotifyAppFocus(false);
    EXPECT_EQ(Master().IsPaused(), c.pauses);
    // A repeated loss must not add a second pause, since the single gain that follows is expected
    // to clear it.
    engine().NotifyAppFocus(false);
    engine().NotifyAppFocus(true);
    EXPECT_FALSE(Master().IsPaused());
    engine().NotifyAppFocus(true);  // a second "focused" resumes nothing
    Master().Pause();
    engine().NotifyAppFocus(true);
    EXPECT_TRUE(Master().IsPaused());
    // Releases the pause this case made itself, or the next case would start with a paused clock.
    Master().Resume();
  }
}

TEST_F(TimeManagerTest, AndroidStillPausesOnTheAppPauseNotice) {
  // Android ignores the loss of focus, so the pause notice is the one that has to stop the clock
  // there.
  engine::Application::SetPlatform(engine::Platform::Android);
  TimeManager::Instance();
  engine().NotifyAppPause(true);
  EXPECT_TRUE(Master().IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(TimeManagerTest, OverlappingFocusAndAppPauseResumeOnlyAfterBoth) {
  TimeManager::Instance();
  // Focus loss and app pause each hold their own pause. The count goes 1, 2, then back to 1 when
  // focus returns, and reaches 0 only with the final "resumed".
  engine().NotifyAppFocus(false);
  engine().NotifyAppPause(true);
  engine().NotifyAppFocus(true);
  EXPECT_TRUE(Master().IsPaused());
  engine().NotifyAppPause(false);
  EXPECT_FALSE(Master().IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(TimeManagerTest, MasterPauseAndResumeAreBroadcastUnderTheLevelRoot) {
  engine::GameObject* root = engine().CreateObject("LevelRoot");
  engine::GameObject* car = engine().CreateObject("Car", root);
  // Car has no listener and sits between the root and the wheel, so the broadcast must pass
  // through objects that do not handle it.
  engine().CreateObject("Wheel", car)->AddComponent<PauseListener>();
  root->AddComponent<PauseListener>();
  LevelRootLink::Set(root);

  Master().Pause();
  Master().Pause();  // nested: no second broadcast
  // The root hears it before its descendants, and the nested pause adds nothing to the list.
  EXPECT_EQ(heard, (std::vector<std::string>{"LevelRoot.pause", "Wheel.pause"}));
  heard.clear();
  // Two pauses need two resumes: the first only takes the count from 2 to 1, so nothing is
  // broadcast yet.
  Master().Resume();
  EXPECT_TRUE(heard.empty());
  Master().Resume();
  EXPECT_EQ(heard, (std::vector<std::string>{"LevelRoot.resume", "Wheel.resume"}));

  // A secondary clock says nothing to the level.
  heard.clear();
  TimeSource other;
  other.Pause();
  other.Resume();
  EXPECT_TRUE(heard.empty());
}

TEST_F(TimeManagerTest, PauseMadeByAnOnPauseReceiverOnlyCounts) {
  engine::GameObject* root = engine().CreateObject("LevelRoot");
  root->AddComponent<PauseListener>()->pauseAgain = true;
  LevelRootLink::Set(root);
  // One call leaves a count of 2, since the listener pauses again during the broadcast. The inner
  // pause finds the clock already paused, so it sends no second message and cannot recurse without
  // end.
  Master().Pause();
  EXPECT_EQ(heard, (std::vector<std::string>{"LevelRoot.pause"}));
  // This takes back one of the two pauses, so the clock is still held.
  Master().Resume();
  EXPECT_TRUE(Master().IsPaused());
  Master().Resume();
  EXPECT_FALSE(Master().IsPaused());
}

TEST_F(TimeManagerTest, NoLevelRootMeansNoBroadcastAndNoComplaint) {
  TimeManager::Instance();
  engine::GameObject* root = engine().CreateObject("LevelRoot");
  LevelRootLink::Set(root);
  // The link is left set while its object is destroyed, so it has to give null afterwards and not
  // a dangling pointer.
  engine().Destroy(root);
  engine::LogCapture cap;
  const size_t objects = engine().ObjectCount();
  // With no root to tell, the broadcast is skipped without an error and without creating a root in
  // its place.
  Master().Pause();
  Master().Resume();
  EXPECT_EQ(LevelRootLink::Object(), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(engine().ObjectCount(), objects);
}

TEST_F(TimeManagerTest, SceneManagerIsFoundAndItsFocusSettingRead) {
  // The manager comes from scene data with manageFocus off, so the setting has to be read from the
  // file and not left at a default.
  const nlohmann::json scene = nlohmann::json::parse(R"({
    "format": "scene", "version": 1,
    "objects": [{"name": "Managers", "components": [
      {"type": "ManagersRoot"},
      {"type": "TimeManager", "manageFocus": false}
    ]}]
  })");
  engine::LogCapture cap;
  ASSERT_NE(engine().scenes().LoadFromJson(scene, "test.json", engine::LoadMode::Single), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  engine::GameObject* managers = engine().Find("Managers");
  ASSERT_NE(managers, nullptr);
  EXPECT_NE(managers->GetComponent<ManagersRoot>(), nullptr);
  TimeManager* tm = TimeManager::Instance();
  // Instance() must return the manager the scene brought; a newly created one would sit on a
  // different object.
  EXPECT_EQ(tm->gameObject(), managers);
  EXPECT_FALSE(tm->manageFocus);
  // With the setting off, losing focus leaves the clock running.
  engine().NotifyAppFocus(false);
  EXPECT_FALSE(Master().IsPaused());
}

}  // namespace
