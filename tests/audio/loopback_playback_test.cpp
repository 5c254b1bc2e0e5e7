// What comes out of the speakers, rendered through OpenAL's loopback
// device: panning, pitch, looping, pause and seek, volume and mute, linear
// roll-off, one-shots and sounds played at a point.

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "math/quaterniong.h"

namespace {

// Checks playback by measuring the mixed samples themselves: energy per channel for panning and
// loudness, peak for silence, and the amount rendered for timing. Two clocks are moved separately:
// Frame ticks the engine, while Render pulls audio and lets the sources advance. A test that moves
// an object or expects a voice to retire therefore calls Frame before it measures. Short renders
// whose result is thrown away keep the change-over after a new setting out of the measurement.
class LoopbackTest : public LoopbackFixture {};

TEST_F(LoopbackTest, SourceOnTheRightIsHeardOnTheRightAndFollowsTheListenersTurn) {
  engine::AudioSource* s = MakeSource(Tone(1.0), Vector3G(5, 0, 0), true);
  s->SetLoop(true);
  s->Play();
  Frame();
  StereoEnergy e = Energy(Render(0.2));
  // Energy goes with the square of amplitude, so a factor of 100 means the right channel is at
  // least ten times as strong.
  EXPECT_GT(e.right, 100 * e.left);

  // Turned round (looking along -z), the same source is on the left.
  camera()->transform().SetRotation(QuaternionG::Euler(0, 180, 0));
  Frame();
  Render(0.05);  // let the mixer's panning settle
  e = Energy(Render(0.2));
  EXPECT_GT(e.left, 100 * e.right);

  // And the source follows its object across.
  s->transform().SetPosition(Vector3G(-5, 0, 0));
  Frame();
  Render(0.05);
  e = Energy(Render(0.2));
  EXPECT_GT(e.right, 100 * e.left);
}

TEST_F(LoopbackTest, PitchTwoEndsAOneSecondClipInHalfASecond) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->SetPitch(2.0f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // One second of samples at double speed lasts 1.0 / 2 = 0.5 s. The tolerance leaves room for the
  // helper's 10 ms slices.
  EXPECT_NEAR(SecondsUntilStopped(s), 0.5, 0.03);

  s->SetPitch(1.0f);
  s->Play();
  EXPECT_NEAR(SecondsUntilStopped(s), 1.0, 0.03);
}

TEST_F(LoopbackTest, LoopKeepsPlayingUntilTheLoopIsTurnedOff) {
  engine::AudioSource* s = MakeSource(Tone(0.2));
  s->SetLoop(true);
  s->Play();
  Render(1.0);
  EXPECT_TRUE(s->isPlaying());
  // At full gain 0.05 s is 2205 frames of a sine with mean square 0.125, about 275 per channel, so
  // a limit of 1.0 only tells sound from silence.
  EXPECT_GT(Energy(Render(0.05)).total(), 1.0);
  s->SetLoop(false);
  // Turning the loop off lets the current pass finish. After 1.05 s the 0.2 s tone is 0.05 s into
  // a pass, so about 0.15 s is left; 0.22 allows a full pass and some slack.
  EXPECT_LE(SecondsUntilStopped(s), 0.22);
}

TEST_F(LoopbackTest, PauseHoldsThePlaceStopRewindsAndTimeSeeks) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  Render(0.3);
  EXPECT_NEAR(s->time(), 0.3, 0.03);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(Peak(Render(0.2)), 0.0f);
  // The 0.2 s rendered during the pause must not move the position, which is why the next 0.2 s of
  // sound ends at 0.5 and not at 0.7.
  EXPECT_NEAR(s->time(), 0.3, 0.03);

  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Render(0.2);
  EXPECT_NEAR(s->time(), 0.5, 0.03);

  s->SetTime(0.9f);
  EXPECT_NEAR(s->time(), 0.9, 0.01);
  // The seek acts on the playing voice at once: from 0.9 s only 0.1 s of the clip remains.
  EXPECT_NEAR(SecondsUntilStopped(s), 0.1, 0.03);

  s->Play();
  Render(0.1);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Stop rewinds, unlike Pause, so the position is exactly zero and there is nothing left for
  // UnPause to resume.
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(Peak(Render(0.1)), 0.0f);
  s->UnPause();  // only a paused source resumes
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(LoopbackTest, TimeSetBeforePlayIsWhereItStarts) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->SetTime(0.75f);
  // Before Play the source already reports the requested position, although nothing has been
  // rendered.
  EXPECT_NEAR(s->time(), 0.75, 1e-4);
  s->Play();
  EXPECT_NEAR(SecondsUntilStopped(s), 0.25, 0.03);
  // The seek was used up: the next play starts from the beginning.
  s->Play();
  EXPECT_NEAR(SecondsUntilStopped(s), 1.0, 0.03);
}

