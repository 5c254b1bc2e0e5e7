// The career sound player: the first copy registers and outlives scene
// loads, later copies leave it alone, every clip of the menu's copy is a
// real sound, one-shots go through its source, and the siren plays exactly
// while its object is shown. Without a registered copy nothing sounds and
// nothing breaks.

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "menu/main_menu.h"
#include "common/sound_manager.h"
#include "menu_fixture.h"

namespace {

class SoundManagerTest : public MenuFixture {
protected:
  engine::AudioService* audio() { return engine::AudioService::Current(); }
};

TEST_F(SoundManagerTest, TheFirstCopyRegistersAndOutlivesSceneLoads) {
  EXPECT_EQ(soundManager::instance(), nullptr);
  ASSERT_TRUE(LoadMenu());
  soundManager* first = soundManager::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->scene()->persistent());

  ASSERT_TRUE(LoadMenu());  // back to the menu from a level: a second copy
  EXPECT_EQ(soundManager::instance(), first);
  std::vector<soundManager*> copies;
  engine().FindObjectsOfType(copies, true);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0] == first || copies[1] == first);

  ASSERT_TRUE(LoadScene(menu_test::kLevel));
  EXPECT_EQ(soundManager::instance(), first);
}

TEST_F(SoundManagerTest, EveryClipOfTheMenusCopyIsASound) {
  ASSERT_TRUE(LoadMenu());
  soundManager* s = soundManager::instance();
  ASSERT_NE(s, nullptr);
  const engine::AudioClipPtr* clips[] = {&s->click,      &s->destinationReached, &s->goodJob,   &s->trafficViolation,
                                         &s->rightTurn,  &s->leftTurn,           &s->bushorn,   &s->trafichorn,
                                         &s->busreverse, &s->enginstart,         &s->checkpoints, &s->typing,
                                         &s->opendoor};
  for (const engine::AudioClipPtr* clip : clips) {
    ASSERT_NE(*clip, nullptr);
    EXPECT_GT((*clip)->frames(), 0);
  }
  EXPECT_NE(s->rightTurn->name(), s->leftTurn->name());
  ASSERT_NE(s->source, nullptr);
  ASSERT_NE(s->sirenLoop, nullptr);
}

TEST_F(SoundManagerTest, ButtonsClickAndTheSirenPlaysWhileShown) {
  ASSERT_TRUE(LoadMenu());
  soundManager* s = soundManager::instance();
  const int before = audio()->temporaryVoiceCount();
  Tap("Canvas/MainMenuPanel/PlayButton");
  EXPECT_EQ(audio()->temporaryVoiceCount(), before + 1);  // the click, on its way

  s->PlayClip(s->enginstart);
  EXPECT_EQ(audio()->temporaryVoiceCount(), before + 2);
  s->PlayClip(nullptr);
  EXPECT_EQ(audio()->temporaryVoiceCount(), before + 2);

  auto* siren = s->sirenLoop->GetComponent<engine::AudioSource>();
  EXPECT_FALSE(siren->isPlaying());
  s->PlayStopSirenLoop(true);
  EXPECT_TRUE(s->sirenLoop->activeSelf());
  EXPECT_TRUE(siren->isPlaying());
  EXPECT_TRUE(siren->loop());
  Seconds(3);  // longer than the clip: it loops
  EXPECT_TRUE(siren->isPlaying());
  s->PlayStopSirenLoop(false);
  EXPECT_FALSE(siren->isPlaying());
}

TEST_F(SoundManagerTest, WithoutASoundManagerOrItsPartsNothingSoundsAndNothingBreaks) {
  ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "MainMenu", "components": [{"type": "MainMenu"}]},
      {"name": "Bare", "components": [{"type": "soundManager"}]}]})"),
            nullptr);
  soundManager* bare = soundManager::instance();
  ASSERT_NE(bare, nullptr);
  bare->Click();
  bare->PlayClip(bare->goodJob);
  bare->PlayStopSirenLoop(true);
  EXPECT_EQ(audio()->temporaryVoiceCount(), 0);

  engine().Destroy(bare->gameObject());
  Frame();
  EXPECT_EQ(soundManager::instance(), nullptr);
  soundManager::ClickIfPresent();
  // A menu with none of its panels: every handler still runs.
  auto* menu = Find("MainMenu")->GetComponent<MainMenu>();
  menu->PlaybtnPressed();
  menu->DayandNightSelection(2);
  menu->ModetnPressed(5);
  menu->CharcterPlaybtnPressed();
  menu->backLevelSelection();
  menu->backCharacterPressed();
  menu->backModePressed();
  menu->backDayandNightSelection();
  menu->plateformobjectsActivation(false);
  menu->levelBtnPressed(3);
  EXPECT_EQ(constant::currentMode, 5);
  EXPECT_EQ(constant::currentLevel, 3);
  EXPECT_EQ(constant::additiveSceneDayNightIndex, 4);
}

}  // namespace
