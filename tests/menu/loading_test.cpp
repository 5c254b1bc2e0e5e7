// The loading bars: the bar's percentage never passes "100%" and it asks
// for its scene once, whatever the frame times; the splash form waits in
// real time; a scene that cannot be read hides the bar and shows its
// fallback; the level's home panel opens the menu from a paused level.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menu/load_scene.h"
#include "menu/loading.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"

namespace {

// A canvas with a fill bar, its text and a bar object "Bar" (hidden) for
// the given Loading fields, and a "Fallback" object (hidden).
std::string BarScene(const std::string& loadingFields) {
  return R"({"format": "scene", "version": 1, "objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "Canvas"}],
     "children": [
       {"name": "Fallback", "active": false},
       {"name": "Bar", "active": false, "components": [
          {"type": "RectTransform"},
          {"type": "Loading", "fillbar": "Canvas/Bar/Fill", "percantagetxt": "Canvas/Bar/Percent",
           "showOnFailure": "Canvas/Fallback", )" +
         loadingFields + R"(}],
        "children": [
          {"name": "Fill", "components": [{"type": "RectTransform"},
                                          {"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
          {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old"}]}]}]}]})";
}

class LoadingTest : public MenuFixture {
protected:
  Loading* ShowBar(const std::string& fields) {
    if (canvas_) engine().Destroy(canvas_.get());  // an earlier case's
    EXPECT_NE(LoadJsonScene(BarScene(fields)), nullptr);
    engine::GameObject* bar = Find("Canvas/Bar");
    canvas_ = Find("Canvas");
    // Kept across the load it asks for, so what it does afterwards shows.
    engine().DontDestroyOnLoad(canvas_.get());
    bar->SetActive(true);
    return bar->GetComponent<Loading>();
  }
  std::string Text() { return Find("Canvas/Bar/Percent")->GetComponent<engine::Text>()->text(); }
  float Fill() { return Find("Canvas/Bar/Fill")->GetComponent<engine::Image>()->fillAmount(); }

  engine::Ref<engine::GameObject> canvas_;
};

TEST_F(LoadingTest, TheBarNeverShowsMoreThanAHundredAndLoadsItsSceneOnce) {
  struct Case {
    double frame;
    float speed;
  };
  // Frame times from smooth to a long stall (capped by the engine at 1/3 s),
  // and a speed at which one frame already fills the bar.
  for (const Case c : {Case{1.0 / 60.0, 2.0f}, Case{1.0 / 20.0, 2.0f}, Case{0.5, 2.0f}, Case{1.0 / 60.0, 100.0f}}) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " s, speed " + std::to_string(c.speed));
    Loading* loading = ShowBar(R"("SceneIndex": 2, "speed": )" + std::to_string(c.speed));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Text(), "");
    int last = -1;
    for (int i = 0; i < 400 && loading->loadsRequested() == 0; ++i) {
      Frame(c.frame);
      const std::string t = Text();
      ASSERT_FALSE(t.empty());
      ASSERT_EQ(t.back(), '%');
      const int shown = std::stoi(t);
      EXPECT_LE(shown, 100);
      EXPECT_GE(shown, last);
      last = shown;
      if (loading->loadsRequested() == 0) {
        // "57%" is the whole part of the fill.
        EXPECT_EQ(shown, static_cast<int>(std::floor(loading->fill() * 100.0f)));
        EXPECT_LT(shown, 90);
      }
    }
    EXPECT_EQ(Text(), "100%");
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(loading->is_fill);
    Frames(30);
    EXPECT_EQ(loading->loadsRequested(), 1);
    EXPECT_EQ(ActiveBuildIndex(), menu_test::kLevel);
    EXPECT_EQ(Text(), "100%");
  }
}

TEST_F(LoadingTest, WithTheDefaultSpeedTheBarIsFullInUnderASecond) {
  engine::Time::SetTimeScale(0.0f);
  Loading* loading = ShowBar(R"("SceneIndex": 2)");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // a loading bar restarts game time
  Seconds(0.8);
  EXPECT_EQ(loading->loadsRequested(), 0);
  Seconds(0.1);
  EXPECT_EQ(loading->loadsRequested(), 1);
}

TEST_F(LoadingTest, TheSplashFormShowsNothingMovingAndWaitsRealSeconds) {
  engine::Time::SetTimeScale(0.0f);
  Loading* loading = ShowBar(R"("SceneIndex": 1, "isSplash": true, "speed": 1.5)");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(loading->is_fill);
  Seconds(1.4);
  EXPECT_EQ(loading->loadsRequested(), 0);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Fill(), 0.0f);
  Seconds(0.2);
  EXPECT_EQ(loading->loadsRequested(), 1);
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kMenu);
  Seconds(2);
  EXPECT_EQ(loading->loadsRequested(), 1);
}

TEST_F(LoadingTest, ASceneThatCannotBeReadHidesTheBarAndShowsItsFallback) {
  std::filesystem::remove(dataDir() + "/scenes/level.json");
  Loading* loading = ShowBar(R"("SceneIndex": 2)");
  engine::LogCapture cap;
  Seconds(1.2);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Level"));
  EXPECT_EQ(loading->loadsRequested(), 1);
  EXPECT_FALSE(Shown("Canvas/Bar"));
  EXPECT_TRUE(Shown("Canvas/Fallback"));
  // Shown again, it tries again (once).
  Find("Canvas/Fallback")->SetActive(false);
  Find("Canvas/Bar")->SetActive(true);
  Seconds(1.2);
  EXPECT_EQ(loading->loadsRequested(), 2);
  EXPECT_TRUE(Shown("Canvas/Fallback"));
}

TEST_F(LoadingTest, AMissingLevelLeavesTheLevelPanelUsable) {
  std::filesystem::remove(dataDir() + "/scenes/level.json");
  ASSERT_TRUE(LoadMenu());
  auto* menu = Find("MainMenu")->GetComponent<MainMenu>();
  menu->ModetnPressed(1);
  menu->CharcterPlaybtnPressed();
  engine::LogCapture cap;
  Tap("Canvas/LevelPanel/Grid/Level1");
  EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
  Seconds(1.5);
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kMenu);
  EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  Tap("Canvas/LevelPanel/Back");
  EXPECT_TRUE(Shown("Canvas/CharcterPanel"));
}

TEST_F(LoadingTest, TheMenusOwnLoadingSequenceSetsTheLevelAndOpensIt) {
  ASSERT_TRUE(LoadMenu());
  Find("MainMenu")->GetComponent<MainMenu>()->levelBtnPressed(7);
  EXPECT_EQ(constant::currentLevel, 7);
  EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
  Seconds(1.2);
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kLevel);
}

