// WAV files in and out, and the checks on clips made from samples.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/wav_file.h"
#include "engine/base/log.h"

namespace {

// Builds small WAV images in memory and checks that the parser reads or refuses them, and that
// clips refuse shapes they cannot play. MakeWav writes a 44-byte header followed by the given data
// and does not check its arguments, which lets the refusal cases describe impossible files with
// it. The round-trip test uses the engine's own encoder instead, so the reader is tested against
// both its partner and independently built bytes.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    // Lowest byte first, as RIFF requires: 8000 is 0x1F40 and is stored as 40 1F 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  // Counts what follows this field: the WAVE tag, the fmt header and its 16-byte body, the data
  // header and the samples. Three data bytes give 39.
  put32(uint32_t(4 + 8 + 16 + 8 + data.size()));
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(format);
  put16(channels);
  put32(rate);
  // Bytes per second: 8000 Hz mono at 24 bits gives 24000. The next field is the bytes of one
  // frame, 3 in that case.
  put32(rate * channels * bits / 8);
  put16(uint16_t(channels * bits / 8));
  put16(bits);
  tag("data");
  put32(uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(Wav, WrittenFilesReadBackWithTheirLoopFlag) {
  // Eight interleaved values over two channels make the four frames expected below, and they
  // include both ends of the symmetric 16-bit range.
  std::vector<int16_t> s = {0, 1000, -1000, 32767, -32767, 5, 7, 9};
  for (bool loop : {false, true}) {
    const engine::AudioClipPtr clip = engine::AudioClip::FromInt16("x", 32000, 2, s, loop);
    ASSERT_NE(clip, nullptr);
    std::string error;
    // ParseWav is given no loop argument, so the flag can only come back through the encoded
    // bytes.
    const engine::AudioClipPtr back = engine::ParseWav(engine::EncodeWav(*clip), "x", "mem.wav", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->sampleRate(), 32000);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frames(), 4);
    EXPECT_EQ(back->loopable(), loop);
    for (int f = 0; f < 4; ++f) {
      // One 16-bit step of difference is allowed for scaling to float and back.
      for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(back->Sample(f, ch), clip->Sample(f, ch), 1.0 / 32768) << f;
    }
  }
}

TEST(Wav, ReadsEightTwentyFourBitAndFloat) {
  {
    std::string error;
    // Eight-bit WAV samples are unsigned with silence at 128, so 255 becomes 127/128 and 0 becomes
    // -1.
    auto c = engine::ParseWav(MakeWav(1, 1, 8000, 8, {128, 255, 0}), "a", "a.wav", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_NEAR(c->Sample(0, 0), 0.0, 1e-6);
    EXPECT_NEAR(c->Sample(1, 0), 127.0 / 128, 1e-6);
    EXPECT_NEAR(c->Sample(2, 0), -1.0, 1e-6);
  }
  {
    std::string error;
    // The bytes are low to high: 00 00 40 is 0x400000, half of full scale, and 00 00 C0 has the
    // sign bit set and gives -0.5. The second value fails if the sign is not extended from 24
    // bits.
    auto c = engine::ParseWav(MakeWav(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), "b", "b.wav", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_NEAR(c->Sample(0, 0), 0.5, 1e-4);
    EXPECT_NEAR(c->Sample(1, 0), -0.5, 1e-4);
  }
  {
    std::vector<uint8_t> data(8);
    const float v[2] = {0.25f, -0.75f};
    std::memcpy(data.data(), v, 8);
    std::string error;
    auto c = engine::ParseWav(MakeWav(3, 1, 48000, 32, data), "c", "c.wav", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->format(), engine::AudioClip::SampleFormat::Float32);
    EXPECT_FLOAT_EQ(c->Sample(1, 0), -0.75f);
  }
}

TEST(Wav, BrokenFilesAreRefusedWithTheReason) {
  // Two of the four data bytes are removed while the header still promises four.
  std::vector<uint8_t> truncated = MakeWav(1, 1, 8000, 16, {1, 2, 3, 4});
  truncated.pop_back();  // the data chunk now claims more than the file has
  truncated.pop_back();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // A fragment the error text must contain, so a file refused for some other reason fails the
    // test.
    const char* needle;
  };
  const Case cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV"},
      {"truncated", truncated, "runs past the end"},
      {"three channels", MakeWav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
      {"adpcm", MakeWav(2, 1, 8000, 4, {0, 0}), "not read"},
      {"silly rate", MakeWav(1, 1, 100, 16, {0, 0}), "rate"},
  };
  for (const Case& c : cases) {
    engine::LogCapture cap;
    std::string error;
    EXPECT_EQ(engine::ParseWav(c.bytes, "w", "w.wav", error), nullptr) << c.what;
    EXPECT_NE(error.find(c.needle), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("w.wav"), std::string::npos) << c.what;
  }
}

TEST(AudioClip, RefusesShapesThatCannotPlay) {
  engine::LogCapture cap;
  // Six samples divide evenly by three, so only the channel count is wrong here; in the next line
  // five samples leave half a stereo frame, and in the last the rate is too low.
  EXPECT_EQ(engine::AudioClip::FromInt16("a", 44100, 3, std::vector<int16_t>(6)), nullptr);
  EXPECT_EQ(engine::AudioClip::FromInt16("b", 44100, 2, std::vector<int16_t>(5)), nullptr);
  EXPECT_EQ(engine::AudioClip::FromFloat("c", 1000, 1, std::vector<float>(5)), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 3);
  // 22050 mono samples at 44100 Hz last half a second.
  const engine::AudioClipPtr ok = engine::AudioClip::FromFloat("d", 44100, 1, std::vector<float>(22050));
  ASSERT_NE(ok, nullptr);
  EXPECT_FLOAT_EQ(ok->length(), 0.5f);
}

}  // namespace
