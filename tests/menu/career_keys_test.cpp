// The career keys: how `constant` composes their names, that every write is
// committed to the settings file at once (a new engine on the same file
// sees it, as after the game was killed), and the per-mode progress bars
// that count the unlocked levels of their mode.

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "common/constant.h"
#include "menu/percentagebar.h"
#include "menu_fixture.h"

namespace {

class CareerKeysTest : public MenuFixture {};

TEST_F(CareerKeysTest, KeysAreTheNameThenLevelThenModeWithoutSeparators) {
  struct Case {
    std::string expected;
    std::string composed;
  };
  const Case cases[] = {
      {"unlocklevel122", constant::Key(constant::unlockLevel, 12, 2)},
      {"unlocklevel112", constant::Key(constant::unlockLevel, 11, 2)},
      {"unlocklevel15", constant::Key(constant::unlockLevel, 1, 5)},
      {"unlocklevel201", constant::Key(constant::unlockLevel, 20, 1)},
      {"unlockCharcter3", constant::Key(constant::unlockCharcter, 3)},
      {"Mode3", constant::Key(constant::modeName, 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.composed, c.expected);

  constant::setSavedInt(constant::unlockLevel, 12, 2, 1);
  constant::setSavedInt(constant::unlockCharcter, 1, 3);
  constant::setSavedInt(constant::coins, 250);
  constant::setSavedInt(constant::modeName, 1, 3);
  EXPECT_EQ(SavedInt("unlocklevel122"), 1);
  EXPECT_FALSE(HasKey("unlocklevel112"));
  EXPECT_EQ(SavedInt("unlockCharcter3"), 1);
  EXPECT_EQ(SavedInt("Coins"), 250);
  EXPECT_EQ(SavedInt("Mode3"), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 12, 2), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 11, 2), 0);  // missing reads 0
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 3), 1);
  EXPECT_EQ(constant::getSavedInt("Coins"), 250);
  EXPECT_TRUE(constant::HasSavedKey("unlocklevel122"));
  EXPECT_FALSE(constant::HasSavedKey("unlocklevel112"));
}

TEST_F(CareerKeysTest, EveryWriteIsInTheFileAtOnce) {
  constant::setSavedInt(constant::coins, 140);
  constant::setSavedInt(constant::unlockLevel, 5, 1, 1);
  constant::setSavedInt(constant::oncetut, 1);
  EXPECT_FALSE(engine().settings().IsDirty());
  {
    // Another reader of the file while this engine still runs: what a
    // killed game would find on the next start.
    engine::SettingsStore other(settingsPath());
    EXPECT_EQ(other.GetInt("Coins"), 140);
    EXPECT_EQ(other.GetInt("unlocklevel51"), 1);
    EXPECT_EQ(other.GetInt("oncetut"), 1);
  }
  Restart();
  EXPECT_EQ(constant::getSavedInt(constant::coins), 140);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 5, 1), 1);
  // The play-through itself starts afresh.
  EXPECT_EQ(constant::currentLevel, 1);
  EXPECT_EQ(constant::additiveSceneDayNightIndex, 3);
}

TEST_F(CareerKeysTest, ProgressBarsCountTheUnlockedLevelsOfTheirMode) {
  ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "Canvas"}],
       "children": [{"name": "Bar", "active": false, "components": [
          {"type": "RectTransform"},
          {"type": "Percentagebar", "modenumber": 2, "fillbar": "Canvas/Bar/Fill", "percantagetxt": "Canvas/Bar/Text"}],
         "children": [
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Horizontal"}]},
          {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})"),
            nullptr);
  engine::GameObject* bar = Find("Canvas/Bar");
  auto text = [&] { return Find("Canvas/Bar/Text")->GetComponent<engine::Text>()->text(); };
  auto fill = [&] { return Find("Canvas/Bar/Fill")->GetComponent<engine::Image>()->fillAmount(); };

  struct Case {
    int unlockedInMode2;
    const char* shown;
  };
  // Level 1 is open from the start: progress counts the levels opened
  // since, so a fresh install reads 0 % and every level open reads 100 %.
  for (const Case c : {Case{0, "0%"}, Case{1, "0%"}, Case{2, "5%"}, Case{7, "31%"}, Case{20, "100%"}}) {
    SCOPED_TRACE(c.shown);
    engine().settings().DeleteAll();
    for (int n = 1; n <= c.unlockedInMode2; ++n) constant::setSavedInt(constant::unlockLevel, n, 2, 1);
    // Other modes, and a level key set to 0, do not count.
    constant::setSavedInt(constant::unlockLevel, 3, 1, 1);
    constant::setSavedInt(constant::unlockLevel, 20, 5, 1);
    if (c.unlockedInMode2 < 20) constant::setSavedInt(constant::unlockLevel, 20, 2, 0);
    bar->SetActive(true);
    EXPECT_EQ(text(), c.shown);
    EXPECT_EQ(fill(), 0.0f);  // grows from empty each time it is shown
    const float target = std::max(0, c.unlockedInMode2 - 1) / 19.0f;
    Seconds(0.4);
    if (target > 0.0f) {
      EXPECT_GT(fill(), 0.0f);
      EXPECT_LT(fill(), target);
    }
    Seconds(0.5);
    EXPECT_NEAR(fill(), target, 1e-4f);
    bar->SetActive(false);
  }
}

}  // namespace