// The level's "home" panel, reached from a paused level or a result panel:
// it opens the menu at once, with no wait of its own.
TEST_F(LoadingTest, TheHomePanelOpensTheMenuFromAPausedLevelAtOnce) {
  for (const char* name : {"mainMenu", "MainMenu"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(LoadJsonScene(std::string(R"({"format": "scene", "version": 1, "objects": [
        {"name": "HomeLoading", "active": false, "components": [{"type": "LoadScene", "sceneName": ")") +
                            name + R"("}]}]})"),
              nullptr);
    engine::Time::SetTimeScale(0.0f);
    Find("HomeLoading")->SetActive(true);
    Frames(3);
    EXPECT_EQ(ActiveBuildIndex(), menu_test::kMenu);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // the menu puts game time back
    EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  }
}

// A bar that opens at once asks for its scene the frame it is shown, once,
// and its percentage is the load's.
TEST_F(LoadingTest, ABarThatOpensAtOnceWaitsOnlyForTheLoad) {
  Loading* loading = ShowBar(R"("SceneIndex": 2, "openAtOnce": true)");
  EXPECT_EQ(loading->loadsRequested(), 1);
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kLevel);
  Frames(120);
  EXPECT_EQ(loading->loadsRequested(), 1);
  EXPECT_EQ(Text(), "100%");
}

// A bar for the first half of the way (the endless mode's: its scene's own
// loader fills the rest) climbs to "50%" and no further, and still opens its
// scene once.
TEST_F(LoadingTest, ABarForHalfTheWayStopsAtHalf) {
  Loading* loading = ShowBar(R"("SceneIndex": 2, "fillShare": 0.5)");
  int last = -1;
  for (int i = 0; i < 200; ++i) {
    Frame();
    const int shown = std::stoi(Text());
    EXPECT_LE(shown, 50);
    EXPECT_GE(shown, last);
    EXPECT_LE(Fill(), 0.5f);
    last = shown;
  }
  EXPECT_EQ(Text(), "50%");
  EXPECT_EQ(Fill(), 0.5f);
  EXPECT_EQ(loading->loadsRequested(), 1);
}

// The splash: a tap (or Enter / Escape) opens the menu without waiting for
// the bar; one tap, one load.
TEST_F(LoadingTest, TheSplashCanBeTappedToSkip) {
  for (const char* how : {"tap", "Submit", "Cancel"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(LoadScene(menu_test::kSplash));
    Loading* loading = Find("Canvas/Splash")->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    Frames(5);
    EXPECT_EQ(loading->loadsRequested(), 0);
    if (std::string(how) == "tap") {
      Tap("Canvas/Splash");
    } else {
      engine::InputActions::Inject(how, 1.0f);
      Frame();
    }
    EXPECT_EQ(loading->loadsRequested(), 1);
    Frames(2);
    EXPECT_EQ(ActiveBuildIndex(), menu_test::kMenu);
  }
}

}  // namespace
