/*
 * Turns RIFF/WAVE bytes into an AudioClip and an AudioClip back into 16-bit PCM bytes. ParseWav
 * walks the chunk list, noting the format fields, the place of the samples and the loop flag, and
 * decodes after the walk, so the chunks may come in any order. ReadWavFile and WriteWavFile add
 * the disk access around ParseWav and EncodeWav. Failures come back as null or false, with a
 * message that begins with the label or path.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Builds the value from single bytes, lowest first, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is made unsigned before its shift
// because 0x80 or more would not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, so shorter tags carry their own padding, as
// "fmt " does.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

AudioClipPtr ParseWav(const std::vector<uint8_t>& bytes, std::string name, const std::string& label,
                      std::string& error) {
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  // The length test comes first and keeps both compares inside the buffer.
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = label + ": not a WAV file";
    return nullptr;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  bool loop = false;
  size_t pos = 12;
  // Eight bytes are a chunk's tag and size. Fewer left over at the end are ignored, and so is a
  // missing final pad byte, which takes pos past n.
  while (pos + 8 <= n) {
    const uint8_t* chunk = b + pos;
    const size_t size = U32(chunk + 4);
    // The loop condition guarantees pos + 8 <= n, so this subtraction cannot wrap. Comparing
    // against what is left also avoids adding a huge size to pos.
    if (size > n - pos - 8) {
      error = label + ": chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
              "' runs past the end of the file";
      return nullptr;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = label + ": format chunk too short";
        return nullptr;
      }
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      // Reading two bytes at offset 24 needs a body of at least 26. A shorter one keeps 0xFFFE and
      // is refused by the format test below.
      if (format == kExtensible && size >= 26) format = U16(body + 24);  // the sub-format's first two bytes
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Points into `bytes` without copying; if there are several data chunks, the last one wins.
      data = body;
      dataSize = size;
    } else if (std::memcmp(chunk, "smpl", 4) == 0 && size >= 36) {
      // The loop count sits at offset 28 of the 36-byte fixed part. Its loop points are not read:
      // one loop or more marks the whole clip.
      loop = U32(body + 28) > 0;
    }
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || data == nullptr) {
    error = label + (haveFormat ? ": no sample data" : ": no format chunk");
    return nullptr;
  }
  if (channels < 1 || channels > 2) {
    error = label + ": " + std::to_string(channels) + " channels (only mono and stereo play)";
    return nullptr;
  }
  const size_t width = bits / 8;
  // This test must stay ahead of the division by width below, since a bit depth under 8 would make
  // width zero.
  const bool intPcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24);
  const bool floatPcm = format == kFloat && bits == 32;
  if (!intPcm && !floatPcm) {
    error = label + ": sample format " + std::to_string(format) + " with " + std::to_string(bits) +
            " bits is not read (use 16-bit PCM or 32-bit float)";
    return nullptr;
  }
  // Drops a partial sample and then a partial frame: 11 bytes of 16-bit stereo give 5 samples, 2
  // frames and so a count of 4.
  const size_t count = dataSize / width / channels * channels;
  if (floatPcm) {
    std::vector<float> s(count);
    // Copied as bytes because the chunk body need not be aligned for float.
    std::memcpy(s.data(), data, count * sizeof(float));
    for (float& v : s) {
      // NaN and infinity become silence.
      if (!std::isfinite(v)) v = 0.0f;
    }
    AudioClipPtr c = AudioClip::FromFloat(std::move(name), static_cast<int>(rate), channels, std::move(s), loop);
    if (c == nullptr) error = label + ": unusable sample rate " + std::to_string(rate);
    return c;
  }
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * width;
    if (bits == 8) {
      // Centres on zero and widens: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      s[i] = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
    } else if (bits == 16) {
      s[i] = static_cast<int16_t>(U16(p));
    } else {
      s[i] = static_cast<int16_t>(U16(p + 1));  // top 16 of 24 bits
    }
  }
  AudioClipPtr c = AudioClip::FromInt16(std::move(name), static_cast<int>(rate), channels, std::move(s), loop);
  if (c == nullptr) error = label + ": unusable sample rate " + std::to_string(rate);
  return c;
}

AudioClipPtr ReadWavFile(const std::string& path, std::string name, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return nullptr;
  }
  // Stream buffer iterators take the bytes raw, without skipping whitespace. The extra parentheses
  // keep this from being read as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseWav(bytes, std::move(name), path, error);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint32_t count = static_cast<uint32_t>(clip.frames() * clip.channels());
  const uint32_t dataBytes = count * 2;
  // 36 fixed bytes plus 24 for the single loop record.
  const uint32_t smplBytes = clip.loopable() ? 36 + 24 : 0;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes + smplBytes + 8);
  PutTag(out, "RIFF");
  // Counts what follows this field: 100 mono frames without a loop give 4 + 24 + 208 = 236, in a
  // file of 244 bytes. Sample data is an even number of bytes here, so no padding is needed.
  Put32(out, 4 + (8 + 16) + (8 + dataBytes) + (smplBytes > 0 ? 8 + smplBytes : 0));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kPcm);
  Put16(out, static_cast<uint16_t>(clip.channels()));
  Put32(out, static_cast<uint32_t>(clip.sampleRate()));
  // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100.
  Put32(out, static_cast<uint32_t>(clip.sampleRate() * clip.channels() * 2));
  Put16(out, static_cast<uint16_t>(clip.channels() * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int64_t f = 0; f < clip.frames(); ++f) {
    for (int ch = 0; ch < clip.channels(); ++ch) {
      // Clamping before scaling keeps the result in 16 bits; -1 maps to -32767, so -32768 is not
      // written.
      const float v = std::clamp(clip.Sample(f, ch), -1.0f, 1.0f);
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
  }
  if (smplBytes > 0) {
    PutTag(out, "smpl");
    Put32(out, smplBytes);
    for (int i = 0; i < 7; ++i) Put32(out, 0);  // maker, product, period, note, fraction, SMPTE x2
    Put32(out, 1);                              // one loop
    Put32(out, 0);                              // no extra data
    Put32(out, 0);                              // loop id
    Put32(out, 0);                              // forward
    Put32(out, 0);                              // start frame
    // The loop's end frame is inclusive, so a clip of 100 frames stores 99.
    Put32(out, static_cast<uint32_t>(clip.frames() - 1));
    // No fractional end, then a play count where zero means endless.
    Put32(out, 0);
    Put32(out, 0);
  }
  return out;
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace engine
