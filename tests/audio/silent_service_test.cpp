// The silent backend keeps the same component API and playback clock as a
// real device, so headless runs take the same paths; and with no audio
// service at all every call is harmless.

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/null_audio_service.h"
#include "engine/audio/sound_synth.h"
#include "engine/base/log.h"
#include "engine/core/time.h"

namespace {

// Drives audio sources, one-shots and raw voices against a service opened silent, with time moved
// by fixed engine steps rather than a wall clock. SetUp hands the service to the engine and keeps
// a raw pointer, which is good only while the engine holds the service. Tests start sounds, step
// frames through Run, then read play state, position and voice counts. The last two tests build
// their own engine instead, one with whichever backend opens and one with no audio service.
class SilentTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The capture must exist before Open, because the line is logged while opening; the lines are
    // copied out since the capture ends with SetUp.
    engine::LogCapture cap;
    std::unique_ptr<engine::AudioService> audio = engine::AudioService::Open(true);
    openLines = cap.lines();
    audio_ = audio.get();
    engine().AddService(std::move(audio));
  }
  engine::AudioSource* MakeSource(const engine::AudioClipPtr& clip) {
    auto* s = engine().CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    // Off, so that a source starts only when a test calls Play.
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    return s;
  }
  // Frames of 0.05 s.
  void Run(double seconds) { Steps(static_cast<int>(std::lround(seconds / 0.05)), 0.05); }

  engine::AudioService* audio_ = nullptr;
  std::vector<engine::LogCapture::Line> openLines;
};

TEST_F(SilentTest, OpensWithOneLogLine) {
  EXPECT_FALSE(audio_->hasOutput());
  ASSERT_EQ(openLines.size(), 1u);
  EXPECT_NE(openLines[0].text.find("running silent"), std::string::npos);
  // Silent means no samples at all, not 100 frames of zeros.
  EXPECT_TRUE(audio_->RenderSamples(100).empty());
}

TEST_F(SilentTest, PlaybackClockRunsOnRealTimeTimesPitch) {
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  engine::Time::SetTimeScale(0.0f);  // audio ignores the time scale
  Run(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5, 1e-3);
  // 0.5 s and 0.55 s make 1.05 s, one frame past the end of the 1.0 s clip, so rounding cannot
  // decide the result. A source that has run out reads time 0 again.
  Run(0.55);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);

  s->SetPitch(2.0f);
  s->Play();
  // At pitch 2 the 1.0 s clip lasts 0.5 s: after 0.45 s it stands at 0.9 s, and the next 0.1 s
  // carries it past the end.
  Run(0.45);
  EXPECT_TRUE(s->isPlaying());
  Run(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentTest, PlayingAMadeSoundDoesNotMakeItsSamples) {
  const engine::AudioClipPtr music = engine::SoundSynth::MakeDeferred("music_menu");
  engine::AudioSource* s = MakeSource(music);
  s->Play();
  Run(1.0);
  EXPECT_TRUE(s->isPlaying());
  // The same clip now runs on the source and as a one-shot; neither may ask for its samples.
  s->PlayOneShot(music);
  Run(0.1);
  EXPECT_FALSE(music->prepared());
}

TEST_F(SilentTest, LoopPauseAndSeekBehaveAsOnADevice) {
  engine::AudioSource* s = MakeSource(Tone(0.4));
  s->SetLoop(true);
  s->Play();
  Run(1.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2, 1e-3);  // 1.0 s into a 0.4 s loop

  s->Pause();
  Run(0.5);
  EXPECT_TRUE(s->isPaused());
  EXPECT_NEAR(s->time(), 0.2, 1e-3);
  s->UnPause();
  // Looping has to go off first: 0.35 s plus 0.1 s is past the 0.4 s end, and a loop would wrap to
  // 0.05 s and play on.
  s->SetLoop(false);
  s->SetTime(0.35f);
  Run(0.1);
  EXPECT_FALSE(s->isPlaying());

  // A seek on a stopped source is kept for the next Play, which starts at 0.3 s and so runs out
  // within 0.15 s.
  s->SetTime(0.3f);
  s->Play();
  EXPECT_NEAR(s->time(), 0.3, 1e-3);
  Run(0.15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentTest, TemporaryVoicesRetireWhenDoneAndAreCapped) {
  audio_->PlayClipAtPoint(Tone(0.2), Vector3G(1, 2, 3));
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->PlayOneShot(Tone(0.3), 0.5f);
  // One voice from PlayClipAtPoint and one from PlayOneShot; the source's own clip was never
  // played. At 0.25 s only the 0.2 s clip is done, at 0.35 s both are.
  EXPECT_EQ(audio_->temporaryVoiceCount(), 2);
  Run(0.25);
  EXPECT_EQ(audio_->temporaryVoiceCount(), 1);
  Run(0.1);
  EXPECT_EQ(audio_->temporaryVoiceCount(), 0);

  // No frame runs inside the loop, so no voice can retire and the count can only be held down by
  // the cap.
  for (int i = 0; i < engine::AudioService::kMaxTemporaryVoices + 10; ++i) s->PlayOneShot(Tone(0.3), 1.0f);
  EXPECT_EQ(audio_->temporaryVoiceCount(), engine::AudioService::kMaxTemporaryVoices);
}

TEST_F(SilentTest, DestroyingASourceGivesItsVoicesBack) {
  auto* silent = dynamic_cast<engine::NullAudioService*>(audio_);
  ASSERT_NE(silent, nullptr);
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Tone(1.0), 1.0f);
  EXPECT_EQ(silent->voiceCount(), 2);
  engine().Destroy(s->gameObject());
  // One short step, far less than the one-second clips, so the voices cannot have gone by playing
  // out.
  Step(0.05);
  EXPECT_EQ(silent->voiceCount(), 0);
  EXPECT_EQ(audio_->temporaryVoiceCount(), 0);
}

