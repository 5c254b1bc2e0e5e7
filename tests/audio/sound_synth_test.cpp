// Every made sound: present, the right length and loop flag, audible, not
// clipped, starting and ending quietly, and looping without a click; and
// the library that hands them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/base/log.h"
#include "test_support/engine_fixture.h"

namespace {

// Measures the generated clips sample by sample, compares direct and deferred making, then tests
// the library that hands clips out by name. kLoops is the expected answer for each listed sound's
// loop flag, and the flag then picks the check for a clean seam or for quiet ends. The library
// keeps its clips in state shared by the whole process, so ClipLibraryTest clears it before and
// after each case and gives each case a data folder of its own.
const std::set<std::string> kLoops = {"engine_hum",   "siren",        "music_menu",   "music_run",  "water_spray",
                                      "reverse_beep", "warning",      "music_valley", "music_canyon", "music_city"};

TEST(SoundSynth, EveryListedSoundIsMadeAndUsable) {
  const std::vector<std::string> wanted = {"engine_hum", "horn",       "siren",      "explosion",    "coin",
                                           "click",      "warning",    "music_menu", "music_run",    "nitro",
                                           "crash",      "checkpoint", "whoosh",     "reverse_beep", "water_spray",
                                           "door",       "win",        "fail",       "turn_right",   "turn_left",
                                           "engine_start", "typing",   "music_valley", "music_canyon", "music_city",
                                           "bang_1",     "bang_2",     "bang_3",     "road_block_hit", "dipper",
                                           "go",         "coin_special", "pickup_power", "pickup_gallon", "meters_good",
                                           "back_to_normal"};
  // Equal counts catch a sound added to the table but not to this list; the loop below catches a
  // listed name the table lacks. A new sound needs its name here, and in kLoops too if it loops.
  EXPECT_EQ(engine::SoundSynth::Sounds().size(), wanted.size());
  for (const std::string& name : wanted) {
    SCOPED_TRACE(name);
    const engine::SynthSound* sound = engine::SoundSynth::Find(name);
    ASSERT_NE(sound, nullptr);
    const engine::AudioClipPtr clip = engine::SoundSynth::Make(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1);  // mono, so 3D placement works
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->frames(), std::lround(sound->seconds * 44100));
    EXPECT_EQ(clip->loopable(), kLoops.count(name) == 1);

    const int64_t n = clip->frames();
    double sum = 0, peak = 0;
    std::vector<float> jumps;
    jumps.reserve(n);
    for (int64_t i = 0; i < n; ++i) {
      const float v = clip->Sample(i, 0);
      sum += double(v) * v;
      peak = std::max(peak, double(std::fabs(v)));
      // Steps between neighbouring samples, one fewer than there are frames; they are the
      // yardstick for the loop seam below.
      if (i > 0) jumps.push_back(std::fabs(v - clip->Sample(i - 1, 0)));
    }
    // Root mean square over the whole clip, so one loud spike in a long silence does not pass as
    // audible.
    EXPECT_GT(std::sqrt(sum / n), 0.05) << "too quiet";
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 0.99) << "clipped";

    if (clip->loopable()) {
      // The step from the last sample back to the first is no bigger than the
      // sound's own steps: a seam would stand out as a click.
      std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 99 / 100, jumps.end());
      // nth_element puts only this one index in its sorted place, which is all that is read. One
      // second of sound has 44099 steps, so the index is 43658. Leaving out the largest hundredth
      // keeps a few sharp steps inside the sound from excusing a bad seam.
      const float p99 = jumps[jumps.size() * 99 / 100];
      EXPECT_LE(std::fabs(clip->Sample(0, 0) - clip->Sample(n - 1, 0)), 1.5f * p99 + 1e-3f);
    } else {
      // A one-shot starts from silence and stops into it, so an end far from zero would be heard
      // as a click.
      EXPECT_LT(std::fabs(clip->Sample(0, 0)), 0.01f);
      EXPECT_LT(std::fabs(clip->Sample(n - 1, 0)), 0.01f);
    }
  }
  EXPECT_EQ(engine::SoundSynth::Make("no_such_sound"), nullptr);
}

TEST(SoundSynth, TheSameNameGivesTheSameSamples) {
  const engine::AudioClipPtr a = engine::SoundSynth::Make("explosion");
  const engine::AudioClipPtr b = engine::SoundSynth::Make("explosion");
  // The sizes must agree before memcmp, which reads that many bytes from both clips.
  ASSERT_EQ(a->byteSize(), b->byteSize());
  EXPECT_EQ(std::memcmp(a->data(), b->data(), a->byteSize()), 0);
}

