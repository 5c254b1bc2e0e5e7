#pragma once
// A sound held in memory: 16-bit or float PCM, mono or stereo, with a name
// and a flag saying it was made to loop without a seam. Clips are shared and
// never change once made; the audio service copies them into the device's
// buffers the first time they play.
//
// A deferred clip knows its name, rate, length and loop flag at once but
// makes its samples only when they are first read (data(), byteSize(),
// Sample() or Prepare()), on whichever thread reads first while the others
// wait: a silent device never pays for them, and a worker can make them
// ahead of need.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
  enum class SampleFormat { Int16, Float32 };

  // Samples interleaved (L R L R for stereo). Null, with the reason logged,
  // for 0 or more than 2 channels, a rate outside 8000..192000 Hz or a sample
  // count that is not a whole number of frames.
  static AudioClipPtr FromInt16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
                                bool loopable = false);
  static AudioClipPtr FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples,
                                bool loopable = false);
  // Mono 16-bit samples from `make`, called once on first use. Samples it
  // returns beyond or short of `frames` are cut or padded with silence
  // (logged), so the length said up front holds.
  using Maker = std::function<std::vector<int16_t>()>;
  static AudioClipPtr Deferred(std::string name, int sampleRate, int64_t frames, bool loopable, Maker make);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  SampleFormat format() const { return format_; }
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  // Made to loop: the end runs into the start without a click.
  bool loopable() const { return loopable_; }

  const void* data() const;
  size_t byteSize() const;
  // One sample as -1..1 (for analysis and tools).
  float Sample(int64_t frame, int channel) const;
  // Makes a deferred clip's samples now (nothing for the others).
  void Prepare() const;
  // False for a deferred clip whose samples are not made yet.
  bool prepared() const;

private:
  AudioClip() = default;
  static bool Valid(const std::string& name, int sampleRate, int channels, size_t samples);

  std::string name_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  SampleFormat format_ = SampleFormat::Int16;
  int64_t frames_ = 0;
  bool loopable_ = false;
  // Written once, under once_, for a deferred clip.
  mutable std::vector<int16_t> int16_;
  std::vector<float> float_;
  mutable Maker make_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{true};
};

}  // namespace engine