// A voice's slot is reused once it is given back; the old id must not
// reach the voice that took the slot next.
TEST_F(SilentTest, AGivenBackVoiceIdReachesNothing) {
  const engine::AudioClipPtr clip = Tone(1.0);
  const engine::VoiceId old = audio_->CreateVoice();
  audio_->DestroyVoice(old);
  const engine::VoiceId next = audio_->CreateVoice();
  ASSERT_NE(next, 0u);
  EXPECT_NE(next, old);
  audio_->SetVoiceClip(next, clip);
  audio_->PlayVoice(next);
  // If ids were matched by slot alone, these two calls would stop and free the voice now playing.
  audio_->StopVoice(old);
  audio_->DestroyVoice(old);
  EXPECT_EQ(audio_->GetVoiceState(next), engine::VoiceState::Playing);
  EXPECT_EQ(audio_->GetVoiceState(old), engine::VoiceState::Stopped);
  audio_->DestroyVoice(next);
}

TEST_F(SilentTest, AppPauseStopsTheClock) {
  engine().CreateObject("Camera")->AddComponent<engine::AudioListener>();
  engine::AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  Run(0.2);
  engine().NotifyAppPause(true);
  // Frames go on during the pause, so the unchanged position shows that the playback clock itself
  // stands still. After the resume it goes on from 0.2 s to 0.4 s, without catching up the 0.5 s
  // missed.
  Run(0.5);
  EXPECT_NEAR(s->time(), 0.2, 1e-3);
  engine().NotifyAppPause(false);
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.4, 1e-3);
}

// Here (no sound card) the default device does not open: the game must
// carry on silent, saying so once. With a device it plays on it.
TEST(AudioOpen, WithoutADeviceFallsBackToSilentWithOneLine) {
  engine::Engine engine;
  engine::LogCapture cap;
  std::unique_ptr<engine::AudioService> audio = engine::AudioService::Open(false);
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(cap.lines().size(), 1u);
  if (!audio->hasOutput()) {
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "no output device"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "running silent"));
  }
  engine::AudioService* a = audio.get();
  engine.AddService(std::move(audio));
  auto* s = engine.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
  s->SetClip(Tone(0.5));
  s->Play();
  EXPECT_TRUE(s->isPlaying());  // on whichever backend
  a->PlayClipAtPoint(Tone(0.1), Vector3G(1, 0, 0));
  engine.Tick();
}

TEST(NoAudioService, ComponentsDoNothingHarmlessly) {
  engine::Engine engine;
  engine::GameObject* o = engine.CreateObject("Speaker");
  auto* s = o->AddComponent<engine::AudioSource>();
  s->SetClip(Tone(1.0));  // play on awake was already due: nothing happens
  s->Play();
  s->PlayOneShot(Tone(0.2));
  s->Pause();
  s->UnPause();
  s->SetTime(0.5f);
  EXPECT_FALSE(s->isPlaying());
  // With no voice to hold it, the position set is still remembered by the source.
  EXPECT_NEAR(s->time(), 0.5, 1e-6);
  o->AddComponent<engine::AudioListener>();
  engine.Tick();
  s->Stop();
  engine.Destroy(o);
  engine.Tick();
}

}  // namespace