TEST_F(LoopbackTest, VolumeScalesAndZeroOrMuteIsSilent) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->SetLoop(true);
  s->Play();
  Render(0.05);
  const double full = Energy(Render(0.2)).total();
  ASSERT_GT(full, 1.0);

  s->SetVolume(0.5f);
  Render(0.05);
  EXPECT_NEAR(Energy(Render(0.2)).total() / full, 0.25, 0.02);  // half the amplitude

  struct Case {
    const char* what;
    float volume;
    bool mute;
  };
  // The muted case puts the volume back to 1, so the silence there can come only from the mute.
  for (const Case& c : {Case{"volume 0", 0.0f, false}, Case{"muted", 1.0f, true}}) {
    s->SetVolume(c.volume);
    s->SetMute(c.mute);
    Render(0.05);
    EXPECT_EQ(Peak(Render(0.2)), 0.0f) << c.what;
    EXPECT_TRUE(s->isPlaying()) << c.what;  // silent, not stopped
  }
}

TEST_F(LoopbackTest, LinearRollOffBetweenMinAndMaxDistance) {
  // Straight ahead, so both channels get the same share at every distance.
  engine::AudioSource* s = MakeSource(Tone(1.0), Vector3G(0, 0, 1), true);
  s->SetMinDistance(2.0f);
  s->SetMaxDistance(12.0f);
  s->SetLoop(true);
  s->Play();
  Frame();
  Render(0.05);
  // The reference is taken at distance 1, inside the minimum distance, where the gain is full. The
  // square root turns energy back into amplitude, which is what the gains in the table describe.
  const double reference = std::sqrt(Energy(Render(0.2)).total());
  ASSERT_GT(reference, 0.0);

  // Between the two distances the gain is 1 - (d - 2) / (12 - 2): at 4.5 that is 1 - 0.25 = 0.75.
  // Nearer than 2 it stays at 1, and beyond 12 it stays at 0.
  const std::pair<float, double> cases[] = {{1.5f, 1.0}, {2.0f, 1.0},  {4.5f, 0.75}, {7.0f, 0.5},
                                            {9.5f, 0.25}, {12.0f, 0.0}, {30.0f, 0.0}};
  for (const auto& [distance, gain] : cases) {
    s->transform().SetPosition(Vector3G(0, 0, distance));
    Frame();
    Render(0.05);
    EXPECT_NEAR(std::sqrt(Energy(Render(0.2)).total()) / reference, gain, 0.02) << "at " << distance;
  }
}

TEST_F(LoopbackTest, TwoDSourcesIgnoreDistance) {
  engine::AudioSource* s = MakeSource(Tone(1.0), Vector3G(0, 0, 1));
  s->SetLoop(true);
  s->Play();
  Render(0.05);
  const double near = Energy(Render(0.2)).total();
  // Far off and to one side, so either roll-off or panning would show: the first in the total, the
  // second in the left to right ratio.
  s->transform().SetPosition(Vector3G(400, 0, 0));
  Frame();
  Render(0.05);
  const StereoEnergy far = Energy(Render(0.2));
  EXPECT_NEAR(far.total() / near, 1.0, 0.02);
  EXPECT_NEAR(far.left / far.right, 1.0, 0.02);
}

TEST_F(LoopbackTest, PlayClipAtPointPlaysThereAndRetires) {
  audio().PlayClipAtPoint(Tone(0.3), Vector3G(4, 0, 0), 1.0f);
  EXPECT_EQ(audio().temporaryVoiceCount(), 1);
  const StereoEnergy e = Energy(Render(0.2));
  EXPECT_GT(e.right, 100 * e.left);
  // Together with the 0.2 s above this passes the end of the 0.3 s tone; the Frame then ticks the
  // engine before the voice count is read.
  Render(0.2);
  Frame();
  EXPECT_EQ(audio().temporaryVoiceCount(), 0);
  EXPECT_EQ(Peak(Render(0.1)), 0.0f);

  // A null clip is accepted and takes no voice.
  audio().PlayClipAtPoint(nullptr, Vector3G(), 1.0f);
  EXPECT_EQ(audio().temporaryVoiceCount(), 0);
}

