// The menu scene driven through its buttons by touches: fresh-install
// seeding, day or night, every mode, the vehicle and level panels, the
// hand-over in `constant`, the back paths, and the level and endless
// loading panels (a scene that cannot be read leaves the menu usable).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "common/constant.h"
#include "menu/loading.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"

namespace {

// Children of Canvas that count as screens for ShownPanel, which looks at nothing else. The notice
// popup under Canvas/Notices is not listed, so ShownPanel still answers "ModeSelection" while a
// notice lies over the mode cards. A new menu panel has to be added here, or the tests will take
// it for no panel at all.
const std::vector<std::string> kPanels = {"MainMenuPanel", "DayandnightSelection", "ModeSelection", "CharcterPanel",
                                          "LevelPanel",    "LoadingPanel",         "LoadingPanelForEndlessMode"};

// The helpers look widgets up by path on each call and keep no pointers, so they stay valid when
// LoadMenu replaces the scene or Restart replaces the engine.
class MenuFlowTest : public MenuFixture {
protected:
  // The one panel on screen ("" when none is, "several" when more are).
  std::string ShownPanel() {
    std::string shown;
    for (const std::string& p : kPanels) {
      if (!Shown("Canvas/" + p)) continue;
      // A second hit ends the search at once, so a panel left open under another fails a
      // comparison with any single name.
      if (!shown.empty()) return "several";
      shown = p;
    }
    return shown;
  }
  // A missing object or component gives "<no text>", so a wrong path shows up as a readable
  // mismatch and not as a null dereference. Hidden texts are read too, because Find also searches
  // inactive objects.
  std::string TextOf(const std::string& path) {
    engine::GameObject* o = Find(path);
    engine::Text* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->text() : "<no text>";
  }
  // Null when the path or its Button is missing. Callers that dereference the result directly must
  // name a button that the scene has.
  engine::Button* ButtonOf(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
  }
  std::string LevelButton(int n) { return "Canvas/LevelPanel/Grid/Level" + std::to_string(n); }
  // The mode card to tap for a mode (the open look for 2, 3 and 5).
  static std::string ModeCard(int mode) {
    // Mode 1 gives "Canvas/ModeSelection/Mode1/Button", mode 2 gives
    // "Canvas/ModeSelection/Mode2/Unlocked". The second can be tapped only once the modes are
    // open, since Tap asserts that its target is on screen.
    const bool alwaysOpen = mode == 1 || mode == 4;
    return "Canvas/ModeSelection/Mode" + std::to_string(mode) + (alwaysOpen ? "/Button" : "/Unlocked");
  }
  // Stores 1 under "Mode3". That one key opens modes 2, 3 and 5 together.
  void OpenAllModes() { constant::setSavedInt(constant::modeName, 1, 3); }
};

TEST_F(MenuFlowTest, AFreshInstallOpensWithLevelOneOfEachMissionModeAndTheFirstTruck) {
  engine::Time::SetTimeScale(0.0f);  // as a level's result panel leaves it
  ASSERT_TRUE(LoadMenu());
  // The scale was 0 just before the load, so a 1 here has to come from the menu opening.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");

  // The digits after "unlocklevel" are the level and then the mode: "unlocklevel13" is level 1 of
  // mode 3. Mode 4 is endless and has no levels, so "unlocklevel14" is among the keys that must be
  // absent below.
  for (const char* key : {"unlocklevel11", "unlocklevel12", "unlocklevel13", "unlocklevel15", "unlockCharcter1"}) {
    EXPECT_EQ(SavedInt(key), 1) << key;
  }
  // HasKey and not SavedInt, because SavedInt gives 0 both for a missing key and for a stored 0.
  for (const char* key : {"unlocklevel14", "unlocklevel21", "unlockCharcter2", "Mode3", "Coins"}) {
    EXPECT_FALSE(HasKey(key)) << key;
  }
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/Coins/Value"), "0");
  for (int mode : {1, 2, 3, 5}) {
    EXPECT_EQ(TextOf("Canvas/MainMenuPanel/ProgressCard/Mode" + std::to_string(mode) + "Progress/Percent"), "0%");
  }
  // Seeding is saved at once, not left for the end of the session.
  EXPECT_FALSE(engine().settings().IsDirty());

  Tap("Canvas/MainMenuPanel/PlayButton");
  EXPECT_EQ(ShownPanel(), "ModeSelection");
  for (int mode : {2, 3, 5}) {
    const std::string slot = "Canvas/ModeSelection/Mode" + std::to_string(mode);
    EXPECT_TRUE(Shown(slot + "/Locked")) << mode;
    EXPECT_FALSE(Shown(slot + "/Unlocked")) << mode;
    // A tap on a locked card says what opens it, and the mode stays as it was.
    Tap(slot + "/Locked");
    EXPECT_TRUE(Shown("Canvas/Notices/Panel")) << mode;
    EXPECT_NE(TextOf("Canvas/Notices/Panel/Card/Text").find("Win Career level 4"), std::string::npos) << mode;
    Tap("Canvas/Notices/Panel/Card/Ok");
    EXPECT_EQ(ShownPanel(), "ModeSelection");
    EXPECT_EQ(constant::currentMode, 0);
  }
  EXPECT_TRUE(Shown(ModeCard(1)));
  EXPECT_TRUE(Shown(ModeCard(4)));
}

TEST_F(MenuFlowTest, AHelicopterCrossesTheSkyOnceAsTheMenuOpens) {
  ASSERT_TRUE(LoadMenu());
  engine::GameObject* heli = Find("FlyOver");
  ASSERT_NE(heli, nullptr);
  // Copied before time moves on, as the distance check below needs the place where the flight
  // began.
  const Vector3G start = heli->transform().position();
  Seconds(4.0);
  const Vector3G hover = Find("FlyOverPath/Hover")->transform().position();
  EXPECT_LT((heli->transform().position() - hover).magnitude(), 1.0f) << "at the first point after one leg";
  // Guards the check above: if the hover point lay close to the start, a helicopter that never
  // moved would pass as well.
  EXPECT_GT((hover - start).magnitude(), 50.0f);
  Seconds(23.0);
  // Read through the pointer taken before the flight, so the helicopter has to be switched off at
  // the end, not destroyed.
  EXPECT_FALSE(heli->activeSelf()) << "gone once out of sight";
}

TEST_F(MenuFlowTest, SeedingNeverOverwritesAKeyThatIsThere) {
  // Mind the argument order. For levels it is level, mode, value, so this stores 1 under
  // "unlocklevel52". For trucks and modes the value comes before the number: (unlockCharcter, 0,
  // 1) stores 0 under "unlockCharcter1".
  constant::setSavedInt(constant::unlockLevel, 5, 2, 1);
  constant::setSavedInt(constant::unlockLevel, 1, 3, 0);  // however it came to be 0, it stays 0
  constant::setSavedInt(constant::unlockCharcter, 0, 1);
  constant::setSavedInt(constant::coins, 777);
  ASSERT_TRUE(LoadMenu());
  EXPECT_EQ(SavedInt("unlocklevel52"), 1);
  EXPECT_EQ(SavedInt("unlocklevel13"), 0);
  EXPECT_EQ(SavedInt("unlockCharcter1"), 0);
  EXPECT_EQ(SavedInt("unlocklevel11"), 1);  // the missing ones are still seeded
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/Coins/Value"), "777");
  // The percentage counts open levels beyond the first, out of 20. Levels 1 and 5 are open in mode
  // 2, which makes one extra level and 1/20 = 5%; going by the highest open level would give more.
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/ProgressCard/Mode2Progress/Percent"), "5%");
  // Mode 3 has not even its first level open here, and the figure must stop at 0% and not drop
  // below it.
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/ProgressCard/Mode3Progress/Percent"), "0%");
}

TEST_F(MenuFlowTest, DayOrNightStaysChosenAndModeFiveAlwaysPlaysAtNight) {
  OpenAllModes();
  struct Case {
    const char* timeButton;  // null: straight from Play
    int mode;
    int expectedScene;
  };
  // Scene 3 is day and 4 is night. The two rows for mode 5 expect 4 both with no choice and after
  // an explicit day choice; the other modes, endless included, follow the button.
  const Case cases[] = {
      {nullptr, 1, 3}, {"DayButton", 1, 3}, {"NightButton", 1, 4}, {"NightButton", 2, 4},
      {"DayButton", 3, 3}, {nullptr, 5, 4}, {"DayButton", 5, 4},  {"NightButton", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeButton ? c.timeButton : "Play") + ", mode " + std::to_string(c.mode));
    // Each row starts as a new play-through, so its result does not depend on the order of the
    // table.
    constant::ResetPlayThrough();
    ASSERT_TRUE(LoadMenu());
    if (c.timeButton != nullptr) {
      Tap("Canvas/MainMenuPanel/DayNightButton");
      ASSERT_EQ(ShownPanel(), "DayandnightSelection");
      Tap(std::string("Canvas/DayandnightSelection/") + c.timeButton);
    } else {
      Tap("Canvas/MainMenuPanel/PlayButton");
    }
    ASSERT_EQ(ShownPanel(), "ModeSelection");
    Tap(ModeCard(c.mode));
    EXPECT_EQ(constant::currentMode, c.mode);
    EXPECT_EQ(constant::additiveSceneDayNightIndex, c.expectedScene);
    EXPECT_EQ(ShownPanel(), c.mode == 3 ? "LevelPanel" : "CharcterPanel");
  }

