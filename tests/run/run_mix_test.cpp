// Ten seconds of an endless run's sound, mixed by OpenAL's loopback device
// in step with the game's frames: the car's engine, the in-run music, a horn
// blast and a police siren are each found in the mix by their own
// frequencies, and the pause silences it all.
//
// Schedule (seconds of the run): the engine and the music throughout, the
// horn at 3, a police group's sirens from 5 to 8, the music switched off
// from 8.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/engine_setup.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "player/player_sounds.h"
#include "progress/sounds_man.h"
#include "run/game_play.h"
#include "test_support/endless_scene_fixture.h"
#include "traffic/enemies_manager.h"
#include "traffic/police_activity.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Power of one frequency over a stretch of mono samples (Goertzel).
double Power(const std::vector<float>& mono, size_t from, size_t to, double hz) {
  const double k = 2.0 * std::cos(2.0 * kPi * hz / kRate);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to && i < mono.size(); ++i) {
    const double s = mono[i] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double n = static_cast<double>(to - from);
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

// Mean power over a band, sampled every `step` Hz.
double Band(const std::vector<float>& mono, size_t from, size_t to, double lo, double hi, double step = 10.0) {
  double sum = 0;
  int n = 0;
  for (double f = lo; f <= hi; f += step, ++n) sum += Power(mono, from, to, f);
  return n > 0 ? sum / n : 0.0;
}

size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

class RunMixTest : public EndlessSceneFixture {
protected:
  void SetUp() override {
    EndlessSceneFixture::SetUp();
    CreateEngine(11);
    std::unique_ptr<engine::AudioService> audio = engine::AudioService::CreateLoopback(kRate);
    if (audio == nullptr) GTEST_SKIP() << "OpenAL loopback device unavailable";
    audio_ = audio.get();
    ServiceSetup setup;
    setup.audio = std::move(audio);
    InstallGameServices(std::move(setup));
  }
  // Each frame's 1/60 s of sound, kept as mono.
  void AfterFrame() override {
    const std::vector<float> stereo = audio_->RenderSamples(kRate / 60);
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) mono_.push_back(0.5f * (stereo[i] + stereo[i + 1]));
  }

  engine::AudioService* audio_ = nullptr;
  std::vector<float> mono_;
};