// The library hands out clips whose samples are made on first use: each
// must say the length and samples the direct make gives, before and after.
TEST(SoundSynth, DeferredClipsMatchTheDirectlyMadeOnes) {
  for (const engine::SynthSound& sound : engine::SoundSynth::Sounds()) {
    SCOPED_TRACE(sound.name);
    const engine::AudioClipPtr direct = engine::SoundSynth::Make(sound.name);
    const engine::AudioClipPtr deferred = engine::SoundSynth::MakeDeferred(sound.name);
    ASSERT_NE(deferred, nullptr);
    EXPECT_FALSE(deferred->prepared());
    EXPECT_EQ(deferred->frames(), direct->frames());
    EXPECT_EQ(deferred->loopable(), direct->loopable());
    EXPECT_FALSE(deferred->prepared()) << "the length alone made the samples";
    // Asking for the byte size is what makes the samples, so the checks on an unprepared clip have
    // to come before this line.
    ASSERT_EQ(deferred->byteSize(), direct->byteSize());
    EXPECT_TRUE(deferred->prepared());
    EXPECT_EQ(std::memcmp(deferred->data(), direct->data(), direct->byteSize()), 0);
  }
  EXPECT_EQ(engine::SoundSynth::MakeDeferred("nothing"), nullptr);
}

TEST(AudioClipDeferred, MadeOnceWhoeverAsksAndHeldToItsLength) {
  int made = 0;
  // The clip promises 8 mono frames while the maker returns 5. Samples 0 to 4 read 16384 / 32768 =
  // 0.5, and samples 5 to 7 are filled with zeros.
  const engine::AudioClipPtr c = engine::AudioClip::Deferred("short_test", 44100, 8, false, [&made] {
    ++made;
    return std::vector<int16_t>(5, 16384);  // three short of what it said
  });
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(made, 0);
  // Set up before the first Sample call, which runs the maker and so logs the wrong length.
  engine::LogCapture cap;
  EXPECT_FLOAT_EQ(c->Sample(0, 0), 0.5f);
  EXPECT_EQ(c->Sample(7, 0), 0.0f);  // padded with silence
  EXPECT_EQ(c->byteSize(), 8 * sizeof(int16_t));
  // The samples exist by now, so Prepare must not run the maker a second time.
  c->Prepare();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "short_test"));
}

class ClipLibraryTest : public EngineFixture {
protected:
  std::string DataDir() const override { return dir_; }
  void SetUp() override {
    // ctest runs each case in its own process, side by side: one folder each.
    dir_ = std::string(TEST_BINARY_DIR) + "/audio_library_data_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what a run that never reached TearDown may have left: a stray WAV here would replace
    // a made sound. The folder is named and created before the base SetUp, so it is ready when the
    // engine is set up.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/sounds");
    engine::AudioClipLibrary::Clear();
    EngineFixture::SetUp();
  }
  void TearDown() override {
    // The engine goes down first, and only then are the shared clips dropped and the folder
    // deleted.
    EngineFixture::TearDown();
    engine::AudioClipLibrary::Clear();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(ClipLibraryTest, MadeSoundsAreSharedAndUnknownNamesSayOnce) {
  const engine::AudioClipPtr a = engine::AudioClipLibrary::Get("coin");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->prepared()) << "handing a sound out must not make its samples";
  // Compares pointers: both callers hold the same clip, not equal copies.
  EXPECT_EQ(engine::AudioClipLibrary::Get("coin"), a);

  engine::LogCapture cap;
  // Asked for twice on purpose: both calls give null, but only one error is logged.
  EXPECT_EQ(engine::AudioClipLibrary::Get("coins"), nullptr);
  EXPECT_EQ(engine::AudioClipLibrary::Get("coins"), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "coins"));
  // A name with path parts is not cut down to "coin", which would have been found.
  EXPECT_EQ(engine::AudioClipLibrary::Get("../sounds/coin"), nullptr);
}

TEST_F(ClipLibraryTest, AWavInTheDataFolderReplacesTheMadeSound) {
  std::vector<int16_t> samples(4410, 1000);
  // 22050 Hz stereo, unlike the made sounds at 44100 Hz mono, so rate and channels tell which one
  // came back. The 4410 samples are 2205 frames, a tenth of a second.
  const engine::AudioClipPtr recorded =
      engine::AudioClip::FromInt16("horn", 22050, 2, std::vector<int16_t>(samples), false);
  std::string error;
  // The file must be in place before the first Get of this name, since a clip once handed out is
  // shared with later callers.
  ASSERT_TRUE(engine::WriteWavFile(dir_ + "/sounds/horn.wav", *recorded, error)) << error;
  const engine::AudioClipPtr horn = engine::AudioClipLibrary::Get("horn");
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->sampleRate(), 22050);
  EXPECT_EQ(horn->channels(), 2);

  // A broken file is an error, not a silent fall-back to the made sound.
  std::ofstream(dir_ + "/sounds/coin.wav") << "not a wav";
  engine::LogCapture cap;
  EXPECT_EQ(engine::AudioClipLibrary::Get("coin"), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "coin.wav"));
}

TEST_F(ClipLibraryTest, ClipsMadeAtRunTimeAreFoundByName) {
  // Add is given no separate name: the clip is filed under its own. The synth has no sound of this
  // name, so a hit can only be the added clip.
  engine::AudioClipLibrary::Add(engine::AudioClip::FromFloat("beep_test", 44100, 1, std::vector<float>(100, 0.1f)));
  const engine::AudioClipPtr c = engine::AudioClipLibrary::Get("beep_test");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frames(), 100);
}

}  // namespace