  // A night choice holds for a later mode in the same play-through, until
  // the player picks day again.
  constant::ResetPlayThrough();
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/DayNightButton");
  Tap("Canvas/DayandnightSelection/NightButton");
  // Going back and in again through Play makes no new day or night choice, so the 4 expected below
  // can only be the night picked before.
  Tap("Canvas/ModeSelection/Back");
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(1));
  EXPECT_EQ(constant::additiveSceneDayNightIndex, 4);
}

TEST_F(MenuFlowTest, EveryMissionModeReachesItsLevelAndHandsOverItsChoices) {
  OpenAllModes();
  // Truck 2 is owned beforehand, so that its Owned/Play button is there to tap after Next.
  constant::setSavedInt(constant::unlockCharcter, 1, 2);
  for (int mode : {1, 2, 3, 5}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    constant::ResetPlayThrough();
    ASSERT_TRUE(LoadMenu());
    Tap("Canvas/MainMenuPanel/PlayButton");
    Tap(ModeCard(mode));
    if (mode != 3) {
      ASSERT_EQ(ShownPanel(), "CharcterPanel");
      Tap("Canvas/CharcterPanel/Buttons/Next");
      // Browsing alone already sets the truck number, before Play is tapped.
      EXPECT_EQ(constant::CarcurrentPlayer, 2);
      Tap("Canvas/CharcterPanel/Buttons/Truck2/Owned/Play");
    }
    ASSERT_EQ(ShownPanel(), "LevelPanel");
    EXPECT_TRUE(ButtonOf(LevelButton(1))->interactable());
    EXPECT_FALSE(Shown(LevelButton(1) + "/Lock"));
    EXPECT_FALSE(ButtonOf(LevelButton(2))->interactable());
    EXPECT_TRUE(Shown(LevelButton(2) + "/Lock"));

    Tap(LevelButton(1));
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    // The scene change takes effect over the following frames, not within the tap, so a few must
    // pass before the active scene is checked.
    Frames(3);
    EXPECT_EQ(ActiveBuildIndex(), menu_test::kLevel);
    EXPECT_NE(Find("LevelStandIn"), nullptr);
    EXPECT_EQ(constant::currentLevel, 1);
    EXPECT_EQ(constant::currentMode, mode);
    // Mode 3 skips the truck panel, so it keeps the 1 that a new round starts with and not the 2
    // picked in the round for mode 2.
    EXPECT_EQ(constant::CarcurrentPlayer, mode == 3 ? 1 : 2);
  }
}

