// The endless sound manager: its pools (first free source, the rest
// dropped), the music and effects switches and their keys across a restart,
// the music fade, the time-running-out sound through a pause, and pause and
// resume of every sound heard through the loopback device.

#include <gtest/gtest.h>

#include "engine/settings/settings_store.h"
#include "sounds_fixture.h"

namespace {

class SoundsManTest : public SoundsFixture {};

TEST_F(SoundsManTest, PoolsTakeTheFirstFreeSourceAndDropWhatFindsThemAllBusy) {
  const auto& game = sounds().GameSources();
  ASSERT_EQ(game.size(), 5u);
  // Six pick-ups in one instant: five play, the sixth is dropped.
  for (int i = 0; i < 6; ++i) sounds().PlayBonusCollected(ObjectsPool::ObjectType::BonusCoin);
  for (const auto& s : game) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(sounds().DroppedSounds(), 1);

  // Once the coins are over, the next sound takes the first source again.
  Seconds(0.5);
  for (const auto& s : game) EXPECT_FALSE(s->isPlaying());
  sounds().PlayBonusCollected(ObjectsPool::ObjectType::BonusMagnet);
  EXPECT_TRUE(game[0]->isPlaying());
  EXPECT_EQ(game[0]->clip(), sounds().pickupMagnet);
  EXPECT_FALSE(game[1]->isPlaying());
  // A pick-up without a sound of its own keeps the source's last clip.
  sounds().PlayBonusCollected(ObjectsPool::ObjectType::BonusCoin);
  sounds().PlayBonusCollected(ObjectsPool::ObjectType::TrafficVehicle);
  EXPECT_EQ(game[2]->clip(), sounds().pickupCoin);
  EXPECT_TRUE(game[2]->isPlaying());

  // The two positional sources: a third explosion at once is dropped.
  const int before = sounds().DroppedSounds();
  for (int i = 0; i < 3; ++i) sounds().PlayFxSoundInPosition(Vector3G(0, 0, 40.0f * i), ObjectsPool::ObjectType::Explosion);
  EXPECT_EQ(sounds().DroppedSounds(), before + 1);
  EXPECT_TRUE(sounds().FxSources()[1].s->isPlaying());
  EXPECT_EQ(sounds().FxSources()[1].go->name(), "FxSoundSource_1");
  EXPECT_EQ(sounds().FxSources()[1].go->transform().position(), Vector3G(0, 0, 40));
}

TEST_F(SoundsManTest, TheSwitchesAreStoredAndAppliedWhenTheGameStartsAgain) {
  // Both on by default: the menu tune plays unmuted.
  EXPECT_TRUE(sounds().MusicOn());
  EXPECT_TRUE(sounds().SoundsOn());
  ASSERT_TRUE(sounds().MusicSource()->isPlaying());
  EXPECT_FALSE(sounds().MusicSource()->mute());

  sounds().ToggleMusicOnOff();
  EXPECT_TRUE(sounds().MusicSource()->mute());
  sounds().ToggleSoundsOnOff();
  EXPECT_EQ(engine().settings().GetInt("sm_mu", -1), 0);
  EXPECT_EQ(engine().settings().GetInt("sm_sf", -1), 0);

  MakeEngine();
  EXPECT_FALSE(sounds().MusicOn());
  EXPECT_FALSE(sounds().SoundsOn());
  EXPECT_TRUE(sounds().MusicSource()->mute());
  // Music off, then a run starts: the in-run music stays muted.
  sounds().PlayInGameMusic();
  EXPECT_TRUE(sounds().BgSource()->isPlaying());
  EXPECT_TRUE(sounds().BgSource()->mute());
  EXPECT_FALSE(sounds().MusicSource()->isPlaying());
  // Effects off: they still start, muted.
  sounds().PlaySFX(SoundsMan::SFXType::Go);
  EXPECT_TRUE(sounds().InterfaceSources()[0]->isPlaying());
  EXPECT_TRUE(sounds().InterfaceSources()[0]->mute());

  // The settings panel's calls: set through the live manager (which stores
  // them) and read back with no manager at all.
  SoundsMan::SetMusicSwitch(true);
  SoundsMan::SetSoundsSwitch(true);
  EXPECT_FALSE(sounds().BgSource()->mute());
  EXPECT_FALSE(sounds().InterfaceSources()[0]->mute());
  engine().Destroy(sounds().gameObject());
  Frame();
  SoundsMan::SetMusicSwitch(false);
  EXPECT_FALSE(SoundsMan::MusicSwitch());
  EXPECT_TRUE(SoundsMan::SoundsSwitch());
  MakeEngine();
  EXPECT_FALSE(sounds().MusicOn());
  EXPECT_TRUE(sounds().SoundsOn());
}

TEST_F(SoundsManTest, TheMusicFadesDownAndUpInOneAndAHalfSecondsOfRunningTime) {
  sounds().PlayInGameMusic();
  engine::AudioSource* bg = sounds().BgSource();
  ASSERT_FLOAT_EQ(bg->volume(), 1.0f);

  sounds().bgVolumeControl(true);
  Seconds(0.75);
  EXPECT_NEAR(bg->volume(), 0.55f, 0.03f);
  // A paused game holds the fade where it is.
  Master().Pause();
  Seconds(1.0);
  Master().Resume();
  EXPECT_NEAR(bg->volume(), 0.55f, 0.03f);
  Seconds(0.8);
  EXPECT_FLOAT_EQ(bg->volume(), 0.1f);
  EXPECT_FALSE(sounds().IsFading());
  // Game sounds play at half volume while the music is down.
  sounds().PlayBonusCollected(ObjectsPool::ObjectType::BonusCoin);
  EXPECT_FLOAT_EQ(sounds().GameSources()[0]->volume(), 0.5f);

  sounds().bgVolumeControl(false);
  Seconds(1.4);
  EXPECT_LT(bg->volume(), 1.0f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(bg->volume(), 1.0f);
}

TEST_F(SoundsManTest, TheTimeOutSoundStopsInThePauseAndGoesOnFromWhereItWas) {
  engine::AudioSource* timeOut = sounds().EndingTimeSource();
  sounds().PlayEndingTimeSound();
  Seconds(1.0);
  const float at = timeOut->time();
  ASSERT_GT(at, 0.9f);

  sounds().PauseEndingTimeSound(true);
  EXPECT_FALSE(timeOut->isPlaying());
  Seconds(0.5);
  sounds().PauseEndingTimeSound(false);
  EXPECT_TRUE(timeOut->isPlaying());
  EXPECT_NEAR(timeOut->time(), at, 0.05f);

  // A sound that had not started (position exactly 0) is not resumed.
  sounds().StopEndingTimeSound();
  sounds().PauseEndingTimeSound(true);
  sounds().PauseEndingTimeSound(false);
  EXPECT_FALSE(timeOut->isPlaying());
}

TEST_F(SoundsManTest, OnlyTheClickIsHeardInAPauseAndOnlyWithEffectsOn) {
  Master().Pause();
  sounds().PlaySFX(SoundsMan::SFXType::Go);
  EXPECT_FALSE(sounds().InterfaceSources()[0]->isPlaying());
  sounds().PlaySFX(SoundsMan::SFXType::Click);
  // The click is played at the camera as a one-shot, so it needs a device
  // to be counted.
  if (engine::AudioService* audio = engine::AudioService::Current()) {
    EXPECT_EQ(audio->temporaryVoiceCount(), 1);
    sounds().ToggleSoundsOnOff();
    sounds().PlaySFX(SoundsMan::SFXType::Click);
    EXPECT_EQ(audio->temporaryVoiceCount(), 1);
  }
}

class SoundsManLoopbackTest : public SoundsFixture {
protected:
  SoundsManLoopbackTest() : SoundsFixture(true) {}
};

TEST_F(SoundsManLoopbackTest, APauseSilencesEverySoundAndTheResumeBringsThemBack) {
  sounds().PlayInGameMusic();
  engine::AudioSource* engineLoop = SceneSource(TestTone("engine", 2.0, 120.0, true), true);
  sounds().PlaySource(engineLoop);
  engine::AudioSource* oneShot = SceneSource(TestTone("short", 0.3, 600.0), false);
  Frame();
  ASSERT_GT(Heard(), 1e-3);

  Master().Pause();
  Frame();
  EXPECT_FALSE(sounds().BgSource()->isPlaying());
  EXPECT_FALSE(engineLoop->isPlaying());
  EXPECT_LT(Heard(), 1e-7);
  // A source that was not playing at the pause is not started by the resume.
  Master().Resume();
  Frame();
  EXPECT_TRUE(sounds().BgSource()->isPlaying());
  EXPECT_TRUE(engineLoop->isPlaying());
  EXPECT_FALSE(oneShot->isPlaying());
  EXPECT_GT(Heard(), 1e-3);

  // The music switch in a pause: the resumed music is still muted.
  Master().Pause();
  sounds().ToggleMusicOnOff();
  sounds().ToggleSoundsOnOff();
  Master().Resume();
  Frame();
  EXPECT_TRUE(sounds().BgSource()->isPlaying());
  EXPECT_LT(Heard(), 1e-7);
}

}  // namespace
