// The settings card: the music and effects switches say their state, are
// kept under the keys the endless side's sound manager reads ("sm_mu",
// "sm_sf"), and the career scene's sources follow them (the menu music is
// music, every other source an effect). Escape closes the card.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input_actions.h"
#include "engine/render/scene_resolution.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"

namespace {

class SettingsPanelTest : public MenuFixture {
protected:
  std::string Label(const std::string& button) {
    return Find("Canvas/SettingsPanel/Card/" + button + "/Label")->GetComponent<engine::Text>()->text();
  }
  bool Muted(const std::string& path) { return Find(path)->GetComponent<engine::AudioSource>()->mute(); }
};

TEST_F(SettingsPanelTest, SwitchesAreKeptUnderTheSharedKeysAndTheSourcesFollowThem) {
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/SettingsButton");
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  EXPECT_EQ(Label("Music"), "MUSIC: ON");
  EXPECT_EQ(Label("Effects"), "EFFECTS: ON");
  EXPECT_FALSE(Muted("MenuMusic"));
  EXPECT_FALSE(Muted("SoundManager"));

  Tap("Canvas/SettingsPanel/Card/Effects");
  EXPECT_EQ(Label("Effects"), "EFFECTS: OFF");
  EXPECT_EQ(SavedInt("sm_sf"), 0);
  EXPECT_TRUE(Muted("SoundManager"));
  EXPECT_FALSE(Muted("MenuMusic"));  // music is not an effect

  Tap("Canvas/SettingsPanel/Card/Music");
  EXPECT_EQ(Label("Music"), "MUSIC: OFF");
  EXPECT_EQ(SavedInt("sm_mu"), 0);
  EXPECT_TRUE(Muted("MenuMusic"));

  // Kept: the game started again opens with both off.
  Restart();
  ASSERT_TRUE(LoadMenu());
  Frames(2);
  EXPECT_TRUE(Muted("MenuMusic"));
  EXPECT_TRUE(Muted("SoundManager"));
  Tap("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_EQ(Label("Music"), "MUSIC: OFF");
  Tap("Canvas/SettingsPanel/Card/Music");
  Tap("Canvas/SettingsPanel/Card/Effects");
  EXPECT_EQ(SavedInt("sm_mu"), 1);
  EXPECT_EQ(SavedInt("sm_sf"), 1);
  EXPECT_FALSE(Muted("MenuMusic"));
  EXPECT_FALSE(Muted("SoundManager"));

  engine::InputActions::Inject("Cancel", 1.0f);
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
}

// The graphics button steps auto -> low -> medium -> high -> auto, says
// which, and keeps it where the renderer reads it; a stored value out of
// range reads as auto.
TEST_F(SettingsPanelTest, GraphicsQualityStepsRoundAndIsKept) {
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_EQ(Label("Graphics"), "GRAPHICS: AUTO");
  const struct {
    const char* label;
    int stored;
  } steps[] = {{"GRAPHICS: LOW", 1}, {"GRAPHICS: MEDIUM", 2}, {"GRAPHICS: HIGH", 3}, {"GRAPHICS: AUTO", 0}};
  for (const auto& step : steps) {
    Tap("Canvas/SettingsPanel/Card/Graphics");
    EXPECT_EQ(Label("Graphics"), step.label);
    EXPECT_EQ(SavedInt(std::string(engine::kGraphicsQualityKey)), step.stored);
  }
  Tap("Canvas/SettingsPanel/Card/Graphics");
  Restart();
  ASSERT_TRUE(LoadMenu());
  Tap("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_EQ(Label("Graphics"), "GRAPHICS: LOW");
  engine().settings().SetInt(engine::kGraphicsQualityKey, 9);
  Tap("Canvas/SettingsPanel/Card/Close");
  Tap("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_EQ(Label("Graphics"), "GRAPHICS: AUTO");
}

}  // namespace