TEST_F(MenuFlowTest, EndlessGoesToItsLoadingPanelAndAMissingSceneLeavesTheMenuUsable) {
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(4));
  EXPECT_EQ(constant::currentMode, 4);
  ASSERT_EQ(ShownPanel(), "CharcterPanel");
  // Has to exist before the tap, or an error logged while the tap's own frames run would be
  // missed.
  engine::LogCapture cap;
  // The bar asks for the endless scene as it is shown, and that is not there.
  Tap("Canvas/CharcterPanel/Buttons/Truck1/Owned/Play");
  Seconds(1.5);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "1-Main"));
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kMenu);
  EXPECT_EQ(ShownPanel(), "CharcterPanel");
  // After some 90 frames the count is still 1: a failed load must not be asked for again on each
  // frame.
  EXPECT_EQ(Find("Canvas/LoadingPanelForEndlessMode")->GetComponent<Loading>()->loadsRequested(), 1);
  Tap("Canvas/CharcterPanel/Buttons/Back");
  EXPECT_EQ(ShownPanel(), "ModeSelection");
}

TEST_F(MenuFlowTest, TheLevelPanelLeadsBackToModesInAirRescueAndToTheTrucksOtherwise) {
  OpenAllModes();
  for (int mode : {1, 2, 3, 5}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // ResetPlayThrough is not called between rounds here, so the way back has to follow the mode
    // just tapped and not one from an earlier round.
    ASSERT_TRUE(LoadMenu());
    Tap("Canvas/MainMenuPanel/PlayButton");
    Tap(ModeCard(mode));
    if (mode != 3) Tap("Canvas/CharcterPanel/Buttons/Truck1/Owned/Play");
    ASSERT_EQ(ShownPanel(), "LevelPanel");
    Tap("Canvas/LevelPanel/Back");
    EXPECT_EQ(ShownPanel(), mode == 3 ? "ModeSelection" : "CharcterPanel");
  }
  // And the other back buttons.
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/DayNightButton");
  Tap("Canvas/DayandnightSelection/Back");
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap("Canvas/ModeSelection/Back");
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(1));
  Tap("Canvas/CharcterPanel/Buttons/Back");
  EXPECT_EQ(ShownPanel(), "ModeSelection");
}