TEST_F(RunMixTest, EngineHornSirenAndMusicAreEachHeardAndThePauseSilencesThem) {
  ASSERT_NO_FATAL_FAILURE(LoadScene());
  // Into the race by the pages' buttons, with no traffic (the police group
  // would crash through it, and the explosions and slipstreams would sound
  // over what is listened for): the ready-go is over and the in-run music
  // plays.
  ASSERT_NO_FATAL_FAILURE(RaceOnEmptyRoad(0));
  SoundsMan* sounds = SoundsMan::Instance();
  ASSERT_TRUE(sounds->IsInGameMusicPlaying());
  run->SetGameplayTime(60.0f);
  run->gameObject()->GetComponent<EnemiesManager>()->spawnPolicePercentage = 0;
  mono_.clear();

  engine::GameObject* car = engine_->FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  auto* carSounds = car->GetComponent<PlayerSounds>();
  ASSERT_NE(carSounds, nullptr);
  float pitchAtEnd = 0;
  // The sirens: a police group coming up from behind, lights and sirens on,
  // called off after three seconds.
  auto* police = run->gameObject()->GetComponent<EnemiesManager>();
  ASSERT_NE(police, nullptr);
  auto policeCars = [&] {
    std::vector<PoliceActivity*> cars;
    engine_->FindObjectsOfType<PoliceActivity>(cars);
    return cars;
  };
  for (int frame = 0; frame < 600; ++frame) {
    const double t = frame / 60.0;
    if (frame == 180) engine::SendMessage(car, msg::ActivateHorn);
    if (frame == 300) police->SpawnEnemy(EnemiesManager::EnemyType::PoliceTriple);
    if (frame == 360) {
      int sirens = 0;
      for (PoliceActivity* p : policeCars()) {
        auto* siren = p->gameObject()->GetComponent<engine::AudioSource>();
        sirens += siren != nullptr && siren->isPlaying() ? 1 : 0;
      }
      EXPECT_EQ(sirens, 3);
    }
    if (frame == 480) {
      for (PoliceActivity* p : policeCars()) p->DectivatePolice();
    }
    if (frame == 481) sounds->ToggleMusicOnOff();
    if (t > 9.4 && pitchAtEnd == 0) pitchAtEnd = carSounds->engineSource->pitch();
    Frame();
  }
  sounds->ToggleMusicOnOff();  // back on for the next test run's store
  ASSERT_GE(mono_.size(), At(9.99));

  // The engine alone (music off, no siren): its harmonics stand far above
  // the frequencies between them.
  const double f0 = 60.0 * pitchAtEnd;
  double on = 0, off = 0;
  for (int k = 1; k <= 3; ++k) {
    on += Power(mono_, At(8.5), At(10.0), f0 * k);
    off += Power(mono_, At(8.5), At(10.0), f0 * (k + 0.5));
  }
  EXPECT_GT(on, 1e-6) << "the engine is heard";
  EXPECT_GT(on / off, 5.0) << "at " << f0 << " Hz";

  // The music: a hi-hat ticks between its beats, 128 times a minute, so the
  // highs swell and fall at 2.13 Hz while it plays; the engine alone hums
  // on without that beat.
  auto beat = [&](double from, double to) {
    std::vector<double> envelope;
    for (double t = from; t + 0.02 <= to; t += 0.02) envelope.push_back(Band(mono_, At(t), At(t + 0.02), 6000, 9000, 250));
    double mean = 0;
    for (double e : envelope) mean += e;
    mean /= static_cast<double>(envelope.size());
    double re = 0, im = 0;
    for (size_t j = 0; j < envelope.size(); ++j) {
      const double phase = 2.0 * kPi * (128.0 / 60.0) * 0.02 * static_cast<double>(j);
      re += (envelope[j] - mean) * std::cos(phase);
      im += (envelope[j] - mean) * std::sin(phase);
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(envelope.size()) / mean;
  };
  const double withMusic = beat(0.5, 2.9);
  const double withoutMusic = beat(8.2, 10.0);
  EXPECT_GT(withMusic, 0.3);
  EXPECT_GT(withMusic / withoutMusic, 3.0) << withMusic << " " << withoutMusic;

  // The horn: its two notes during the blast, against the second before.
  for (double hz : {405.0, 508.0}) {
    const double during = Power(mono_, At(3.1), At(3.8), hz);
    const double before = Power(mono_, At(2.0), At(2.9), hz);
    EXPECT_GT(during / before, 10.0) << hz << " Hz";
  }

  // The siren: its wail fills 550 - 1250 Hz, and its loudest pitch there
  // sweeps by hundreds of hertz within a wail.
  const double wail = Band(mono_, At(5.5), At(7.5), 550, 1250);
  const double before = Band(mono_, At(1.5), At(2.9), 550, 1250);
  EXPECT_GT(wail / before, 5.0);
  double lowest = 1e9, highest = 0;
  for (double t = 5.5; t < 7.5; t += 0.1) {
    double best = 0, bestHz = 0;
    for (double hz = 520; hz <= 1300; hz += 10) {
      const double p = Power(mono_, At(t), At(t + 0.05), hz);
      if (p > best) {
        best = p;
        bestHz = hz;
      }
    }
    lowest = std::min(lowest, bestHz);
    highest = std::max(highest, bestHz);
  }
  EXPECT_GT(highest - lowest, 400.0);

  // The pause: every sound of the run holds, and nothing is heard.
  police->policeAlreadyActive = 0;
  police->SpawnEnemy(EnemiesManager::EnemyType::PoliceTriple);
  for (int i = 0; i < 30; ++i) Frame();
  TimeManager::Instance()->MasterSource()->Pause();
  mono_.clear();
  for (int i = 0; i < 30; ++i) Frame();
  double paused = 0;
  for (size_t i = At(0.1); i < mono_.size(); ++i) paused += double(mono_[i]) * mono_[i];
  EXPECT_LT(paused / static_cast<double>(mono_.size()), 1e-8);
  EXPECT_FALSE(carSounds->engineSource->isPlaying());
  TimeManager::Instance()->MasterSource()->Resume();
  mono_.clear();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(carSounds->engineSource->isPlaying());
  EXPECT_TRUE(sounds->BgSource()->isPlaying());
  EXPECT_GT(Band(mono_, At(0.1), At(0.5), 60, 1250), 1e-7);
}

}  // namespace