TEST_F(LoopbackTest, OneShotsOverlapTheClipAndStopWithTheSource) {
  engine::AudioSource* s = MakeSource(Tone(1.0, 440));
  s->SetLoop(true);
  s->Play();
  Render(0.05);
  const double clipOnly = Energy(Render(0.1)).total();
  s->PlayOneShot(Tone(1.0, 660, "other"), 1.0f);
  s->PlayOneShot(Tone(1.0, 880, "third"), 1.0f);
  EXPECT_EQ(audio().temporaryVoiceCount(), 2);
  EXPECT_TRUE(s->isPlaying());
  // Over 0.1 s the tones run 44, 66 and 88 whole cycles, so their energies add without cross terms
  // and the sum is near three times the single tone. 2.5 leaves a margin.
  EXPECT_GT(Energy(Render(0.1)).total(), 2.5 * clipOnly);  // three tones now

  s->Stop();
  Frame();
  EXPECT_EQ(Peak(Render(0.1)), 0.0f);
  EXPECT_EQ(audio().temporaryVoiceCount(), 0);
}

TEST_F(LoopbackTest, TimeScaleZeroDoesNotStopSound) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  engine::Time::SetTimeScale(0.0f);
  Frame();
  EXPECT_GT(Energy(Render(0.1)).total(), 1.0);
  EXPECT_NEAR(s->time(), 0.1, 0.03);
}

TEST_F(LoopbackTest, PlayOnAwakeStartsOnEnableAndDeactivationStops) {
  engine::GameObject* o = engine().CreateObject("Siren");
  // Inactive while it is set up, so the clip and the loop are in place when activation triggers
  // play on awake.
  o->SetActive(false);
  auto* s = o->AddComponent<engine::AudioSource>();
  s->SetClip(Tone(1.0));
  s->SetLoop(true);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  Render(0.3);
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Peak(Render(0.1)), 0.0f);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // It was 0.3 s in when deactivated, so a position near zero shows a restart and not a resume.
  EXPECT_LT(s->time(), 0.05);  // from the start again

  engine::LogCapture cap;
  s->SetEnabled(false);
  // Play on a disabled source is refused with a warning instead of being kept for later.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "disabled audio source"));
}

TEST_F(LoopbackTest, OnlyTheLastEnabledListenerIsHeard) {
  engine::LogCapture cap;
  engine::GameObject* second = engine().CreateObject("Second camera");
  second->transform().SetRotation(QuaternionG::Euler(0, 180, 0));
  second->AddComponent<engine::AudioListener>();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Second camera"));
  // The listener enabled last takes over, and the warning names its object.
  EXPECT_EQ(audio().activeListener(), second->GetComponent<engine::AudioListener>());

  engine::AudioSource* s = MakeSource(Tone(1.0), Vector3G(5, 0, 0), true);
  s->SetLoop(true);
  s->Play();
  Frame();
  Render(0.05);
  StereoEnergy e = Energy(Render(0.2));
  EXPECT_GT(e.left, 100 * e.right);  // heard through the turned-round camera

  // Deactivating the active listener hands hearing back to the first camera, which still looks
  // along +z, so the source returns to the right.
  second->SetActive(false);  // back to the first
  Frame();
  Render(0.05);
  e = Energy(Render(0.2));
  EXPECT_GT(e.right, 100 * e.left);
}

TEST_F(LoopbackTest, AppPauseHoldsEverySoundAndResumeLetsGo) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  Render(0.2);
  engine().NotifyAppPause(true);
  EXPECT_TRUE(audio().paused());
  EXPECT_EQ(Peak(Render(0.2)), 0.0f);
  engine().NotifyAppPause(false);
  EXPECT_TRUE(s->isPlaying());
  // The 0.2 s rendered under the pause adds nothing: the source goes on from where the app pause
  // caught it.
  EXPECT_NEAR(s->time(), 0.2, 0.03);
  EXPECT_GT(Energy(Render(0.1)).total(), 1.0);
}

TEST_F(LoopbackTest, MasterVolumeScalesTheWholeMix) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->SetLoop(true);
  s->Play();
  Render(0.05);
  const double full = Energy(Render(0.2)).total();
  audio().SetMasterVolume(0.0f);
  Render(0.05);
  EXPECT_EQ(Peak(Render(0.2)), 0.0f);
  audio().SetMasterVolume(1.0f);
  Render(0.05);
  // The source kept looping while the master volume was zero, so restoring the volume is enough to
  // bring back the full level without another Play.
  EXPECT_NEAR(Energy(Render(0.2)).total() / full, 1.0, 0.02);
}

}  // namespace