TEST_F(MenuFlowTest, TheLevelPanelOpensOnlyTheLevelsUnlockedInTheCurrentMode) {
  OpenAllModes();
  for (int n = 2; n <= 5; ++n) constant::setSavedInt(constant::unlockLevel, n, 1, 1);
  // Level and mode are joined without a separator. Modes have one digit, so the last digit is the
  // mode: 122 reads as level 12 of mode 2.
  constant::setSavedInt(constant::unlockLevel, 12, 2, 1);  // "unlocklevel122"
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(1));
  Tap("Canvas/CharcterPanel/Buttons/Truck1/Owned/Play");
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("career level " + std::to_string(n));
    EXPECT_EQ(ButtonOf(LevelButton(n))->interactable(), n <= 5);
    EXPECT_EQ(Shown(LevelButton(n) + "/Lock"), n > 5);
  }

  // Over to Rescue: levels 2-5 close again (they were opened for Career a
  // moment ago), level 12 opens, and 11 ("unlocklevel112") stays shut.
  Tap("Canvas/LevelPanel/Back");
  Tap("Canvas/CharcterPanel/Buttons/Back");
  Tap(ModeCard(2));
  Tap("Canvas/CharcterPanel/Buttons/Truck1/Owned/Play");
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("rescue level " + std::to_string(n));
    // Level 1 is open without being set above, because loading the menu seeded it.
    EXPECT_EQ(ButtonOf(LevelButton(n))->interactable(), n == 1 || n == 12);
  }
  Tap(LevelButton(3));  // locked here: it only says what opens it
  EXPECT_EQ(ShownPanel(), "LevelPanel");
  // No level has been tapped yet in this test, so a 3 here would mean that the locked tile had
  // been taken as a choice.
  EXPECT_EQ(constant::currentLevel, 1);
  EXPECT_TRUE(Shown("Canvas/Notices/Panel"));
  EXPECT_EQ(TextOf("Canvas/Notices/Panel/Card/Text"), "Level 3 is locked.\nWin level 2 and press NEXT to open it.");
  Tap("Canvas/Notices/Panel/Card/Ok");
  EXPECT_FALSE(Shown("Canvas/Notices/Panel"));
  Tap(LevelButton(12));
  EXPECT_EQ(constant::currentLevel, 12);
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), menu_test::kLevel);
}

TEST_F(MenuFlowTest, ShowroomBrowsesInACircleAndAlwaysOpensAtTruckOne) {
  constant::setSavedInt(constant::unlockCharcter, 1, 3);  // owned in an earlier play-through
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(1));
  // This local hides the fixture's ui() inside the test, so the UI system cannot be reached by
  // that name here.
  const std::string ui = "Canvas/CharcterPanel/Buttons/";
  EXPECT_EQ(constant::CarcurrentPlayer, 1);
  EXPECT_TRUE(Shown(ui + "Truck1/Owned"));
  EXPECT_TRUE(Shown("Showroom/Truck1"));
  EXPECT_TRUE(Shown("Showroom/CameraPivot/Orbit/Camera"));
  Tap(ui + "Prev");  // from 1 back round to the last
  EXPECT_EQ(constant::CarcurrentPlayer, 4);
  EXPECT_TRUE(Shown(ui + "Truck4/Locked"));
  EXPECT_FALSE(Shown(ui + "Truck4/Owned"));
  EXPECT_EQ(TextOf(ui + "PriceTag/Value"), "9000");
  Tap(ui + "Next");  // and on from the last to the first
  EXPECT_EQ(constant::CarcurrentPlayer, 1);
  Tap(ui + "Next");
  Tap(ui + "Next");
  EXPECT_EQ(constant::CarcurrentPlayer, 3);
  // One less than the truck number: truck 3 gives 2.
  EXPECT_EQ(constant::selectedtexurecolor, 2);
  EXPECT_TRUE(Shown(ui + "Truck3/Owned")) << "owned earlier: the owned look at once";
  EXPECT_TRUE(Shown("Showroom/Truck3"));
  EXPECT_FALSE(Shown("Showroom/Truck1"));

  Tap(ui + "Back");
  // The showroom camera has to go off together with the panel.
  EXPECT_FALSE(Shown("Showroom/CameraPivot/Orbit/Camera"));
  Tap(ModeCard(1));
  // Truck 3 was showing when the panel was left, and nothing was reset in between, so opening the
  // panel itself must go back to 1.
  EXPECT_EQ(constant::CarcurrentPlayer, 1) << "reopened at truck 1";
}

