// Escape / the back button in the menu: each panel goes back the way its
// BACK button does, the main panel asks whether to leave the game, a
// message card closes first, and a loading screen takes the key and does
// nothing.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_actions.h"
#include "common/constant.h"
#include "menu_fixture.h"

namespace {

class BackKeyTest : public MenuFixture {
protected:
  // A press and a release, as a key gives.
  void Back() {
    engine::InputActions::Inject("Cancel", 1.0f);
    Frame();
    Frame();
  }
};

TEST_F(BackKeyTest, EachMenuPanelGoesBackTheWayItsBackButtonDoes) {
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap("Canvas/ModeSelection/Mode1/Button");
  Tap("Canvas/CharcterPanel/Buttons/Truck1/Owned/Play");
  ASSERT_TRUE(Shown("Canvas/LevelPanel"));
  // Level panel -> trucks -> modes -> main panel, one key each.
  for (const char* expected : {"Canvas/CharcterPanel", "Canvas/ModeSelection", "Canvas/MainMenuPanel"}) {
    SCOPED_TRACE(expected);
    Back();
    EXPECT_TRUE(Shown(expected));
  }
  Tap("Canvas/MainMenuPanel/DayNightButton");
  ASSERT_TRUE(Shown("Canvas/DayandnightSelection"));
  Back();
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(Shown("Canvas/DayandnightSelection"));
}

TEST_F(BackKeyTest, TheMainPanelAsksBeforeLeavingTheGame) {
  ASSERT_TRUE(LoadMenu());
  Back();
  EXPECT_TRUE(Shown("Canvas/QuitPanel"));
  Back();  // "STAY"
  EXPECT_FALSE(Shown("Canvas/QuitPanel"));
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(engine().quitRequested());
  Tap("Canvas/MainMenuPanel/ExitButton");
  ASSERT_TRUE(Shown("Canvas/QuitPanel"));
  Tap("Canvas/QuitPanel/Card/Quit");
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(BackKeyTest, AMessageCardClosesBeforeThePanelUnderIt) {
  constant::setSavedInt(constant::modeName, 0, 3);
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap("Canvas/ModeSelection/Mode2/Locked");
  ASSERT_TRUE(Shown("Canvas/Notices/Panel"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Notices/Panel"));
  EXPECT_TRUE(Shown("Canvas/ModeSelection"));
  Back();
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
}

// Two panels with a back button each, and a loading screen over them that
// has none.
TEST_F(BackKeyTest, OnlyThePanelOnTopAnswersAndALoadingScreenSwallowsTheKey) {
  auto panel = [](const std::string& name, bool withButton) {
    std::string o = R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "BackKey")";
    if (withButton) o += R"(, "button": "Canvas/)" + name + R"(/Button")";
    o += R"(}], "children": [{"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Canvas/)" + name + R"(", "component": "GameObject",
                                        "method": "SetActive", "bool": false}]}]}]})";
    return o;
  };
  ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                          panel("Under", true) + "," + panel("Over", true) + "," + panel("Loading", false) + "]}]}"),
            nullptr);
  Back();  // the loading screen is on top: nothing closes
  EXPECT_TRUE(Shown("Canvas/Under"));
  EXPECT_TRUE(Shown("Canvas/Over"));
  Find("Canvas/Loading")->SetActive(false);
  Back();
  EXPECT_FALSE(Shown("Canvas/Over"));
  EXPECT_TRUE(Shown("Canvas/Under"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Under"));
  Back();  // nothing left: nothing happens
}

}  // namespace