TEST_F(MenuFlowTest, BuyingWithExactlyThePriceOwnsTheTruckAndOneCoinLessChangesNothing) {
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/PlayButton");
  Tap(ModeCard(1));
  const std::string ui = "Canvas/CharcterPanel/Buttons/";
  Tap(ui + "Next");  // truck 2: 2500
  // The balance changes while the panel is already open, so Buy has to read the stored coins at
  // the moment of the tap.
  constant::setSavedInt(constant::coins, 2499);
  Tap(ui + "Truck2/Locked/Buy");
  EXPECT_TRUE(Shown("Canvas/CharcterPanel/NotEnoughCoins"));
  EXPECT_EQ(constant::getSavedInt(constant::coins), 2499);
  // The 2 is the truck number, not a default value; the key was never written and reads as 0.
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 2), 0);
  // Closed before the second try, so that the popup check after it shows whether that purchase
  // opened it again.
  Tap("Canvas/CharcterPanel/NotEnoughCoins/Card/Ok");
  EXPECT_FALSE(Shown("Canvas/CharcterPanel/NotEnoughCoins"));

  constant::setSavedInt(constant::coins, 2500);
  Tap(ui + "Truck2/Locked/Buy");
  EXPECT_FALSE(Shown("Canvas/CharcterPanel/NotEnoughCoins"));
  // 2500 - 2500 = 0: a balance equal to the price is enough, and the whole price is taken.
  EXPECT_EQ(constant::getSavedInt(constant::coins), 0);
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 2), 1);
  EXPECT_TRUE(Shown(ui + "Truck2/Owned"));
  EXPECT_EQ(TextOf(ui + "Coins/Value"), "0") << "the coin pill shows the new balance";
  Tap(ui + "Truck2/Owned/Play");
  EXPECT_EQ(ShownPanel(), "LevelPanel");
  EXPECT_EQ(constant::CarcurrentPlayer, 2);
}

TEST_F(MenuFlowTest, TheMenuComesBackOnItsFirstPanelWithTheKeysOfEarlierRuns) {
  ASSERT_TRUE(LoadMenu());
  constant::setSavedInt(constant::unlockLevel, 2, 1, 1);
  constant::setSavedInt(constant::unlockLevel, 3, 1, 1);
  constant::setSavedInt(constant::coins, 366);
  constant::setSavedInt(constant::modeName, 1, 3);
  constant::setSavedInt(constant::firstTimecutScene, 1);
  constant::setSavedInt(constant::oncetut, 1);

  // No explicit save comes before this, so the values must have reached the file by the time the
  // old engine is gone.
  Restart();  // the game is started again on the same settings file
  ASSERT_TRUE(LoadMenu());
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  for (const char* key : {"unlocklevel11", "unlocklevel21", "unlocklevel31", "Mode3", "firstTimecutScene", "oncetut",
                          "unlockCharcter1"}) {
    EXPECT_EQ(SavedInt(key), 1) << key;
  }
  EXPECT_EQ(SavedInt("Coins"), 366);
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/Coins/Value"), "366");
  // Levels 1, 2 and 3 are open, two beyond the first: 2/20 = 10%.
  EXPECT_EQ(TextOf("Canvas/MainMenuPanel/ProgressCard/Mode1Progress/Percent"), "10%");
  Tap("Canvas/MainMenuPanel/PlayButton");
  EXPECT_TRUE(Shown(ModeCard(2)));
  EXPECT_FALSE(Shown("Canvas/ModeSelection/Mode2/Locked"));
}

}  // namespace
